// The window tests' X server: the probe on a socket pair standing in for
// the server tells a server that accepts from one that refuses, answers
// short or hangs up (a hang-up must not kill the test process with
// SIGPIPE), and the server's start waits for its whole display line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/scratch_folder.h"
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

// Xvfb writes its display number and the newline apart; a server slow
// between the two must not find the pipe closed (it dies of that).
TEST(XvfbServer, WaitsForTheWholeDisplayLine) {
    const vantorel::test::ScratchFolder folder("xvfb-probe-test-");
    ASSERT_FALSE(folder.dir().empty());
    const std::string fake = folder.path("slow-xvfb.sh");
    std::ofstream(fake) << "#!/bin/sh\nprintf 7 >&$2\nsleep 0.3\nprintf '\\n' >&$2 || exit 1\nexec sleep 30\n";
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    vantorel::test::XvfbServer x(folder.path("slow-xvfb.log"), fake);
    EXPECT_EQ(x.display(), ":7");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(x.running()) << "the server died writing its newline";
}

}  // namespace
