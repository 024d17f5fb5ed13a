#pragma once
// Console log: plain lines, no levels. Tests can capture the lines.
#include <functional>
#include <string_view>

namespace plat {

void logLine(std::string_view line);

// Replaces the sink (default: stdout). Pass nullptr to restore it.
void setLogSink(std::function<void(std::string_view)> sink);

}  // namespace plat
