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

struct NoBackend : Backend {
    void pollInput(Input&) override {}
    void draw(Scene&) override {}
    int screenWidth() const override { return 100; }
    int screenHeight() const override { return 100; }
};

// Hears nothing and refuses every voice, as a window's device does until
// it is open, or one busy elsewhere.
struct RefusingDevice : AudioDevice {
    int play(AudioClipRef, float, float) override { return -1; }
    void setVolume(int, float) override {}
    void stop(int) override {}
    void advance(float) override {}
};

class SourceOnEngine {
public:
    explicit SourceOnEngine(std::unique_ptr<AudioDevice> device = makeNullAudioDevice())
        : dir_(makeDir()),
          engine_(std::make_unique<NoBackend>(), std::make_unique<HeadlessDevice>(dir_), std::move(device),
                  Preferences()),
          source_(engine_.scene().create("efeitosSonoros")->addComponent<AudioSource>()) {}
    ~SourceOnEngine() { std::filesystem::remove_all(dir_); }

    Engine& engine() { return engine_; }
    AudioSource& source() { return source_; }
    // Frames of `frame` seconds the source plays `clip` for, from the frame it starts in.
    int framesPlaying(AudioClipRef clip, float pitch, float frame) {
        source_.clip = std::move(clip);
        source_.pitch = pitch;
        engine_.frame(frame);
        source_.play();
        int frames = 0;
        while (source_.isPlaying() && frames < 10000) {
            engine_.frame(frame);
            ++frames;
        }
        return frames;
    }

private:
    static std::string makeDir() {
        char tmpl[] = "/tmp/audio-test-XXXXXX";
        return mkdtemp(tmpl);
    }
    std::string dir_;
    Engine engine_;
    AudioSource& source_;
};

AudioClipRef notMadeYet(size_t samples, int rate, std::shared_ptr<std::atomic<bool>> made) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = rate;
    c->declaredSamples = samples;
    c->made = std::move(made);
    return c;
}

}  // namespace

// However the sound is heard (a null device, one that refuses voices, a clip
// whose samples are not made yet), the source plays for the clip's length
// over its pitch in frame time, which is what the game sees.
TEST(AudioSourceTest, PlaysForClipLengthOverPitchInFrameTimeWhateverTheDevice) {
    struct Case {
        size_t samples;
        int rate;
        float pitch, frame;
        int frames;
    } cases[] = {
        {100, 100, 1, 0.1f, 10},          // 1 s
        {100, 100, 2, 0.1f, 5},           // twice as fast
        {100, 100, 0.5f, 0.1f, 20},       // half as fast
        {44100, 44100, 1, 1 / 60.f, 60},  // float frame times still end on the 60th frame
        {441, 44100, 1, 1 / 60.f, 1},     // shorter than a frame
        {100, 100, 0, 0.1f, 10},          // a non-positive pitch plays at 1
        {0, 100, 1, 0.1f, 0},             // an empty clip does not play
    };
    auto unmade = std::make_shared<std::atomic<bool>>(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples at pitch " + std::to_string(c.pitch));
        EXPECT_EQ(SourceOnEngine().framesPlaying(clipOf(c.samples, c.rate), c.pitch, c.frame), c.frames);
        EXPECT_EQ(SourceOnEngine(std::make_unique<RefusingDevice>()).framesPlaying(clipOf(c.samples, c.rate), c.pitch, c.frame),
                  c.frames);
        EXPECT_EQ(SourceOnEngine().framesPlaying(notMadeYet(c.samples, c.rate, unmade), c.pitch, c.frame), c.frames);
    }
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

// A smoke test for the sanitizer builds: the device's own thread plays a
// voice to its end and lets it go without a fault.
TEST(SdlAudioTest, OpensOrDeclinesAndTakesAVoice) {
    auto dev = makeSdlAudioDevice();
    if (!dev) GTEST_SKIP() << "no SDL audio here";
    int voice = dev->play(clipOf(2205, 44100), 1, 1);  // 50 ms
    EXPECT_GE(voice, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    dev->advance(0);  // releases the finished voice
    dev->stop(voice);
}

TEST(AudioSourceTest, PlaysThroughTheEngineDevice) {
    SourceOnEngine run;
    AudioSource& src = run.source();
    src.play();  // no clip: nothing plays
    EXPECT_FALSE(src.isPlaying());

    src.clip = clipOf(100);
    src.pitch = 2;
    src.play();
    src.setVolume(0.3f);
    EXPECT_FLOAT_EQ(src.volume(), 0.3f);
    EXPECT_TRUE(src.isPlaying());
    auto run03 = [&] {
        for (int i = 0; i < 3; ++i) run.engine().frame(0.1f);
    };
    run03();
    src.play();  // restarts from the beginning: 0.5 s again
    run03();
    EXPECT_TRUE(src.isPlaying());
    run03();
    EXPECT_FALSE(src.isPlaying());
    src.play();
    src.stop();
    EXPECT_FALSE(src.isPlaying());

    // A clip whose samples another thread is still making has its declared
    // length from the start, and the same once they are made.
    auto made = std::make_shared<std::atomic<bool>>(false);
    AudioClipRef late = notMadeYet(100, 100, made);
    EXPECT_FLOAT_EQ(late->length(), 1.f);
    src.clip = late;
    src.play();
    EXPECT_TRUE(src.isPlaying());
    made->store(true);
    EXPECT_FLOAT_EQ(late->length(), 1.f);

    src.play();
    AudioSource copy(src);  // a cloned voice starts silent
    EXPECT_FALSE(copy.isPlaying());
    src.gameObject().setActive(false);  // deactivating stops the sound
    EXPECT_FALSE(src.isPlaying());
}
