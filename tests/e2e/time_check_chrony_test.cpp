// `vantorel time-check` against a real NTP server on loopback: a local chronyd
// that serves its own clock, and the same server unsynchronised.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "platform/local_time.h"
#include "timecheck/horario.h"

namespace fs = std::filesystem;

namespace {

using vantorel::test::Child;
using vantorel::test::readText;

uint16_t freeUdpPort() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// True when something answers an NTP client request on the port within 100 ms.
bool answers(uint16_t port) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    uint8_t request[48] = {0x1B};
    request[47] = 1;
    sendto(fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    pollfd p{fd, POLLIN, 0};
    uint8_t reply[64];
    const bool ok = poll(&p, 1, 100) == 1 && recv(fd, reply, sizeof reply, 0) >= 48;
    close(fd);
    return ok;
}

// A chronyd in the foreground on 127.0.0.1:port, stopped whatever the test does.
std::unique_ptr<Child> startChronyd(const fs::path& dir, uint16_t port, bool localClock) {
    const fs::path conf = dir / "chrony.conf";
    std::ofstream(conf) << "port " << port << "\nbindaddress 127.0.0.1\nallow 127.0.0.1\n"
                        << (localClock ? "local stratum 10\n" : "") << "cmdport 0\nbindcmdaddress /\n"
                        << "pidfile " << (dir / "chronyd.pid").string() << "\n"
                        << "driftfile " << (dir / "drift").string() << "\n";
    const passwd* me = getpwuid(geteuid());
    const std::string user = me ? me->pw_name : "root";  // keeps the temp folder writable
    return std::make_unique<Child>(
        std::vector<std::string>{"/usr/sbin/chronyd", "-d", "-x", "-u", user, "-f", conf.string()},
        vantorel::test::EnvChanges{}, (dir / "chronyd.log").string());
}

struct CommandRun {
    int status = -1;
    std::string out, err;
};

CommandRun timeCheck(const std::string& bin, const fs::path& dir, uint16_t port, int timeoutSeconds) {
    // The child's zone is UTC, so its date can be checked here.
    const vantorel::test::Run r = vantorel::test::runApart(
        {bin, "time-check", "--ntp-server", "127.0.0.1:" + std::to_string(port), "--timeout",
         std::to_string(timeoutSeconds)},
        {{"TZ", "UTC0"}}, (dir / "out.txt").string(), (dir / "err.txt").string(),
        std::chrono::seconds(timeoutSeconds + 30));
    return {r.status, r.output, r.errors};
}

// Whether offers are allowed at this UTC weekday (0 = Sunday) and hour:
// not from Friday 18:00 until Saturday 19:59.
bool allowedAt(int weekday, int hour) {
    if (weekday == 5) return hour < 18;
    if (weekday == 6) return hour >= 20;
    return true;
}

class TimeCheckChrony : public vantorel::test::ProcessTest {
protected:
    // Starts chronyd and waits until it answers; null (with its log kept) where it cannot run.
    // The free port can be taken by another program before chronyd binds it,
    // and chronyd then ends at once: it is tried again on a new one.
    std::unique_ptr<Child> startServer(bool localClock) {
        if (!fs::exists("/usr/sbin/chronyd")) {
            serverLog = "/usr/sbin/chronyd is not installed (apt-get install chrony)";
            return nullptr;
        }
        for (int attempt = 0; attempt < 3; ++attempt) {
            port = freeUdpPort();
            auto server = startChronyd(folder_.dir(), port, localClock);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (server->running() && std::chrono::steady_clock::now() < end)
                if (answers(port)) return server;
            serverLog = readText(path("chronyd.log"));
            if (server->running()) break;  // running but silent: another port will not help
        }
        return nullptr;
    }

    uint16_t port = 0;
    std::string serverLog;
};

TEST_F(TimeCheckChrony, LocalServerGivesTheTimeAndTheDecision) {
    auto server = startServer(true);
    if (!server) VANTOREL_SKIP_OR_FAIL_ON_CI("chronyd could not be started as a local NTP server on 127.0.0.1: " + serverLog);
    const auto before = std::chrono::system_clock::now();
    const CommandRun run = timeCheck(bin_, folder_.dir(), port, 10);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::istringstream lines(run.out);
    std::string date, weekday, decision;
    std::getline(lines, date);
    std::getline(lines, weekday);
    std::getline(lines, decision);
    // chronyd serves this machine's clock: the reply is now, give or take the minute.
    const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch()).count();
    const std::string shown = date + "\n" + weekday;
    std::vector<std::string> accepted;
    for (int64_t ms : {nowMs, nowMs + 60000}) {
        accepted.push_back(FormatarDataAgora(plat::fixedOffsetTimeZone(0)->fromUtc(ms)));
        if (shown != accepted.back()) continue;
        // The decision, worked out here from this machine's own clock.
        const std::time_t t = std::time_t(ms / 1000);
        std::tm utc{};
        gmtime_r(&t, &utc);
        EXPECT_EQ(decision, std::string("liberado: ") + (allowedAt(utc.tm_wday, utc.tm_hour) ? "true" : "false"));
    }
    EXPECT_TRUE(shown == accepted[0] || shown == accepted[1]) << shown;
}

TEST_F(TimeCheckChrony, UnsynchronisedServerIsRefused) {
    auto server = startServer(false);
    if (!server) VANTOREL_SKIP_OR_FAIL_ON_CI("chronyd could not be started as an NTP server on 127.0.0.1: " + serverLog);
    const CommandRun run = timeCheck(bin_, folder_.dir(), port, 3);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "liberado: false\n");
    EXPECT_NE(run.err.find("not synchronised"), std::string::npos) << run.err;
}

}  // namespace
