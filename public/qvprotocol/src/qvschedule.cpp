#include "qvprotocol/qvschedule.h"

#include <algorithm>
#include <cstring>

#include "Base/Base64.h"

using Quorvel::Protocol::QVProtoDeviceType;
using Quorvel::Protocol::QVProtoSchedule;

namespace {

using DayField = Public::Base::SharedBuffer QVProtoSchedule::*;
using DayFlag = bool QVProtoSchedule::*;

// week1 to week7 with their flags, in buffer order.
constexpr DayField kDayFields[] = {&QVProtoSchedule::week1, &QVProtoSchedule::week2, &QVProtoSchedule::week3,
                                   &QVProtoSchedule::week4, &QVProtoSchedule::week5, &QVProtoSchedule::week6,
                                   &QVProtoSchedule::week7};
constexpr DayFlag kDayFlags[] = {&QVProtoSchedule::enableWeek1, &QVProtoSchedule::enableWeek2,
                                 &QVProtoSchedule::enableWeek3, &QVProtoSchedule::enableWeek4,
                                 &QVProtoSchedule::enableWeek5, &QVProtoSchedule::enableWeek6,
                                 &QVProtoSchedule::enableWeek7};

}  // namespace

ScheduleStruct::ScheduleStruct() { bytes_.fill(0); }

ScheduleStruct::ScheduleStruct(const Public::Base::Value& value) : ScheduleStruct() {
    const std::string decoded = Public::Base::Base64::decode(value.toString(std::string()));
    if (decoded.size() == kBytes) std::memcpy(bytes_.data(), decoded.data(), kBytes);
}

ScheduleStruct::ScheduleStruct(const QVProtoSchedule& schedule) : ScheduleStruct() {
    for (size_t d = 0; d < kDays; ++d) {
        const Public::Base::SharedBuffer& day = schedule.*kDayFields[d];
        if (!day.empty()) std::memcpy(bytes_.data() + d * kDayBytes, day.buf(), std::min(day.size(), kDayBytes));
    }
}

ScheduleStruct::operator QVProtoSchedule() const {
    QVProtoSchedule schedule;
    for (size_t d = 0; d < kDays; ++d) {
        schedule.*kDayFields[d] = Public::Base::SharedBuffer(bytes_.data() + d * kDayBytes, kDayBytes);
        schedule.*kDayFlags[d] = !(schedule.*kDayFields[d]).empty();
    }
    return schedule;
}

std::string ScheduleStruct::toString() const {
    return Public::Base::Base64::encode(std::string(reinterpret_cast<const char*>(bytes_.data()), kBytes));
}

void ScheduleStruct::getStatus(bool& empty, bool& full) const {
    empty = std::all_of(bytes_.begin(), bytes_.end(), [](unsigned char b) { return b == 0; });
    full = std::all_of(bytes_.begin(), bytes_.end(), [](unsigned char b) { return b == 0xFF; });
}

void ScheduleStruct::setFull() { bytes_.fill(0xFF); }

bool QVDefault::checkScheduleNeedRun(const QVProtoSchedule& schedule, const Public::Base::Time& time) {
    if (!time.valid()) return false;
    return checkDayScheduleNeedRun(schedule, static_cast<uint32_t>(time.wday), static_cast<uint32_t>(time.hour),
                                   static_cast<uint32_t>(time.minute));
}

bool QVDefault::checkDayScheduleNeedRun(const QVProtoSchedule& schedule, uint32_t day, uint32_t hour,
                                        uint32_t minute) {
    if (day > 6) return false;
    const Public::Base::SharedBuffer& bitmap = schedule.*kDayFields[day == 0 ? 6 : day - 1];
    const uint32_t m = hour * 60 + minute;
    const uint32_t b = m / 8;
    if (b >= bitmap.size()) return false;
    return (static_cast<unsigned char>(bitmap.buf()[b]) >> (m % 8) & 1u) != 0;
}

Public::Base::ErrorInfo QVDefault::defualtFullSchedule(QVProtoSchedule& schedule) {
    ScheduleStruct full;
    full.setFull();
    schedule = static_cast<QVProtoSchedule>(full);
    for (DayFlag flag : kDayFlags) schedule.*flag = true;
    return Public::Base::ErrorInfo(0, std::string());
}

QVProtoDeviceType QVDefault::QVGetDeviceTypeFomMode(const std::string& model) {
    const size_t first = model.find_first_of("0123456789");
    if (first == std::string::npos) return static_cast<QVProtoDeviceType>(0);
    const size_t end = model.find_first_not_of("0123456789", first);
    const std::string run = model.substr(first, end == std::string::npos ? std::string::npos : end - first);
    if (run.size() < 4) return static_cast<QVProtoDeviceType>(0);
    switch (run[2]) {
        case '5': return static_cast<QVProtoDeviceType>(3);
        case '6': return static_cast<QVProtoDeviceType>(4);
        case '7': return static_cast<QVProtoDeviceType>(run[3] == '4' ? 2 : 5);
        case '8': return static_cast<QVProtoDeviceType>(5);
        default: return static_cast<QVProtoDeviceType>(0);
    }
}

namespace {

// V14 bit to the V15 bits it grants; bits not listed are dropped.
struct PermissionMap {
    uint8_t v14;
    uint64_t v15;
};
constexpr uint64_t bit(unsigned n) { return uint64_t(1) << n; }
constexpr PermissionMap kV14ToV15[] = {
    {1, bit(26)},  {2, bit(37)},  {3, bit(36)},  {4, bit(35)},  {5, bit(33) | bit(34)},
    {6, bit(31)},  {7, bit(23)},  {9, bit(39)},  {10, bit(27)}, {11, bit(7) | bit(8) | bit(9) | bit(10)},
    {12, bit(5)},  {13, bit(6)},  {14, bit(3)},  {15, bit(4)},  {16, bit(2)},
    {17, bit(1)},  {18, bit(0)},  {22, bit(29)}, {23, bit(30)}, {25, bit(14) | bit(15)},
    {26, bit(12) | bit(13)},      {27, bit(18) | bit(19) | bit(20)},      {28, bit(22)},
    {29, bit(11)}, {30, bit(21)}, {31, bit(38)}, {32, bit(25)}, {33, bit(16) | bit(17)},
    {34, bit(32)}, {36, bit(28)},
};

}  // namespace

uint64_t QVDefault::QVPermissionV14ToV15(uint64_t v14) {
    uint64_t v15 = 0;
    for (const PermissionMap& m : kV14ToV15)
        if ((v14 & bit(m.v14)) != 0) v15 |= m.v15;
    return v15;
}
