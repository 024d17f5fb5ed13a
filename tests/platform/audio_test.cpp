#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/device/headless_device.h"
#include "platform/engine.h"

using namespace plat;

namespace {

AudioClipRef clipOf(size_t samples, int rate = 100, float value = 1.f) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = rate;
    c->samples.assign(samples, value);
    return c;
}

// Frames the null device plays a clip for, with frames of `frame` seconds.
int framesPlaying(AudioDevice& dev, AudioClipRef clip, float pitch, float frame) {
    int voice = dev.play(std::move(clip), 1, pitch);
    int frames = 0;
    while (dev.isPlaying(voice) && frames < 10000) {
        dev.advance(frame);
        ++frames;
    }
    return frames;
}

struct NoBackend : Backend {
    void pollInput(Input&) override {}
    void draw(Scene&) override {}
    int screenWidth() const override { return 100; }
    int screenHeight() const override { return 100; }
};

}  // namespace

TEST(NullAudioTest, VoicePlaysForClipLengthOverPitch) {
    struct Case {
        size_t samples;
        int rate;
        float pitch, frame;
        int frames;
    } cases[] = {
        {100, 100, 1, 0.25f, 4},          // 1 s
        {100, 100, 2, 0.25f, 2},          // twice as fast
        {100, 100, 0.5f, 0.25f, 8},       // half as fast
        {44100, 44100, 1, 1 / 60.f, 60},  // float frame times still end on the 60th frame
        {441, 44100, 1, 1 / 60.f, 1},     // shorter than a frame
        {100, 100, 0, 0.25f, 4},          // a non-positive pitch plays at 1
    };
    for (const Case& c : cases) {
        auto dev = makeNullAudioDevice();
        EXPECT_EQ(framesPlaying(*dev, clipOf(c.samples, c.rate), c.pitch, c.frame), c.frames)
            << c.samples << " samples at pitch " << c.pitch;
    }
    auto dev = makeNullAudioDevice();
    EXPECT_FALSE(dev->isPlaying(dev->play(clipOf(0), 1, 1)));
    int voice = dev->play(clipOf(100), 1, 1);
    dev->stop(voice);
    EXPECT_FALSE(dev->isPlaying(voice));
}

TEST(MixerTest, VoiceLastsItsOutputFramesAndFadesOutAtTheEnd) {
    Mixer mixer(100);
    int voice = mixer.add(clipOf(50, 50), 0.5f, 2);  // 50 samples at 50 Hz, double speed: 0.5 s
    std::vector<float> out(60);
    mixer.render(out.data(), 49);
    EXPECT_TRUE(mixer.isPlaying(voice));
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    mixer.render(out.data() + 49, 11);
    EXPECT_FALSE(mixer.isPlaying(voice));
    EXPECT_LT(out[49], out[0]);  // the last frame is faded
    EXPECT_EQ(out[50], 0);
    EXPECT_EQ(mixer.collectFinished().size(), 1u);
    EXPECT_FALSE(mixer.isPlaying(voice));
}

TEST(MixerTest, StopAndVolumeChangesRampWithoutJumps) {
    Mixer mixer(44100);
    int voice = mixer.add(clipOf(44100, 44100, 0.8f), 1, 1);
    std::vector<float> out(2000);
    mixer.render(out.data(), 100);
    mixer.setVolume(voice, 0.1f);
    mixer.render(out.data() + 100, 500);
    mixer.stop(voice);
    mixer.render(out.data() + 600, 1400);
    EXPECT_FALSE(mixer.isPlaying(voice));
    float biggestStep = 0;
    for (size_t i = 1; i < out.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(out[i] - out[i - 1]));
    EXPECT_LT(biggestStep, 0.01f);
    EXPECT_NEAR(out[599], 0.08f, 1e-4f);
    EXPECT_EQ(out[1999], 0);
}

TEST(MixerTest, ManyLoudVoicesNeverClip) {
    Mixer mixer(1000);
    for (int i = 0; i < 32; ++i) mixer.add(clipOf(100, 1000, i % 2 ? 1.f : 0.9f), 1, 1 + i * 0.01f);
    std::vector<float> out(100);
    mixer.render(out.data(), 100);
    for (float s : out) EXPECT_LE(20 * std::log10(std::fabs(s)), -1.f);  // headroom kept at the peak
    EXPECT_GT(out[10], 0.85f);
    EXPECT_EQ(Mixer::softLimit(0.5f), 0.5f);  // quiet mixes pass unchanged
    EXPECT_EQ(Mixer::softLimit(-0.5f), -0.5f);
}

TEST(SdlAudioTest, OpensOrDeclinesAndKeepsTimeBySamples) {
    auto dev = makeSdlAudioDevice();
    if (!dev) GTEST_SKIP() << "no SDL audio here";
    int voice = dev->play(clipOf(2205, 44100), 1, 1);  // 50 ms
    EXPECT_TRUE(dev->isPlaying(voice));
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (dev->isPlaying(voice) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(dev->isPlaying(voice));
    dev->advance(0);
}

TEST(AudioSourceTest, PlaysThroughTheEngineDevice) {
    char tmpl[] = "/tmp/audio-test-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    Engine engine(std::make_unique<NoBackend>(), std::make_unique<HeadlessDevice>(dir), makeNullAudioDevice(),
                  Preferences());
    ObjRef o = engine.scene().create("efeitosSonoros");
    AudioSource& src = o->addComponent<AudioSource>();
    src.play();  // no clip: nothing plays
    EXPECT_FALSE(src.isPlaying());

    src.clip = clipOf(100);
    src.pitch = 2;
    src.play();
    src.setVolume(0.3f);
    EXPECT_FLOAT_EQ(src.volume(), 0.3f);
    EXPECT_TRUE(src.isPlaying());
    engine.audio().advance(0.25f);
    src.play();  // restarts from the beginning
    engine.audio().advance(0.25f);
    EXPECT_TRUE(src.isPlaying());
    engine.audio().advance(0.25f);
    EXPECT_FALSE(src.isPlaying());

    // A clip whose samples another thread is still making goes unheard
    // (its length reads 0), and plays once it is made.
    auto made = std::make_shared<std::atomic<bool>>(false);
    auto late = std::make_shared<AudioClip>(*clipOf(100));
    late->made = made;
    src.clip = late;
    src.play();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(late->length(), 0.f);
    made->store(true);
    src.play();
    EXPECT_TRUE(src.isPlaying());

    src.play();
    AudioSource copy(src);  // a cloned voice starts silent
    EXPECT_FALSE(copy.isPlaying());
    o->setActive(false);  // deactivating stops the sound
    EXPECT_FALSE(src.isPlaying());
    std::filesystem::remove_all(dir);
}
