#pragma once

#include <cstdint>
#include <string>

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

// A time-zone entry of the system's display list (values 1 to 141; 0 names none).
enum TimeZoneDisplay : int { TimeZoneDisplay_None = 0 };

// A point in time broken down in local time (the process's time zone, TZ), to the second.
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

    Time() = default;
    // Breaks down seconds since the epoch.
    explicit Time(uint64_t seconds);

    // Back to seconds since the epoch (local time; out-of-range members carry over, as mktime
    // does). The milliseconds are not part of it.
    uint64_t makeTime() const;
    // Breaks down `seconds` into this object.
    void breakTime(uint64_t seconds);

    // The time as text. Tokens: yyyy, MM, dd, HH, mm, ss (zero-padded) and SSS (milliseconds);
    // every other character is copied.
    std::string format(const std::string& pattern = "yyyy-MM-dd HH:mm:ss") const;

    static Time getCurrentTime();
    // Milliseconds since the epoch (wall clock).
    static uint64_t getCurrentMilliSecond();
};

}  // namespace Base
}  // namespace Public
