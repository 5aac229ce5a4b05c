// Day keys and time-zone codes.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "qvprotocol/qvtimehelper.h"
#include "tzguard.h"

namespace {

using Keys = std::set<std::string>;

// Checks how TimeDayFlag turns seconds into local day keys and how TimeZone maps display values to
// codes. Day keys depend on the local zone, so the TimeDayFlag tests create a ScopedTimeZone
// before their first conversion and keep it until they end.
TEST(TimeDayFlag, KeysAndRanges) {
    ScopedTimeZone tz("UTC0");
    const uint64_t day = 1709596800;  // 2024-03-05 00:00:00
    EXPECT_EQ(TimeDayFlag::GetDayFlag(day), "20240305");
    EXPECT_EQ(TimeDayFlag::GetDayNum("20240305"), 20240305u);
    // Both ends of a range count: day + 86399 to day + 86401 lasts two seconds but touches the 5th
    // and the 6th, so it gives two keys. An end on an earlier day gives an empty set.
    struct Case {
        uint64_t start, end;
        Keys keys;
    } cases[] = {
        {day + 10, day + 86000, {"20240305"}},
        {day + 86399, day + 86401, {"20240305", "20240306"}},
        {day + 86400, day, {}},
        {day - 86400 * 5, day, {"20240229", "20240301", "20240302", "20240303", "20240304", "20240305"}},
        {day + 100, day + 50, {"20240305"}},  // same day, end before start
    };
    for (const Case& c : cases) EXPECT_EQ(TimeDayFlag::GetDayFlags(c.start, c.end), c.keys) << c.start;
}

TEST(TimeDayFlag, DaylightSavingChange) {
    // Central Europe: 2024-03-31 has 23 hours, 2024-10-27 has 25.
    ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
    // The first range is exactly 86400 seconds long yet touches three days: a step of 86400 from
    // its start lands on 1 April 00:30 and would miss the 31st. In October the same step only
    // reaches 22:30 on the 27th.
    struct Case {
        uint64_t start, end;
        Keys keys;
    } cases[] = {
        // 2024-03-30 23:30 to 2024-04-01 00:30 local.
        {1711837800, 1711924200, {"20240330", "20240331", "20240401"}},
        // 2024-03-30 00:00:01 to 2024-03-31 23:59 local: a start late in the 23-hour day's eve.
        {1711753201, 1711922340, {"20240330", "20240331"}},
        // 2024-10-26 23:30 to 2024-10-28 00:10 local.
        {1729978200, 1730070600, {"20241026", "20241027", "20241028"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeDayFlag::GetDayFlags(c.start, c.end), c.keys) << c.start;
}

TEST(TimeDayFlag, PastTheCalendar) {
    // In UTC the year 2^31, the first that an int cannot hold, begins at 67767976233532800.
    ScopedTimeZone tz("UTC0");
    const uint64_t first = 67767976233532800ull;
    const uint64_t lastDay = first - 86400;  // 2147483647-12-31 00:00:00
    const uint64_t max = 18446744073709551615ull;
    EXPECT_EQ(TimeDayFlag::GetDayFlag(first - 1), "21474836471231");
    // The list covers both sides of 2^63. Read as a signed 64-bit number, max would be -1, a
    // second before 1970, and must not give a day of 1969.
    const uint64_t past[] = {first, first + 86400, 67768036191676800ull, 9223372036854775807ull,
                             9223372036854775808ull, max};
    for (uint64_t seconds : past) EXPECT_EQ(TimeDayFlag::GetDayFlag(seconds), "") << seconds;
    // One end without a key empties the whole set, even for 0 to max, where the early days do have
    // keys. The first case ends on the last day with a key, so a walk must finish there.
    struct Case {
        uint64_t start, end;
        Keys keys;
    } cases[] = {
        {lastDay - 86400, first - 1, {"21474836471230", "21474836471231"}},
        {lastDay, first, {}},  // the end has no day key
        {first, first + 86400, {}},
        {first - 1, max, {}},
        {max, first - 1, {}},  // the start has no day key
        {max, max, {}},
        {0, max, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeDayFlag::GetDayFlags(c.start, c.end), c.keys) << c.start << " " << c.end;
}

TEST(TimeZoneMapping, Table) {
    // The mapping cannot be reversed, as values share codes: 6, 75 and 136 give 110, and 0, -5, 47
    // and 122 give 41 just as 142 does.
    struct Case {
        int display, code;
    } cases[] = {{1, 119}, {35, 0}, {128, 0}, {141, 9}, {142, 41}, {0, 41}, {-5, 41}, {47, 41},
                 {122, 41}, {6, 110}, {75, 110}, {136, 110}, {100, 34}, {140, 123}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(TimeZone::localTimeZoneToQVTimZeone(static_cast<Public::Base::TimeZoneDisplay>(c.display))),
                  c.code)
            << c.display;
}

}  // namespace
