#include "platform/i18n/translate.h"

#include <libintl.h>

#include <atomic>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/log.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDomain = "vantorel";
constexpr const char* kEnglish = "en";

bool hasCatalogue(const fs::path& folder, const std::string& lang) {
    std::error_code ec;
    return !lang.empty() && fs::is_regular_file(folder / lang / "LC_MESSAGES" / "vantorel.mo", ec);
}

// Next to the program when installed (bin/../share/locale), then the build
// tree, then the configured install prefix.
fs::path catalogueFolder() {
    std::vector<fs::path> folders;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) folders.push_back(exe.parent_path().parent_path() / "share" / "locale");
    folders.push_back(VANTOREL_BUILD_LOCALEDIR);
    folders.push_back(VANTOREL_INSTALL_LOCALEDIR);
    for (const fs::path& f : folders)
        if (hasCatalogue(f, kEnglish)) return f;
    return VANTOREL_INSTALL_LOCALEDIR;
}

const fs::path& folder() {
    static const fs::path f = catalogueFolder();
    return f;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The gettext order: LANGUAGE (a colon list) unless the locale is C, then
// the locale named by LC_ALL, LC_MESSAGES or LANG.
std::vector<std::string> wantedFromEnvironment() {
    std::string locale = env("LC_ALL");
    if (locale.empty()) locale = env("LC_MESSAGES");
    if (locale.empty()) locale = env("LANG");
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    std::vector<std::string> wanted;
    const std::string list = env("LANGUAGE");
    for (size_t start = 0; start < list.size();) {
        const size_t end = std::min(list.find(':', start), list.size());
        if (end > start) wanted.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    wanted.push_back(locale);
    return wanted;
}

// "pt_BR.UTF-8@x" tries "pt_BR", then "pt".
std::string catalogueFor(const std::string& code) {
    const std::string full = code.substr(0, code.find_first_of(".@"));
    if (hasCatalogue(folder(), full)) return full;
    const std::string base = full.substr(0, full.find('_'));
    return hasCatalogue(folder(), base) ? base : "";
}

std::mutex mutex;
std::string current;
std::atomic<bool> chosen{false};

void apply(const std::string& lang) {
    current = lang;
    // gettext reads LANGUAGE on each look-up; messages need a locale other
    // than "C" for it to be heard, and the player's locale may not be
    // installed, so a UTF-8 C locale stands in. Only LC_MESSAGES changes:
    // numbers keep the C format the game parses.
    setenv("LANGUAGE", lang.c_str(), 1);
    const char* set = std::setlocale(LC_MESSAGES, "");
    if (!set || std::string(set) == "C" || std::string(set) == "POSIX") std::setlocale(LC_MESSAGES, "C.UTF-8");
    // System messages in the log (strerror) follow too; a C character set
    // would turn their accents into question marks.
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (ctype && (std::string(ctype) == "C" || std::string(ctype) == "POSIX")) std::setlocale(LC_CTYPE, "C.UTF-8");
    bindtextdomain(kDomain, folder().c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(textdomain(nullptr));  // drops translations cached for the previous language
}

bool choose(const std::string& code) {
    const std::vector<std::string> wanted = code.empty() ? wantedFromEnvironment() : std::vector{code};
    for (const std::string& w : wanted)
        if (std::string lang = catalogueFor(w); !lang.empty()) {
            apply(lang);
            return true;
        }
    apply(kEnglish);
    if (!hasCatalogue(folder(), kEnglish)) logLine("no message catalogues under '" + folder().string() + "'");
    if (code.empty()) return true;
    logLine("no catalogue for language '" + code + "'; English is used");
    return false;
}

}  // namespace

bool setLanguage(const std::string& code) {
    std::lock_guard lock(mutex);
    const bool found = choose(code);
    chosen = true;
    return found;
}

const char* tr(const char* english) {
    if (!chosen) {
        std::lock_guard lock(mutex);
        if (!chosen) choose({});
        chosen = true;
    }
    // An empty text would fetch the catalogue's header.
    return *english ? dgettext(kDomain, english) : english;
}

std::string trf(const char* english, ...) {
    const char* format = tr(english);
    va_list args, copy;
    va_start(args, english);
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

std::string language() {
    std::lock_guard lock(mutex);
    return current;
}

}  // namespace plat
