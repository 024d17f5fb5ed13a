#pragma once
// One headless run of the game binary from a prepared preferences file, with
// a touch script, for a given game time: the state dump at its end and what
// it wrote to the console.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "platform/prefs/preferences.h"

namespace vantorel::test {

struct HeadlessRun {
    nlohmann::json estado;
    std::string saida;  // the console lines
};

class HeadlessRunTest : public ProcessTest {
protected:
    // `gravar` fills the preferences the run starts from; `extra` adds options.
    HeadlessRun correrHeadless(const std::function<void(plat::Preferences&)>& gravar, const std::string& roteiro,
                               double segundos, const std::vector<std::string>& extra = {}) {
        const std::string prefs = path("prefs" + std::to_string(++execucoes_) + ".json");
        plat::Preferences p(prefs);
        gravar(p);
        p.save();
        std::ofstream(path("roteiro.txt")) << roteiro;
        std::ostringstream tempo;
        tempo << segundos;
        // Seed 1 unless `extra` gives another (the last --seed wins).
        std::vector<std::string> argv{bin_,      "--headless",          "--ntp-server", "127.0.0.1:9",
                                      "--seed",  "1",                   "--prefs",      prefs,
                                      "--seconds", tempo.str(),         "--script",     path("roteiro.txt"),
                                      "--state-out", path("estado.json")};
        argv.insert(argv.end(), extra.begin(), extra.end());
        const vantorel::test::Run r = runToEnd(argv, {}, path("saida.txt"), std::chrono::seconds(120));
        EXPECT_EQ(r.status, 0) << r.output;
        std::ifstream in(path("estado.json"));
        return {nlohmann::json::parse(in, nullptr, false), r.output};
    }

private:
    int execucoes_ = 0;
};

}  // namespace vantorel::test
