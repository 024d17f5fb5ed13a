#pragma once
// A time server stand-in on 127.0.0.1 for the time-check tests: records every
// request and answers it as the test says, from its own port or another one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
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
    // The answer to a request; nullopt sends nothing.
    using Answer = std::function<std::optional<std::vector<uint8_t>>(const std::vector<uint8_t>& request)>;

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
            if (auto reply = answer_(buf))
                sendto(otherFd_ >= 0 ? otherFd_ : fd_, reply->data(), reply->size(), 0,
                       reinterpret_cast<sockaddr*>(&from), len);
        }
    }

    Answer answer_;
    int fd_, otherFd_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::thread thread_;
};
