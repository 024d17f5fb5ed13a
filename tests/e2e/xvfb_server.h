#pragma once
// An X server of its own for the window test: Xvfb on a free display, kept
// for as long as the object lives, and asked for a real client connection
// before the game is started on it, so that a server that never takes
// clients is told apart from a game that cannot open its window.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

namespace vantorel::test {

// Sends the X connection set-up without authorisation on a connected
// socket. Empty when the server accepts, otherwise why not. A server that
// hangs up first (one still starting or already dying on a loaded machine)
// is a refusal like any other: a plain write would raise SIGPIPE and kill
// the whole test process.
inline std::string xSetupRefusal(int fd) {
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (send(fd, setup, sizeof setup, MSG_NOSIGNAL) != ssize_t(sizeof setup))
        return std::string("the server hung up before the connection set-up: ") + std::strerror(errno);
    unsigned char reply[8] = {};
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, 5000) != 1 || read(fd, reply, sizeof reply) != ssize_t(sizeof reply))
        return "no answer to the connection set-up";
    return reply[0] == 1 ? "" : "the server refused the connection set-up";
}

// Connects to display `number` the way Xlib does on Linux (the abstract
// socket first, then the file) and tries the connection set-up.
inline std::string xServerRefusal(int number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    std::string why;
    for (bool abstract : {true, false}) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
        socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
            why += std::string(abstract ? "abstract " : "file ") + path + ": " + std::strerror(errno) + "; ";
            close(fd);
            continue;
        }
        const std::string refusal = xSetupRefusal(fd);
        close(fd);
        return refusal.empty() ? refusal : why + refusal;
    }
    return why;
}

class XvfbServer {
public:
    // `program` stands in for Xvfb in the server's own test.
    explicit XvfbServer(const std::string& log, const std::string& program = "/usr/bin/Xvfb") : log_(log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        // -noreset: the probe's connection closing must not reset the server
        // under the game's first connection.
        server_ = std::make_unique<Child>(std::vector<std::string>{program, "-displayfd", std::to_string(fds[1]),
                                                                   "-screen", "0", "720x1280x24", "-nolisten", "tcp",
                                                                   "-noreset"},
                                          EnvChanges{}, log, fds[1]);
        close(fds[1]);
        const std::string line = readLine(fds[0], std::chrono::seconds(10));
        close(fds[0]);
        if (!line.empty()) number_ = atoi(line.c_str());
        if (number_ < 0) refusal_ = "Xvfb named no display";
    }

    // Waits up to `limit` for the server to take a client; true once it has.
    bool takesClients(std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (number_ >= 0) {
            refusal_ = xServerRefusal(number_);
            if (refusal_.empty() || std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return number_ >= 0 && refusal_.empty();
    }

    std::string display() const { return ":" + std::to_string(number_); }
    bool running() { return server_ && server_->running(); }
    // Why the server took no client, with its own log.
    std::string problem() const { return refusal_ + "\nXvfb's log:\n" + readText(log_); }

private:
    // Xvfb writes the number and its newline in two writes and dies when the
    // second finds the pipe closed: the read end stays open up to the newline.
    static std::string readLine(int fd, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string line;
        char c = 0;
        while (line.size() < 16) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd pfd{fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&pfd, 1, int(left.count())) != 1 || read(fd, &c, 1) != 1) return {};
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }

    std::string log_;
    std::unique_ptr<Child> server_;
    int number_ = -1;
    std::string refusal_;
};

}  // namespace vantorel::test
