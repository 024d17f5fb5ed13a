/*
 * Sends each line to the captured sink if one is set, otherwise through a folder that counts
 * repeats on the way to standard error. One mutex guards both and stays held while the sink runs,
 * so a sink must call neither logLine nor setLogSink.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace plat {

namespace {

void toStderr(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

struct Log {
    std::mutex mutex;
    std::function<void(std::string_view)> sink;
    RepeatFolder folder{toStderr};
};

Log& theLog() {
    static Log l;
    return l;
}

}  // namespace

void RepeatFolder::write(std::string_view line) {
    if (any_ && line == last_) {
        // flush() zeroes repeats_, so each threshold counts afresh: of 13 equal lines the 11th
        // brings "(repeated 10 times)", and the next different line first brings "(repeated 2
        // times)".
        if (++repeats_ == nextReport_) {
            flush();
            nextReport_ = nextReport_ >= 1000 ? 1000 : nextReport_ * 10;
        }
        return;
    }
    flush();
    last_ = line;
    any_ = true;
    nextReport_ = 10;
    out_(line);
}

void RepeatFolder::flush() {
    if (repeats_ == 0) return;
    out_(last_ + " (repeated " + std::to_string(repeats_) + (repeats_ == 1 ? " time)" : " times)"));
    repeats_ = 0;
}

void logLine(std::string_view line) {
    Log& l = theLog();
    std::lock_guard lock(l.mutex);
    if (l.sink)
        l.sink(line);
    else
        l.folder.write(line);
}

void setLogSink(std::function<void(std::string_view)> s) {
    Log& l = theLog();
    std::lock_guard lock(l.mutex);
    // Repeats still uncounted go to standard error before the new sink takes over.
    l.folder.flush();
    l.sink = std::move(s);
}

}  // namespace plat
