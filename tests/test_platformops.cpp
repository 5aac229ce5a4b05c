// The base library stand-in's text, URL, time, compression, callable, time-segment and interface
// operations.

#include <climits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Base/Base.h"
#include "tzguard.h"

using namespace Public::Base;
using Public::Network::NetAddr;

namespace {

TEST(PlatformStringEx, FormatFillsPlaceholdersInOrder) {
    struct Case {
        const char* fmt;
        std::vector<Value> values;
        std::string expected;
    } cases[] = {
        {"rtsp://%s:%d/%s/%llu/%u", {Value("h"), Value(uint32_t(554)), Value("live"), Value(uint64_t(18446744073709551615ull)), Value(uint32_t(7))},
         "rtsp://h:554/live/18446744073709551615/7"},
        {"%04d%02d%03d_%d", {Value(2024), Value(3), Value(5), Value(-1)}, "202403005_-1"},
        {"%03d", {Value(-5)}, "-05"},
        {"100%% %s %d", {Value("x")}, "100% x %d"},  // a placeholder without a value stays
        {"%q", {Value(1)}, "%q"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringEx::format(c.fmt, c.values), c.expected) << c.fmt;

    char buffer[8];
    EXPECT_EQ(StringEx::_snprintf_x(buffer, sizeof buffer, "%s", {Value("abcdefghij")}), 10u);
    EXPECT_STREQ(buffer, "abcdefg");
}

TEST(PlatformStringEx, SplitIndexReplace) {
    EXPECT_EQ(StringEx::split("/live/7//x/", "/"), (std::vector<std::string>{"live", "7", "x"}));
    EXPECT_EQ(StringEx::split("", "/"), std::vector<std::string>{});
    EXPECT_EQ(StringEx::split("a@@b", "@@"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(StringEx::strcasecmp("RTSP", "rtsp"), 0);
    EXPECT_NE(StringEx::strcasecmp("rtsp", "rtsps"), 0);
    EXPECT_TRUE(StringEx::iequals("LiVe", "live"));
    EXPECT_EQ(StringEx::indexOf("abcabc", "ca"), 2u);
    EXPECT_EQ(StringEx::indexOf("abc", "x"), StringEx::npos);
    const char bytes[] = {'a', 0, 'b', 'c'};
    EXPECT_EQ(StringEx::indexOf(bytes, 4, "bc"), 2u);
    EXPECT_EQ(StringEx::indexOf(bytes, 3, "bc"), StringEx::npos);
    EXPECT_EQ(StringEx::replace("a%sb%s", "%s", "xy"), "axybxy");
    EXPECT_EQ(StringEx::replace("aaa", "aa", "a"), "aa");
    EXPECT_EQ(StringEx::replace("abc", "", "x"), "abc");
}

TEST(PlatformUrl, PartsAndCredentials) {
    URL url("RTSP://h.example:554/live/1/2?extendtimestamp&fc#frag");
    EXPECT_EQ(url.getProtocol(false), "RTSP");
    EXPECT_EQ(url.getHostname(), "h.example");
    EXPECT_EQ(url.getPort(), "554");
    EXPECT_EQ(url.getPathName(), "/live/1/2");
    EXPECT_EQ(url.getSearch(), "extendtimestamp&fc");
    EXPECT_TRUE(url.getQuery("fc").has_value());
    EXPECT_FALSE(url.getQuery("f").has_value());
    EXPECT_EQ(url.href(true), "RTSP://h.example:554/live/1/2?extendtimestamp&fc#frag");

    // Credentials with separators survive as one userinfo part.
    url.setAuthen(URL::AuthenInfo("us:er", "p@ss/w:rd%"));
    const std::string text = url.href(true);
    EXPECT_EQ(text, "RTSP://us%3Aer:p%40ss%2Fw%3Ard%25@h.example:554/live/1/2?extendtimestamp&fc#frag");
    URL back(text);
    EXPECT_EQ(back.getAuthen().Username, "us:er");
    EXPECT_EQ(back.getAuthen().Password, "p@ss/w:rd%");
    EXPECT_EQ(back.getHostname(), "h.example");
    EXPECT_EQ(back.getPathName(), "/live/1/2");
    EXPECT_EQ(url.href(false), "RTSP://h.example:554/live/1/2?extendtimestamp&fc#frag");

    EXPECT_EQ(URL("no scheme/path").getProtocol(), "");
    EXPECT_EQ(URL("rtsp://host").getPathName(), "");
}

TEST(PlatformTime, BreakdownFormatAndMakeTime) {
    ScopedTimeZone tz("UTC0");
    const Time t(1709636645);  // 2024-03-05 11:04:05 UTC, a Tuesday
    EXPECT_EQ(t.format("yyyy/MM/dd HH:mm:ss"), "2024/03/05 11:04:05");
    EXPECT_EQ(t.format("yyyyMMdd"), "20240305");
    EXPECT_EQ(t.wday, 2);
    EXPECT_EQ(t.makeTime(), 1709636645u);
    Time next = t;
    next.day += 27;  // carries into April
    EXPECT_EQ(Time(next.makeTime()).format("yyyyMMdd"), "20240401");
    EXPECT_GT(Time::getCurrentMilliSecond(), 1700000000000ull);
}

TEST(PlatformTime, LocalTimeFollowsTheZone) {
    ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(Time(1709636645).format("HH"), "12");
    EXPECT_EQ(Time(1719999999).format("yyyyMMdd HH"), "20240703 11");  // summer time, +2
}

TEST(PlatformTime, EdgesOfTheCalendar) {
    // In UTC the year 2^31, the first that an int cannot hold, begins at 67767976233532800.
    ScopedTimeZone tz("UTC0");
    struct Case {
        uint64_t seconds;
        const char* text;  // empty: the time is invalid
    } cases[] = {
        {0, "1970-01-01 00:00:00"},
        {18446744073709551ull, "584556019-04-03 14:25:51"},  // the largest millisecond count, in seconds
        {67767976233532799ull, "2147483647-12-31 23:59:59"},
        {67767976233532800ull, ""},
        {67768036191676799ull, ""},  // the last second that the C library breaks down
        {67768036191676800ull, ""},
        {9223372036854775807ull, ""},
        {9223372036854775808ull, ""},
        {18446744073709551615ull, ""},
    };
    for (const Case& c : cases) {
        const bool valid = *c.text != '\0';
        const Time t(c.seconds);
        EXPECT_EQ(t.valid(), valid) << c.seconds;
        EXPECT_EQ(t.format(), c.text) << c.seconds;
        EXPECT_EQ(t.makeTime(), valid ? c.seconds : 0u) << c.seconds;
        Time reused(1709636645);
        reused.breakTime(c.seconds);
        EXPECT_EQ(reused.format(), c.text) << c.seconds;
        reused.breakTime(1709636645);
        EXPECT_TRUE(reused.valid());
    }
    EXPECT_TRUE(Time().valid());
    Time invalid(18446744073709551615ull);
    invalid.year = 2024;  // members set by hand do not make it valid
    EXPECT_EQ(invalid.format("yyyy"), "");
    EXPECT_EQ(invalid.makeTime(), 0u);
}

TEST(PlatformTime, MakeTimeAndFormatOfAnyMembers) {
    ScopedTimeZone tz("UTC0");
    const int kMin = INT_MIN, kMax = INT_MAX;
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
        uint64_t seconds;
        const char* text;
    } cases[] = {
        {kMax, 12, 31, 23, 59, 59, 999, 67767976233532799ull, "2147483647/12/31 23:59:59.999"},
        {kMax, 12, 32, 0, 0, 0, 0, 0, "2147483647/12/32 00:00:00.000"},  // carries into the year 2^31
        {kMax, 13, 1, 0, 0, 0, 0, 0, "2147483647/13/01 00:00:00.000"},
        {1972, -11, 1, 0, 0, 0, 0, 31536000, "1972/-11/01 00:00:00.000"},  // January 1971
        {1970, kMin, 1, 0, 0, 0, 0, 0, "1970/-2147483648/01 00:00:00.000"},
        {kMin, 1, 1, 0, 0, 0, 0, 0, "-2147483648/01/01 00:00:00.000"},
        {kMin, kMin, kMin, kMin, kMin, kMin, kMin, 0,
         "-2147483648/-2147483648/-2147483648 -2147483648:-2147483648:-2147483648.-2147483648"},
        {kMax, kMax, kMax, kMax, kMax, kMax, kMax, 0,
         "2147483647/2147483647/2147483647 2147483647:2147483647:2147483647.2147483647"},
        {2024, 3, 5, 11, 4, 5, -7, 1709636645, "2024/03/05 11:04:05.-007"},
    };
    for (const Case& c : cases) {
        Time t;
        t.year = c.year;
        t.month = c.month;
        t.day = c.day;
        t.hour = c.hour;
        t.minute = c.minute;
        t.second = c.second;
        t.millisecond = c.millisecond;
        EXPECT_EQ(t.makeTime(), c.seconds) << c.text;
        EXPECT_EQ(t.format("yyyy/MM/dd HH:mm:ss.SSS"), c.text);
    }
}

TEST(PlatformCompress, RoundTripAndRefusals) {
    const std::string plain(10000, 'q');
    SharedBuffer packed;
    ASSERT_TRUE(Compress::encode(SharedBuffer(plain), packed, Compress::Algorithm_Zlib));
    EXPECT_LT(packed.size(), plain.size());
    EXPECT_EQ(static_cast<unsigned char>(packed.buf()[0]), 0x78);  // zlib stream header
    SharedBuffer back;
    ASSERT_TRUE(Compress::decode(packed, back, 1));
    EXPECT_EQ(back.toStdString(), plain);

    SharedBuffer empty;
    ASSERT_TRUE(Compress::encode(SharedBuffer(), empty, 1));
    ASSERT_TRUE(Compress::decode(empty, back, 1));
    EXPECT_TRUE(back.empty());

    struct Bad {
        const char* name;
        std::string bytes;
        int algorithm;
    } bad[] = {
        {"plain bytes", "not compressed", 1},
        {"cut stream", packed.toStdString().substr(0, packed.size() - 3), 1},
        {"trailing bytes", packed.toStdString() + "x", 1},
        {"unknown algorithm", packed.toStdString(), 2},
        {"empty", "", 1},
    };
    for (const Bad& b : bad) {
        SharedBuffer out("stale");
        EXPECT_FALSE(Compress::decode(SharedBuffer(b.bytes), out, b.algorithm)) << b.name;
        EXPECT_TRUE(out.empty()) << b.name;
    }
    EXPECT_FALSE(Compress::encode(SharedBuffer(plain), packed, 0));
}

TEST(PlatformFunction, SharesTheCallableAndCallsSafelyWhenEmpty) {
    Function<std::string(const std::string&)> empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_EQ(empty("x"), "");
    Function<void()> none(std::function<void()>{});
    EXPECT_TRUE(none.empty());
    none();

    int calls = 0;
    Function<std::string(unsigned int)> f([&calls](unsigned int code) {
        ++calls;
        return std::to_string(code);
    });
    const Function<std::string(unsigned int)> copy = f;
    EXPECT_EQ(copy.callable(), f.callable());
    EXPECT_EQ(copy(7), "7");
    EXPECT_EQ(calls, 1);

    struct Formatter {
        std::string name;
        std::string text() const { return "[" + name + "]"; }
    } formatter{"a"};
    Function<std::string()> bound(&Formatter::text, &formatter);
    EXPECT_EQ(bound(), "[a]");

    // Copies and tests from several threads while the holder is replaced.
    Function<int()> shared([] { return 1; });
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&shared] {
            for (int k = 0; k < 2000; ++k) {
                Function<int()> c = shared;
                EXPECT_EQ(c(), 1);
            }
        });
    for (int k = 0; k < 2000; ++k) shared = Function<int()>([] { return 1; });
    for (std::thread& t : threads) t.join();
}

struct Span : ITimeObject {
    Span(uint64_t a, uint64_t b) : start(a), stop(b) {}
    uint64_t startTime() override { return start; }
    uint64_t stopTime() override { return stop; }
    std::shared_ptr<ITimeObject> clone() override { return std::make_shared<Span>(start, stop); }
    uint64_t start, stop;
};

TEST(PlatformTimeSegment, JoinsSpans) {
    TimeSegment joined(true), overlapOnly(false);
    const std::vector<std::shared_ptr<ITimeObject>> spans = {
        std::make_shared<Span>(0, 10), std::make_shared<Span>(10, 20), std::make_shared<Span>(15, 18),
        std::make_shared<Span>(30, 31)};
    for (const auto& s : spans) {
        EXPECT_FALSE(joined.addTimeObject(s).error());
        EXPECT_FALSE(overlapOnly.addTimeObject(s).error());
    }
    EXPECT_EQ(joined.addTimeObject(spans[0]).errorCode(), -1);
    EXPECT_EQ(joined.addTimeObject(nullptr).errorCode(), -1);
    using Seg = TimeSegment::Segment;
    EXPECT_EQ(joined.segments(), (std::vector<Seg>{{0, 20}, {30, 31}}));
    EXPECT_EQ(overlapOnly.segments(), (std::vector<Seg>{{0, 10}, {10, 20}, {30, 31}}));
    EXPECT_TRUE(joined.contains(20));
    EXPECT_FALSE(joined.contains(25));
    EXPECT_FALSE(joined.removeTimeObject(spans[1]).error());
    EXPECT_EQ(joined.removeTimeObject(spans[1]).errorCode(), -2);
    EXPECT_EQ(joined.segments(), (std::vector<Seg>{{0, 10}, {15, 18}, {30, 31}}));
    EXPECT_EQ(spans[0]->size(), 10u);
}

TEST(PlatformHost, SystemListAndReplacedSource) {
    // The system's list: whatever interfaces exist, every address entry is a dotted IPv4 text.
    for (const auto& [name, info] : Host::getNetworkInfos())
        for (const auto& [ip, entry] : info.ipAddrs) {
            EXPECT_EQ(ip, entry.ip) << name;
            EXPECT_TRUE(NetAddr(ip, 0).getAddrV4() != nullptr) << ip;
        }
    Host::NetworkInfos fake;
    fake["eth0"].up = true;
    fake["eth0"].ipAddrs["10.1.2.3"] = IPInfo{"10.1.2.3", "255.0.0.0", ""};
    const Host::NetworkInfoSource old = Host::setNetworkInfoSource([fake] { return fake; });
    EXPECT_EQ(Host::getNetworkInfos().size(), 1u);
    EXPECT_EQ(Host::getNetworkInfos().at("eth0").ipAddrs.at("10.1.2.3").mask, "255.0.0.0");
    Host::setNetworkInfoSource(old);
}

TEST(PlatformNetAddr, TextsPortsAndOrder) {
    struct Case {
        std::string text;
        std::string ip;
        uint16_t port;
        bool v4;
    } cases[] = {
        {"10.0.0.1:554", "10.0.0.1", 554, true}, {"10.0.0.1", "10.0.0.1", 0, true},
        {"10.0.0.1:65536", "10.0.0.1:65536", 0, false}, {"Localhost", "Localhost", 0, false},
        {"10.0.0", "10.0.0", 0, false}, {"", "", 0, false},
    };
    for (const Case& c : cases) {
        const NetAddr a(c.text);
        EXPECT_EQ(a.getIP(), c.ip) << c.text;
        EXPECT_EQ(a.getPort(), c.port) << c.text;
        EXPECT_EQ(a.getAddrV4() != nullptr, c.v4) << c.text;
    }
    EXPECT_TRUE(NetAddr("9.0.0.1", 5) < NetAddr("10.0.0.1", 1));  // by value, not by text
    EXPECT_TRUE(NetAddr("10.0.0.1", 1) < NetAddr("10.0.0.1", 2));
    EXPECT_TRUE(NetAddr("10.0.0.1", 9) < NetAddr("Localhost", 1));
    EXPECT_EQ(Public::Network::Socket::_ntohl(Public::Network::Socket::_htonl(0x01020304u)), 0x01020304u);
}

TEST(PlatformOem, SettingWithDefault) {
    const OEMDefine before = OEMInfo::getOemInfo();
    EXPECT_FALSE(before.oemName.empty());
    OEMInfo::setOemInfo(OEMDefine{"Brand"});
    EXPECT_EQ(OEMInfo::getOemInfo().oemName, "Brand");
    OEMInfo::setOemInfo(before);
}

TEST(PlatformJson, StyledStringWithStyle) {
    JsonValue v;
    v["a"] = JsonValue(Value(1));
    EXPECT_EQ(v.toStyledString(JsonValue::WriteStyle_Styled).toStdString(), v.toStyledString());
    EXPECT_EQ(v.toStyledString(JsonValue::WriteStyle_Compact).toStdString(), "{\"a\":1}");
}

TEST(PlatformValue, NumberOperators) {
    EXPECT_EQ(static_cast<int>(Value("42")), 42);
    EXPECT_EQ(static_cast<unsigned long long>(Value("18446744073709551615")), 18446744073709551615ull);
}

}  // namespace
