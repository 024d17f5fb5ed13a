#pragma once
// A time server stand-in on 127.0.0.1 for the time-check tests: records every
// request and answers it as the test says, from its own port or another one,
// with any number of datagrams.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

struct ReceivedRequest {
    std::vector<uint8_t> bytes;
    uint16_t clientPort = 0;
};

inline int boundUdpSocket(uint16_t port) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// True when nothing holds the port any more.
inline bool portIsFree(uint16_t port) {
    int fd = boundUdpSocket(port);
    if (fd < 0) return false;
    close(fd);
    return true;
}

class Responder {
public:
    // The datagrams that answer a request, sent in order; none sends nothing.
    using Datagrams = std::vector<std::vector<uint8_t>>;
    using Answer = std::function<Datagrams(const std::vector<uint8_t>& request)>;

    explicit Responder(Answer answer, bool fromOtherPort = false)
        : answer_(std::move(answer)), fd_(boundUdpSocket(0)), otherFd_(fromOtherPort ? boundUdpSocket(0) : -1) {
        if (fd_ < 0 || (fromOtherPort && otherFd_ < 0)) throw std::runtime_error("responder socket");
        thread_ = std::thread([this] { serve(); });
    }
    ~Responder() {
        stop_ = true;
        thread_.join();
        close(fd_);
        if (otherFd_ >= 0) close(otherFd_);
    }

    uint16_t port() const {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        return ntohs(a.sin_port);
    }
    std::vector<ReceivedRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Still sending the datagrams of an answer.
    bool sending() const { return sending_; }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0) continue;
            std::vector<uint8_t> buf(512);
            sockaddr_in from{};
            socklen_t len = sizeof from;
            ssize_t n = recvfrom(fd_, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) continue;
            buf.resize(size_t(n));
            {
                std::lock_guard lock(mutex_);
                requests_.push_back({buf, ntohs(from.sin_port)});
            }
            sending_ = true;
            send(answer_(buf), from, len);
            sending_ = false;
        }
    }

    // Ten datagrams a millisecond, which a client reading them keeps up
    // with, and the last one after a pause: a loopback socket's buffer drops
    // what does not fit, and the last datagram is the one a test is about.
    void send(const Datagrams& datagrams, const sockaddr_in& to, socklen_t len) {
        for (size_t i = 0; i < datagrams.size() && !stop_; ++i) {
            if (i > 0 && (i % 10 == 0 || i + 1 == datagrams.size()))
                std::this_thread::sleep_for(std::chrono::milliseconds(i + 1 == datagrams.size() ? 20 : 1));
            sendto(otherFd_ >= 0 ? otherFd_ : fd_, datagrams[i].data(), datagrams[i].size(), 0,
                   reinterpret_cast<const sockaddr*>(&to), len);
        }
    }

    Answer answer_;
    int fd_, otherFd_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> sending_{false};
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::thread thread_;
};
