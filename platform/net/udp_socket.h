#pragma once
// A UDP socket whose connect, send and receive each wait at most a given
// number of milliseconds. close() may be called from any thread: a wait in
// progress on another thread returns at once with Closed.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/net/socket_address.h"

namespace plat {

enum class NetStatus { Ok, TimedOut, Closed, Error };

struct NetOutcome {
    NetStatus status = NetStatus::Ok;
    std::string error;  // the system's text when status is Error
    bool ok() const { return status == NetStatus::Ok; }
};

struct ReceiveOutcome : NetOutcome {
    size_t bytes = 0;     // length of the datagram actually received (at most the buffer)
    SocketAddress from;   // its sender
};

class UdpSocket {
public:
    // A datagram socket of the family (AF_INET or AF_INET6); null with `error` set on failure.
    static std::unique_ptr<UdpSocket> open(int family, std::string& error);
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    NetOutcome connect(const SocketAddress& to, int timeoutMs);
    NetOutcome send(std::span<const uint8_t> bytes, int timeoutMs);
    ReceiveOutcome receive(std::span<uint8_t> into, int timeoutMs);

    bool connected() const { return connected_ && !closed_; }
    bool closed() const { return closed_; }
    SocketAddress localAddress() const;

    // Wakes every wait and fails every later call. The descriptor itself is
    // released by the destructor, so no thread can be left polling a reused one.
    void close();

private:
    UdpSocket(int fd, int wakeRead, int wakeWrite) : fd_(fd), wakeRead_(wakeRead), wakeWrite_(wakeWrite) {}
    using Deadline = std::chrono::steady_clock::time_point;
    // Waits for `events` on the socket: Ok when ready, TimedOut, Closed or Error.
    NetOutcome waitFor(short events, Deadline deadline) const;

    int fd_;
    int wakeRead_, wakeWrite_;  // a pipe that close() writes to
    std::atomic<bool> connected_{false};
    std::atomic<bool> closed_{false};
};

}  // namespace plat
