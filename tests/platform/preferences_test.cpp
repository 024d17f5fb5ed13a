#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "platform/device/background_writes.h"
#include "platform/log.h"
#include "support/file_faults.h"

namespace fs = std::filesystem;
using plat::Preferences;

namespace {

struct PrefsTest : ::testing::Test {
    fs::path dir;
    std::string file;
    std::vector<std::string> logs;

    void SetUp() override {
        char tmpl[] = "/tmp/prefs-test-XXXXXX";
        dir = mkdtemp(tmpl);
        file = (dir / "prefs.json").string();
        plat::setLogSink([this](std::string_view l) { logs.emplace_back(l); });
    }
    void TearDown() override {
        plat::setLogSink(nullptr);
        fs::remove_all(dir);
    }

    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST_F(PrefsTest, RoundTripKeepsEveryValueAndOneTypePerKey) {
    Preferences p(file);
    EXPECT_EQ(p.getInt("Dinheiro"), 0);
    EXPECT_EQ(p.getString("JogoSalvo"), "");
    p.setInt("Dinheiro", -2147483647 - 1);
    p.setInt("Som", 1);
    p.setFloat("SensibilidadeAcelerometro", 0.1f);
    p.setString("JogoSalvo", "0/1/3/37/120/480/180/0/2/&1|-0.5|-3.2|0");
    p.setString("odd", "quote \" backslash \\ newline \n ü");
    p.setFloat("key", 2.5f);
    p.setString("key", "now a text");  // a key holds one value
    p.setFloat("bad", std::nanf(""));  // not storable in JSON: refused
    ASSERT_TRUE(p.save());

    Preferences q(file);
    EXPECT_EQ(q.getInt("Dinheiro"), -2147483647 - 1);
    EXPECT_EQ(q.getInt("Som"), 1);
    EXPECT_EQ(q.getFloat("SensibilidadeAcelerometro"), 0.1f);
    EXPECT_EQ(q.getString("JogoSalvo"), "0/1/3/37/120/480/180/0/2/&1|-0.5|-3.2|0");
    EXPECT_EQ(q.getString("odd"), "quote \" backslash \\ newline \n ü");
    EXPECT_EQ(q.getFloat("key", -1), -1);
    EXPECT_EQ(q.getString("key"), "now a text");
    EXPECT_FALSE(q.hasKey("bad"));
    EXPECT_EQ(q.toJson(), p.toJson());

    auto doc = nlohmann::json::parse(readAll(file));
    EXPECT_EQ(doc["int"]["Som"], 1);
    EXPECT_EQ(doc["text"]["key"], "now a text");
    EXPECT_EQ(doc.size(), 3u);

    q.deleteKey("Som");
    EXPECT_FALSE(q.hasKey("Som"));
    q.deleteAll();
    EXPECT_EQ(q.toJson(), Preferences().toJson());
}

TEST_F(PrefsTest, MissingFileIsEmptyAndMemoryStoreSavesNowhere) {
    Preferences missing(file);
    EXPECT_FALSE(missing.hasKey("Som"));
    EXPECT_TRUE(logs.empty());

    Preferences memory;
    memory.setInt("Som", 1);
    EXPECT_TRUE(memory.save());
    EXPECT_TRUE(folderEntries().empty());
}

// A file that parses keeps every entry that fits; each one left out is said
// in one line, and the file as it was stays beside it until it is replaced.
TEST_F(PrefsTest, ADamagedStoreKeepsEveryGoodEntryAndABackupOfTheOriginal) {
    const std::string good = R"("int":{"Dinheiro":12345,"MelhorPontuacao":800})";
    struct Case {
        const char* what;
        std::string text;
        size_t dropped;
    };
    const Case cases[] = {
        {"fraction in the int section", "{" + good + R"(,"float":{"x":1e60},"text":{"t":"a"}})", 1},
        {"wrong types", R"({"int":{"Dinheiro":12345,"MelhorPontuacao":800,"PartidasJogadas":1.5,"Som":"1"},"text":{"t":"a"}})", 2},
        {"unknown key", "{" + good + R"(,"text":{"t":"a","Desconhecida":"x"}})", 0},
        {"extra section", "{" + good + R"(,"text":{"t":"a"},"extra":{"Som":1}})", 1},
        {"section not an object", "{" + good + R"(,"float":[1],"text":{"t":"a"}})", 1},
        {"missing sections", "{" + good + "}", 0},
        {"a key twice", "{" + good + R"(,"float":{"Dinheiro":1.5},"text":{"t":"a"}})", 1},
        {"beyond 32 bits", R"({"int":{"Dinheiro":12345,"MelhorPontuacao":800,"Som":4294967296}})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directory(dir);
        writeAll(file, c.text);
        writeAll(file + ".backup-1", "an older one");
        logs.clear();

        Preferences p(file);
        EXPECT_FALSE(p.isNew());
        EXPECT_EQ(p.getInt("Dinheiro"), 12345);
        EXPECT_EQ(p.getInt("MelhorPontuacao"), 800);
        if (c.text.find("\"t\"") != std::string::npos) {
            EXPECT_EQ(p.getString("t"), "a");
        }
        EXPECT_EQ(readAll(file), c.text);  // untouched until a save
        if (c.dropped == 0) {
            EXPECT_TRUE(logs.empty());
            EXPECT_FALSE(fs::exists(file + ".backup-2"));
        } else {
            EXPECT_EQ(logs.size(), c.dropped + 1);  // one line each, one for the backup
            EXPECT_EQ(readAll(file + ".backup-2"), c.text);
        }
        EXPECT_EQ(readAll(file + ".backup-1"), "an older one");
        ASSERT_TRUE(p.save());
        EXPECT_EQ(Preferences(file).getInt("Dinheiro"), 12345);
    }
}

// A store that cannot be read is no empty store: the game runs from memory,
// the file keeps its bytes through every save, and the first save that can
// read it again takes its entries over the ones in memory.
TEST_F(PrefsTest, AStoreThatCannotBeReadIsLeftAloneUntilItCanBe) {
    const std::string stored = R"({"int":{"Dinheiro":12345,"MelhorPontuacao":800}})";
    struct Case {
        const char* what;
        const char* call;
        int err;
    };
    const Case cases[] = {
        {"open EIO", "open", EIO},     {"open EMFILE", "open", EMFILE},  {"open ENOMEM", "open", ENOMEM},
        {"read EIO", "read", EIO},     {"permission denied", "open", EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(file, stored);
        logs.clear();
        std::optional<Preferences> p;
        {
            vantorel::test::FileFaults faults;
            faults.fail(c.call, "prefs.json", c.err);
            p.emplace(file);
            EXPECT_FALSE(p->isNew());
            EXPECT_FALSE(p->hasKey("Dinheiro"));
            ASSERT_EQ(logs.size(), 1u);
            EXPECT_NE(logs[0].find(std::strerror(c.err)), std::string::npos) << logs[0];
            p->setInt("Dinheiro", 500);
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(p->save());
            p->saveInBackground();
            EXPECT_TRUE(p->saveFailing());
            EXPECT_EQ(logs.size(), 2u);  // the failing saves are said once
            EXPECT_EQ(readAll(file), stored);
        }
        p->setInt("Som", 1);
        ASSERT_TRUE(p->save());
        EXPECT_FALSE(p->saveFailing());
        Preferences after(file);
        EXPECT_EQ(after.getInt("Dinheiro"), 12345);
        EXPECT_EQ(after.getInt("MelhorPontuacao"), 800);
        EXPECT_EQ(after.getInt("Som"), 1);
    }
}

// Not a store at all: a folder, a pipe, text that is no JSON object. Each
// is said as what it is, and none is replaced or moved.
TEST_F(PrefsTest, WhatIsNoStoreIsSaidAsSuchAndNeverReplaced) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* said;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(file); }, "not a regular file"},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"not JSON", [&] { writeAll(file, "{\"int\":{\"Som\":1}"); }, "not valid JSON"},
        {"an array", [&] { writeAll(file, "[1,2,3]"); }, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.make();
        logs.clear();
        Preferences p(file);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(c.said), std::string::npos) << logs[0];
        p.setInt("Som", 1);
        EXPECT_FALSE(p.save());
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"prefs.json"});
    }
}

// Every failing call of a save leaves the old file byte for byte, no
// temporary file, and one line for the whole run of failures.
TEST_F(PrefsTest, AFailingSaveKeepsTheOldFileAndIsSaidOnceUntilOneSucceeds) {
    struct Case {
        const char* what;
        const char* call;
        const char* path;
        int err;
    };
    const Case cases[] = {
        {"too many open files", "open", ".tmp-", EMFILE}, {"read-only", "open", ".tmp-", EROFS},
        {"disk full", "write", ".tmp-", ENOSPC},          {"short write", "write", ".tmp-", 0},
        {"I/O error on sync", "fsync", ".tmp-", EIO},     {"rename across devices", "rename", "prefs.json", EXDEV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directory(dir);
        Preferences p(file);
        p.setString("JogoSalvo", std::string(5000, 'x'));
        ASSERT_TRUE(p.save());
        const std::string before = readAll(file);
        logs.clear();
        {
            vantorel::test::FileFaults faults;
            faults.fail(c.call, c.path, c.err);
            p.setString("JogoSalvo", "new");
            EXPECT_FALSE(p.save());
            for (int i = 0; i < 3; ++i) p.saveInBackground();
            EXPECT_FALSE(plat::finishBackgroundWrites(file));
            EXPECT_TRUE(p.saveFailing());
            EXPECT_EQ(readAll(file), before);
            EXPECT_EQ(folderEntries(), std::vector<std::string>{"prefs.json"});
            EXPECT_EQ(logs.size(), 1u);
        }
        p.saveInBackground();
        EXPECT_TRUE(plat::finishBackgroundWrites(file));
        EXPECT_FALSE(p.saveFailing());
        EXPECT_EQ(Preferences(file).getString("JogoSalvo"), "new");
    }
}

// A link to the store stays a link, and the file keeps its mode.
TEST_F(PrefsTest, ALinkedStoreIsWrittenThroughTheLinkAndKeepsItsMode) {
    const std::string real = (dir / "real.json").string();
    writeAll(real, R"({"int":{"Dinheiro":7}})");
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    fs::create_symlink("real.json", file);
    Preferences p(file);
    EXPECT_EQ(p.getInt("Dinheiro"), 7);
    p.setInt("Dinheiro", 8);
    ASSERT_TRUE(p.save());
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Preferences(real).getInt("Dinheiro"), 8);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"prefs.json", "real.json"}));
}

// Saves in the background land in order: a quick run of them leaves the
// last content, which a later load sees, and a sync save comes after them.
TEST_F(PrefsTest, BackgroundSavesLandInOrderAndLoadsWaitForThem) {
    Preferences p(file);
    for (int i = 1; i <= 20; ++i) {
        p.setInt("Rodada", i);
        p.saveInBackground();
    }
    EXPECT_EQ(Preferences(file).getInt("Rodada"), 20);
    p.setInt("Rodada", 21);
    p.saveInBackground();
    p.setInt("Rodada", 22);
    ASSERT_TRUE(p.save());
    EXPECT_TRUE(plat::finishBackgroundWrites(file));
    EXPECT_EQ(Preferences(file).getInt("Rodada"), 22);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"prefs.json"});
}

// A file size limit makes write() fail like a full disk, even for root.
TEST_F(PrefsTest, SaveThatRunsOutOfSpaceKeepsTheOldFileAndNoTemporary) {
    Preferences old(file);
    old.setInt("Som", 1);
    ASSERT_TRUE(old.save());
    const std::string before = readAll(file);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &lim);
        Preferences p(file);
        p.setString("JogoSalvo", std::string(100000, 'x'));
        _exit(p.save() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have reported failure";
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"prefs.json"});
}

// A child saves two contents in turn and is killed at random instants, a
// thousand times. Every load sees one of them, never a torn, empty or
// damaged file, and removes the temporary file a kill left behind.
TEST_F(PrefsTest, SaveKilledAtAnyInstantLeavesOldOrNewFileAndNoTemporary) {
    const std::string a(60000, 'a'), b(40000, 'b');
    Preferences first(file);
    first.setString("blob", a);
    ASSERT_TRUE(first.save());

    std::mt19937 rng(12345);
    for (int kills = 1; kills <= 1000; ++kills) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences p(file);
            (void)!write(ready[1], "r", 1);
            for (int i = 0;; ++i) {
                p.setString("blob", i % 2 ? a : b);
                p.save();
            }
        }
        char r;
        (void)!read(ready[0], &r, 1);
        close(ready[0]);
        close(ready[1]);
        // A save with its syncs takes a few milliseconds.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        logs.clear();
        Preferences loaded(file);
        std::string blob = loaded.getString("blob");
        ASSERT_TRUE(blob == a || blob == b) << "after kill " << kills << ": " << blob.size() << " bytes";
        ASSERT_EQ(folderEntries(), std::vector<std::string>{"prefs.json"}) << "after kill " << kills;
        for (const std::string& l : logs) ASSERT_NE(l.find("temporary file"), std::string::npos) << l;
    }
}
