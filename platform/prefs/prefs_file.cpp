#include "platform/prefs/prefs_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace plat {
namespace {

using nlohmann::json;

struct Parsed {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> texts;
};

bool fitsInt(const json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
    if (!v.is_number_integer()) return false;
    int64_t i = v.get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

bool fitsFloat(const json& v) {
    return v.is_number() && std::isfinite(float(v.get<double>()));
}

// Returns a reason when the document is not {"int":{..},"float":{..},"text":{..}}.
std::string readDocument(const json& doc, Parsed& out) {
    if (!doc.is_object()) return "not an object";
    for (const auto& [section, body] : doc.items()) {
        if (section != "int" && section != "float" && section != "text") return "unknown section \"" + section + "\"";
        if (!body.is_object()) return "section \"" + section + "\" is not an object";
        for (const auto& [key, v] : body.items()) {
            if (section == "int" && fitsInt(v)) out.ints[key] = v.get<int>();
            else if (section == "float" && fitsFloat(v)) out.floats[key] = v.get<float>();
            else if (section == "text" && v.is_string()) out.texts[key] = v.get<std::string>();
            else return "\"" + key + "\" has the wrong type for section \"" + section + "\"";
        }
    }
    return {};
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Keeps the bad file for inspection under the first free PATH.corrupt-N.
void moveAside(const std::string& path, const std::string& reason) {
    std::string aside;
    for (int n = 1; aside.empty() || exists(aside); ++n) aside = path + ".corrupt-" + std::to_string(n);
    if (std::rename(path.c_str(), aside.c_str()) == 0)
        logLine("preferences file " + path + " is corrupt (" + reason + "); kept as " + aside + ", starting empty");
    else
        logLine("preferences file " + path + " is corrupt (" + reason + ") and could not be moved aside: " +
                std::strerror(errno) + "; starting empty");
}

// 0 or an errno value; anything but a regular file is unreadable, never corrupt.
int readWholeFile(const std::string& path, std::string& out) {
    // Non-blocking so that a FIFO in its place cannot hang the start-up.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat st;
    int err = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EISDIR);
    char buf[65536];
    while (err == 0) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return err;
}

}  // namespace

void loadPrefsFile(const std::string& path, std::map<std::string, int>& ints,
                   std::map<std::string, float>& floats, std::map<std::string, std::string>& texts) {
    std::string text;
    int err = readWholeFile(path, text);
    if (err == ENOENT) return;
    if (err != 0) {
        logLine("preferences file " + path + " cannot be read (" + std::strerror(err) + "); starting empty");
        return;
    }
    json doc = json::parse(text, nullptr, false);
    Parsed parsed;
    std::string problem = doc.is_discarded() ? "not valid JSON" : readDocument(doc, parsed);
    if (!problem.empty()) return moveAside(path, problem);
    ints = std::move(parsed.ints);
    floats = std::move(parsed.floats);
    texts = std::move(parsed.texts);
}

}  // namespace plat
