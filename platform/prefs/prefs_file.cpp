/*
 * Turns the bytes of a preferences file into typed entries and a list of what was left out.
 * readPrefsFile reads the whole file and maps failures to a state; parsePrefsText checks that the
 * text is a JSON object and passes its sections to readSection, which offers the entries one by
 * one to take. The bytes travel along in `original`, so a caller can still keep them when
 * something was dropped.
 */
#include "platform/prefs/prefs_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/device/file_calls.h"

namespace plat {
namespace {

using nlohmann::json;

bool fitsInt(const json& v) {
    // Unsigned values are tested first because is_number_integer accepts them too:
    // 18446744073709551615 read as int64_t would become -1 and pass.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
    if (!v.is_number_integer()) return false;
    int64_t i = v.get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

// The check is made after narrowing: 1e39 is finite as a double but infinite as a float. Whole
// numbers such as 3 fit as well.
bool fitsFloat(const json& v) { return v.is_number() && std::isfinite(float(v.get<double>())); }

bool known(const PrefsEntries& e, const std::string& key) {
    return e.ints.count(key) || e.floats.count(key) || e.texts.count(key);
}

// True when the entry was taken.
bool take(PrefsEntries& e, const std::string& section, const std::string& key, const json& v) {
    // The first value of a key wins, whichever section it came from.
    if (known(e, key)) return false;
    if (section == "int" && fitsInt(v)) e.ints[key] = v.get<int>();
    else if (section == "float" && fitsFloat(v)) e.floats[key] = v.get<float>();
    else if (section == "text" && v.is_string()) e.texts[key] = v.get<std::string>();
    else return false;
    return true;
}

std::string shortText(const json& v) {
    std::string t = v.dump(-1, ' ', false, json::error_handler_t::replace);
    return t.size() > 40 ? t.substr(0, 40) + "..." : t;
}

void readSection(PrefsRead& r, const std::string& section, const json& body) {
    if (section != "int" && section != "float" && section != "text") {
        r.dropped.push_back("unknown section \"" + section + "\" dropped");
        return;
    }
    if (!body.is_object()) {
        r.dropped.push_back("section \"" + section + "\" is not an object; dropped");
        return;
    }
    for (const auto& [key, v] : body.items()) {
        if (take(r.entries, section, key, v)) continue;
        // A refused entry adds nothing, so a key known at this point got its value earlier: with
        // "a" taken as an int, a text "a" is reported as a second value.
        const bool twice = known(r.entries, key);
        r.dropped.push_back("\"" + key + "\": " + shortText(v) + (twice ? " is a second value of the key" :
                            " does not fit the \"" + section + "\" section") + "; dropped");
    }
}

// 0 or an errno value; a FIFO or device is never opened for long: it is no store.
int readWholeFile(const std::string& path, std::string& out, bool& regular) {
    // Non-blocking so that a FIFO in its place cannot hang the start-up.
    int fd = fileCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) return errno;
    struct stat st;
    // Asks the open descriptor rather than the path, so the file checked is the very one that is
    // read.
    int err = ::fstat(fd, &st) != 0 ? errno : 0;
    regular = err == 0 && S_ISREG(st.st_mode);
    char buf[65536];
    while (err == 0 && regular) {
        ssize_t n = fileCalls().read(fd, buf, sizeof buf);
        // A read interrupted by a signal is tried again; a short read is simply appended, and only
        // 0 or another error ends the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return err;
}

}  // namespace

PrefsRead parsePrefsText(std::string_view text) {
    PrefsRead r;
    r.original = std::string(text);
    r.state = PrefsRead::State::Read;
    // An empty file holds nothing to lose: it is an empty store.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return r;
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        r.state = PrefsRead::State::Unreadable;
        r.error = doc.is_discarded() ? "it is not valid JSON" : "it is not a JSON object";
        return r;
    }
    // One order whatever the file's: a key given twice keeps its int.
    for (const char* section : {"int", "float", "text"})
        if (doc.contains(section)) readSection(r, section, doc[section]);
    // The known sections are done; this pass only gets the others reported as dropped.
    for (const auto& [section, body] : doc.items())
        if (section != "int" && section != "float" && section != "text") readSection(r, section, body);
    return r;
}

PrefsRead readPrefsFile(const std::string& path) {
    std::string text;
    bool regular = true;
    const int err = readWholeFile(path, text, regular);
    // The default result is Absent. A link whose target is missing also ends here.
    if (err == ENOENT) return {};
    PrefsRead r;
    r.state = PrefsRead::State::Unreadable;
    // The error is tested first, since a failed fstat leaves `regular` false too and would be
    // reported as the wrong reason.
    if (err != 0) r.error = std::strerror(err);
    else if (!regular) r.error = "it is not a regular file";
    else return parsePrefsText(text);
    return r;
}

}  // namespace plat
