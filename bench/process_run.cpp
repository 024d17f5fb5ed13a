#include "bench/process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern char** environ;

namespace bench {
namespace {

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::vector<std::string> environmentWith(std::map<std::string, std::string> extra) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        const std::string key = eq ? std::string(*e, size_t(eq - *e)) : std::string(*e);
        if (!extra.count(key)) out.emplace_back(*e);
    }
    for (const auto& [k, v] : extra) out.push_back(k + "=" + v);
    return out;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

std::string readAll(int fd) {
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    return text;
}

// The probe's lines: "first T" and "presents N FIRST LAST", in nanoseconds.
void readProbe(const std::string& text, double spawnedAt, ChildRun& run) {
    long long first = 0, n = 0, a = 0, b = 0;
    if (std::sscanf(text.c_str(), "first %lld", &first) == 1) run.firstPresent = double(first) * 1e-9 - spawnedAt;
    const size_t at = text.find("presents ");
    if (at != std::string::npos && std::sscanf(text.c_str() + at, "presents %lld %lld %lld", &n, &a, &b) == 3) {
        run.presents = n;
        run.presentSpan = double(b - a) * 1e-9;
    }
}

}  // namespace

ChildRun runChild(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                  const std::string& presentProbe) {
    ChildRun run;
    int pipeFds[2] = {-1, -1};
    std::map<std::string, std::string> extra = env;
    if (!presentProbe.empty()) {
        if (pipe(pipeFds) != 0) return run;
        extra["LD_PRELOAD"] = presentProbe;
        extra["VANTOREL_PRESENT_FD"] = std::to_string(pipeFds[1]);
    }
    std::vector<std::string> args = argv, vars = environmentWith(extra);
    std::vector<char*> argp = pointers(args), envp = pointers(vars);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipeFds[0] >= 0) posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The child's own output would drown the figures.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const double t0 = monotonicSeconds();
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[1] >= 0) close(pipeFds[1]);
    if (spawned == 0) {
        if (pipeFds[0] >= 0) readProbe(readAll(pipeFds[0]), t0, run);
        int status = 0;
        if (waitpid(pid, &status, 0) == pid) run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    run.wallSeconds = monotonicSeconds() - t0;
    if (pipeFds[0] >= 0) close(pipeFds[0]);
    return run;
}

}  // namespace bench
