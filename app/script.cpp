/*
 * Turns script text into a list of events sorted by time. loadScript reads the file and passes its
 * text to parseScript, which cuts each line into words and has parseLine check them against the
 * syntax table. The first bad line ends the parse with an error and no script; an empty text gives
 * a valid script without events.
 */
#include "app/script.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "app/options.h"

namespace app {
namespace {

using Kind = ScriptEvent::Kind;

struct Syntax {
    Kind kind;
    // Counts the words after the event name; the time and the name are not included.
    int arguments;
};

const std::map<std::string_view, Syntax>& syntaxes() {
    static const std::map<std::string_view, Syntax> s{
        {"down", {Kind::Down, 2}},   {"move", {Kind::Move, 2}},   {"up", {Kind::Up, 2}},
        {"tap", {Kind::Tap, 1}},     {"shake", {Kind::Shake, 3}}, {"focus", {Kind::Focus, 1}},
        {"quit", {Kind::Quit, 0}},
    };
    return s;
}

bool number(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // The whole word has to be consumed, so "1.5x" fails, and isfinite turns away "inf" and "nan",
    // which from_chars accepts.
    return ec == std::errc() && p == end && std::isfinite(out);
}

std::vector<std::string> words(std::string_view line) {
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::vector<std::string> w;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) w.push_back(word);
    return w;
}

// Fills the event from the words after the time; empty text when they fit.
std::string arguments(ScriptEvent& e, const std::vector<std::string>& w) {
    if (e.kind == Kind::Tap) {
        e.name = w[2];
        return {};
    }
    if (e.kind == Kind::Focus) {
        if (w[2] != "0" && w[2] != "1") return "focus takes 0 or 1, not '" + w[2] + "'";
        e.values.x = w[2] == "1" ? 1.f : 0.f;
        return {};
    }
    // Word 2 goes to x, 3 to y and 4 to z. The table allows at most three arguments, so an event
    // with more would need more slots here.
    float* slots[] = {&e.values.x, &e.values.y, &e.values.z};
    for (size_t i = 2; i < w.size(); ++i)
        if (!number(w[i], *slots[i - 2])) return "'" + w[i] + "' is not a number";
    return {};
}

std::string parseLine(const std::vector<std::string>& w, ScriptEvent& e) {
    double time = 0;
    const std::string& t = w[0];
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), time);
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(time) || time < 0)
        return "'" + t + "' is not a time in seconds";
    if (time > kLongestRunSeconds) return "'" + t + "' is later than a run can last";
    if (w.size() < 2) return "an event is missing after the time";
    auto it = syntaxes().find(w[1]);
    if (it == syntaxes().end()) return "unknown event '" + w[1] + "'";
    // "0.5 down 1 2" has four words, less two leaves the 2 that down takes. This check has to
    // precede arguments, which indexes w[2] without looking at the size.
    if (int(w.size()) - 2 != it->second.arguments)
        return w[1] + " takes " + std::to_string(it->second.arguments) + " argument(s)";
    e.time = time;
    e.kind = it->second.kind;
    return arguments(e, w);
}

}  // namespace

// Relies on the events being sorted, as parseScript leaves them.
double Script::endTime() const { return events.empty() ? 0 : events.back().time; }

ParsedScript parseScript(std::string_view text, const std::string& fileName) {
    ParsedScript r;
    Script s;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in an error matches the file.
        ++number;
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        ScriptEvent e;
        e.line = number;
        if (std::string why = parseLine(w, e); !why.empty()) {
            r.error = fileName + ":" + std::to_string(number) + ": " + why;
            return r;
        }
        s.events.push_back(e);
    }
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    r.script = std::move(s);
    return r;
}

ParsedScript loadScript(const std::string& path) {
    struct stat st;
    // Turns away directories, pipes and the like before opening them. A path that stat cannot find
    // falls through to the open below, which reports it.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return {std::nullopt, path + ": not a regular file"};
    std::ifstream in(path);
    if (!in) return {std::nullopt, path + ": cannot read the script"};
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str(), path);
}

}  // namespace app
