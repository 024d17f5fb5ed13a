// The X server probe on a socket pair standing in for the server: it tells
// a server that accepts from one that refuses, stays silent or hangs up,
// and a hang-up must not take the test process down with SIGPIPE.
#include <gtest/gtest.h>

#include <vector>

#include "xvfb_server.h"

namespace {

struct Server {
    const char* name;
    std::vector<unsigned char> reply;  // waiting for the client when it connects
    bool hangsUp;                      // the server's end closed before the set-up is sent
    const char* refusal;               // how it begins; empty: accepted
};

TEST(XServerProbe, TellsEachServerAnswerApart) {
    const Server servers[] = {
        {"accepts", {1, 0, 11, 0, 0, 0, 0, 0}, false, ""},
        {"refuses", {0, 0, 11, 0, 0, 0, 0, 0}, false, "the server refused the connection set-up"},
        {"answers short", {1, 0}, false, "no answer to the connection set-up"},
        {"hangs up", {}, true, "the server hung up before the connection set-up"},
    };
    for (const Server& s : servers) {
        SCOPED_TRACE(s.name);
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        ASSERT_EQ(write(fds[1], s.reply.data(), s.reply.size()), ssize_t(s.reply.size()));
        if (s.hangsUp) close(fds[1]);
        const std::string refusal = vantorel::test::xSetupRefusal(fds[0]);
        close(fds[0]);
        if (!s.hangsUp) close(fds[1]);
        if (*s.refusal) EXPECT_EQ(refusal.rfind(s.refusal, 0), 0u) << refusal;
        else EXPECT_EQ(refusal, "");
    }
}

}  // namespace
