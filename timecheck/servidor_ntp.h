#pragma once
// The time server setting, "HOST[:PORT]" ("[v6]:PORT" for an IPv6 address
// with a port).
#include <cstdint>
#include <optional>
#include <string>

inline constexpr const char* kServidorNtpPadrao = "pool.ntp.org";
inline constexpr uint16_t kPortaNtpPadrao = 123;

struct ServidorNtp {
    std::string host = kServidorNtpPadrao;
    uint16_t porta = kPortaNtpPadrao;
};

// Empty when the text is not a usable server.
std::optional<ServidorNtp> InterpretarServidorNtp(const std::string& texto);
// The setting as the component reads it: an empty text is the default
// server; a bad one is logged once and replaced by the default.
ServidorNtp LerServidorNtp(const std::string& texto);
