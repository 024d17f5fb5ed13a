// The catalogue reader the web build looks its texts up in: it reads what
// msgfmt writes in either byte order, agrees with gettext on the game's own
// catalogue, and a damaged file finds nothing instead of reading past its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/i18n/mo_catalogue.h"
#include "platform/i18n/translate.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

void put(std::string& out, uint32_t v, bool big) {
    for (int i = 0; i < 4; ++i) out += char(big ? v >> (24 - 8 * i) : v >> (8 * i));
}

// A .mo file laid out as msgfmt lays it out: header, the two tables, the strings.
std::string moBytes(const Entries& entries, bool big) {
    const uint32_t n = uint32_t(entries.size()), originals = 28, translations = originals + 8 * n;
    std::string head, tables, strings;
    for (uint32_t v : {0x950412deu, 0u, n, originals, translations, 0u, 0u}) put(head, v, big);
    uint32_t at = translations + 8 * n;
    for (int table = 0; table < 2; ++table)
        for (const auto& [id, text] : entries) {
            const std::string& s = table ? text : id;
            put(tables, uint32_t(s.size()), big);
            put(tables, at, big);
            strings += s + '\0';
            at += uint32_t(s.size()) + 1;
        }
    return head + tables + strings;
}

using vantorel::test::ScratchFolder;

std::string written(const ScratchFolder& folder, const std::string& name, const std::string& bytes) {
    const std::string path = folder.path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(MoCatalogue, ReadsEitherByteOrderPluralsAndAccents) {
    const Entries entries{{"", "Content-Type: text/plain; charset=UTF-8\n"},
                          {"PAUSE", "PAUSA"},
                          {"SENSITIVITY", "SENSIBILIDADE"},
                          {std::string("%d piece") + '\0' + "%d pieces", std::string("%d peça") + '\0' + "%d peças"},
                          {"NO ACCELEROMETER HERE", "SEM ACELERÔMETRO AQUI"}};
    const ScratchFolder folder("mo-catalogue-test-");
    ASSERT_FALSE(folder.dir().empty());
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const plat::MoCatalogue c(written(folder, "order.mo", moBytes(entries, big)));
        ASSERT_FALSE(c.empty());
        EXPECT_STREQ(c.find("PAUSE"), "PAUSA");
        EXPECT_STREQ(c.find("%d piece"), "%d peça");
        EXPECT_STREQ(c.find("NO ACCELEROMETER HERE"), "SEM ACELERÔMETRO AQUI");
        EXPECT_EQ(c.find("RESUME"), nullptr);
        EXPECT_EQ(c.find(""), nullptr) << "the header is no translation";
    }
}

TEST(MoCatalogue, ADamagedFileFindsNothing) {
    const std::string whole = moBytes({{"PAUSE", "PAUSA"}, {"SENSITIVITY", "SENSIBILIDADE"}}, false);
    std::string pointsOut = whole;
    pointsOut[28 + 16 + 4] = char(0xff);  // the first translation's offset, far past the end
    const std::pair<const char*, std::string> files[] = {
        {"missing", ""}, {"cut short", whole.substr(0, whole.size() - 6)}, {"not a catalogue", "msgid \"PAUSE\"\n"},
        {"offset past the end", pointsOut}, {"empty", std::string()}};
    const ScratchFolder folder("mo-catalogue-test-");
    ASSERT_FALSE(folder.dir().empty());
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        const plat::MoCatalogue c(std::string(what) == "missing" ? folder.path("none.mo")
                                                                 : written(folder, "damaged.mo", bytes));
        EXPECT_TRUE(c.empty());
        EXPECT_EQ(c.find("PAUSE"), nullptr);
    }
}

// What gettext says for the game's own texts, the reader says too.
TEST(MoCatalogue, AgreesWithGettextOnTheGamesCatalogue) {
    const char* bin = std::getenv("VANTOREL_BIN");
    ASSERT_NE(bin, nullptr);
    const std::string folder = (fs::path(bin).parent_path() / "locale").string();
    // Later tests in this binary read English texts with no LANGUAGE set.
    struct Restore {
        ~Restore() {
            unsetenv("LANGUAGE");
            plat::setLanguage("en");
        }
    } restore;
    ASSERT_TRUE(plat::setLanguage("pt"));
    for (const char* english : {"PAUSE", "GAME OVER", "CONTINUE", "NEW BEST!", "FRAMES PER SECOND"}) {
        SCOPED_TRACE(english);
        setenv("LANGUAGE", "fr:pt", 1);  // the first language without a catalogue is passed over
        EXPECT_STREQ(plat::moGettext(folder, "vantorel", english), plat::tr(english));
        EXPECT_STRNE(plat::tr(english), english) << "the fixture needs translated texts";
    }
    setenv("LANGUAGE", "fr", 1);
    EXPECT_STREQ(plat::moGettext(folder, "vantorel", "PAUSE"), "PAUSE");
}

}  // namespace
