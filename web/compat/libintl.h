#pragma once
// The web toolchain's C library (3.1.6) faults inside its own message
// catalogue look-up, even when no catalogue exists. The page carries the
// compiled catalogues and these look the texts up in them instead, by the
// LANGUAGE list as gettext does (one text domain, the game's).
#ifdef __cplusplus
#include <string>

#include "platform/i18n/mo_catalogue.h"

extern "C++" {
inline std::string& vantorelCatalogueFolder() {
    static std::string folder;
    return folder;
}
inline char* dgettext(const char* domain, const char* msgid) {
    return const_cast<char*>(plat::moGettext(vantorelCatalogueFolder(), domain, msgid));
}
inline char* bindtextdomain(const char*, const char* dir) {
    if (dir) vantorelCatalogueFolder() = dir;
    return const_cast<char*>(vantorelCatalogueFolder().c_str());
}
inline char* bind_textdomain_codeset(const char*, const char* codeset) { return const_cast<char*>(codeset); }
inline char* textdomain(const char* domain) { return const_cast<char*>(domain ? domain : "messages"); }
}
#endif
