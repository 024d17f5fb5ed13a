#pragma once
// Server replies built field by field for the time-check tests.
#include <cstdint>
#include <vector>

inline constexpr uint32_t kQuartaMeioDia = 3919320000;  // 2024-03-13 12:00 UTC, a Wednesday: offers allowed

struct ReplyFields {
    uint8_t firstByte = 0x24;  // leap indicator 0, version 4, mode 4 (server)
    uint8_t stratum = 2;
    uint64_t originate = 0;
    uint32_t seconds = 3919514340;  // 2024-03-15 17:59 UTC, a Friday
    uint32_t fraction = 0;
    size_t length = 48;
};

inline void putWord(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

inline std::vector<uint8_t> buildReply(const ReplyFields& f) {
    std::vector<uint8_t> b(f.length < 48 ? 48 : f.length, 0);
    b[0] = f.firstByte;
    b[1] = f.stratum;
    putWord(b, 24, uint32_t(f.originate >> 32));
    putWord(b, 28, uint32_t(f.originate));
    putWord(b, 32, f.seconds - 1);  // reference time, unused
    putWord(b, 40, f.seconds);
    putWord(b, 44, f.fraction);
    b.resize(f.length);
    return b;
}

inline uint64_t transmitOf(const std::vector<uint8_t>& request) {
    uint64_t v = 0;
    for (size_t i = 40; i < 48 && i < request.size(); ++i) v = v << 8 | request[i];
    return v;
}
