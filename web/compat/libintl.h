#pragma once
// The web toolchain's C library (3.1.6) faults inside its own message
// catalogue look-up, even when no catalogue exists. The page keeps the texts
// as the code writes them (English), and these stand in for the look-ups.
#ifdef __cplusplus
extern "C++" {
inline char* dgettext(const char*, const char* msgid) { return const_cast<char*>(msgid); }
inline char* gettext(const char* msgid) { return const_cast<char*>(msgid); }
inline char* bindtextdomain(const char*, const char* dir) { return const_cast<char*>(dir); }
inline char* bind_textdomain_codeset(const char*, const char* codeset) { return const_cast<char*>(codeset); }
inline char* textdomain(const char* domain) { return const_cast<char*>(domain ? domain : "messages"); }
}
#endif
