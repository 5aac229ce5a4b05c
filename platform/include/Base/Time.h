#pragma once

#include <cstdint>
#include <string>

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

// A time-zone entry of the system's display list (values 1 to 141; 0 names none).
enum TimeZoneDisplay : int { TimeZoneDisplay_None = 0 };

// A point in time broken down in local time (the process's time zone, TZ), to the second.
// A time that the calendar cannot hold is invalid: seconds of 2^63 or more, seconds that local time
// cannot break down, or a year past the range of int (in UTC from 67767976233532800, the year 2^31).
// An invalid time's members are those of a default time and mean nothing; its format() is an empty
// text and its makeTime() is 0. Setting members does not change validity; a breakdown does.
class BASE_API Time {
public:
    int year = 1970;
    int month = 1;      // 1 to 12
    int day = 1;        // 1 to 31
    int wday = 4;       // day of the week, 0 (Sunday) to 6
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;  // carried along; a breakdown of whole seconds gives 0

    // 1970-01-01 00:00:00, valid.
    Time() = default;
    // Breaks down seconds since the epoch; invalid past the calendar.
    explicit Time(uint64_t seconds);

    // Back to seconds since the epoch (local time; out-of-range members carry over, as mktime
    // does). The milliseconds are not part of it. Any member values are safe: 0 for an invalid
    // time and for a result before the epoch or past the calendar.
    uint64_t makeTime() const;
    // Breaks down `seconds` into this object; invalid past the calendar.
    void breakTime(uint64_t seconds);

    // The time as text. Tokens: yyyy, MM, dd, HH, mm, ss (zero-padded) and SSS (milliseconds);
    // every other character is copied. Any int member prints, negative ones with a minus sign. An
    // invalid time gives an empty text.
    std::string format(const std::string& pattern = "yyyy-MM-dd HH:mm:ss") const;

    // False for a time that the calendar cannot hold.
    bool valid() const { return valid_; }

    static Time getCurrentTime();
    // Milliseconds since the epoch (wall clock).
    static uint64_t getCurrentMilliSecond();

private:
    bool valid_ = true;
};

}  // namespace Base
}  // namespace Public
