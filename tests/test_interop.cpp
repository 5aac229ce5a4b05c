// Stock protobuf, compiled from the same schema files, reads the library's bytes into the same values
// and writes the same bytes when every field is set.

#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include "qvprotocol/qvprotocol.h"
#include "qvprotocol/qvtestmessages.pb.h"
#include "qvprotopublic.pb.h"
#include "qvtestmessages.pb.h"
#include "recordcodec.h"
#include "testutil.h"

using namespace Quorvel::Protocol;
namespace Stock = QuorvelStock::Protocol;

TEST(Interop, EveryKindBothWays) {
    QVTestKinds ours;
    ours.i32 = -7;
    ours.u32 = 4000000000u;
    ours.i64 = -1234567890123ll;
    ours.u64 = 18446744073709551615ull;
    ours.flag = true;
    ours.ratio = 0.25f;
    ours.text = "caf\xc3\xa9";
    ours.data = Public::Base::SharedBuffer(std::string("\x00\x01\xff", 3));
    ours.colour = QVTestColour_Green;
    ours.camera.deviceId = 42;
    ours.camera.channelId = 3;
    ours.i32s = {-1, 0, 1};
    ours.u32s = {1, 300};
    ours.i64s = {-2};
    ours.u64s = {1ull << 63};
    ours.flags = {true, false};
    ours.ratios = {1.5f, -2.0f};
    ours.texts = {"", "b"};
    ours.datas = {Public::Base::SharedBuffer(std::string("xy"))};
    ours.colours = {QVTestColour_Red, QVTestColour_Green};
    ours.cameras.resize(2);
    ours.cameras[1].deviceId = 9;

    const std::string bytes = encode(ours);
    Stock::QVTestKinds stock;
    ASSERT_TRUE(stock.ParseFromString(bytes));
    EXPECT_EQ(stock.i32(), -7);
    EXPECT_EQ(stock.u32(), 4000000000u);
    EXPECT_EQ(stock.i64(), -1234567890123ll);
    EXPECT_EQ(stock.u64(), 18446744073709551615ull);
    EXPECT_TRUE(stock.flag());
    EXPECT_EQ(stock.ratio(), 0.25f);
    EXPECT_EQ(stock.text(), ours.text);
    EXPECT_EQ(stock.data(), std::string("\x00\x01\xff", 3));
    EXPECT_EQ(stock.colour(), Stock::QVTestColour_Green);
    EXPECT_EQ(stock.camera().deviceid(), 42u);
    EXPECT_EQ(stock.i32s_size(), 3);
    EXPECT_EQ(stock.u64s(0), 1ull << 63);
    EXPECT_EQ(stock.cameras_size(), 2);
    EXPECT_EQ(stock.cameras(1).deviceid(), 9u);
    EXPECT_TRUE(stock.unknown_fields().empty());
    // With every field present both write the same bytes.
    EXPECT_EQ(toHex(stock.SerializeAsString()), toHex(bytes));

    QVTestKinds back;
    ASSERT_EQ(decode(stock.SerializeAsString(), back), ParseStatus::Ok);
    EXPECT_EQ(encode(back), bytes);
}

TEST(Interop, CommonTypes) {
    Stock::QVProtoCameraInfo stock;
    stock.mutable_id()->set_deviceid(7);
    stock.mutable_id()->set_channelid(1);
    stock.set_name("gate");
    stock.set_addr("10.0.0.1");
    QVProtoCameraInfo ours;
    ASSERT_TRUE(QVPacket::parseFromString(stock.SerializeAsString(), ours));
    EXPECT_EQ(ours.id.deviceId, 7u);
    EXPECT_EQ(ours.name, "gate");
    EXPECT_EQ(QVPacket::serializeAsString(ours), stock.SerializeAsString());

    QVProtoSchedule schedule;
    schedule.week1 = Public::Base::SharedBuffer(std::string(180, '\xff'));
    schedule.week7 = Public::Base::SharedBuffer(std::string(180, '\x01'));
    Stock::QVProtoSchedule stockSchedule;
    ASSERT_TRUE(stockSchedule.ParseFromString(QVPacket::serializeAsString(schedule)));
    EXPECT_EQ(stockSchedule.week1(), std::string(180, '\xff'));
    EXPECT_EQ(stockSchedule.week7(), std::string(180, '\x01'));
    EXPECT_EQ(stockSchedule.SerializeAsString(), QVPacket::serializeAsString(schedule));
}
