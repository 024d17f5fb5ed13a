/*
 * Checks which language is chosen from the locale variables or from an explicit request, and which
 * texts then come back. Language and environment are both process-wide, so each test first builds
 * a guard that clears the variables, and the guard's destructor restores them and returns to
 * English. Without that order a test would depend on the machine's locale or on the test before
 * it.
 */
#include "platform/i18n/translate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/log.h"

using namespace plat;

namespace {

const char* const kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the locale variables for one case and puts the old ones back.
struct Environment {
    std::map<std::string, std::string> saved;
    explicit Environment(const std::map<std::string, std::string>& vars) {
        for (const char* v : kVariables) {
            // The value is copied into a string before unsetenv, which may invalidate getenv's
            // pointer. A variable that was not set gets no entry, so the destructor leaves it
            // unset.
            if (const char* old = std::getenv(v)) saved[v] = old;
            unsetenv(v);
            if (auto it = vars.find(v); it != vars.end()) setenv(v, it->second.c_str(), 1);
        }
    }
    ~Environment() {
        for (const char* v : kVariables) {
            unsetenv(v);
            if (auto it = saved.find(v); it != saved.end()) setenv(v, it->second.c_str(), 1);
        }
        // Runs even when a failed ASSERT leaves the test early, so the next test still starts in
        // English.
        setLanguage("en");
    }
};

struct Case {
    std::map<std::string, std::string> vars;
    std::string lang;
};

TEST(Translate, FollowsTheLocaleVariablesInGettextOrder) {
    const std::vector<Case> cases = {
        {{}, "en"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt"},
        {{{"LANG", "pt_PT"}}, "pt"},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "en"},                                // no catalogue: English
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "pt_BR.UTF-8"}}, "pt"},  // LC_MESSAGES over LANG
        {{{"LC_MESSAGES", "en_GB"}, {"LC_ALL", "pt_BR"}}, "pt"},           // LC_ALL over both
        {{{"LANG", "de_DE"}, {"LANGUAGE", "fr:pt:en"}}, "pt"},             // first list entry with a catalogue
        {{{"LANG", "pt_BR"}, {"LANGUAGE", "en"}}, "en"},
        {{{"LANG", "C"}, {"LANGUAGE", "pt"}}, "en"},  // gettext ignores LANGUAGE under the C locale
    };
    for (const Case& c : cases) {
        Environment env(c.vars);
        // Falling back to English for de_DE still counts as success here, unlike the explicit
        // request for "xx" below, which returns false.
        EXPECT_TRUE(setLanguage());
        EXPECT_EQ(language(), c.lang) << ::testing::PrintToString(c.vars);
    }
}

TEST(Translate, TextsComeFromTheChosenCatalogue) {
    Environment env({});
    ASSERT_TRUE(setLanguage("pt_BR.UTF-8"));
    EXPECT_STREQ(tr("PAUSE"), "PAUSA");
    EXPECT_EQ(trf("Reward in %d s", 3), "Recompensa em 3 s");
    EXPECT_STREQ(tr("a text no catalogue holds"), "a text no catalogue holds");
    // A gettext catalogue keeps its header under the empty key, so an empty text must not be
    // answered with that entry.
    EXPECT_STREQ(tr(""), "");
    ASSERT_TRUE(setLanguage("en"));
    EXPECT_STREQ(tr("PAUSE"), "PAUSE");
    EXPECT_EQ(trf("Reward in %d s", 12), "Reward in 12 s");
}

TEST(Translate, AnUnknownAskedLanguageSaysSoAndFallsBackToEnglish) {
    Environment env({});
    std::vector<std::string> logs;
    setLogSink([&](std::string_view l) { logs.emplace_back(l); });
    EXPECT_FALSE(setLanguage("xx"));
    // The sink writes to the local vector by reference, so it is removed before the vector goes
    // out of scope.
    setLogSink(nullptr);
    EXPECT_EQ(language(), "en");
    EXPECT_STREQ(tr("PAUSE"), "PAUSE");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("'xx'"), std::string::npos) << logs[0];
}

}  // namespace
