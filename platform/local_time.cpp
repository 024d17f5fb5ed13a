/*
 * Turns UTC milliseconds into calendar fields by shifting the instant by a zone's offset and
 * splitting the result as if it were UTC. The zones differ only in where the offset comes from: a
 * fixed number or the system's rules for that instant. The zone in use is one shared pointer under
 * a mutex, so it can be replaced while other threads convert.
 */
#include "platform/local_time.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace plat {

namespace {

using namespace std::chrono;

LocalDateTime withOffset(int64_t unixMs, int64_t offsetSeconds) {
    const sys_time<milliseconds> instant{milliseconds(unixMs) + seconds(offsetSeconds)};
    // Floor, not truncation, puts times before 1970 on the proper day: -1 ms at offset 0 falls on
    // day -1, as 1969-12-31 23:59:59.999.
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{instant - day};
    LocalDateTime t;
    t.year = int(date.year());
    t.month = int(unsigned(date.month()));
    t.day = int(unsigned(date.day()));
    t.hour = int(clock.hours().count());
    t.minute = int(clock.minutes().count());
    t.second = int(clock.seconds().count());
    t.millisecond = int(clock.subseconds().count());
    t.weekday = int(weekday(day).c_encoding());
    return t;
}

class FixedOffsetZone : public TimeZone {
public:
    explicit FixedOffsetZone(int minutesEast) : offsetSeconds_(int64_t(minutesEast) * 60) {}
    LocalDateTime fromUtc(int64_t unixMs) const override { return withOffset(unixMs, offsetSeconds_); }

private:
    int64_t offsetSeconds_;
};

// The system knows the offset in force at each instant; the calendar maths
// stays ours so both zones agree on everything else.
class DeviceZone : public TimeZone {
public:
    LocalDateTime fromUtc(int64_t unixMs) const override {
        const std::time_t secs = std::time_t(floor<seconds>(milliseconds(unixMs)).count());
        std::tm local{};
        // When the system cannot convert the instant, the offset is 0 and the result is UTC.
        const int64_t offset = localtime_r(&secs, &local) ? int64_t(local.tm_gmtoff) : 0;
        return withOffset(unixMs, offset);
    }
};

std::mutex zoneMutex;
std::shared_ptr<const TimeZone> chosenZone;

}  // namespace

std::shared_ptr<const TimeZone> deviceTimeZone() {
    static const auto zone = std::make_shared<const DeviceZone>();
    return zone;
}

std::shared_ptr<const TimeZone> fixedOffsetTimeZone(int minutesEast) {
    return std::make_shared<const FixedOffsetZone>(minutesEast);
}

std::shared_ptr<const TimeZone> localTimeZone() {
    std::lock_guard lock(zoneMutex);
    // The caller gets its own share, so a zone replaced meanwhile lives until its conversion ends.
    return chosenZone ? chosenZone : deviceTimeZone();
}

void setLocalTimeZone(std::shared_ptr<const TimeZone> zone) {
    std::lock_guard lock(zoneMutex);
    chosenZone = std::move(zone);
}

LocalDateTime toLocalTime(int64_t unixMs) { return localTimeZone()->fromUtc(unixMs); }

}  // namespace plat
