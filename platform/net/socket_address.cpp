/*
 * Wraps a socket address of either IP version in a value that can be copied, compared and printed,
 * and resolves host names into a list of such values. The bytes stay in the system's own layout,
 * so raw() can go straight to socket calls, and the accessors choose the layout to read by family.
 */
#include "platform/net/socket_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

namespace plat {

SocketAddress::SocketAddress(const sockaddr* addr, socklen_t length) {
    // Capped so that the copy cannot run past storage_.
    length_ = std::min<socklen_t>(length, sizeof storage_);
    std::memcpy(&storage_, addr, length_);
}

uint16_t SocketAddress::port() const {
    // The port is stored in network byte order.
    if (family() == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&storage_)->sin_port);
    if (family() == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_port);
    return 0;
}

std::string SocketAddress::toString() const {
    if (empty()) return {};
    char host[NI_MAXHOST] = "";
    char serv[NI_MAXSERV] = "";
    // The numeric flags keep this from asking a name server for the host's name.
    if (getnameinfo(raw(), length_, host, sizeof host, serv, sizeof serv, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return "?";
    // Brackets part the address's own colons from the one before the port.
    if (family() == AF_INET6) return "[" + std::string(host) + "]:" + serv;
    return std::string(host) + ":" + serv;
}

bool SocketAddress::operator==(const SocketAddress& o) const {
    if (family() != o.family() || port() != o.port()) return false;
    if (family() == AF_INET) {
        auto* a = reinterpret_cast<const sockaddr_in*>(&storage_);
        auto* b = reinterpret_cast<const sockaddr_in*>(&o.storage_);
        // Compares the address field alone, as the structure also has padding that says nothing
        // about the address.
        return a->sin_addr.s_addr == b->sin_addr.s_addr;
    }
    if (family() == AF_INET6) {
        auto* a = reinterpret_cast<const sockaddr_in6*>(&storage_);
        auto* b = reinterpret_cast<const sockaddr_in6*>(&o.storage_);
        // The same link-local address on two interfaces differs only in its scope id.
        return std::memcmp(&a->sin6_addr, &b->sin6_addr, sizeof a->sin6_addr) == 0 &&
               a->sin6_scope_id == b->sin6_scope_id;
    }
    return length_ == o.length_ && std::memcmp(&storage_, &o.storage_, length_) == 0;
}

HostLookup lookUpHost(const std::string& host, uint16_t port) {
    HostLookup result;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the resolver from listing an address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
    if (rc != 0) {
        result.error = "lookup of " + host + " failed: " + gai_strerror(rc);
        return result;
    }
    for (addrinfo* a = list; a; a = a->ai_next)
        if (a->ai_family == AF_INET || a->ai_family == AF_INET6)
            result.addresses.emplace_back(a->ai_addr, a->ai_addrlen);
    // The addresses were copied into the result, so the list can go.
    freeaddrinfo(list);
    // With this, an empty error means that there is at least one address.
    if (result.addresses.empty()) result.error = "lookup of " + host + " gave no address";
    return result;
}

}  // namespace plat
