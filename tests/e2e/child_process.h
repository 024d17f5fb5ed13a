#pragma once
// Child processes for end-to-end tests (the game binary, Xvfb): a chosen
// environment, output captured to a file, a time limit, and death with the
// test process so nothing outlives a crashed test; and a fixture with the
// game binary and a fresh folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_folder.h"

extern char** environ;

namespace vantorel::test {

// The current environment with variables set (a value) or removed (nullopt).
using EnvChanges = std::map<std::string, std::optional<std::string>>;

class Child {
public:
    // Starts argv[0] (a path) with output to `outputFile` (standard error too,
    // unless `errorFile` names its own); `keepFd` stays open in the child.
    Child(std::vector<std::string> argv, const EnvChanges& changes, const std::string& outputFile, int keepFd = -1,
          const std::string& errorFile = "") {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (!changes.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
        }
        for (const auto& [name, value] : changes)
            if (value) env.push_back(name + "=" + *value);
        auto args = pointers(argv);
        auto envp = pointers(env);
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(errorFile.empty() ? out : open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
            for (int fd = 3; fd < 256; ++fd)
                if (fd != keepFd) close(fd);
            execve(args[0], args.data(), envp.data());
            _exit(127);
        }
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    pid_t pid() const { return pid_; }  // -1 once it has been waited for
    Child& operator=(const Child&) = delete;

    // Exit status once it ends, or -1 when it had to be killed at the limit.
    int wait(std::chrono::seconds limit) {
        if (pid_ <= 0) return -1;
        auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                stop();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Whether it is still running (one that ended is waited for).
    bool running() {
        if (pid_ <= 0) return false;
        if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static std::vector<char*> pointers(std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (auto& s : strings) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    }
    pid_t pid_ = -1;
};

struct Run {
    int status = -1;
    std::string output;  // stdout, and stderr too unless run apart
    std::string errors;  // stderr of a run apart
};

inline std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline Run runToEnd(std::vector<std::string> argv, const EnvChanges& env, const std::string& outputFile,
                    std::chrono::seconds limit) {
    Child c(std::move(argv), env, outputFile);
    Run r;
    r.status = c.wait(limit);
    r.output = readText(outputFile);
    return r;
}

// Standard output and standard error kept apart, in `outputFile` and `errorFile`.
inline Run runApart(std::vector<std::string> argv, const EnvChanges& env, const std::string& outputFile,
                    const std::string& errorFile, std::chrono::seconds limit) {
    Child c(std::move(argv), env, outputFile, -1, errorFile);
    Run r;
    r.status = c.wait(limit);
    r.output = readText(outputFile);
    r.errors = readText(errorFile);
    return r;
}

// A test that cannot run here (a server that will not start) is skipped,
// except on CI (CI=true), where it fails with `why`: a broken server must
// not pass there unseen.
inline bool onCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}
#define VANTOREL_SKIP_OR_FAIL_ON_CI(why)                 \
    do {                                                 \
        if (::vantorel::test::onCi()) FAIL() << (why);   \
        GTEST_SKIP() << (why);                           \
    } while (0)

// A fixture with the game binary ($VANTOREL_BIN) and a fresh folder.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("VANTOREL_BIN");
        ASSERT_NE(bin, nullptr) << "VANTOREL_BIN is not set";
        bin_ = bin;
        ASSERT_FALSE(folder_.dir().empty());
    }
    std::string path(const std::string& name) const { return folder_.path(name); }

    std::string bin_;
    ScratchFolder folder_{"vantorel-child-"};
};

}  // namespace vantorel::test
