// The headless runner through the real executable ($VANTOREL_BIN).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Outcome = vantorel::test::Run;

// Each test works on files under the fixture's path() and judges a run by its exit status, its two
// output streams and the state it dumps.
class Runner : public vantorel::test::ProcessTest {
protected:
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }

    // The game with `args`, asking a time server on loopback where nothing answers.
    Outcome run(const std::vector<std::string>& args) const {
        // The time server comes after the caller's arguments, so a subcommand such as time-check
        // keeps its place as the first one.
        std::vector<std::string> argv{bin_};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--ntp-server", "127.0.0.1:9"});
        // The two streams go to separate files, which lets the tests demand that one of them is
        // empty.
        return vantorel::test::runApart(argv, {}, path("output.txt"), path("errors.txt"), std::chrono::seconds(120));
    }

    // A headless run with its own preferences file; returns the state written on exit.
    json state(const std::string& prefs, const std::vector<std::string>& extra) const {
        std::vector<std::string> args{"--headless", "--seed", "1", "--prefs", path(prefs), "--state-out",
                                      path("state.json")};
        // The extra arguments come last. Callers that pass a --seed of their own count on it
        // taking the place of the 1 above.
        args.insert(args.end(), extra.begin(), extra.end());
        const Outcome r = run(args);
        // The function returns a value, so it cannot use ASSERT; both streams are shown to explain
        // a failed run.
        EXPECT_EQ(r.status, 0) << r.output << r.errors;
        std::ifstream in(path("state.json"));
        // With exceptions turned off, a missing or broken dump gives a discarded value, and the
        // failure shows in the caller's checks instead of as a parse error thrown from here. The
        // same state.json serves every call, so it is read before the next run replaces it.
        return json::parse(in, nullptr, false);
    }
};

TEST_F(Runner, FirstLaunchStoresTheDefaultsAndTheBoardIsReadyAfter1_3Seconds) {
    write("cedo.json", "");  // an empty file reads as an empty store; an absent one below does too
    // The two runs stop at 1.25 s and 1.4 s, on either side of the moment when the board is ready.
    const json cedo = state("cedo.json", {"--seconds", "1.25"});
    EXPECT_EQ(cedo["estado"], "PreparandoTabuleiro");
    EXPECT_TRUE(cedo["novoLosango"].is_null());
    EXPECT_EQ(cedo["prefs"]["int"]["Vibrar"], 1);
    EXPECT_EQ(cedo["prefs"]["int"]["Som"], 1);
    EXPECT_EQ(cedo["prefs"]["int"]["Dinheiro"], 500);
    EXPECT_EQ(cedo["prefs"]["int"]["FPS"], 60);
    EXPECT_EQ(cedo["prefs"]["int"]["PartidasJogadas"], 1);
    EXPECT_EQ(cedo["prefs"]["float"]["SensibilidadeAcelerometro"], 1.0);
    EXPECT_EQ(cedo["displays"]["money"], "500");
    EXPECT_EQ(cedo["displays"]["best"], "0");
    EXPECT_EQ(cedo["liberado"], false);
    std::ifstream arquivo(path("cedo.json"));
    EXPECT_EQ(json::parse(arquivo, nullptr, false)["int"]["Dinheiro"], 500);  // the file holds them too

    const json depois = state("depois.json", {"--seconds", "1.4"});
    EXPECT_EQ(depois["estado"], "Jogando");
    // An ASSERT, because converting null to int on the next line would throw.
    ASSERT_TRUE(depois["novoLosango"].is_number());
    const int valor = depois["novoLosango"];
    EXPECT_TRUE(valor == 1 || valor == 2) << valor;
    EXPECT_TRUE(depois["pecas"].empty());
}

TEST_F(Runner, AScriptedDropLandsInTheBottomCellOfItsColumn) {
    // The finger goes down at 1.6 s, when the board is already in play, and comes up 0.1 s later
    // in the middle column. The run goes on to 4 s to give the piece time to land.
    write("drop.txt", "1.6 down 0 0\n1.7 up 0 0\n");
    const json s = state("p.json", {"--script", path("drop.txt"), "--seconds", "4"});
    EXPECT_EQ(s["estado"], "Jogando");
    // Guards the access to element 0 below.
    ASSERT_EQ(s["pecas"].size(), 1u);
    EXPECT_NEAR(s["pecas"][0]["x"].get<double>(), 0.0, 0.06);
    EXPECT_NEAR(s["pecas"][0]["y"].get<double>(), -2.845, 0.06);
    // A new piece has to be waiting again once the dropped one has landed.
    EXPECT_TRUE(s["novoLosango"].is_number());
}

TEST_F(Runner, TapsFindObjectsByNameAndPausedFramesStillCount) {
    write("pause.txt", "1.6 tap botaoPause\n");
    // The game is paused from 1.6 s on, so the run reaches its 8 s only if paused frames count
    // towards them. If they did not, it would hit the time limit of run().
    const json s = state("p.json", {"--script", path("pause.txt"), "--seconds", "8"});
    EXPECT_EQ(s["estado"], "Pausado");
}

// The locale variables pick the catalogue of what is shown; --lang overrides them.
TEST_F(Runner, TheLocaleChoosesTheLanguageOfTheTextsInTheStateDump) {
    write("pause.txt", "1.6 tap botaoPause\n");
    struct Caso {
        std::string lang;
        std::vector<std::string> extra;
        std::string titulo, legenda;
    };
    // The third case keeps the English locale and asks for Portuguese, so it passes only if --lang
    // wins.
    const Caso casos[] = {{"pt_BR.UTF-8", {}, "PAUSA", "SENSIBILIDADE"},
                          {"en_US.UTF-8", {}, "PAUSE", "SENSITIVITY"},
                          {"en_US.UTF-8", {"--lang", "pt"}, "PAUSA", "SENSIBILIDADE"}};
    for (const Caso& c : casos) {
        std::vector<std::string> argv{bin_,       "--headless", "--prefs",           path(c.titulo + ".json"),
                                      "--seconds", "3",          "--script",          path("pause.txt"),
                                      "--state-out", path("state.json")};
        argv.insert(argv.end(), c.extra.begin(), c.extra.end());
        // LC_ALL and LC_MESSAGES outrank LANG, and LANGUAGE can override it as well. They get no
        // value here, so the settings of the machine that runs the tests cannot decide the
        // language.
        const vantorel::test::EnvChanges env{
            {"LANG", c.lang}, {"LANGUAGE", std::nullopt}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}};
        const auto r = vantorel::test::runToEnd(argv, env, path("output.txt"), std::chrono::seconds(60));
        ASSERT_EQ(r.status, 0) << r.output;
        std::ifstream in(path("state.json"));
        const json estado = json::parse(in, nullptr, false);
        // Turns the list of texts into a lookup by object path. A path that is not in the dump
        // gives an empty string, and the comparison then fails with a readable message.
        std::map<std::string, std::string> textos;
        for (const json& t : estado["texts"]) textos[t["object"]] = t["text"];
        EXPECT_EQ(textos["pauseTela/Conjunto/Titulo"], c.titulo) << c.lang;
        EXPECT_EQ(textos["pauseTela/CanvasAcelerometro/Legenda"], c.legenda) << c.lang;
    }
}

TEST_F(Runner, TheSameSeedAndScriptGiveTheSameGame) {
    // Three drops in three columns, about 3 s apart, so a difference between the runs has time to
    // show in where the pieces lie.
    write("drops.txt", "1.6 down -0.62 0\n1.7 up -0.62 0\n4 down 0.62 0\n4.1 up 0.62 0\n7 down 0 0\n7.1 up 0 0\n");
    const std::vector<std::string> args{"--seed", "9", "--seconds", "9", "--script", path("drops.txt")};
    // Each run has its own preferences file; with a shared one, the second would start from what
    // the first had saved.
    const json a = state("a.json", args);
    const json b = state("b.json", args);
    EXPECT_EQ(a, b);
}

TEST_F(Runner, AMalformedScriptLineStopsTheRunBeforeItStarts) {
    // The fault is on the third line, counting the comment, and the valid second line must not be
    // played before it is found. That is why the message is searched for ":3:".
    write("bad.txt", "# drops\n1.6 down 0 0\n1.7 lift 0 0\n");
    const Outcome r = run({"--headless", "--prefs", path("p.json"), "--script", path("bad.txt"), "--state-out",
                       path("state.json")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find(path("bad.txt") + ":3:"), std::string::npos) << r.errors;
    EXPECT_EQ(r.output, "");
    // A first launch stores its defaults in this file, so its absence shows that no game was
    // started.
    EXPECT_FALSE(fs::exists(path("p.json")));  // nothing ran
    EXPECT_FALSE(fs::exists(path("state.json")));
}

TEST_F(Runner, ABadOptionPrintsTheUsage) {
    // In order: an unknown option, a value that is not a number, a value outside the allowed ones
    // given with an equals sign, and a subcommand's option out of its range.
    const std::vector<std::vector<std::string>> bad{{"--headless", "--bogus"}, {"--headless", "--seed", "x"},
                                                    {"--platform=windows"}, {"time-check", "--timeout", "0"}};
    for (const auto& args : bad) {
        SCOPED_TRACE(args.back());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.errors.find("usage: vantorel"), std::string::npos) << r.errors;
        EXPECT_EQ(r.output, "");
    }
}

// An output file only ever replaces a regular file: a pipe, a link's target
// or a device stays as it was, and the run stops before it starts.
TEST_F(Runner, OutputFilesNeverReplaceWhatIsNotARegularFile) {
    write("alvo.txt", "kept");
    fs::create_symlink(path("alvo.txt"), path("link"));
    // Opening a pipe for writing normally blocks until someone reads from it, so a run that did
    // not check the file's type first could hang here.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(path("pasta"));
    for (const std::string& alvo : {path("link"), path("fifo"), path("pasta"), std::string("/dev/null")}) {
        for (const char* opcao : {"--state-out", "--screenshot"}) {
            SCOPED_TRACE(std::string(opcao) + " " + alvo);
            const Outcome r = run({"--headless", "--prefs", path("p.json"), "--seconds", "0.1", opcao, alvo});
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.errors.find("not a regular file"), std::string::npos) << r.errors;
            EXPECT_FALSE(fs::exists(path("p.json")));  // nothing ran
        }
    }
    // The link must still be a link and its target must keep its text: writing through the link
    // would change the target, and renaming a finished file over it would remove the link.
    EXPECT_TRUE(fs::is_symlink(path("link")));
    std::ifstream alvo(path("alvo.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(alvo), {}), "kept");
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// An output that names a file the run also reads (the preferences with the
// game in progress, the script) or another output is refused before anything
// runs, so that file stays as it was.
TEST_F(Runner, AnOutputNeverOverwritesTheRunsOtherFiles) {
    using vantorel::test::readText;
    // Holds an amount of money and a saved game, so an overwrite, or a run that went ahead and
    // saved, would show in the comparison at the end.
    const std::string prefs = R"({"int":{"Dinheiro":740},"text":{"JogoSalvo":"0/0/2/0/0/740/10/0/1/&1|0|-2.84|0"}})";
    write("p.json", prefs);
    write("drop.txt", "1.6 down 0 0\n1.7 up 0 0\n");
    fs::create_symlink(path("p.json"), path("p-link.json"));
    // The first three cases name one file by the same path, through a link and through "sub/..",
    // so comparing the paths as text would catch only the first. The message names the option that
    // the output collides with.
    const std::pair<std::vector<std::string>, std::string> casos[] = {
        {{"--headless", "--prefs", path("p.json"), "--record", path("p.json")}, "the same file as --prefs"},
        {{"--headless", "--prefs", path("p-link.json"), "--state-out", path("p.json")}, "the same file as --prefs"},
        {{"--headless", "--prefs", path("sub/../p.json"), "--screenshot", path("p.json")}, "the same file as --prefs"},
        {{"--headless", "--script", path("drop.txt"), "--record", path("drop.txt")}, "the same file as --script"},
        {{"--headless", "--state-out", path("out"), "--screenshot", path("out")}, "the same file as --state-out"},
    };
    // The system resolves "sub/../p.json" only if sub exists. The table above holds mere strings,
    // so creating it here is early enough.
    fs::create_directory(path("sub"));
    for (const auto& [args, dito] : casos) {
        SCOPED_TRACE(args.back() + " " + dito);
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.errors.find(dito), std::string::npos) << r.errors;
    }
    // Compared as a whole after the last case, which covers the three that name this file.
    EXPECT_EQ(readText(path("p.json")), prefs);
    EXPECT_EQ(readText(path("drop.txt")), "1.6 down 0 0\n1.7 up 0 0\n");
    EXPECT_FALSE(fs::exists(path("out")));
}

// Lengths no run can hold and a script that is not a file are refused with
// a message instead of running nothing and reporting success.
TEST_F(Runner, ARunTooLongOrAScriptThatIsNoFileIsRefused) {
    // 1e300 is a valid double, so reading the number succeeds and it is the check of the range
    // that has to refuse it.
    write("longe.txt", "1e300 tap botaoPause\n");
    fs::create_directory(path("pasta"));
    const std::pair<std::vector<std::string>, std::string> casos[] = {
        {{"--seconds", "1e300"}, "longer than a run can be"},
        {{"--script", path("longe.txt")}, "later than a run can last"},
        {{"--script", path("pasta")}, "not a regular file"},
    };
    for (const auto& [args, dito] : casos) {
        SCOPED_TRACE(args.back());
        std::vector<std::string> argv{"--headless", "--prefs", path("p.json")};
        argv.insert(argv.end(), args.begin(), args.end());
        const Outcome r = run(argv);
        // These are refused with 2, like a bad option; an output that may not be written gives 1
        // in the tests above.
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.errors.find(dito), std::string::npos) << r.errors;
        EXPECT_FALSE(fs::exists(path("p.json")));
    }
}

TEST_F(Runner, HelpAndVersionGoToStandardOutputAndSucceed) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--help"}, "usage: vantorel"},
        {{"--seed=3", "--version"}, "vantorel "},
        {{"time-check", "--help"}, "usage: vantorel time-check"},
    };
    for (const auto& [args, shown] : cases) {
        SCOPED_TRACE(args.back());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << r.errors;
        // A search from the end that may start no later than position 0 finds the text only at the
        // very beginning, so this checks for a prefix.
        EXPECT_EQ(r.output.rfind(shown, 0), 0u) << r.output;
        EXPECT_EQ(r.errors, "");
    }
}

// A run without --seed says on stderr which one it drew and writes it in the
// state; given back with --seed, it plays the same game.
TEST_F(Runner, ADrawnSeedIsToldAndRepeatsTheRun) {
    write("drops.txt", "1.6 down -0.62 0\n1.7 up -0.62 0\n4 down 0.62 0\n4.1 up 0.62 0\n");
    const Outcome drawn = run({"--headless", "--prefs", path("a.json"), "--seconds", "6", "--script", path("drops.txt"),
                           "--state-out", path("a-state.json")});
    ASSERT_EQ(drawn.status, 0) << drawn.errors;
    EXPECT_EQ(drawn.output, "");
    std::ifstream inA(path("a-state.json"));
    const json a = json::parse(inA, nullptr, false);
    // Read as an unsigned 64-bit number, so a large seed is turned into text without being cut.
    const std::string seed = std::to_string(a["seed"].get<unsigned long long>());
    // The seed has to be the first line on stderr, before anything the time check logs.
    EXPECT_EQ(drawn.errors.rfind("seed " + seed + "\n", 0), 0u) << drawn.errors;

    const json b = state("b.json", {"--seed=" + seed, "--seconds", "6", "--script", path("drops.txt")});
    // The whole dumps are compared, the seed among them, so the one given back must also be the
    // one that was used.
    EXPECT_EQ(a, b);
}

// Standard output holds the run's report and nothing else, so two equal
// runs print the same, whatever the time check logs meanwhile.
TEST_F(Runner, TheBuiltInPlayersReportIsAllOfStandardOutput) {
    std::string first;
    for (const char* prefs : {"a.json", "b.json"}) {
        const Outcome r = run({"--headless", "--autoplay", "--games", "2", "--seed", "3", "--prefs", path(prefs)});
        ASSERT_EQ(r.status, 0) << r.errors;
        std::istringstream lines(r.output);
        int n = 0;
        for (std::string line; std::getline(lines, line); ++n)
            EXPECT_TRUE(line.rfind("game ", 0) == 0 || line.rfind("totals: ", 0) == 0) << line;
        // Two lines for the two games and one for the totals.
        EXPECT_EQ(n, 3) << r.output;
        // Makes sure the time check did log something, or an undisturbed standard output would
        // prove little.
        EXPECT_NE(r.errors.find("Tempo: "), std::string::npos) << r.errors;
        // The first pass sets the reference, and the second, which has a new preferences file, is
        // compared with it.
        if (first.empty()) first = r.output;
        EXPECT_EQ(r.output, first);
    }
}

}  // namespace
