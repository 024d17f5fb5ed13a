#pragma once
// A headless engine running one Tempo against a local responder, with every
// log line and every request stamped with the game time of the frame that
// first saw it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/timecheck_responder.h"
#include "platform/audio/audio.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/device/headless_device.h"
#include "platform/engine.h"
#include "platform/local_time.h"
#include "platform/log.h"
#include "timecheck/tempo.h"

struct Stamped {
    std::string text;
    double gameTime;
};

class TimeCheckFixture : public testing::Test {
protected:
    void SetUp() override {
        plat::setLocalTimeZone(plat::fixedOffsetTimeZone(0));
        plat::setLogSink([this](std::string_view line) {
            std::lock_guard lock(logMutex_);
            pendingLines_.emplace_back(line);
        });
        engine = std::make_unique<plat::Engine>(std::make_unique<plat::HeadlessBackend>(),
                                                std::make_unique<plat::HeadlessDevice>(""),
                                                plat::makeNullAudioDevice(), plat::Preferences());
    }
    void TearDown() override {
        engine.reset();  // destroys the component, which must not wait on the network
        plat::setLogSink(nullptr);
        plat::setLocalTimeZone(nullptr);
    }

    Tempo& startTempo(const std::string& server, int receiveMs = 300) {
        relogio = engine->scene().create("relogio");
        Tempo& t = relogio->addComponent<Tempo>();
        t.ntpServer = server;
        t.tempoLimiteConexaoMs = 500;
        t.tempoLimiteEnvioMs = 500;
        t.tempoLimiteRecepcaoMs = receiveMs;
        return t;
    }
    Tempo& startTempo(const Responder& r, int receiveMs = 300) {
        responder = &r;
        return startTempo("127.0.0.1:" + std::to_string(r.port()), receiveMs);
    }

    // Runs 60 Hz frames until `done` holds or `realSeconds` pass; a short
    // sleep per frame lets the network workers keep up with game time.
    bool runUntil(const std::function<bool()>& done, double realSeconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < until) {
            engine->frame(plat::HeadlessBackend::kFrameSeconds);
            stampNews();
            // What `done` saw a worker publish was logged before it: those lines are stamped now.
            if (done()) return stampNews(), true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void runGameSeconds(double seconds) {
        const double end = engine->time().gameTime + seconds;
        runUntil([&] { return engine->time().gameTime >= end; }, 60);
    }

    std::vector<Stamped> linesWith(const std::string& part) const {
        std::vector<Stamped> found;
        for (const Stamped& l : lines)
            if (l.text.find(part) != std::string::npos) found.push_back(l);
        return found;
    }
    size_t requestCount() const { return requestTimes.size(); }

    std::unique_ptr<plat::Engine> engine;
    plat::ObjRef relogio;
    const Responder* responder = nullptr;
    std::vector<Stamped> lines;
    std::vector<double> requestTimes;

private:
    void stampNews() {
        const double now = engine->time().gameTime;
        {
            std::lock_guard lock(logMutex_);
            for (std::string& l : pendingLines_) lines.push_back({std::move(l), now});
            pendingLines_.clear();
        }
        if (!responder) return;
        for (size_t n = responder->requests().size(); requestTimes.size() < n;) requestTimes.push_back(now);
    }

    std::mutex logMutex_;
    std::vector<std::string> pendingLines_;
};
