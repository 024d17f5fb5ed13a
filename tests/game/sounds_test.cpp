// The synthesized clips: all present, mixable without clipping, and free of
// clicks at their ends; the window's are made after its first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "app/game_session.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/headless_device.h"
#include "scene/sounds.h"
#include "support/scratch_folder.h"

namespace {

struct Named {
    const char* name;
    plat::AudioClipRef clip;
};

std::vector<Named> everyClip() {
    conteudo::esperarSons();
    const conteudo::Sons& s = conteudo::sons();
    std::vector<Named> all{{"clique", s.clique},           {"clique1", s.clique1},       {"recompensa", s.recompensa},
                           {"erro", s.erro},               {"fimDeJogo", s.fimDeJogo},   {"fimDeJogoMelhor", s.fimDeJogoMelhor},
                           {"novaPeca", s.novaPeca},       {"botaoRecompensa", s.botaoRecompensa}};
    for (auto* list : {&s.colisao, &s.grave, &s.juncao})
        for (const auto& c : *list) all.push_back({"list entry", c});
    return all;
}

TEST(Sounds, ListsCoverTheImpactsAndLongChains) {
    const conteudo::Sons& s = conteudo::sons();
    EXPECT_EQ(s.colisao.size(), 4u);
    EXPECT_GE(s.juncao.size(), 16u);
    EXPECT_EQ(s.grave.size(), s.juncao.size());
}

TEST(Sounds, EveryClipIsShortSoftAtItsEndsAndNeverClips) {
    for (const Named& n : everyClip()) {
        ASSERT_TRUE(n.clip) << n.name;
        const auto& v = n.clip->samples;
        SCOPED_TRACE(n.clip->name);
        EXPECT_EQ(n.clip->sampleRate, 44100);
        EXPECT_EQ(v.size(), n.clip->declaredSamples);  // its length was known before it was made
        EXPECT_GT(n.clip->length(), 0.02f);
        EXPECT_LT(n.clip->length(), 1.0f);
        float peak = 0;
        for (float x : v) peak = std::max(peak, std::fabs(x));
        EXPECT_LE(peak, 0.7f);  // headroom for several voices at once
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(std::fabs(v.front()), 0.02f);
        EXPECT_LT(std::fabs(v.back()), 0.02f);
    }
}

TEST(Sounds, MergeTonesRiseWithTheCombo) {
    // The strongest frequency of each merge tone, by zero crossings of its first 50 ms.
    auto pitch = [](const plat::AudioClip& c) {
        int crossings = 0;
        size_t n = size_t(c.sampleRate / 20);
        for (size_t i = 1; i < n && i < c.samples.size(); ++i)
            if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++crossings;
        return crossings;
    };
    conteudo::esperarSons();
    const auto& tones = conteudo::sons().juncao;
    for (size_t i = 1; i < tones.size(); ++i) EXPECT_GT(pitch(*tones[i]), pitch(*tones[i - 1])) << "step " << i;
}

// The window's session leaves the sounds alone until its first frame is
// drawn, then they are made with nobody waiting for them: a window that never
// started them would play silently.
TEST(Sounds, ASessionWithLateSoundsMakesThemAfterItsFirstFrame) {
    const plat::AudioClipRef clip = conteudo::sons().novaPeca;
    if (clip->ready()) GTEST_SKIP() << "the sounds were made earlier in this process";
    const vantorel::test::ScratchFolder folder("vantorel-late-sounds-");
    ASSERT_FALSE(folder.dir().empty());
    {
        app::SessionParts parts;
        parts.backend = std::make_unique<plat::HeadlessBackend>();
        parts.device = std::make_unique<plat::HeadlessDevice>(folder.dir().string());
        parts.soundsLate = true;
        app::Options options;
        app::GameSession session(std::move(parts), options);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(clip->ready()) << "made before the first frame";
        session.frame(plat::HeadlessBackend::kFrameSeconds);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!clip->ready() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(clip->ready()) << "not made after the first frame";
    }
}

}  // namespace
