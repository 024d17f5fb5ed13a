// Preferences text against arbitrary input: the reader must never crash or
// throw, and what it keeps must write back to a text that reads the same,
// with nothing dropped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/prefs/preferences.h"
#include "platform/prefs/prefs_file.h"

namespace {

plat::Preferences asStore(const plat::PrefsEntries& e) {
    plat::Preferences p;
    for (const auto& [k, v] : e.ints) p.setInt(k, v);
    for (const auto& [k, v] : e.floats) p.setFloat(k, v);
    for (const auto& [k, v] : e.texts) p.setString(k, v);
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const plat::PrefsRead read = plat::parsePrefsText(text);
    if (read.state == plat::PrefsRead::State::Unreadable) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    const std::string written = asStore(read.entries).toJson();
    const plat::PrefsRead again = plat::parsePrefsText(written);
    if (again.state != plat::PrefsRead::State::Read || !again.dropped.empty()) std::abort();
    if (asStore(again.entries).toJson() != written) std::abort();
    return 0;
}
