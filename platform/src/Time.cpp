#include "Base/Time.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>

namespace Public {
namespace Base {

namespace {

// Pattern tokens: text, width and the member they print.
struct Token {
    const char* text;
    int width;
    int Time::*member;
};

constexpr Token kTokens[] = {
    {"yyyy", 4, &Time::year}, {"SSS", 3, &Time::millisecond}, {"MM", 2, &Time::month}, {"dd", 2, &Time::day},
    {"HH", 2, &Time::hour},   {"mm", 2, &Time::minute},       {"ss", 2, &Time::second},
};

void appendPadded(std::string& out, int value, int width) {
    const long long wide = value;  // INT_MIN has no int magnitude
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// Whether the year of a broken-down time fits an int.
bool yearFits(const struct tm& tm) { return tm.tm_year <= INT_MAX - 1900; }

}  // namespace

Time::Time(uint64_t seconds) { breakTime(seconds); }

void Time::breakTime(uint64_t seconds) {
    *this = Time();
    valid_ = false;
    if (seconds > static_cast<uint64_t>(std::numeric_limits<time_t>::max())) return;
    const time_t t = static_cast<time_t>(seconds);
    struct tm tm;
    std::memset(&tm, 0, sizeof tm);
    if (localtime_r(&t, &tm) == nullptr || !yearFits(tm)) return;
    valid_ = true;
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
    wday = tm.tm_wday;
    hour = tm.tm_hour;
    minute = tm.tm_min;
    second = tm.tm_sec;
    millisecond = 0;
}

uint64_t Time::makeTime() const {
    if (!valid_) return 0;
    // Whole years of the month carry into the year, in 64 bits, so that neither overflows.
    const int64_t months = static_cast<int64_t>(month) - 1;
    const int64_t carry = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int64_t tmYear = static_cast<int64_t>(year) + carry - 1900;
    if (tmYear < INT_MIN || tmYear > INT_MAX) return 0;
    struct tm tm;
    std::memset(&tm, 0, sizeof tm);
    tm.tm_year = static_cast<int>(tmYear);
    tm.tm_mon = static_cast<int>(months - carry * 12);
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    const time_t t = mktime(&tm);
    return t < 0 || !yearFits(tm) ? 0 : static_cast<uint64_t>(t);
}

std::string Time::format(const std::string& pattern) const {
    std::string out;
    if (!valid_) return out;
    for (size_t i = 0; i < pattern.size();) {
        bool matched = false;
        for (const Token& token : kTokens) {
            const size_t n = std::strlen(token.text);
            if (pattern.compare(i, n, token.text) == 0) {
                appendPadded(out, this->*token.member, token.width);
                i += n;
                matched = true;
                break;
            }
        }
        if (!matched) out += pattern[i++];
    }
    return out;
}

Time Time::getCurrentTime() {
    return Time(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count()));
}

uint64_t Time::getCurrentMilliSecond() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

}  // namespace Base
}  // namespace Public
