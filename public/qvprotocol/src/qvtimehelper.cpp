#include "qvprotocol/qvtimehelper.h"

#include "Base/Value.h"

namespace {

constexpr int kUnmappedZone = 41;
// Codes of the display values 1 to 141, in order.
constexpr uint8_t kZoneCodes[141] = {
    119, 120, 100, 5,   4,   110, 92,  99,  88,  31,  98,  24,  118, 96,  36,  33,  107, 86,  125, 13,  36,
    98,  118, 17,  107, 28,  50,  58,  125, 17,  15,  128, 114, 21,  0,   87,  121, 78,  33,  14,  22,  18,
    70,  103, 84,  126, 41,  74,  97,  35,  37,  18,  3,   104, 94,  75,  85,  81,  127, 117, 69,  129, 124,
    125, 31,  5,   99,  35,  77,  31,  66,  12,  11,  109, 110, 105, 105, 126, 30,  125, 113, 110, 117, 108,
    25,  8,   7,   102, 26,  101, 51,  123, 127, 98,  91,  33,  19,  29,  111, 34,  125, 129, 39,  98,  115,
    82,  82,  104, 82,  88,  114, 122, 32,  116, 110, 129, 123, 93,  21,  22,  12,  41,  127, 129, 35,  8,
    5,   0,   114, 23,  123, 91,  113, 66,  55,  110, 101, 73,  120, 123, 9,
};

// A guard far beyond any real range: one key per day for 10,000 years.
constexpr size_t kMaxDays = 3660000;

}  // namespace

std::string TimeDayFlag::GetDayFlag(uint64_t seconds) { return Public::Base::Time(seconds).format("yyyyMMdd"); }

uint64_t TimeDayFlag::GetDayNum(const std::string& dayKey) { return Public::Base::Value(dayKey).toUint64(std::string()); }

std::set<std::string> TimeDayFlag::GetDayFlags(uint64_t startSeconds, uint64_t endSeconds) {
    std::set<std::string> keys;
    const std::string endKey = GetDayFlag(endSeconds);
    Public::Base::Time day(startSeconds);
    std::string key = day.format("yyyyMMdd");
    if (key.empty() || endKey.empty()) return keys;
    const uint64_t endNum = GetDayNum(endKey);
    uint64_t num = GetDayNum(key);
    // Steps by calendar day (noon of the next day), so days of 23 or 25 hours are met once each.
    while (num <= endNum && keys.size() < kMaxDays) {
        keys.insert(key);
        day.day += 1;
        day.hour = 12;
        day.minute = day.second = 0;
        const Public::Base::Time next(day.makeTime());
        const std::string nextKey = next.format("yyyyMMdd");
        const uint64_t nextNum = GetDayNum(nextKey);
        if (nextNum <= num) break;  // no progress: the time cannot be rendered further
        day = next;
        key = nextKey;
        num = nextNum;
    }
    return keys;
}

Quorvel::Protocol::QVProtoTimeZone TimeZone::localTimeZoneToQVTimZeone(Public::Base::TimeZoneDisplay display) {
    const int value = static_cast<int>(display);
    const int code = value >= 1 && value <= 141 ? kZoneCodes[value - 1] : kUnmappedZone;
    return static_cast<Quorvel::Protocol::QVProtoTimeZone>(code);
}
