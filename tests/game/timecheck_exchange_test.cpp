// Tempo against a time server stand-in on loopback: decisions, refusals,
// retries with their delays, and the socket's end.
#include <gtest/gtest.h>

#include "game/timecheck_fixture.h"
#include "game/timecheck_replies.h"

namespace {

constexpr uint32_t kFriday1759 = 3919514340;
constexpr uint32_t kFriday1800 = 3919514400;

Responder::Answer answerAt(uint32_t seconds) {
    return [seconds](const std::vector<uint8_t>& request) {
        ReplyFields f;
        f.originate = transmitOf(request);
        f.seconds = seconds;
        return Responder::Datagrams{buildReply(f)};
    };
}

Responder::Datagrams neverAnswer(const std::vector<uint8_t>&) { return {}; }

using TimeCheck = TimeCheckFixture;

TEST_F(TimeCheck, ReplyDecidesOnceAndForAll) {
    struct Row {
        uint32_t seconds;
        const char* dataAgora;
        bool liberado;
    } rows[] = {{kFriday1759, "15-03-2024 17:59\nFriday", true}, {kFriday1800, "15-03-2024 18:00\nFriday", false}};
    for (const Row& row : rows) {
        Responder server(answerAt(row.seconds));
        Tempo& tempo = startTempo(server);
        EXPECT_FALSE(tempo.Liberado());
        ASSERT_TRUE(runUntil([&] { return !tempo.DataAgora().empty(); }));
        EXPECT_EQ(tempo.DataAgora(), row.dataAgora);
        EXPECT_EQ(tempo.Liberado(), row.liberado);
        runGameSeconds(15);  // a decided check asks no more, whatever it decided
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].bytes.size(), 48u);
        EXPECT_EQ(requests[0].bytes[0], 0x1B);
        engine->scene().destroyImmediate(relogio);
    }
}

TEST_F(TimeCheck, LostReplyIsAskedAgainNineSecondsLaterOnANewSocket) {
    Responder server(neverAnswer);
    Tempo& tempo = startTempo(server);
    ASSERT_TRUE(runUntil([&] { return requestCount() >= 3; }, 20));
    const auto lost = linesWith("no reply");
    ASSERT_GE(lost.size(), 2u);
    // Lost reply, 5 s, the attempt that drops the old socket, 4 s, a new request.
    for (size_t i = 0; i < 2; ++i) {
        const double gap = requestTimes[i + 1] - lost[i].gameTime;
        EXPECT_GE(gap, 9.0) << i;
        EXPECT_LT(gap, 11.0) << i;
    }
    const auto requests = server.requests();
    EXPECT_NE(requests[0].clientPort, requests[1].clientPort);
    EXPECT_FALSE(tempo.Liberado());
    EXPECT_TRUE(tempo.DataAgora().empty());
}

TEST_F(TimeCheck, FailedConnectIsRetriedEveryFourSeconds) {
    // Connecting a UDP socket to the broadcast address without permission fails at once.
    Tempo& tempo = startTempo("255.255.255.255:123");
    ASSERT_TRUE(runUntil([&] { return linesWith("connect").size() >= 3; }, 20));
    const auto failures = linesWith("connect");
    for (size_t i = 0; i + 1 < failures.size(); ++i) {
        const double gap = failures[i + 1].gameTime - failures[i].gameTime;
        EXPECT_GE(gap, 4.0) << i;
        EXPECT_LT(gap, 6.0) << i;
    }
    EXPECT_FALSE(tempo.Liberado());
}

// Three seconds of bad datagrams, ten times the receive time-out.
constexpr int kFlood = 30000;

struct BadReplyCase {
    const char* what;
    void (*edit)(ReplyFields&);
    bool fromOtherPort;
    const char* logHas;  // the line that shows the reply was seen and refused; null for the control row
    int copies = 1;         // how often the edited reply is sent
    bool thenGood = false;  // a good reply follows them
    int receiveMs = 300;
};

void PrintTo(const BadReplyCase& c, std::ostream* os) { *os << c.what; }

class BadReply : public TimeCheckFixture, public testing::WithParamInterface<BadReplyCase> {};

TEST_P(BadReply, IsDroppedAndOnlyAGoodReplyDecides) {
    const BadReplyCase& c = GetParam();
    Responder server(
        [&c](const std::vector<uint8_t>& request) {
            ReplyFields f;
            f.originate = transmitOf(request);
            ReplyFields bad = f;
            c.edit(bad);
            Responder::Datagrams answer(size_t(c.copies), buildReply(bad));
            if (c.thenGood) answer.push_back(buildReply(f));
            return answer;
        },
        c.fromOtherPort);
    Tempo& tempo = startTempo(server, c.receiveMs);
    if (!c.logHas || c.thenGood) {
        ASSERT_TRUE(runUntil([&] { return !tempo.DataAgora().empty(); }));
        EXPECT_TRUE(tempo.Liberado());
        if (!c.logHas) return;
        EXPECT_FALSE(linesWith(c.logHas).empty()) << "the bad reply was seen and dropped";
        EXPECT_TRUE(linesWith("no reply").empty()) << "the good reply came within the time-out";
        EXPECT_EQ(requestCount(), 1u);
        // The worker counts what it dropped once the wait is over, after the decision.
        if (c.copies > 1) {
            EXPECT_TRUE(runUntil([&] { return !linesWith("invalid replies dropped").empty(); })) << "all in one wait";
        }
        return;
    }
    ASSERT_TRUE(runUntil([&] { return !linesWith(c.logHas).empty(); }));
    EXPECT_FALSE(tempo.Liberado());
    EXPECT_TRUE(tempo.DataAgora().empty());
    if (c.copies == kFlood) {
        // One wait took the flood and ended at its time-out, long before the flood did.
        ASSERT_TRUE(runUntil([&] { return !linesWith("no reply").empty(); }));
        EXPECT_TRUE(server.sending()) << "the flood held the exchange past its time-out";
        EXPECT_TRUE(runUntil([&] { return !linesWith("invalid replies dropped").empty(); }));
    }
    // Refused like a lost reply: asked again 9 s later.
    ASSERT_TRUE(runUntil([&] { return requestCount() >= 2; }));
    EXPECT_GE(requestTimes[1] - linesWith(c.logHas)[0].gameTime, 9.0);
}

void wrongOriginate(ReplyFields& f) { f.originate ^= 1; }

INSTANTIATE_TEST_SUITE_P(
    Replies, BadReply,
    testing::Values(BadReplyCase{"good_control", [](ReplyFields&) {}, false, nullptr},
                    BadReplyCase{"empty", [](ReplyFields& f) { f.length = 0; }, false, "too short (0"},
                    BadReplyCase{"one_byte", [](ReplyFields& f) { f.length = 1; }, false, "too short (1"},
                    BadReplyCase{"47_bytes", [](ReplyFields& f) { f.length = 47; }, false, "too short (47"},
                    BadReplyCase{"mode_5", [](ReplyFields& f) { f.firstByte = 0x25; }, false, "mode 5"},
                    BadReplyCase{"mode_3", [](ReplyFields& f) { f.firstByte = 0x23; }, false, "mode 3"},
                    BadReplyCase{"mode_0", [](ReplyFields& f) { f.firstByte = 0x20; }, false, "mode 0"},
                    BadReplyCase{"leap_3", [](ReplyFields& f) { f.firstByte = 0xE4; }, false, "leap indicator 3"},
                    BadReplyCase{"stratum_0", [](ReplyFields& f) { f.stratum = 0; }, false, "stratum 0"},
                    BadReplyCase{"stratum_16", [](ReplyFields& f) { f.stratum = 16; }, false, "stratum 16"},
                    BadReplyCase{"transmit_zero", [](ReplyFields& f) { f.seconds = 0; }, false, "transmit"},
                    BadReplyCase{"wrong_originate", wrongOriginate, false, "our request"},
                    // The connected socket never lets it through: it ends as a lost reply.
                    BadReplyCase{"other_port", [](ReplyFields&) {}, true, "no reply"},
                    BadReplyCase{"bad_then_good", wrongOriginate, false, "our request", 1, true},
                    BadReplyCase{"thousand_bad_then_good", [](ReplyFields& f) { f.stratum = 0; }, false, "stratum 0",
                                 1000, true, 2000},
                    BadReplyCase{"flood_of_bad", wrongOriginate, false, "our request", kFlood}),
    [](const testing::TestParamInfo<BadReplyCase>& i) { return std::string(i.param.what); });

class SocketEnd : public TimeCheckFixture, public testing::WithParamInterface<bool> {};

// With a reply wait of a minute pending, both ends must close the socket at once.
TEST_P(SocketEnd, ClosesTheSocketWithoutWaitingForTheReply) {
    const bool byQuit = GetParam();
    Responder server(neverAnswer);
    startTempo(server, 60000);
    ASSERT_TRUE(runUntil([&] { return requestCount() == 1; }));
    const uint16_t clientPort = server.requests()[0].clientPort;
    EXPECT_FALSE(portIsFree(clientPort));
    const auto t0 = std::chrono::steady_clock::now();
    if (byQuit) {
        engine->postQuit();
        engine->frame(plat::HeadlessBackend::kFrameSeconds);
        EXPECT_TRUE(engine->quitRequested());
        // The receiver lets go of its socket as soon as it wakes.
        while (!portIsFree(clientPort) && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else {
        engine->scene().destroyImmediate(relogio);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_TRUE(portIsFree(clientPort));
    runGameSeconds(12);
    EXPECT_EQ(server.requests().size(), 1u);  // and nothing asks again
}

INSTANTIATE_TEST_SUITE_P(Ends, SocketEnd, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "quit" : "destroyed"; });

}  // namespace
