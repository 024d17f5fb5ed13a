#include "bench/process_run.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "e2e/child_process.h"

namespace bench {
namespace {

// A child that runs longer than this is stuck; it is killed and counts as failed.
constexpr std::chrono::seconds kLongestRun{300};

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::string readAll(int fd) {
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    return text;
}

// The probe's lines: "first T", "presents N FIRST LAST" and "rest CPU WALL N", in nanoseconds.
void readProbe(const std::string& text, double spawnedAt, ChildRun& run) {
    long long first = 0, n = 0, a = 0, b = 0;
    if (std::sscanf(text.c_str(), "first %lld", &first) == 1) run.firstPresent = double(first) * 1e-9 - spawnedAt;
    const size_t at = text.find("presents ");
    if (at != std::string::npos && std::sscanf(text.c_str() + at, "presents %lld %lld %lld", &n, &a, &b) == 3) {
        run.presents = n;
        run.presentSpan = double(b - a) * 1e-9;
    }
    const size_t rest = text.find("rest ");
    if (rest != std::string::npos && std::sscanf(text.c_str() + rest, "rest %lld %lld %lld", &a, &b, &n) == 3) {
        run.restCpu = double(a) * 1e-9;
        run.restWall = double(b) * 1e-9;
        run.restPresents = n;
    }
}

}  // namespace

ChildRun runChild(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env,
                  const std::string& presentProbe) {
    ChildRun run;
    int pipeFds[2] = {-1, -1};
    vantorel::test::EnvChanges changes(env.begin(), env.end());
    if (!presentProbe.empty()) {
        if (pipe(pipeFds) != 0) return run;
        changes["LD_PRELOAD"] = presentProbe;
        changes["VANTOREL_PRESENT_FD"] = std::to_string(pipeFds[1]);
    }
    const double t0 = monotonicSeconds();
    // The child's own output would drown the figures.
    vantorel::test::Child child(argv, changes, "/dev/null", pipeFds[1]);
    if (pipeFds[1] >= 0) close(pipeFds[1]);
    if (pipeFds[0] >= 0) {
        readProbe(readAll(pipeFds[0]), t0, run);
        close(pipeFds[0]);
    }
    run.ok = child.wait(kLongestRun) == 0;
    return run;
}

}  // namespace bench
