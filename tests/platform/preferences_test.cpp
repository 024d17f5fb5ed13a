#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "platform/device/background_writes.h"
#include "platform/log.h"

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

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndReadAsEmpty) {
    const std::string cases[] = {
        "",
        "{\"int\":{\"Som\":1}",                        // cut short
        "[1,2,3]",                                      // not an object
        "{\"int\":{\"Som\":1},\"extra\":{}}",           // unknown section
        "{\"int\":[1]}",                                // section not an object
        "{\"int\":{\"Som\":\"1\"}}",                    // text in the int section
        "{\"int\":{\"Som\":1.5}}",                      // fraction in the int section
        "{\"int\":{\"Som\":4294967296}}",               // beyond 32 bits
        "{\"float\":{\"x\":1e60}}",                     // beyond float
        "{\"text\":{\"JogoSalvo\":7}}",                 // number in the text section
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        fs::remove_all(dir);
        fs::create_directory(dir);
        writeAll(file + ".corrupt-1", "an older one");
        writeAll(file, bad);
        logs.clear();

        Preferences p(file);
        EXPECT_EQ(p.toJson(), Preferences().toJson());
        EXPECT_EQ(logs.size(), 1u);
        EXPECT_EQ(readAll(file + ".corrupt-2"), bad);
        EXPECT_EQ(readAll(file + ".corrupt-1"), "an older one");
        EXPECT_FALSE(fs::exists(file));

        p.setInt("Som", 1);
        ASSERT_TRUE(p.save());
        EXPECT_EQ(Preferences(file).getInt("Som"), 1);
    }
}

TEST_F(PrefsTest, UnreadableFileIsNotMovedAside) {
    fs::create_directory(file);  // a folder where the file should be
    Preferences p(file);
    EXPECT_FALSE(p.hasKey("Som"));
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, SaveIntoAFileInsteadOfAFolderFails) {
    writeAll((dir / "notafolder").string(), "x");
    Preferences p((dir / "notafolder" / "prefs.json").string());
    logs.clear();  // the load has already said it cannot read there
    p.setInt("Som", 1);
    EXPECT_FALSE(p.save());
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"notafolder"});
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

TEST_F(PrefsTest, FailedBackgroundSaveIsReportedAndLeavesNothing) {
    writeAll((dir / "notafolder").string(), "x");
    const std::string inside = (dir / "notafolder" / "prefs.json").string();
    {
        Preferences p(inside);
        logs.clear();
        p.setInt("Som", 1);
        p.saveInBackground();
        EXPECT_FALSE(plat::finishBackgroundWrites(inside));
    }
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"notafolder"});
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

// A child saves two contents in turn and is killed at random instants; every
// time the file must load as one of them, never torn, empty or corrupt.
TEST_F(PrefsTest, SaveKilledAtAnyInstantLeavesOldOrNewFile) {
    const std::string a(60000, 'a'), b(40000, 'b');
    Preferences first(file);
    first.setString("blob", a);
    ASSERT_TRUE(first.save());

    std::mt19937 rng(12345);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    int kills = 0;
    // About a second, but enough kills even on a slow (sanitizer) build.
    while (kills < 10 || std::chrono::steady_clock::now() < until) {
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
        // A save with its syncs takes a few to a few tens of milliseconds.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 25000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ++kills;

        Preferences loaded(file);
        std::string blob = loaded.getString("blob");
        ASSERT_TRUE(blob == a || blob == b) << "after kill " << kills << ": " << blob.size() << " bytes";
    }
    EXPECT_TRUE(logs.empty()) << logs.front();
    for (const std::string& name : folderEntries()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}
