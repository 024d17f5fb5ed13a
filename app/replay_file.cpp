/*
 * Converts a replay between its structs and its text, one line for each header key or event.
 * headerText and lineText write; readReplay checks the version line, gathers header lines into a
 * map, then passes each event line to parseLine and parseBody, with Words as the cursor along it.
 * lineText and parseBody must agree word for word, so a new kind needs a change in both. Damage
 * among the events does not reject the file: the good lines before it are kept and stoppedAt tells
 * where reading ended.
 */
#include "app/replay_file.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace app {
namespace {

using Kind = ReplayLine::Kind;

// A touch line has its phase as its kind word. Reading and writing share this one table, so the
// two cannot disagree.
const std::map<std::string_view, plat::TouchPhase>& phases() {
    static const std::map<std::string_view, plat::TouchPhase> m{{"down", plat::TouchPhase::Began},
                                                                {"move", plat::TouchPhase::Moved},
                                                                {"hold", plat::TouchPhase::Stationary},
                                                                {"up", plat::TouchPhase::Ended},
                                                                {"cancel", plat::TouchPhase::Canceled}};
    return m;
}

std::string_view phaseWord(plat::TouchPhase p) {
    for (const auto& [word, phase] : phases())
        if (phase == p) return word;
    return "down";
}

// Shortest text that reads back to the same float or double.
template <class T>
std::string num(T v) {
    // The shortest form of a double takes at most 24 characters, so it fits. The float 0.1 is
    // written as "0.1".
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// One line's words after the frame number, read in order.
class Words {
public:
    // Keeps a view, not a copy: the line must outlive the Words that reads it.
    explicit Words(std::string_view rest) : rest_(rest) {}
    bool word(std::string_view& out) {
        while (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
        if (rest_.empty()) return false;
        // For the last word find gives npos, and min turns that into the end of the line.
        const size_t end = std::min(rest_.find(' '), rest_.size());
        out = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return true;
    }
    template <class T>
    bool number(T& out, int base = 10) {
        std::string_view w;
        if (!word(w)) return false;
        const char* e = w.data() + w.size();
        std::from_chars_result r;
        if constexpr (std::is_floating_point_v<T>)
            r = std::from_chars(w.data(), e, out);
        else
            r = std::from_chars(w.data(), e, out, base);
        // The number must fill its word: "12x" is refused, and so is "30.5" for an integer.
        return r.ec == std::errc() && r.ptr == e;
    }
    bool flag(bool& out) {
        int v = 0;
        if (!number(v) || (v != 0 && v != 1)) return false;
        out = v == 1;
        return true;
    }
    // The rest of the line, without its leading space.
    std::string rest() {
        // Drops only the one separating space, so text that begins with spaces of its own keeps
        // them.
        if (!rest_.empty() && rest_.front() == ' ') rest_.remove_prefix(1);
        std::string r(rest_);
        rest_ = {};
        return r;
    }
    bool done() {
        std::string_view w;
        // Spaces at the end of a line are accepted, because word skips them before it finds
        // nothing.
        return !word(w);
    }

private:
    std::string_view rest_;
};

bool parseBody(std::string_view kind, Words& w, ReplayLine& l) {
    // World position first, then screen: "120 down 1.5 -2 300 400" is a touch at world (1.5, -2)
    // and screen (300, 400) on frame 120.
    if (auto p = phases().find(kind); p != phases().end()) {
        l.kind = Kind::Touch;
        l.phase = p->second;
        return w.number(l.world.x) && w.number(l.world.y) && w.number(l.screen.x) && w.number(l.screen.y) && w.done();
    }
    static const std::map<std::string_view, Kind> kinds{
        {"dt", Kind::Dt},       {"rest", Kind::Rest},     {"screen", Kind::Screen}, {"refresh", Kind::Refresh}, {"shake", Kind::Shake},
        {"focus", Kind::Focus}, {"quit", Kind::Quit},     {"read", Kind::Read},       {"ad", Kind::Ad},
        {"check", Kind::Check}, {"end", Kind::End}};
    auto k = kinds.find(kind);
    if (k == kinds.end()) return false;
    l.kind = k->second;
    std::string_view source;
    switch (l.kind) {
        case Kind::Dt: return w.number(l.dt) && l.dt >= 0 && w.done();
        // The recorder writes a rest only when it is above zero, so zero counts as damage. The
        // comparison already refuses nan; isfinite adds infinity.
        case Kind::Rest: return w.number(l.dt) && l.dt > 0 && std::isfinite(l.dt) && w.done();
        case Kind::Screen: return w.number(l.width) && w.number(l.height) && l.width > 0 && l.height > 0 && w.done();
        case Kind::Refresh: return w.number(l.width) && w.done();
        case Kind::Shake: return w.number(l.world.x) && w.number(l.world.y) && w.number(l.world.z) && w.done();
        case Kind::Focus: return w.flag(l.flag) && w.done();
        case Kind::Quit: return w.done();
        case Kind::Read:
            if (!w.word(source)) return false;
            l.source = std::string(source);
            return w.flag(l.flag) && w.done();
        case Kind::Ad:
            // The text comes last because it may hold spaces, while the event must be a single
            // word. "12 ad 3 earned 1 two words" gives object 3, event "earned", amount 1 and text
            // "two words".
            if (!w.number(l.ad.object) || !w.word(source) || !w.number(l.ad.amount)) return false;
            l.ad.event = std::string(source);
            l.ad.text = w.rest();
            return true;
        case Kind::Check:
        case Kind::End: return w.number(l.hash, 16) && w.done();
        case Kind::Touch: break;
    }
    return false;
}

std::optional<ReplayLine> parseLine(std::string_view text, int number) {
    ReplayLine l;
    l.lineNumber = number;
    Words w(text);
    std::string_view kind;
    // Any part that does not fit empties the result, which readReplay takes as damage.
    if (!w.number(l.frame) || l.frame < 0 || !w.word(kind) || !parseBody(kind, w, l)) return std::nullopt;
    return l;
}

// The header's "key value" lines; false when a required one is missing or bad.
bool parseHeader(const std::map<std::string, std::string>& keys, ReplayHeader& h, std::string& error) {
    // Only these keys are required; options and language fall back to empty. Once the loop has
    // passed, the at calls below cannot throw.
    for (const char* k : {"build", "seed", "platform", "mode", "prefs"})
        if (!keys.count(k)) {
            error = std::string("the header has no '") + k + "' line";
            return false;
        }
    h.build = keys.at("build");
    h.mode = keys.at("mode");
    h.prefs = keys.at("prefs");
    h.options = keys.count("options") ? keys.at("options") : "";
    h.language = keys.count("language") ? keys.at("language") : "";
    const std::string& seed = keys.at("seed");
    auto [p, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), h.seed);
    auto platform = platformNamed(keys.at("platform"));
    if (ec != std::errc() || p != seed.data() + seed.size() || !platform) {
        error = "the header's seed or platform is unreadable";
        return false;
    }
    h.platform = *platform;
    return true;
}

std::string where(int line, long long frame) {
    return "line " + std::to_string(line) + (frame > 0 ? " (after frame " + std::to_string(frame) + ")" : "");
}

}  // namespace

std::string hashText(uint64_t h) {
    // Sixteen digits and the closing zero take 17 bytes. Leading zeros are kept, so 255 becomes
    // 00000000000000ff.
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
    return buf;
}

// These words are stored in the header, so changing one makes existing records with it unreadable.
const char* platformName(plat::Platform p) {
    switch (p) {
        case plat::Platform::Android: return "android";
        case plat::Platform::IPhone: return "iphone";
        case plat::Platform::Other: break;
    }
    return "other";
}

std::optional<plat::Platform> platformNamed(std::string_view name) {
    for (plat::Platform p : {plat::Platform::Android, plat::Platform::IPhone, plat::Platform::Other})
        if (name == platformName(p)) return p;
    return std::nullopt;
}

std::string headerText(const ReplayHeader& h) {
    std::ostringstream out;
    // Each value must fit on one line, since the reader takes whatever follows a line break for a
    // new line of the file.
    out << kReplayVersionLine << "\nbuild " << h.build << "\nseed " << h.seed << "\nplatform "
        << platformName(h.platform) << "\nmode " << h.mode << "\nlanguage " << h.language << "\noptions " << h.options << "\nprefs " << h.prefs
        << "\n";
    return out.str();
}

std::string lineText(const ReplayLine& l) {
    std::string s = std::to_string(l.frame) + " ";
    switch (l.kind) {
        case Kind::Dt: s += "dt " + num(l.dt); break;
        case Kind::Rest: s += "rest " + num(l.dt); break;
        case Kind::Screen: s += "screen " + std::to_string(l.width) + " " + std::to_string(l.height); break;
        case Kind::Refresh: s += "refresh " + std::to_string(l.width); break;
        case Kind::Touch:
            s += std::string(phaseWord(l.phase)) + " " + num(l.world.x) + " " + num(l.world.y) + " " +
                 num(l.screen.x) + " " + num(l.screen.y);
            break;
        case Kind::Shake: s += "shake " + num(l.world.x) + " " + num(l.world.y) + " " + num(l.world.z); break;
        case Kind::Focus: s += std::string("focus ") + (l.flag ? "1" : "0"); break;
        case Kind::Quit: s += "quit"; break;
        case Kind::Read: s += "read " + l.source + (l.flag ? " 1" : " 0"); break;
        case Kind::Ad: {
            std::string text = l.ad.text;
            // A line break inside the text would split the event in two when read back, so it
            // becomes a space.
            for (char& c : text)
                if (c == '\n' || c == '\r') c = ' ';
            s += "ad " + std::to_string(l.ad.object) + " " + l.ad.event + " " + num(l.ad.amount);
            if (!text.empty()) s += " " + text;
            break;
        }
        case Kind::Check: s += "check " + hashText(l.hash); break;
        case Kind::End: s += "end " + hashText(l.hash); break;
    }
    return s + "\n";
}

// Without its end line a record may lack some events of its last frame, so that frame is not
// counted. Lines that stop at frame 120 give 119, or 120 when the end line is there; max keeps a
// record that stops at frame 0 from giving -1.
long long lastWholeFrame(const ReplayFile& f) {
    if (f.lines.empty()) return 0;
    const long long last = f.lines.back().frame;
    return f.ended ? last : std::max(0LL, last - 1);
}

ParsedReplay readReplay(const std::string& path) {
    ParsedReplay r;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = "cannot read '" + path + "'";
        return r;
    }
    std::string line;
    int number = 1;
    if (!std::getline(in, line) || (line != kReplayVersionLine && line != kReplayVersion1Line)) {
        r.error = "'" + path + "' is not a replay of this version (its first line is not '" + kReplayVersionLine + "')";
        return r;
    }
    ReplayFile f;
    std::map<std::string, std::string> keys;
    long long lastFrame = 0;
    while (std::getline(in, line)) {
        ++number;
        const bool whole = !in.eof();  // the last line without its newline was cut short
        if (!whole) {
            f.stoppedAt = where(number, lastFrame) + ", which is cut short";
            break;
        }
        // Event lines start with a frame number, so a line that starts otherwise belongs to the
        // header, but only until the first event has been read. Later such a line is damage, as an
        // empty line is anywhere.
        if (f.lines.empty() && !line.empty() && !std::isdigit(static_cast<unsigned char>(line[0]))) {
            // Splits at the first space only, so a value may hold spaces; a repeated key keeps its
            // last value.
            const size_t space = line.find(' ');
            keys[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
            continue;
        }
        std::optional<ReplayLine> l = parseLine(line, number);
        // Several events may share a frame, so equal numbers pass and only a step back is damage.
        // So is any line after the end line.
        if (!l || l->frame < lastFrame || f.ended) {
            f.stoppedAt = where(number, lastFrame) + ", which is damaged";
            break;
        }
        lastFrame = l->frame;
        f.ended = l->kind == Kind::End;
        f.lines.push_back(std::move(*l));
    }
    // A bad header leaves r.file empty and the whole replay is refused, whatever events were read.
    // A file cut within its header ends here too when a required key is missing.
    if (!parseHeader(keys, f.header, r.error)) return r;
    // Covers a record that breaks off exactly between two lines, where no single line looks wrong.
    if (f.stoppedAt.empty() && !f.ended) f.stoppedAt = "the end of the file (the recording did not close)";
    r.file = std::move(f);
    return r;
}

}  // namespace app
