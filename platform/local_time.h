#pragma once
// UTC instants turned into the device's local calendar time. The zone in use
// is a service that tests (and a support tool) can replace; it is read from
// any thread.
#include <cstdint>
#include <memory>

namespace plat {

struct LocalDateTime {
    int year = 1970;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;     // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 4;  // 0 = Sunday .. 6 = Saturday
};

class TimeZone {
public:
    virtual ~TimeZone() = default;
    // `unixMs`: milliseconds since 1970-01-01 00:00:00 UTC.
    virtual LocalDateTime fromUtc(int64_t unixMs) const = 0;
};

// The operating system's zone (TZ, else /etc/localtime), daylight saving included.
std::shared_ptr<const TimeZone> deviceTimeZone();
// A zone always `minutesEast` of UTC.
std::shared_ptr<const TimeZone> fixedOffsetTimeZone(int minutesEast);

// The zone the game uses: the device's unless one was set.
std::shared_ptr<const TimeZone> localTimeZone();
// nullptr goes back to the device's zone.
void setLocalTimeZone(std::shared_ptr<const TimeZone> zone);

LocalDateTime toLocalTime(int64_t unixMs);

}  // namespace plat
