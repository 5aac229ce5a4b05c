#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "Base/Time.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotodevice.pb.h"

// Day keys: "yyyyMMdd" of a local time.
struct QVPROTOCOL_API TimeDayFlag {
    TimeDayFlag& operator=(const TimeDayFlag&) { return *this; }
    TimeDayFlag& operator=(TimeDayFlag&&) noexcept { return *this; }

    // Empty for a time that the calendar cannot hold (see Public::Base::Time).
    static std::string GetDayFlag(uint64_t seconds);
    static uint64_t GetDayNum(const std::string& dayKey);
    // The keys of every calendar day from the start's day to the end's day, both included; empty
    // when the start or the end has no day key.
    static std::set<std::string> GetDayFlags(uint64_t startSeconds, uint64_t endSeconds);
};

// Time-zone display values to the system's time-zone codes.
struct QVPROTOCOL_API TimeZone {
    TimeZone& operator=(const TimeZone&) { return *this; }
    TimeZone& operator=(TimeZone&&) noexcept { return *this; }

    // Values 1 to 141 map by a fixed table; every other value gives 41.
    static Quorvel::Protocol::QVProtoTimeZone localTimeZoneToQVTimZeone(Public::Base::TimeZoneDisplay display);
};
