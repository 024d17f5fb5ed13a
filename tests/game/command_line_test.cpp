// The command line and the script format of headless runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"

namespace {

using Kind = app::ScriptEvent::Kind;

// Builds the argument list as main receives it, with the program name first. The pointers lead
// into the strings of this function's own copy, so the name is inserted before they are taken,
// since inserting moves the strings, and they are good only until the function returns.
app::ParsedOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), "vantorel");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return app::parseOptions(int(argv.size()), argv.data());
}

TEST(Options, EveryOptionIsRead) {
    const app::ParsedOptions r =
        parse({"--headless", "--prefs", "p.json", "--seed", "42", "--seconds", "2.5", "--script", "s.txt",
               "--state-out", "o.json", "--screenshot", "shot.png", "--platform", "android", "--autoplay", "--games",
               "3", "--ntp-server", "time.example:1234", "--ads", "fail-show", "--ads-delay", "0.5", "--ads-watch",
               "2", "--ads-events", "earned-then-closed", "--ads-close-after", "0.2", "--internet", "no"});
    // Stops here when parsing failed, since everything below reads through options; the parser's
    // reason is printed.
    ASSERT_TRUE(r.options) << r.error;
    const app::Options& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.prefsPath, "p.json");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.stateOut, "o.json");
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.platform, plat::Platform::Android);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.games, 3);
    EXPECT_EQ(o.ntpServer, "time.example:1234");
    EXPECT_EQ(o.ads, "fail-show");
    EXPECT_EQ(o.adsDelay, 0.5);
    EXPECT_EQ(o.adsWatch, 2.0);
    EXPECT_EQ(o.adsEvents, "earned-then-closed");
    EXPECT_EQ(o.adsCloseAfter, 0.2);
    EXPECT_EQ(o.internet, false);
}

TEST(Options, GluedValuesReadLikeSeparateOnes) {
    const app::ParsedOptions r = parse({"--seed=42", "--ntp-server=127.0.0.1:9", "--ads", "nofill", "--prefs=a=b.json"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->seed, 42u);
    // seedDrawn tells a seed the run drew for itself from one that was given, whichever way it was
    // written.
    EXPECT_FALSE(r.options->seedDrawn);
    EXPECT_EQ(r.options->ntpServer, "127.0.0.1:9");
    EXPECT_EQ(r.options->ads, "nofill");
    EXPECT_EQ(r.options->prefsPath, "a=b.json");  // only the first '=' splits
}

// The player's name after --autoplay is optional, so the parser has to look at the next argument
// before taking it. The rows with --headless show that a following option is still read as an
// option.
TEST(Options, TheAutomaticPlayerIsSimpleUnlessSmartIsAsked) {
    struct Case {
        std::vector<std::string> args;
        bool smart, headless;
    };
    const std::vector<Case> cases = {
        {{"--autoplay"}, false, false},
        {{"--autoplay", "smart"}, true, false},
        {{"--autoplay=smart", "--headless"}, true, true},
        {{"--autoplay", "simple", "--headless"}, false, true},
        {{"--autoplay", "--headless"}, false, true},  // the next option is not the player's name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[0] + " " + c.args[1] : c.args[0]);
        const app::ParsedOptions r = parse(c.args);
        ASSERT_TRUE(r.options) << r.error;
        EXPECT_TRUE(r.options->autoplay);
        EXPECT_EQ(r.options->smartPlayer, c.smart);
        EXPECT_EQ(r.options->headless, c.headless);
    }
    // An unknown name is refused both glued and separate, and the message is the same: for
    // --autoplay=clever it must name the option and the value apart.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--autoplay=clever"}, std::vector<std::string>{"--autoplay", "clever"}}) {
        const app::ParsedOptions bad = parse(args);
        EXPECT_FALSE(bad.options);
        EXPECT_NE(bad.error.find("bad value 'clever' for --autoplay"), std::string::npos) << bad.error;
    }
}

TEST(Options, DefaultsWithoutArguments) {
    const app::ParsedOptions r = parse({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    // The program name is the first argument, which parse put there.
    EXPECT_EQ(r.options->program, "vantorel");
    EXPECT_FALSE(r.options->seconds);
    EXPECT_EQ(r.options->platform, plat::Platform::Other);
    EXPECT_FALSE(r.options->internet);
}

TEST(Options, WithoutASeedEachRunDrawsItsOwn) {
    const app::ParsedOptions a = parse({}), b = parse({});
    ASSERT_TRUE(a.options && b.options);
    EXPECT_TRUE(a.options->seedDrawn);
    // The two parses run back to back, so a seed taken from a clock that counts whole seconds
    // would normally come out equal and fail here.
    EXPECT_NE(a.options->seed, b.options->seed);
}

// Covers a value that is missing, empty, out of range, not a number or followed by leftovers as in
// 12x, a value given to a switch that takes none, and an option with a single dash. Each refusal
// must name the option at fault.
TEST(Options, BadOptionsAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> casos = {
        {"--bogus"},           {"--seed"},           {"--seed", "-1"},       {"--seed", "12x"},
        {"--seconds", "-1"},   {"--seconds", "nan"}, {"--platform", "windows"}, {"--games", "-2"},
        {"--ads", "maybe"},    {"--internet", "1"},  {"--ntp-server", ":123"}, {"--prefs", ""},
        {"--ads-events", "closed"}, {"--ads-close-after", "-1"},
        {"--headless=yes"},    {"--seed="},          {"--games=x"},          {"-seed=3"},
    };
    for (const auto& args : casos) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        const app::ParsedOptions r = parse(args);
        EXPECT_FALSE(r.options);
        // Cuts a glued value off: --games=x is looked for as --games. Without an equals sign the
        // whole argument is kept.
        const std::string name = args.front().substr(0, args.front().find('='));
        EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
    }
    EXPECT_TRUE(parse({"--seed", "1", "--help"}).help);
    // An unknown option ahead of it does not stop --version from being seen.
    EXPECT_TRUE(parse({"--bogus", "--version"}).version);
}

// The lines are out of order on purpose: the event at 2.5 comes first in the text but third in the
// result, after the two at 1.
TEST(Script, ReadsEveryEventInTimeOrder) {
    const app::ParsedScript r = app::parseScript(
        "# a comment line\n"
        "2.5 up 0.5 -1   # trailing comment\n"
        "\n"
        "1 down 0.5 -1\n"
        "1 move 0.6 -1.5\n"
        "3 tap botaoPause\n"
        "4 shake 0 -3.5 0.2\n"
        "5 focus 0\n"
        "6 quit\n",
        "s.txt");
    ASSERT_TRUE(r.script) << r.error;
    const std::vector<app::ScriptEvent>& e = r.script->events;
    // Nine lines give seven events, as the comment line and the empty one give none.
    ASSERT_EQ(e.size(), 7u);
    const Kind ordem[] = {Kind::Down, Kind::Move, Kind::Up, Kind::Tap, Kind::Shake, Kind::Focus, Kind::Quit};
    for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i].kind, ordem[i]) << i;
    EXPECT_EQ(e[0].line, 4);  // equal times keep the file's order
    EXPECT_FLOAT_EQ(e[1].values.y, -1.5f);
    EXPECT_EQ(e[3].name, "botaoPause");
    EXPECT_FLOAT_EQ(e[4].values.y, -3.5f);
    EXPECT_FLOAT_EQ(e[5].values.x, 0);
    // The end time is that of the last event, here the quit at 6.
    EXPECT_DOUBLE_EQ(r.script->endTime(), 6);
}

TEST(Script, AMalformedLineNamesTheFileAndLine) {
    // Bad times, unknown or missing events, too few or too many arguments, and arguments that are
    // not finite numbers or, as with focus 2, not accepted.
    const std::vector<std::string> ruins = {
        "x down 0 0",  "-1 quit",     "1",          "1 jump 0 0", "1 down 0",        "1 down 0 0 0",
        "1 down a 0",  "1 tap",       "1 tap a b",  "1 focus 2",  "1 shake 0 0",     "1 quit now",
        "inf quit",    "1 down 0 inf",
    };
    for (const std::string& linha : ruins) {
        SCOPED_TRACE(linha);
        // The bad line is always the third, behind a good event and a comment, so the 3 in the
        // message shows that comments are counted. The good lines around it do not save the
        // script.
        const app::ParsedScript r = app::parseScript("0.5 down 0 0\n# fine so far\n" + linha + "\n9 quit\n", "run.txt");
        EXPECT_FALSE(r.script);
        // rfind from position 0 finds the text only at the very start, so the message must begin
        // with the file and line.
        EXPECT_EQ(r.error.rfind("run.txt:3: ", 0), 0u) << r.error;
    }
}

}  // namespace
