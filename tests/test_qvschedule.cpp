// Week schedules, default settings, device types from models and permission remapping.

#include <string>

#include <gtest/gtest.h>

#include "Base/Base64.h"
#include "qvprotocol/qvprotostorage.pb.h"
#include "qvprotocol/qvschedule.h"

using Quorvel::Protocol::QVProtoSchedule;
using Public::Base::SharedBuffer;

namespace {

// Builds a bitmap with one bit per minute, lowest bit first: minute 1439 sets bit 7 of byte 179. A
// minute past the end sets nothing and leaves the buffer all zero.
SharedBuffer dayWithBit(size_t size, uint32_t minute) {
    std::string bytes(size, '\0');
    if (minute / 8 < size) bytes[minute / 8] = static_cast<char>(1u << (minute % 8));
    return SharedBuffer(bytes);
}

TEST(Schedule, TextAndStatus) {
    ScheduleStruct empty;
    // A week is 7 days of 180 bytes, 1,260 in all, and Base64 turns every 3 bytes into 4
    // characters: 1,680 without padding.
    EXPECT_EQ(empty.toString(), std::string(1680, 'A'));
    EXPECT_EQ(ScheduleStruct(Public::Base::Value(empty.toString())).toString(), empty.toString());
    bool isEmpty = false, isFull = true;
    empty.getStatus(isEmpty, isFull);
    EXPECT_TRUE(isEmpty);
    EXPECT_FALSE(isFull);

    // Text that does not decode to exactly 1,260 bytes gives an empty schedule, even with every
    // bit set; nothing is cut or padded to fit.
    for (size_t size : {1259u, 1261u, 0u}) {
        const ScheduleStruct s(Public::Base::Value(Public::Base::Base64::encode(std::string(size, '\xff'))));
        s.getStatus(isEmpty, isFull);
        EXPECT_TRUE(isEmpty) << size;
    }
    ScheduleStruct full;
    full.setFull();
    full.getStatus(isEmpty, isFull);
    EXPECT_FALSE(isEmpty);
    EXPECT_TRUE(isFull);
    const ScheduleStruct round(Public::Base::Value(full.toString()));
    round.getStatus(isEmpty, isFull);
    EXPECT_TRUE(isFull);

    ScheduleStruct one;
    // Byte 700 is byte 160 of the fourth day, as 700 - 3 x 180 = 160. One set bit is enough to
    // make the week neither empty nor full.
    one.bytes()[700] = 4;
    one.getStatus(isEmpty, isFull);
    EXPECT_FALSE(isEmpty || isFull);

    // Copies hold their own bytes.
    ScheduleStruct copy = one;
    copy.setFull();
    EXPECT_EQ(one.bytes()[0], 0);
}

TEST(Schedule, RecordConversions) {
    QVProtoSchedule in;
    // Days lie back to back, so the 20 surplus bytes of week1 must not spill into week2, which
    // starts at byte 180. Week7 starts at 6 x 180 = 1080.
    in.week1 = SharedBuffer(std::string(200, '\x01'));  // only 180 bytes are taken
    in.week7 = SharedBuffer(std::string(10, '\x02'));   // the rest of the day stays 0
    in.enableWeek3 = true;
    const ScheduleStruct s(in);
    EXPECT_EQ(s.bytes()[179], 1);
    EXPECT_EQ(s.bytes()[180], 0);
    EXPECT_EQ(s.bytes()[1080 + 9], 2);
    EXPECT_EQ(s.bytes()[1080 + 10], 0);
    // Even an empty schedule yields seven full-length bitmaps with every day enabled; the flags do
    // not mirror the bits.
    const QVProtoSchedule out = static_cast<QVProtoSchedule>(ScheduleStruct());
    for (const SharedBuffer* day : {&out.week1, &out.week2, &out.week3, &out.week4, &out.week5, &out.week6, &out.week7})
        EXPECT_EQ(day->size(), 180u);
    for (bool flag : {out.enableWeek1, out.enableWeek2, out.enableWeek3, out.enableWeek4, out.enableWeek5,
                      out.enableWeek6, out.enableWeek7})
        EXPECT_TRUE(flag);
}

TEST(Schedule, NeedRunAtMinuteBoundaries) {
    // A minute is looked up as hour x 60 + minute: 23:59 is 1439, and 24:00 is 1440, bit 0 of byte
    // 180. The bitmap's length sets the limit, not the clock: with 10 bytes, 1:19 is the last
    // minute that can run.
    struct Case {
        int day;          // the day number asked for
        size_t size;      // bitmap size of the field the day reads
        uint32_t setMinute;
        uint32_t hour, minute;
        bool active;
    } cases[] = {
        {0, 180, 0, 0, 0, true},        // day 0 reads week7, bit 0 of byte 0
        {1, 180, 1439, 23, 59, true},   // bit 7 of byte 179
        {1, 180, 1439, 23, 58, false},
        {6, 180, 7, 0, 7, true},
        {6, 180, 8, 0, 7, false},
        {3, 180, 1440, 24, 0, false},   // byte 180 lies past a 180-byte day
        {3, 181, 1440, 24, 0, true},    // but a longer bitmap answers it
        {2, 10, 79, 1, 19, true},
        {2, 10, 80, 1, 20, false},
        {5, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        QVProtoSchedule s;
        // Indexed by day number, so week7 comes first for day 0. The other days stay unset, which
        // means a true answer has to come from the listed field.
        SharedBuffer QVProtoSchedule::*fields[] = {&QVProtoSchedule::week7, &QVProtoSchedule::week1,
                                                   &QVProtoSchedule::week2, &QVProtoSchedule::week3,
                                                   &QVProtoSchedule::week4, &QVProtoSchedule::week5,
                                                   &QVProtoSchedule::week6};
        s.*fields[c.day] = dayWithBit(c.size, c.setMinute);
        EXPECT_EQ(QVDefault::checkDayScheduleNeedRun(s, c.day, c.hour, c.minute), c.active)
            << c.day << " " << c.hour << ":" << c.minute;
        Public::Base::Time t;
        t.wday = c.day;
        t.hour = static_cast<int>(c.hour);
        t.minute = static_cast<int>(c.minute);
        EXPECT_EQ(QVDefault::checkScheduleNeedRun(s, t), c.active);
    }
    QVProtoSchedule full;
    QVDefault::defualtFullSchedule(full);
    // Day numbers end at 6: day 7 is refused even with every bitmap full.
    for (uint32_t day = 0; day <= 7; ++day)
        EXPECT_EQ(QVDefault::checkDayScheduleNeedRun(full, day, 12, 0), day < 7) << day;
    // A time that the calendar cannot hold runs nothing.
    EXPECT_TRUE(QVDefault::checkScheduleNeedRun(full, Public::Base::Time()));
    for (uint64_t seconds : {9223372036854775807ull, 9223372036854775808ull, 18446744073709551615ull})
        EXPECT_FALSE(QVDefault::checkScheduleNeedRun(full, Public::Base::Time(seconds))) << seconds;
}

TEST(Schedule, DefaultsAndDeviceTypes) {
    QVProtoSchedule s;
    Quorvel::Protocol::UnknownField kept;
    // Seeds a field that filling in the default schedule must clear along with setting the
    // bitmaps.
    s.unknownFields.push_back(kept);
    const Public::Base::ErrorInfo result = QVDefault::defualtFullSchedule(s);
    EXPECT_EQ(result.errorCode(), 0);
    EXPECT_TRUE(result.errorMessage().empty());
    EXPECT_TRUE(s.unknownFields.empty());
    EXPECT_EQ(s.week4.toStdString(), std::string(180, '\xff'));
    EXPECT_TRUE(s.enableWeek4);

    const auto setting = QVDefault::defualtCameraSetting(CameraId(9, 2));
    EXPECT_EQ(setting->cameraId.deviceId, 9u);
    EXPECT_EQ(setting->cameraId.channelId, 2u);
    EXPECT_EQ(setting->preTime, 5u);
    EXPECT_EQ(setting->postTime, 30u);
    EXPECT_EQ(static_cast<int>(setting->recordStream), 1);
    EXPECT_EQ(setting->anrRetentionTime, 1u);
    EXPECT_EQ(setting->anrSchedule.week7.toStdString(), std::string(180, '\xff'));
    // An existing setting comes back as the same object; with a null one, a default is built for
    // the camera id passed.
    EXPECT_EQ(QVDefault::cameraStorageSetting(setting, CameraId(1, 1)), setting);
    EXPECT_EQ(QVDefault::cameraStorageSetting(nullptr, CameraId(1, 1))->cameraId.deviceId, 1u);

    // A known four-digit number need not stand alone, as X1257 and N1274-Z show. Text without one,
    // empty or not, gives type 0.
    struct Model {
        const char* text;
        int type;
    } models[] = {{"AB-1234", 0}, {"X1257", 3}, {"0060", 4}, {"N1274-Z", 2}, {"1275", 5}, {"9985", 5},
                  {"125", 0},     {"a12b3456", 0}, {"none", 0}, {"", 0}, {"x19999", 0}};
    for (const Model& m : models) EXPECT_EQ(static_cast<int>(QVDefault::QVGetDeviceTypeFomMode(m.text)), m.type) << m.text;
}

TEST(Permission, V14ToV15) {
    // Bits change place rather than carry over. One old bit may widen into several, as 11 becomes
    // 7 to 10 (0x780), some map to nothing, as 0 and 8, and results combine: 17 and 18 together
    // give bits 0 and 1.
    struct Case {
        uint64_t v14, v15;
    } cases[] = {
        {0, 0},
        {1ull << 11, 0x780},
        {1ull << 6, 0x80000000ull},
        {1ull << 0, 0},
        {1ull << 8, 0},
        {1ull << 5, (1ull << 33) | (1ull << 34)},
        {1ull << 27, (1ull << 18) | (1ull << 19) | (1ull << 20)},
        {1ull << 34, 1ull << 32},
        {1ull << 36, 1ull << 28},
        {(1ull << 63) | (1ull << 37) | (1ull << 35), 0},
        {(1ull << 18) | (1ull << 17), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(QVDefault::QVPermissionV14ToV15(c.v14), c.v15) << std::hex << c.v14;
}

}  // namespace
