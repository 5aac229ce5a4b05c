#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Base/ErrorInfo.h"
#include "Base/Time.h"
#include "Base/Value.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotodevice.pb.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "qvprotocol/qvtypes.h"

namespace Quorvel {
namespace Protocol {
struct QVProtoStorageSetting;
}
}  // namespace Quorvel

// A whole week of minute bitmaps: seven days of 180 bytes (minute m of a day is bit m % 8, least
// significant first, of byte m / 8), week1 first. Copies hold their own bytes.
class QVPROTOCOL_API ScheduleStruct {
public:
    static constexpr size_t kDayBytes = 180;
    static constexpr size_t kDays = 7;
    static constexpr size_t kBytes = kDayBytes * kDays;

    ScheduleStruct();
    // From the Base64 text of the 1,260 bytes; any other text gives an empty week.
    explicit ScheduleStruct(const Public::Base::Value& value);
    // From the day fields (at most 180 bytes of each); the enable flags are not read.
    explicit ScheduleStruct(const Quorvel::Protocol::QVProtoSchedule& schedule);

    // Every day's 180 bytes, every enable flag true.
    operator Quorvel::Protocol::QVProtoSchedule() const;
    // Base64 of the 1,260 bytes.
    std::string toString() const;
    // empty: no byte set; full: every byte 0xFF.
    void getStatus(bool& empty, bool& full) const;
    void setFull();

    const std::array<unsigned char, kBytes>& bytes() const { return bytes_; }
    std::array<unsigned char, kBytes>& bytes() { return bytes_; }

private:
    std::array<unsigned char, kBytes> bytes_;
};

// Default settings and schedule tests.
struct QVPROTOCOL_API QVDefault {
    QVDefault& operator=(const QVDefault&) { return *this; }
    QVDefault& operator=(QVDefault&&) noexcept { return *this; }

    // Whether the schedule is active in the minute of `time` (its day of the week, hour and minute);
    // false for an invalid time.
    static bool checkScheduleNeedRun(const Quorvel::Protocol::QVProtoSchedule& schedule,
                                     const Public::Base::Time& time);
    // Day 0 reads week7, days 1 to 6 week1 to week6; other days and minutes past the bitmap are inactive.
    static bool checkDayScheduleNeedRun(const Quorvel::Protocol::QVProtoSchedule& schedule, uint32_t day,
                                        uint32_t hour, uint32_t minute);
    // Replaces the schedule by one that is active all week.
    static Public::Base::ErrorInfo defualtFullSchedule(Quorvel::Protocol::QVProtoSchedule& schedule);
    static std::shared_ptr<Quorvel::Protocol::QVProtoStorageSetting> defualtCameraSetting(const CameraId& camera);
    static std::shared_ptr<Quorvel::Protocol::QVProtoStorageSetting> cameraStorageSetting(
        const std::shared_ptr<Quorvel::Protocol::QVProtoStorageSetting>& setting, const CameraId& camera);
    // The device type that a model text names.
    static Quorvel::Protocol::QVProtoDeviceType QVGetDeviceTypeFomMode(const std::string& model);
    // Converts a permission mask of the older flag numbering.
    static uint64_t QVPermissionV14ToV15(uint64_t v14);
};
