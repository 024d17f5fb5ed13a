#pragma once
// What the player reads comes from the "vantorel" gettext catalogues.
// Source texts are English; a catalogue per language maps them.
#include <string>

namespace plat {

// The player's text for an English source text. The language is taken
// from the environment on first use unless setLanguage chose one.
const char* tr(const char* english);

// tr with printf conversions filled in (the catalogues keep the English
// text's conversions; msgfmt checks them).
std::string trf(const char* english, ...) __attribute__((format(printf, 1, 2)));

// Chooses the language: a code such as "pt", "pt_BR.UTF-8" or "en"; empty
// follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG as gettext does. A
// language without a catalogue falls back to English; the return is false
// (and one line says so) only when a code was asked for and has none.
bool setLanguage(const std::string& code = {});

// The catalogue in use, "en" or "pt" for instance.
std::string language();

}  // namespace plat
