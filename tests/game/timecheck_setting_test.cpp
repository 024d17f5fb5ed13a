// The time server setting "HOST[:PORT]".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "timecheck/servidor_ntp.h"

namespace {

// Without a port the result is 123. An address with several colons, such as "::1", is read as host
// alone, so an IPv6 address needs brackets to carry a port; the brackets are not part of the host.
TEST(ServerSetting, ReadsHostAndPort) {
    struct Row {
        std::string text, host;
        uint16_t port;
    } rows[] = {
        {"pool.ntp.org", "pool.ntp.org", 123},
        {"127.0.0.1:5123", "127.0.0.1", 5123},
        {"time-a.example:1", "time-a.example", 1},
        {"host:65535", "host", 65535},
        {"::1", "::1", 123},
        {"[::1]", "::1", 123},
        {"[fe80::1]:4123", "fe80::1", 4123},
    };
    for (const Row& r : rows) {
        const auto s = InterpretarServidorNtp(r.text);
        ASSERT_TRUE(s) << r.text;
        EXPECT_EQ(s->host, r.host) << r.text;
        EXPECT_EQ(s->porta, r.port) << r.text;
    }
}

// Ports must be plain digits from 1 to 65535, and a DNS name has at most 253 characters, so 254 is
// one too many.
TEST(ServerSetting, RefusesMalformedText) {
    const std::string bad[] = {"",       "host:",      "host:0",  "host:65536", "host:12a", "host:-1",
                               ":123",   "[::1",       "[::1]x",  "[]:123",     "bad host", "a/b",
                               "h\nost", std::string(254, 'a'), "host:123456"};
    for (const std::string& text : bad) EXPECT_FALSE(InterpretarServidorNtp(text)) << text;
}

// Two calls give one line: an empty setting falls back silently.
TEST(ServerSetting, BadSettingLogsOnceAndFallsBackToDefault) {
    std::vector<std::string> lines;
    plat::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    const ServidorNtp bad = LerServidorNtp("x:99999\n");
    const ServidorNtp empty = LerServidorNtp("");
    // The sink refers to the local vector, so it must be removed before that goes away.
    plat::setLogSink(nullptr);
    EXPECT_EQ(bad.host, kServidorNtpPadrao);
    EXPECT_EQ(bad.porta, 123);
    EXPECT_EQ(empty.host, kServidorNtpPadrao);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
}

}  // namespace
