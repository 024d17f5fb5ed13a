// Headless runs keep step with the time check's real network operations, so
// a scripted run ends the same on any machine, however busy: at full speed
// while nothing is pending, in real time while something is.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "game/offers_fixture.h"
#include "platform/prefs/preferences.h"
#include "support/full_field.h"

namespace vantorel::test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

class RealTimeRun : public ProcessTest {
protected:
    // A headless run `name` from a full field, asking `server` for the time.
    std::unique_ptr<Child> start(const std::string& name, const std::string& server, const std::string& script,
                                 double seconds) {
        plat::Preferences p(path(name + ".json"));
        p.setFloat("SensibilidadeAcelerometro", 1);
        p.setInt("Som", 1);
        p.setInt("Dinheiro", 500);
        p.setString("JogoSalvo", campoQuaseCheio(40));
        p.save();
        std::ofstream(path(name + ".txt")) << script;
        return std::make_unique<Child>(
            std::vector<std::string>{bin_, "--headless", "--seed", "1", "--prefs", path(name + ".json"),
                                     "--ntp-server", server, "--internet", "yes", "--ads", "fill", "--ads-delay",
                                     "0.5", "--ads-watch", "6", "--seconds", std::to_string(seconds), "--script",
                                     path(name + ".txt"), "--state-out", path(name + "-state.json")},
            EnvChanges{}, path(name + "-out.txt"), -1, path(name + "-err.txt"));
    }
    json state(const std::string& name) const {
        std::ifstream in(path(name + "-state.json"));
        return json::parse(in, nullptr, false);
    }
};

// The field fills at the launch; the continue asked for at 7 s is paid by
// the advert, watched to its end, and the game goes on with its score on an
// empty field. The
// server answers at once, but the game over decides on the offer long
// before a run at full speed would have heard it. Four runs at once.
TEST_F(RealTimeRun, AContinueAfterTheTimeServerAnsweredWorksOnABusyMachine) {
    const Responder server([](const std::vector<uint8_t>& request) {
        return Responder::Datagrams{buildReply({.originate = transmitOf(request), .seconds = kQuartaMeioDia})};
    });
    const std::string address = "127.0.0.1:" + std::to_string(server.port());
    const std::string script = "1.5 down 0 0\n1.55 up 0 0\n7 tap botaoContinuarGameOver\n";
    std::vector<std::unique_ptr<Child>> runs;
    for (int i = 0; i < 4; ++i) runs.push_back(start("run" + std::to_string(i), address, script, 25));
    for (int i = 0; i < 4; ++i) {
        const std::string name = "run" + std::to_string(i);
        SCOPED_TRACE(name);
        EXPECT_EQ(runs[size_t(i)]->wait(std::chrono::seconds(120)), 0) << readText(path(name + "-err.txt"));
        const json s = state(name);
        EXPECT_EQ(s["liberado"], true);
        EXPECT_EQ(s["estado"], "Jogando");
        EXPECT_EQ(s["pontuacao"], 40);
        EXPECT_TRUE(s["pecas"].empty()) << s["pecas"].size() << " pieces";
        EXPECT_EQ(readText(path(name + "-out.txt")), "");  // nothing to report: the log is on stderr
    }
}

// A server that never answers costs the receive's real 10 s time-out, and
// the rest of the run goes at full speed again (its retry comes 5 s later,
// after the run's end).
TEST_F(RealTimeRun, ASilentServerTakesTheRealTimeOut) {
    const Responder silent([](const std::vector<uint8_t>&) { return Responder::Datagrams{}; });
    const Clock::time_point began = Clock::now();
    auto run = start("silent", "127.0.0.1:" + std::to_string(silent.port()), "", 14);
    ASSERT_EQ(run->wait(std::chrono::seconds(120)), 0) << readText(path("silent-err.txt"));
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - began).count(), 10.0);
    EXPECT_EQ(silent.requests().size(), 1u);
    const std::string log = readText(path("silent-err.txt"));
    EXPECT_NE(log.find("Tempo: no reply within 10000 ms"), std::string::npos) << log;
    EXPECT_EQ(state("silent")["liberado"], false);
}

}  // namespace
}  // namespace vantorel::test
