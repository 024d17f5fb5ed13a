#include "bench/process_run.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <sstream>

#include "e2e/child_process.h"

namespace bench {
namespace {

// A child that runs longer than this is stuck; it is killed and counts as failed.
constexpr std::chrono::seconds kLongestRun{300};

double seconds(clockid_t clock) {
    timespec t{};
    if (clock_gettime(clock, &t) != 0) return NAN;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double monotonicSeconds() { return seconds(CLOCK_MONOTONIC); }

void sleepUntil(double at) {
    timespec t{};
    t.tv_sec = time_t(at);
    t.tv_nsec = long((at - double(t.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

std::string readAll(int fd) {
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    return text;
}

// The CPU clock of a process counts every thread, those that ended too; read
// from another process it costs the child nothing. Without it (the child has
// gone) the span is not measured.
struct SpanEnds {
    double cpu = NAN, from = 0, to = 0;
};
SpanEnds measureSpan(pid_t pid, double startedAt, Span span) {
    clockid_t clock{};
    SpanEnds e;
    if (pid <= 0 || clock_getcpuclockid(pid, &clock) != 0) return e;
    sleepUntil(startedAt + span.from);
    const double cpu0 = seconds(clock);
    e.from = monotonicSeconds();
    sleepUntil(e.from + span.length);
    e.cpu = seconds(clock) - cpu0;
    e.to = monotonicSeconds();
    return e;
}

// The probe's lines: "first T" and "presents T1 T2 ...", in nanoseconds.
void readProbe(const std::string& text, double spawnedAt, const SpanEnds& span, ChildRun& run) {
    std::istringstream lines(text);
    for (std::string word; lines >> word;) {
        long long t = 0;
        if (word == "first" && lines >> t) run.firstPresent = double(t) * 1e-9 - spawnedAt;
        if (word != "presents") continue;
        while (lines >> t) run.spanPresents += double(t) * 1e-9 >= span.from && double(t) * 1e-9 < span.to;
    }
}

}  // namespace

ChildRun runChild(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env,
                  const std::string& presentProbe, std::optional<Span> span) {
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
    SpanEnds ends;
    if (span) ends = measureSpan(child.pid(), t0, *span);
    if (pipeFds[0] >= 0) {
        readProbe(readAll(pipeFds[0]), t0, ends, run);
        close(pipeFds[0]);
    }
    if (!std::isnan(ends.cpu)) run.spanCpu = ends.cpu, run.spanWall = ends.to - ends.from;
    run.ok = child.wait(kLongestRun) == 0;
    return run;
}

}  // namespace bench
