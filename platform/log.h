#pragma once
// Console log: plain lines, no levels, on standard error (standard output
// carries only what a run reports). A line that repeats the one before is
// printed once, then as a count now and then. Tests can capture the lines.
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Folds runs of one line: the first is written, then "<line> (repeated N
// times)" once 10, then 100, then every 1000 more have come, and for the
// rest when another line comes or the folder goes.
class RepeatFolder {
public:
    explicit RepeatFolder(std::function<void(std::string_view)> out) : out_(std::move(out)) {}
    ~RepeatFolder() { flush(); }
    RepeatFolder(const RepeatFolder&) = delete;
    RepeatFolder& operator=(const RepeatFolder&) = delete;

    void write(std::string_view line);
    void flush();  // writes the count of repeats not yet told

private:
    std::function<void(std::string_view)> out_;
    std::string last_;
    bool any_ = false;
    long long repeats_ = 0;
    long long nextReport_ = 10;
};

void logLine(std::string_view line);

// Replaces the sink (default: standard error, repeats counted). A captured
// sink gets every line as it comes. Pass nullptr to restore the default.
void setLogSink(std::function<void(std::string_view)> sink);

}  // namespace plat
