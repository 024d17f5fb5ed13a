// Reply decoding and the weekly window, from the datagram to `dataAgora`.
#include <gtest/gtest.h>

#include "game/timecheck_replies.h"
#include "platform/local_time.h"
#include "timecheck/horario.h"
#include "timecheck/resposta_ntp.h"
#include "timecheck/tempo.h"

namespace {

// All eight bytes differ, so a swapped or shifted word in the originate or transmit field cannot
// pass for the right value.
constexpr uint64_t kNonce = 0x0123456789abcdefULL;

// ntpSeconds counts from 1900-01-01 UTC, which lies 2208988800 s before the Unix epoch: 3919514340
// - 2208988800 = 1710525540, or 2024-03-15 17:59 UTC.
struct WindowCase {
    const char* what;
    uint32_t ntpSeconds;
    int zoneMinutesEast;
    const char* dataAgora;
    bool liberado;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.what; }

class WeeklyWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(WeeklyWindow, DecodedReplyGivesTextAndDecision) {
    const WindowCase& c = GetParam();
    ReplyFields f;
    // The decoder compares this with the nonce it is given, so a reply without it would be refused
    // before the window is reached.
    f.originate = kNonce;
    f.seconds = c.ntpSeconds;
    const auto bytes = buildReply(f);
    const RespostaNtp r = DecodificarResposta(bytes, kNonce);
    ASSERT_TRUE(r.valida) << r.motivo;
    // Text and decision are both taken from this one local time, so a zone shift has to move them
    // together.
    const plat::LocalDateTime local = plat::fixedOffsetTimeZone(c.zoneMinutesEast)->fromUtc(r.msUnix);
    EXPECT_EQ(FormatarDataAgora(local), c.dataAgora);
    EXPECT_EQ(LiberadoNoHorario(local), c.liberado);
}

// The rows sit one minute apart at each edge: closed from Friday 18:00, that minute included, and
// open again from Saturday 20:00.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, WeeklyWindow,
    testing::Values(WindowCase{"friday_1759", 3919514340, 0, "15-03-2024 17:59\nFriday", true},
                    WindowCase{"friday_1800", 3919514400, 0, "15-03-2024 18:00\nFriday", false},
                    WindowCase{"saturday_1959", 3919607940, 0, "16-03-2024 19:59\nSaturday", false},
                    WindowCase{"saturday_2000", 3919608000, 0, "16-03-2024 20:00\nSaturday", true},
                    WindowCase{"thursday_2359", 3919449540, 0, "14-03-2024 23:59\nThursday", true},
                    WindowCase{"sunday_0000", 3919622400, 0, "17-03-2024 00:00\nSunday", true},
                    WindowCase{"wednesday_noon", 3919320000, 0, "13-03-2024 12:00\nWednesday", true},
                    // Sunday 01:00 UTC is still Saturday evening six hours west.
                    WindowCase{"zone_moves_weekday", 3919626000, -360, "16-03-2024 19:00\nSaturday", false},
                    // Friday 17:59 UTC is already past 18:00 one hour east.
                    WindowCase{"zone_moves_hour", 3919514340, 60, "15-03-2024 18:59\nFriday", false}),
    [](const testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.what); });

// The fraction counts 1/2^32 s and is cut to whole milliseconds: 0x80000000 gives 500, while
// 0x00418937 is 4294967, and 4294967 * 1000 / 2^32 is just under 1, so 0. Seconds with the top bit
// clear get 2^32 added first, so 0 becomes 4294967296 - 2208988800 = 2085978496 Unix seconds.
TEST(NtpTime, SecondsAndFractionToUnixMilliseconds) {
    struct Row {
        uint32_t seconds, fraction;
        int64_t unixMs;
    } rows[] = {
        {3919514399, 0xFFFFFFFFu, 1710525599999},  // the fraction is cut, never rounded up
        {3919514399, 0x80000000u, 1710525599500},
        {3919514399, 0x00418937u, 1710525599000},  // just under 1 ms
        {0x80000000u, 0, -61505152000},              // earliest era-0 second: 1968-01-20 03:14:08
        {0xFFFFFFFFu, 0, 2085978495000},             // last second of era 0
        {0, 0, 2085978496000},                       // top bit clear: era 1, 2036-02-07 06:28:16
        {0x7FFFFFFFu, 0, 2085978496000 + 0x7FFFFFFFLL * 1000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MilissegundosUnix(r.seconds, r.fraction), r.unixMs) << r.seconds << " " << r.fraction;
}

// The upper 32 bits are dropped and the lower four bytes reversed: of 0x1122334455667788 the word
// 0x55667788 stays and becomes 0x88776655.
TEST(NtpTime, ByteOrderFixKeepsLowWordReversed) {
    EXPECT_EQ(Tempo::ArrumarPosicoesBytes(0x1122334455667788ULL), 0x88776655u);
    EXPECT_EQ(Tempo::ArrumarPosicoesBytes(0x01020304u), 0x04030201u);
}

TEST(NtpRequest, CarriesClientHeaderAndNonceOnly) {
    const PacoteNtp pedido = MontarPedido(kNonce);
    // 0x1B is 00 011 011 in binary: leap indicator 0, version 3, mode 3 (client).
    EXPECT_EQ(pedido[0], 0x1B);
    for (size_t i = 1; i < 40; ++i) EXPECT_EQ(pedido[i], 0) << i;
    EXPECT_EQ(transmitOf({pedido.begin(), pedido.end()}), kNonce);
    // The nonce ties a reply to its own request, so two calls in a row must not give the same one.
    EXPECT_NE(NovoNonce(), NovoNonce());
}

struct RefusedCase {
    const char* what;
    ReplyFields fields;
    const char* reasonHas;  // the refusal must be for this reason, not another
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class RefusedReply : public testing::TestWithParam<RefusedCase> {};

// Checking the reason as well as the refusal keeps a case from passing because some other check
// turned the reply down first.
TEST_P(RefusedReply, GivesAReason) {
    const auto bytes = buildReply(GetParam().fields);
    const RespostaNtp r = DecodificarResposta(bytes, kNonce);
    EXPECT_FALSE(r.valida);
    EXPECT_NE(r.motivo.find(GetParam().reasonHas), std::string::npos) << r.motivo;
}

// Gives a reply that the decoder accepts, so a refused case fails only through the field it edits.
ReplyFields withNonce() {
    ReplyFields f;
    f.originate = kNonce;
    return f;
}

// Takes a plain function pointer, which works because the lambdas below capture nothing; the edit
// acts on a fresh copy for each case.
ReplyFields changed(void (*edit)(ReplyFields&)) {
    ReplyFields f = withNonce();
    edit(f);
    return f;
}

// The first byte holds two leap bits, three version bits and three mode bits: 0x23 is 00 100 011,
// so mode 3, and 0xE4 is 11 100 100, so leap 3 with a good mode 4. Length 47 and strata 0 and 16
// lie one step outside what is accepted. The wrong originate differs in its lowest bit only, so
// the whole 64-bit value has to be compared.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedReply,
    testing::Values(RefusedCase{"empty", changed([](ReplyFields& f) { f.length = 0; }), "short"},
                    RefusedCase{"one_byte", changed([](ReplyFields& f) { f.length = 1; }), "short"},
                    RefusedCase{"47_bytes", changed([](ReplyFields& f) { f.length = 47; }), "short"},
                    RefusedCase{"mode_client", changed([](ReplyFields& f) { f.firstByte = 0x23; }), "mode 3"},
                    RefusedCase{"mode_broadcast", changed([](ReplyFields& f) { f.firstByte = 0x25; }), "mode 5"},
                    RefusedCase{"mode_symmetric", changed([](ReplyFields& f) { f.firstByte = 0x21; }), "mode 1"},
                    RefusedCase{"leap_3", changed([](ReplyFields& f) { f.firstByte = 0xE4; }), "leap"},
                    RefusedCase{"stratum_0", changed([](ReplyFields& f) { f.stratum = 0; }), "stratum 0"},
                    RefusedCase{"stratum_16", changed([](ReplyFields& f) { f.stratum = 16; }), "stratum 16"},
                    RefusedCase{"transmit_zero", changed([](ReplyFields& f) { f.seconds = 0; f.fraction = 0; }), "transmit"},
                    RefusedCase{"wrong_originate", changed([](ReplyFields& f) { f.originate = kNonce ^ 1; }), "request"}),
    [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.what); });

TEST(NtpReply, AcceptsLongerReplyAndEveryGoodField) {
    ReplyFields f = withNonce();
    f.length = 68;       // with an extension or key field after the header
    f.firstByte = 0x5C;  // leap indicator 1 (second to be added), version 3, mode 4
    f.stratum = 15;
    EXPECT_TRUE(DecodificarResposta(buildReply(f), kNonce).valida);
    // Strata 15 and 1 are the two ends of the accepted range; this second reply keeps the 68 bytes
    // set above.
    f.stratum = 1;
    f.firstByte = 0x24;
    EXPECT_TRUE(DecodificarResposta(buildReply(f), kNonce).valida);
}

}  // namespace
