#pragma once
// Network addresses (IPv4 or IPv6 with a port) and host name lookup.
#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class SocketAddress {
public:
    SocketAddress() = default;
    SocketAddress(const sockaddr* addr, socklen_t length);

    bool empty() const { return length_ == 0; }
    int family() const { return storage_.ss_family; }
    uint16_t port() const;
    const sockaddr* raw() const { return reinterpret_cast<const sockaddr*>(&storage_); }
    socklen_t length() const { return length_; }
    // Numeric form, "1.2.3.4:123" or "[::1]:123"; empty for an empty address.
    std::string toString() const;

    // Same family, host address and port.
    bool operator==(const SocketAddress& o) const;

private:
    sockaddr_storage storage_{};
    socklen_t length_ = 0;
};

struct HostLookup {
    std::vector<SocketAddress> addresses;  // in the resolver's order
    std::string error;                     // empty on success
};

// Blocking lookup of a host name or numeric address for UDP on `port`.
HostLookup lookUpHost(const std::string& host, uint16_t port);

}  // namespace plat
