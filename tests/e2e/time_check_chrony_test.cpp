// `vantorel time-check` against a real NTP server on loopback: a local chronyd
// that serves its own clock, and the same server unsynchronised.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/local_time.h"
#include "timecheck/horario.h"

namespace fs = std::filesystem;

namespace {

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

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A chronyd in the foreground on 127.0.0.1:port, stopped whatever the test does.
class Chronyd {
public:
    Chronyd(const fs::path& dir, uint16_t port, bool localClock) : log_(dir / "chronyd.log") {
        const fs::path conf = dir / "chrony.conf";
        std::ofstream(conf) << "port " << port << "\nbindaddress 127.0.0.1\nallow 127.0.0.1\n"
                            << (localClock ? "local stratum 10\n" : "") << "cmdport 0\nbindcmdaddress /\n"
                            << "pidfile " << (dir / "chronyd.pid").string() << "\n"
                            << "driftfile " << (dir / "drift").string() << "\n";
        const passwd* me = getpwuid(geteuid());
        const std::string user = me ? me->pw_name : "root";  // keeps the temp folder writable
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a crashed test
            freopen(log_.c_str(), "w", stdout);
            dup2(fileno(stdout), STDERR_FILENO);
            execlp("chronyd", "chronyd", "-d", "-x", "-u", user.c_str(), "-f", conf.c_str(), nullptr);
            perror("chronyd");
            _exit(127);
        }
    }
    ~Chronyd() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    std::string log() const { return readFile(log_); }

private:
    fs::path log_;
    pid_t pid_ = -1;
};

struct CommandRun {
    int status = -1;
    std::string out, err;
};

CommandRun timeCheck(const fs::path& dir, uint16_t port, int timeoutSeconds) {
    const char* bin = std::getenv("VANTOREL_BIN");
    const fs::path out = dir / "out.txt", err = dir / "err.txt";
    const std::string server = "127.0.0.1:" + std::to_string(port), timeout = std::to_string(timeoutSeconds);
    CommandRun run;
    pid_t pid = fork();
    if (pid == 0) {
        freopen(out.c_str(), "w", stdout);
        freopen(err.c_str(), "w", stderr);
        setenv("TZ", "UTC0", 1);  // the child's zone, so its date can be checked here
        execl(bin, bin, "time-check", "--ntp-server", server.c_str(), "--timeout", timeout.c_str(), nullptr);
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

class TimeCheckChrony : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("VANTOREL_BIN")) GTEST_SKIP() << "VANTOREL_BIN is not set";
        char pattern[] = "/tmp/vantorel-chrony-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Starts chronyd and waits until it answers; null (with its log kept) where it cannot run.
    std::unique_ptr<Chronyd> startServer(bool localClock) {
        port = freeUdpPort();
        auto server = std::make_unique<Chronyd>(dir, port, localClock);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server->running() && std::chrono::steady_clock::now() < end)
            if (answers(port)) return server;
        serverLog = server->log();
        return nullptr;
    }

    fs::path dir;
    uint16_t port = 0;
    std::string serverLog;
};

int weekdayIndex(const std::string& name) {
    const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int i = 0; i < 7; ++i)
        if (name == names[i]) return i;
    return -1;
}

TEST_F(TimeCheckChrony, LocalServerGivesTheTimeAndTheDecision) {
    auto server = startServer(true);
    if (!server) GTEST_SKIP() << "chronyd could not be started as a local NTP server on 127.0.0.1: " << serverLog;
    const auto before = std::chrono::system_clock::now();
    const CommandRun run = timeCheck(dir, port, 10);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::istringstream lines(run.out);
    std::string date, weekday, decision;
    std::getline(lines, date);
    std::getline(lines, weekday);
    std::getline(lines, decision);
    // chronyd serves this machine's clock: the reply is now, give or take the minute.
    const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch()).count();
    std::vector<std::string> accepted;
    for (int64_t ms : {nowMs, nowMs + 60000})
        accepted.push_back(FormatarDataAgora(plat::fixedOffsetTimeZone(0)->fromUtc(ms)));
    const std::string shown = date + "\n" + weekday;
    EXPECT_TRUE(shown == accepted[0] || shown == accepted[1]) << shown;
    plat::LocalDateTime local;
    local.weekday = weekdayIndex(weekday);
    local.hour = std::stoi(date.substr(11, 2));
    EXPECT_EQ(decision, std::string("liberado: ") + (LiberadoNoHorario(local) ? "true" : "false"));
}

TEST_F(TimeCheckChrony, UnsynchronisedServerIsRefused) {
    auto server = startServer(false);
    if (!server) GTEST_SKIP() << "chronyd could not be started as an NTP server on 127.0.0.1: " << serverLog;
    const CommandRun run = timeCheck(dir, port, 3);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "liberado: false\n");
    EXPECT_NE(run.err.find("not synchronised"), std::string::npos) << run.err;
}

}  // namespace
