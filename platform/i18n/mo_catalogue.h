#pragma once
// A compiled gettext catalogue (.mo) read without the C library: the web
// build's C library faults inside its own catalogue look-up, so the page
// looks its texts up here instead (web/compat/libintl.h).
#include <string>
#include <unordered_map>

namespace plat {

class MoCatalogue {
public:
    // The catalogue in the file; one that finds nothing when the file is
    // missing, cut short or no catalogue.
    explicit MoCatalogue(const std::string& path);
    bool empty() const { return entries_.empty(); }
    // The translation of `msgid` (a plural's first form), or null.
    const char* find(const std::string& msgid) const;

private:
    std::unordered_map<std::string, std::string> entries_;
};

// gettext's look-up on such files: `folder`/LANG/LC_MESSAGES/`domain`.mo for
// the first language of the LANGUAGE list that has one, else `msgid`.
const char* moGettext(const std::string& folder, const char* domain, const char* msgid);

}  // namespace plat
