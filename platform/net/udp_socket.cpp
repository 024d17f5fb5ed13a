/*
 * Gives a non-blocking UDP socket calls that wait up to a time limit and that another thread can
 * cut short. Connect, send and receive all wait in waitFor(), which polls the socket together with
 * the read end of a pipe. close() sets closed_ and then writes one byte to that pipe. Nobody reads
 * the byte, so the pipe stays readable and wakes every waiter, not just the first.
 */
#include "platform/net/udp_socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace plat {

namespace {

std::string systemText(int err) { return std::error_code(err, std::generic_category()).message(); }

NetOutcome failure(int err) { return {NetStatus::Error, systemText(err)}; }

bool makeNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    // Adds to the flags already set, and keeps the descriptor from passing to programs this
    // process starts.
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

void closeAll(std::initializer_list<int> fds) {
    for (int fd : fds)
        if (fd >= 0) ::close(fd);
}

// A fixed moment on a clock that never jumps, so retries share one time limit instead of starting
// it again.
auto deadlineIn(int timeoutMs) { return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs); }

// Even after poll reports the socket ready, the call can find nothing to do, for instance when
// another thread took the datagram first.
bool retryable(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }

}  // namespace

std::unique_ptr<UdpSocket> UdpSocket::open(int family, std::string& error) {
    int fd = ::socket(family, SOCK_DGRAM, IPPROTO_UDP);
    if (fd < 0) {
        error = "socket: " + systemText(errno);
        return nullptr;
    }
    // The -1 lets closeAll skip the pipe ends if pipe() fails.
    int wake[2] = {-1, -1};
    if (pipe(wake) != 0 || !makeNonBlocking(fd) || !makeNonBlocking(wake[0]) || !makeNonBlocking(wake[1])) {
        // Read errno before closeAll, whose close calls may change it.
        error = "socket: " + systemText(errno);
        closeAll({fd, wake[0], wake[1]});
        return nullptr;
    }
    return std::unique_ptr<UdpSocket>(new UdpSocket(fd, wake[0], wake[1]));
}

UdpSocket::~UdpSocket() { closeAll({fd_, wakeRead_, wakeWrite_}); }

void UdpSocket::close() {
    // Only the first caller goes on to write. The flag is set before the byte, so a woken thread
    // already sees closed_.
    if (closed_.exchange(true)) return;
    const char byte = 1;
    // A full pipe already wakes every waiter, so a failed write needs nothing more.
    [[maybe_unused]] auto n = ::write(wakeWrite_, &byte, 1);
}

NetOutcome UdpSocket::waitFor(short events, Deadline deadline) const {
    for (;;) {
        if (closed_) return {NetStatus::Closed, {}};
        // Worked out anew each pass, so an interrupted poll waits only for what is left. With a
        // time limit of 0 the socket is still polled once, and one that is ready gives Ok.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd fds[2] = {{fd_, events, 0}, {wakeRead_, POLLIN, 0}};
        int rc = poll(fds, 2, int(left > 0 ? left : 0));
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return failure(errno);
        // Checked before the socket, so closing wins over data that is ready.
        if (closed_ || fds[1].revents) return {NetStatus::Closed, {}};
        // An error condition counts as ready too; the caller's next system call then reports it.
        if (fds[0].revents) return {};
        if (left <= 0) return {NetStatus::TimedOut, {}};
    }
}

NetOutcome UdpSocket::connect(const SocketAddress& to, int timeoutMs) {
    if (closed_) return {NetStatus::Closed, {}};
    if (::connect(fd_, to.raw(), to.length()) != 0) {
        if (errno != EINPROGRESS) return failure(errno);
        NetOutcome waited = waitFor(POLLOUT, deadlineIn(timeoutMs));
        if (!waited.ok()) return waited;
        int err = 0;
        socklen_t len = sizeof err;
        // Becoming writable shows only that the attempt is over; SO_ERROR tells how it went.
        if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return failure(errno);
        if (err != 0) return failure(err);
    }
    connected_ = true;
    return {};
}

NetOutcome UdpSocket::send(std::span<const uint8_t> bytes, int timeoutMs) {
    const auto deadline = deadlineIn(timeoutMs);
    for (;;) {
        NetOutcome waited = waitFor(POLLOUT, deadline);
        if (!waited.ok()) return waited;
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), 0);
        // A datagram goes out whole, and an empty one succeeds with n = 0.
        if (n == ssize_t(bytes.size())) return {};
        if (n >= 0) return {NetStatus::Error, "short send"};
        if (!retryable(errno)) return failure(errno);
    }
}

ReceiveOutcome UdpSocket::receive(std::span<uint8_t> into, int timeoutMs) {
    const auto deadline = deadlineIn(timeoutMs);
    for (;;) {
        ReceiveOutcome out;
        // Assigns only the base part, so bytes and from keep their defaults unless a datagram
        // arrives.
        static_cast<NetOutcome&>(out) = waitFor(POLLIN, deadline);
        if (!out.ok()) return out;
        sockaddr_storage from{};
        socklen_t fromLen = sizeof from;
        ssize_t n = recvfrom(fd_, into.data(), into.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        // Zero is an empty datagram, not the end of a stream. One longer than `into` is cut to fit
        // and its rest is lost.
        if (n >= 0) {
            out.bytes = size_t(n);
            out.from = SocketAddress(reinterpret_cast<sockaddr*>(&from), fromLen);
            return out;
        }
        if (!retryable(errno)) {
            static_cast<NetOutcome&>(out) = failure(errno);
            return out;
        }
    }
}

SocketAddress UdpSocket::localAddress() const {
    sockaddr_storage local{};
    socklen_t len = sizeof local;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &len) != 0) return {};
    return SocketAddress(reinterpret_cast<sockaddr*>(&local), len);
}

}  // namespace plat
