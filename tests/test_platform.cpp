// The base library stand-in: scalar conversions, JSON values and text, byte buffers, Base64 and the
// printer.

#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Base/Base.h"

using Public::Base::Base64;
using Public::Base::JsonValue;
using Public::Base::LOG_Level;
using Public::Base::PrinterSink;
using Public::Base::SharedBuffer;
using Public::Base::SharedBufferArray;
using Public::Base::Value;

namespace {

constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr int32_t kI32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr uint32_t kU32Max = std::numeric_limits<uint32_t>::max();

JsonValue parsed(const std::string& text) {
    JsonValue v;
    EXPECT_TRUE(JsonValue::parse(text, v)) << text;
    return v;
}

// ---- Value ---------------------------------------------------------------------------------------

TEST(PlatformValue, ConversionsOfEveryKind) {
    struct Case {
        const char* name;
        Value value;
        int32_t i32;
        uint32_t u32;
        int64_t i64;
        uint64_t u64;
        double d;
        std::string text;
        bool flag;
    };
    const Case cases[] = {
        {"empty", Value(), 0, 0, 0, 0, 0.0, "", false},
        {"int32 -5", Value(int32_t(-5)), -5, 4294967291u, -5, kU64Max - 4, -5.0, "-5", true},
        {"uint32 max", Value(kU32Max), -1, kU32Max, 4294967295LL, 4294967295ULL, 4294967295.0, "4294967295", true},
        // unsigned above INT64_MAX and negative signed convert by two's complement
        {"uint64 max", Value(kU64Max), -1, kU32Max, -1, kU64Max, 18446744073709551615.0, "18446744073709551615", true},
        {"int64 -1", Value(int64_t(-1)), -1, kU32Max, -1, kU64Max, -1.0, "-1", true},
        {"int64 min", Value(kI64Min), 0, 0, kI64Min, 9223372036854775808ULL, -9223372036854775808.0,
         "-9223372036854775808", true},
        {"int64 2^32+7", Value(int64_t(4294967303LL)), 7, 7, 4294967303LL, 4294967303ULL, 4294967303.0, "4294967303",
         true},
        // doubles truncate and clamp
        {"2.9", Value(2.9), 2, 2, 2, 2, 2.9, "2.9", true},
        {"-2.9", Value(-2.9), -2, 0, -2, 0, -2.9, "-2.9", true},
        {"1e300", Value(1e300), kI32Max, kU32Max, kI64Max, kU64Max, 1e300, "1e+300", true},
        {"-1e300", Value(-1e300), kI32Min, 0, kI64Min, 0, -1e300, "-1e+300", true},
        {"2^63", Value(9223372036854775808.0), kI32Max, kU32Max, kI64Max, 9223372036854775808ULL,
         9223372036854775808.0, "9223372036854775808", true},
        {"zero", Value(0.0), 0, 0, 0, 0, 0.0, "0", false},
        {"true", Value(true), 1, 1, 1, 1, 1.0, "true", true},
        {"false", Value(false), 0, 0, 0, 0, 0.0, "false", false},
        // texts are read leniently, as strtoll/strtod would
        {"text 42", Value("42"), 42, 42, 42, 42, 42.0, "42", false},
        {"text ' -7xyz'", Value(" -7xyz"), -7, 4294967289u, -7, kU64Max - 6, -7.0, " -7xyz", false},
        {"text +3.75e1", Value(std::string("+3.75e1")), 37, 37, 37, 37, 37.5, "+3.75e1", false},
        {"text uint64 max", Value("18446744073709551615"), -1, kU32Max, -1, kU64Max, 18446744073709551615.0,
         "18446744073709551615", false},
        {"text beyond uint64", Value("1e30"), kI32Max, kU32Max, kI64Max, kU64Max, 1e30, "1e30", false},
        {"text -1e999", Value("-1e999"), kI32Min, 0, kI64Min, 0, -HUGE_VAL, "-1e999", false},
        {"text 1e-999", Value("1e-999"), 0, 0, 0, 0, 0.0, "1e-999", false},
        {"text abc", Value("abc"), 0, 0, 0, 0, 0.0, "abc", false},
        {"text 0x10", Value("0x10"), 0, 0, 0, 0, 0.0, "0x10", false},
        {"text true", Value("true"), 0, 0, 0, 0, 0.0, "true", true},
        {"text 1", Value("1"), 1, 1, 1, 1, 1.0, "1", true},
        {"text empty", Value(""), 0, 0, 0, 0, 0.0, "", false},
        {"null text", Value(static_cast<const char*>(nullptr)), 0, 0, 0, 0, 0.0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toInt(""), c.i32);
        EXPECT_EQ(c.value.toUint32(""), c.u32);
        EXPECT_EQ(c.value.toInt64(""), c.i64);
        EXPECT_EQ(c.value.toUint64(""), c.u64);
        EXPECT_EQ(c.value.toDouble(""), c.d);
        EXPECT_EQ(c.value.toString(""), c.text);
        EXPECT_EQ(c.value.toBool(), c.flag);
    }
}

TEST(PlatformValue, NonFiniteAndFloatEdges) {
    const Value nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.toInt(), 0);
    EXPECT_EQ(nan.toUint32(), 0u);
    EXPECT_EQ(nan.toInt64(), 0);
    EXPECT_EQ(nan.toUint64(), 0u);
    EXPECT_TRUE(std::isnan(nan.toFloat()));
    EXPECT_TRUE(std::isnan(Value("nan").toDouble()));

    EXPECT_EQ(Value(1e300).toFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value(-1e300).toFloat(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value(0.1).toFloat(), 0.1f);
    EXPECT_EQ(Value(static_cast<double>(std::numeric_limits<float>::max())).toFloat(),
              std::numeric_limits<float>::max());
    EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).toInt64(), kI64Max);

    // The text of a double reads back as the same double.
    for (double d : {0.1, 1.0 / 3, 5e-324, 1.7976931348623157e308, static_cast<double>(0.1f), -123456.789})
        EXPECT_EQ(Value(Value(d).toString()).toDouble(), d) << Value(d).toString();
}

TEST(PlatformValue, TypesOfConstructors) {
    struct Case {
        Value value;
        Value::Type type;
    };
    const Case cases[] = {
        {Value(), Value::Type_Empty},
        {Value("x"), Value::Type_String},
        {Value(std::string("x")), Value::Type_String},
        {Value(int32_t(1)), Value::Type_Int},
        {Value(uint32_t(1)), Value::Type_Uint},
        {Value(int64_t(1)), Value::Type_Int},
        {Value(uint64_t(1)), Value::Type_Uint},
        {Value(1LL), Value::Type_Int},
        {Value(1ULL), Value::Type_Uint},
        {Value(static_cast<short>(-3)), Value::Type_Int},
        {Value(1.5f), Value::Type_Double},
        {Value(true), Value::Type_Bool},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.type(), c.type) << c.value.toString();
    EXPECT_EQ(Value(static_cast<short>(-3)).toInt(), -3);

    // Copies and moves keep texts intact across kinds.
    Value a("a long text that does not fit a small buffer");
    Value b(int32_t(5));
    b = a;
    EXPECT_EQ(b.toString(), a.toString());
    Value c(std::move(b));
    EXPECT_EQ(c.toString(), a.toString());
    c = Value(2.5);
    EXPECT_EQ(c.toString(), "2.5");
    c = std::move(a);
    EXPECT_EQ(c.toString(), "a long text that does not fit a small buffer");
}

// ---- JsonValue -----------------------------------------------------------------------------------

TEST(PlatformJson, ObjectKeepsInsertionOrder) {
    JsonValue v;  // null becomes an object on the first writable lookup
    v["zeta"] = Value(1);
    v["alpha"] = Value("two");
    v[std::string("mid")] = Value(true);
    v["alpha"] = Value(3);  // existing member: replaced in place
    EXPECT_EQ(v.type(), JsonValue::objectValue);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(v.memberNames(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(v.toString(), R"({"zeta":1,"alpha":3,"mid":true})");
    EXPECT_TRUE(v.isMember("mid"));
    EXPECT_FALSE(v.isMember("Mid"));

    // A writable lookup on a value of another kind turns it into an object.
    JsonValue n(Value(5));
    n["k"]["deep"] = Value(1);
    EXPECT_EQ(n.toString(), R"({"k":{"deep":1}})");
}

TEST(PlatformJson, LargeObjectFindsEveryKeyInAnyOrder) {
    JsonValue v(JsonValue::objectValue);
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) keys.push_back("key" + std::to_string(i * 7919 % 1000));
    for (size_t i = 0; i < keys.size(); ++i) v[keys[i]] = Value(static_cast<int64_t>(i));
    ASSERT_EQ(v.size(), keys.size());
    const JsonValue copy = v;  // the copy has its own index
    for (const JsonValue* object : {static_cast<const JsonValue*>(&v), &copy}) {
        const JsonValue& c = *object;
        for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(c[keys[i]]->toInt64(), static_cast<int64_t>(i));
        for (size_t i = keys.size(); i-- > 0;) EXPECT_EQ(c[keys[i].c_str()]->toInt64(), static_cast<int64_t>(i));
        EXPECT_TRUE(c["key1000"].isNull());
        EXPECT_TRUE(c[""].isNull());
    }
    EXPECT_EQ(v.memberNames(), keys);
    v[keys[42]] = Value("again");  // no duplicate member
    EXPECT_EQ(v.size(), keys.size());
    EXPECT_EQ(v[keys[42]]->toString(), "again");
}

TEST(PlatformJson, ReadOnlyLookupsGiveNull) {
    const JsonValue object = parsed(R"({"a":1,"arr":[10,20]})");
    const JsonValue values[] = {JsonValue(), JsonValue(Value(7)), JsonValue(Value("text")), parsed("[1,2]"), object};
    for (const JsonValue& v : values) {
        SCOPED_TRACE(v.toString());
        EXPECT_TRUE(v["missing"].isNull());
        EXPECT_TRUE(v[std::string("missing")].isNull());
        EXPECT_TRUE(v[5].isNull());
        EXPECT_TRUE(v[-1].isNull());
        EXPECT_TRUE(v["missing"]["deeper"][0].isNull());
    }
    EXPECT_EQ(object.size(), 2u);  // nothing was created
    EXPECT_EQ(object["arr"][1]->toInt(), 20);
    EXPECT_EQ(object["arr"][size_t(0)]->toInt(), 10);
    EXPECT_TRUE(object[0].isNull());  // an object has no elements

    // The scalar of null, arrays and objects is an empty Value.
    for (const JsonValue* v : {&values[0], &values[3], &values[4]}) {
        EXPECT_EQ((*v)->type(), Value::Type_Empty);
        EXPECT_EQ((*v)->toInt(), 0);
        EXPECT_EQ((*v)->toString(), "");
    }
    EXPECT_EQ(values[2]->toString(), "text");
    EXPECT_EQ(JsonValue()->toBool(), false);
}

TEST(PlatformJson, TypesFromScalarsAndTypeCodes) {
    struct Case {
        JsonValue value;
        JsonValue::ValueType type;
        const char* text;
    };
    const Case cases[] = {
        {JsonValue(Value()), JsonValue::nullValue, "null"},
        {JsonValue(Value("x")), JsonValue::stringValue, "\"x\""},
        {JsonValue(Value(int32_t(-5))), JsonValue::intValue, "-5"},
        {JsonValue(Value(uint32_t(5))), JsonValue::uintValue, "5"},
        {JsonValue(Value(kU64Max)), JsonValue::uintValue, "18446744073709551615"},
        {JsonValue(Value(1.5)), JsonValue::realValue, "1.5"},
        {JsonValue(Value(false)), JsonValue::booleanValue, "false"},
        {JsonValue(JsonValue::intValue), JsonValue::intValue, "0"},
        {JsonValue(JsonValue::uintValue), JsonValue::uintValue, "0"},
        {JsonValue(JsonValue::realValue), JsonValue::realValue, "0.0"},
        {JsonValue(JsonValue::stringValue), JsonValue::stringValue, "\"\""},
        {JsonValue(JsonValue::booleanValue), JsonValue::booleanValue, "false"},
        {JsonValue(JsonValue::arrayValue), JsonValue::arrayValue, "[]"},
        {JsonValue(JsonValue::objectValue), JsonValue::objectValue, "{}"},
        // not finite: written as null so that the text stays JSON
        {JsonValue(Value(std::numeric_limits<double>::quiet_NaN())), JsonValue::realValue, "null"},
        {JsonValue(Value(-std::numeric_limits<double>::infinity())), JsonValue::realValue, "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.type(), c.type) << c.text;
        EXPECT_EQ(c.value.toString(), c.text);
    }
}

TEST(PlatformJson, ParseAndPrintRoundTrip) {
    struct Case {
        const char* text;
        const char* compact;  // the text printed back
    };
    const Case cases[] = {
        {R"({"a":1,"b":[true,false,null],"c":{"d":"x","e":[]},"f":{}})",
         R"({"a":1,"b":[true,false,null],"c":{"d":"x","e":[]},"f":{}})"},
        {" { \"a\" : [ 1 , 2 ] ,\n\t\"b\" : -0.5 } ", R"({"a":[1,2],"b":-0.5})"},
        {R"(["\u00e9\ud83d\ude00"])", "[\"\xc3\xa9\xf0\x9f\x98\x80\"]"},
        {R"(["a\"b\\c\/d\n\t\u0001"])", R"(["a\"b\\c/d\n\t\u0001"])"},
        {R"(["\u0000x"])", R"(["\u0000x"])"},
        {R"([18446744073709551615,-9223372036854775808,9223372036854775807,0])",
         R"([18446744073709551615,-9223372036854775808,9223372036854775807,0])"},
        {"[1.0,1e2,2.5E-3,18446744073709551616]", "[1.0,100.0,0.0025,18446744073709553000.0]"},
        {"[0e59,-0e50,1e-400,-0]", "[0.0,-0.0,0.0,0]"},
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},  // a repeated key keeps its place, takes the last value
        {"\"top\"", "\"top\""},
        {" 42 ", "42"},
        {"null", "null"},
    };
    for (const Case& c : cases) {
        const JsonValue v = parsed(c.text);
        EXPECT_EQ(v.toString(), c.compact) << c.text;
        EXPECT_EQ(parsed(v.toString()), v) << c.text;
        EXPECT_EQ(parsed(v.toStyledString()), v) << c.text;
    }

    // The styled layout: a line per element and member, four spaces a level, "key": value, empty
    // arrays and objects on their own line's end.
    EXPECT_EQ(parsed(R"({"a":[1,{"b\n":[]}],"c":{},"d":[{"e":-1.5}]})").toStyledString(),
              "{\n    \"a\": [\n        1,\n        {\n            \"b\\n\": []\n        }\n    ],\n"
              "    \"c\": {},\n    \"d\": [\n        {\n            \"e\": -1.5\n        }\n    ]\n}");
    EXPECT_EQ(parsed("[]").toStyledString(), "[]");
    EXPECT_EQ(parsed("7").toStyledString(), "7");

    // Integer kinds: int64 when it fits, then uint64, then a double.
    const JsonValue n = parsed("[5,-5,9223372036854775807,9223372036854775808,18446744073709551615,"
                               "18446744073709551616,-9223372036854775809,5.0]");
    const JsonValue::ValueType kinds[] = {JsonValue::intValue,  JsonValue::intValue,  JsonValue::intValue,
                                          JsonValue::uintValue, JsonValue::uintValue, JsonValue::realValue,
                                          JsonValue::realValue, JsonValue::realValue};
    ASSERT_EQ(n.size(), 8u);
    for (size_t i = 0; i < n.size(); ++i) EXPECT_EQ(n[i].type(), kinds[i]) << i;
    EXPECT_EQ(n[4]->toUint64(), kU64Max);
    EXPECT_EQ(n[4]->toInt64(), -1);
    EXPECT_EQ(n[1]->toUint64(), kU64Max - 4);

    // Doubles print with enough digits to read back exactly.
    for (double d : {0.1, 1.0 / 3, 5e-324, 1.7976931348623157e308, -2.5, 123456789.125, static_cast<double>(0.1f),
                     2.2250738585072014e-308}) {
        JsonValue a(JsonValue::arrayValue);
        a.append(JsonValue(Value(d)));
        const JsonValue back = parsed(a.toString());
        EXPECT_EQ(back[0].type(), JsonValue::realValue) << a.toString();
        EXPECT_EQ(back[0]->toDouble(), d) << a.toString();
    }
}

TEST(PlatformJson, InvalidTextsAreRefused) {
    const std::string texts[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\"}",
        "{'a':1}",
        "{a:1}",
        "01",
        "1 2",
        "[1]x",
        "nul",
        "NaN",
        "Infinity",
        "1e400",
        "\"\\ud800\"",
        "\"\\x41\"",
        "\"unterminated",
        "\"raw\x01control\"",
        std::string("[1]\0[2]", 7),
        std::string("\"a\0b\"", 5),
        "// comment\n1",
        "[1,2",
        "]",
    };
    for (const std::string& text : texts) {
        JsonValue out(Value("previous"));
        EXPECT_FALSE(JsonValue::parse(text, out)) << text;
        EXPECT_TRUE(out.isNull()) << text;
    }
}

TEST(PlatformJson, NestingDepthIsBounded) {
    struct Case {
        std::string text;
        bool ok;
    };
    auto nested = [](size_t depth, const std::string& open, const std::string& close) {
        std::string s;
        for (size_t i = 0; i < depth; ++i) s += open;
        s += "1";
        for (size_t i = 0; i < depth; ++i) s += close;
        return s;
    };
    const Case cases[] = {
        {nested(1000, "[", "]"), true},
        {nested(1001, "[", "]"), false},
        {nested(1000, "{\"a\":", "}"), true},
        {nested(1001, "{\"a\":", "}"), false},
        {nested(100000, "[", "]"), false},
        {std::string(100000, '['), false},
        {nested(100000, "{\"k\":[", "]}"), false},
    };
    for (const Case& c : cases) {
        JsonValue out;
        EXPECT_EQ(JsonValue::parse(c.text, out), c.ok) << c.text.size();
        if (c.ok) {
            EXPECT_EQ(parsed(out.toString()), out);
        }
    }
}

TEST(PlatformJson, CopiesAndMovesAreIndependent) {
    JsonValue original = parsed(R"({"name":"a text longer than the small string buffer","list":[1,{"x":2}]})");
    const std::string before = original.toString();

    JsonValue copy = original;
    copy["name"] = Value("changed");
    copy["list"].append(JsonValue(Value(3)));
    copy["added"] = JsonValue(JsonValue::arrayValue);
    EXPECT_EQ(original.toString(), before);
    EXPECT_NE(copy, original);

    JsonValue moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved["list"].size(), 3u);

    // Assigning a part of a value to the value itself.
    JsonValue self = original;
    self = self["list"];
    EXPECT_EQ(self.toString(), R"([1,{"x":2}])");
    self = std::move(self[1]);
    EXPECT_EQ(self.toString(), R"({"x":2})");
    JsonValue arr = parsed("[[1,2]]");
    arr.append(arr[0]);
    EXPECT_EQ(arr.toString(), "[[1,2],[1,2]]");
}

// Keys are held in place up to a size and on the heap beyond it; texts of any length are written
// whole.
TEST(PlatformJson, KeysOfEveryLengthAndLongTexts) {
    JsonValue o;
    std::vector<std::string> keys;
    for (size_t n = 0; n <= 40; ++n) keys.push_back(std::string(n, static_cast<char>('a' + n % 26)));
    keys.push_back(std::string(20, 'a') + '\0' + "after a NUL");
    for (size_t i = 0; i < keys.size(); ++i) o[keys[i]] = Value(static_cast<int64_t>(i));
    const JsonValue copy = o;
    JsonValue moved = std::move(o);
    for (const JsonValue* v : {&copy, static_cast<const JsonValue*>(&moved)}) {
        ASSERT_EQ(v->size(), keys.size());
        EXPECT_EQ(v->memberNames(), keys);
        for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ((*v)[keys[i]]->toInt64(), static_cast<int64_t>(i)) << i;
    }
    JsonValue reread;
    ASSERT_TRUE(JsonValue::parse(copy.toString(), reread));
    EXPECT_EQ(reread, copy);

    const std::string big(300000, 'x');
    JsonValue a(JsonValue::arrayValue);
    a.reserve(3);
    a.append(JsonValue(Value(big)));
    a.append(JsonValue(Value(big + "\"\n")));
    EXPECT_EQ(a.toString(), "[\"" + big + "\",\"" + big + "\\\"\\n\"]");
    EXPECT_EQ(a.toStyledString(), "[\n    \"" + big + "\",\n    \"" + big + "\\\"\\n\"\n]");
}

// A Base64 text is a text like any other: read, written, copied and compared as one.
TEST(PlatformJson, Base64TextIsAText) {
    const std::string bytes("\x00\xff\xfe\"\\abc", 8);
    JsonValue b = JsonValue::base64Text(bytes.data(), bytes.size());
    EXPECT_EQ(b.type(), JsonValue::stringValue);
    EXPECT_EQ(b->toString(), Base64::encode(bytes));
    EXPECT_EQ(b, JsonValue(Value(Base64::encode(bytes))));
    JsonValue o;
    o["bytes"] = b;
    o["empty"] = JsonValue::base64Text(nullptr, 0);
    EXPECT_EQ(o.toString(), "{\"bytes\":\"" + Base64::encode(bytes) + "\",\"empty\":\"\"}");
    // A text put over it is escaped again.
    o["bytes"] = Value("\"");
    EXPECT_EQ(o.toString(), R"({"bytes":"\"","empty":""})");
}

TEST(PlatformJson, DeepEquality) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {R"({"a":1,"b":[1,2]})", R"({"b":[1,2],"a":1})", true},  // member order does not matter
        {R"({"a":1})", R"({"a":1,"b":2})", false},
        {R"({"a":1})", R"({"b":1})", false},
        {"[1,2]", "[2,1]", false},
        {"[1]", "[1.0]", false},
        {"\"1\"", "1", false},
        {"null", "{}", false},
        {"[]", "{}", false},
        {R"({"a":{"b":[true]}})", R"({"a":{"b":[false]}})", false},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.a) == parsed(c.b), c.equal) << c.a << " vs " << c.b;
    // Signed and unsigned integers compare by value.
    EXPECT_EQ(JsonValue(Value(uint32_t(5))), parsed("5"));
    EXPECT_NE(JsonValue(Value(kU64Max)), JsonValue(Value(int64_t(-1))));
}

// ---- SharedBuffer --------------------------------------------------------------------------------

TEST(PlatformSharedBuffer, CopyKeepsTheBytesItWasMadeWith) {
    struct Mutation {
        const char* name;
        void (*apply)(SharedBuffer&);
        const char* result;
    };
    const Mutation mutations[] = {
        {"write through buf", [](SharedBuffer& b) { b.buf()[0] = 'X'; }, "Xriginal"},
        {"push_back", [](SharedBuffer& b) { b.__push_back("+", 1, "t", __LINE__); }, "original+"},
        {"resize down", [](SharedBuffer& b) { b.__resize(3, "t", __LINE__); }, "ori"},
        {"resize to 0", [](SharedBuffer& b) { b.__resize(0, "t", __LINE__); }, ""},
        {"reserve then write", [](SharedBuffer& b) { b.__reserve(100, "t", __LINE__); b.buf()[1] = 'R'; },
         "oRiginal"},
        {"clear", [](SharedBuffer& b) { b.clear(); }, ""},
        {"assign", [](SharedBuffer& b) { b = SharedBuffer(std::string("other")); }, "other"},
    };
    for (const Mutation& m : mutations) {
        SCOPED_TRACE(m.name);
        // The copy is changed ...
        SharedBuffer source(std::string("original"));
        SharedBuffer copy = source;
        m.apply(copy);
        EXPECT_EQ(copy.toStdString(), m.result);
        EXPECT_EQ(source.toStdString(), "original");
        // ... or the source is.
        SharedBuffer source2(std::string("original"));
        SharedBuffer copy2;
        copy2 = source2;
        m.apply(source2);
        EXPECT_EQ(source2.toStdString(), m.result);
        EXPECT_EQ(copy2.toStdString(), "original");
    }
}

TEST(PlatformSharedBuffer, SizeCapacityAndAppend) {
    SharedBuffer b;
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.toStdString(), "");
    EXPECT_EQ(b, SharedBuffer(std::string()));

    b.__reserve(10, "t", __LINE__);
    EXPECT_GE(b.capacity(), 10u);
    EXPECT_EQ(b.size(), 0u);
    b.__resize(4, "t", __LINE__);
    memcpy(b.buf(), "abcd", 4);
    b.__push_back(b.buf() + 1, 2, "t", __LINE__);  // bytes of the buffer itself
    EXPECT_EQ(b.toStdString(), "abcdbc");
    for (int i = 0; i < 10; ++i) b.__push_back(b.buf(), b.size(), "t", __LINE__);  // grows past every capacity
    EXPECT_EQ(b.size(), 6u * 1024);
    EXPECT_EQ(b.toStdString().substr(6 * 1023), "abcdbc");

    const std::string binary("a\0b\xff", 4);
    const SharedBuffer bin(binary.data(), binary.size());
    EXPECT_EQ(bin.toStdString(), binary);
    EXPECT_EQ(bin, SharedBuffer(binary));
    EXPECT_NE(bin, SharedBuffer(std::string("a\0b\xfe", 4)));
    EXPECT_EQ(SharedBuffer(nullptr, 5).size(), 0u);

    SharedBuffer c = bin;
    c.clear();
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(bin.size(), 4u);
}

TEST(PlatformSharedBufferArray, ContiguousRuns) {
    SharedBufferArray array;
    for (const char* bytes : {"", "abc", "", "", "defgh", "ij", ""}) array.push_back(SharedBuffer(std::string(bytes)));
    EXPECT_EQ(array.count(), 7u);
    EXPECT_EQ(array.totalSize(), 10u);
    EXPECT_EQ(array.at(4).toStdString(), "defgh");
    EXPECT_TRUE(array.at(99).empty());

    struct Case {
        uint64_t start;
        uint64_t maxLength;
        const char* run;  // nullptr: none
    };
    const Case cases[] = {
        {0, 100, "abc"},  {1, 100, "bc"}, {1, 1, "b"},    {2, 1, "c"},      {3, 100, "defgh"},
        {3, 5, "defgh"},  {5, 2, "fg"},   {7, 100, "h"},  {8, 100, "ij"},   {9, 1, "j"},
        {10, 100, nullptr}, {11, 1, nullptr}, {0, 0, nullptr}, {kU64Max, kU64Max, nullptr},
    };
    for (const Case& c : cases) {
        const char* data = "stale";
        uint64_t count = 99;
        const bool ok = array.contiguousAt(c.start, c.maxLength, data, count);
        SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.maxLength));
        if (c.run == nullptr) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(count, 0u);
        } else {
            ASSERT_TRUE(ok);
            EXPECT_EQ(std::string(data, count), c.run);
        }
    }

    const SharedBufferArray none;
    const char* data = nullptr;
    uint64_t count = 0;
    EXPECT_FALSE(none.contiguousAt(0, 10, data, count));
}

// ---- Base64 --------------------------------------------------------------------------------------

TEST(PlatformBase64, EncodeAndDecode) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"abcd", "YWJjZA=="},
        {std::string("\x00\xff\xfe", 3), "AP/+"},
        {"\xfb\xff", "+/8="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
        EXPECT_EQ(Base64::decode(c.text), c.bytes) << c.text;
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(Base64::decode(Base64::encode(all)), all);

    // Every length up to a few wide steps, against six bits at a time.
    std::string bytes;
    for (size_t n = 0; n <= 100; ++n) {
        std::string text;
        for (size_t bit = 0; bit < n * 8; bit += 6) {
            unsigned v = 0;
            for (size_t k = bit; k < bit + 6; ++k)
                v = v * 2 + (k < n * 8 ? (static_cast<unsigned char>(bytes[k / 8]) >> (7 - k % 8)) & 1u : 0u);
            text += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[v];
        }
        while (text.size() % 4 != 0) text += '=';
        EXPECT_EQ(Base64::encode(bytes), text) << n;
        EXPECT_EQ(Base64::decode(text), bytes) << n;
        bytes += static_cast<char>((n * 167 + 89) & 0xff);
    }

    const Case lenient[] = {
        {"abc", " YW\tJj\r\n"},   // white space is skipped
        {"abc", "YWJj!ZGVm"},     // stops at an invalid character
        {"a", "YQ==YWJj"},        // stops at the fill character
        {"", "Y"},                // a lone sextet carries no byte
        {"a", "YW"},
        {"ab", "YWJ"},
        {"", "\xff\x80"},
        {"", "="},
    };
    for (const Case& c : lenient) EXPECT_EQ(Base64::decode(c.text), c.bytes) << c.text;
}

// ---- printer -------------------------------------------------------------------------------------

struct Captured {
    int level;
    std::string file, function;
    int line;
    std::string text;
};

class PlatformPrinter : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Public::Base::setPrinterSink(
            [this](LOG_Level level, const char* file, const char* function, int line, const std::string& text) {
                lines.push_back({level, file, function, line, text});
            });
    }
    void TearDown() override { Public::Base::setPrinterSink(previous); }

    std::vector<Captured> lines;
    PrinterSink previous;
};

TEST_F(PlatformPrinter, FillsPlaceholdersInOrder) {
    struct Case {
        const char* format;
        std::vector<Value> values;
        const char* text;
    };
    const Case cases[] = {
        {"plain text", {}, "plain text"},
        {"%s and %d", {Value("x"), Value(5)}, "x and 5"},
        {"%llu/%u/%lld", {Value(kU64Max), Value(7u), Value(int64_t(-3))}, "18446744073709551615/7/-3"},
        {"100%% %s", {Value("sure")}, "100% sure"},
        {"%s %s", {Value("one")}, "one %s"},  // no value left: stays as written
        {"%-08.3f|%5s|%I64d|%zu|%x", {Value(1.5), Value("ab"), Value(9), Value(3), Value(255)}, "1.5|ab|9|3|255"},
        {"%s", {Value("a"), Value("unused")}, "a"},
        {"end %", {Value("v")}, "end %"},
        {"%y %s", {Value("v")}, "%y v"},
        {"%%s %s", {Value(true)}, "%s true"},
    };
    for (const Case& c : cases) Public::Base::printer(Public::Base::LOG_Level_WARN, "f.cpp", "fn", 1, c.format, c.values);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, cases[i].text) << cases[i].format;

    lines.clear();
    Public::Base::printer(Public::Base::LOG_Level_ERROR, "src/x.cpp", "Ns::Cls::method", 77, "got %s of %d",
                          {Value(std::string("type")), Value(2)});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Public::Base::LOG_Level_ERROR);
    EXPECT_EQ(lines[0].file, "src/x.cpp");
    EXPECT_EQ(lines[0].function, "Ns::Cls::method");
    EXPECT_EQ(lines[0].line, 77);
    EXPECT_EQ(lines[0].text, "got type of 2");
}

TEST_F(PlatformPrinter, SinkSwapAndDefault) {
    std::vector<std::string> other;
    PrinterSink mine = Public::Base::setPrinterSink(
        [&other](LOG_Level, const char*, const char*, int, const std::string& text) { other.push_back(text); });
    ASSERT_TRUE(static_cast<bool>(mine));  // the fixture's sink comes back
    Public::Base::printer(Public::Base::LOG_Level_INFO, "f", "g", 1, "to other", {});
    Public::Base::setPrinterSink(mine);
    Public::Base::printer(Public::Base::LOG_Level_INFO, "f", "g", 1, "to fixture", {});
    EXPECT_EQ(other, std::vector<std::string>{"to other"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "to fixture");

    // An empty sink restores the default line on stderr.
    Public::Base::setPrinterSink(PrinterSink());
    testing::internal::CaptureStderr();
    Public::Base::printer(Public::Base::LOG_Level_WARN, "dir/file.cpp", "Ns::fn", 12, "value %d", {Value(3)});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[WARN] dir/file.cpp:12 Ns::fn: value 3\n");
    EXPECT_FALSE(static_cast<bool>(Public::Base::setPrinterSink(mine)));  // the default is reported as empty
}

TEST_F(PlatformPrinter, LinesFromSeveralThreads) {
    std::atomic<int> count{0};
    PrinterSink saved = Public::Base::setPrinterSink(
        [&count](LOG_Level, const char*, const char*, int, const std::string& text) {
            if (text == "line 7") ++count;
        });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i)
                Public::Base::printer(Public::Base::LOG_Level_DEBUG, "f", "g", i, "line %d", {Value(7)});
        });
    for (std::thread& t : threads) t.join();
    Public::Base::setPrinterSink(saved);
    EXPECT_EQ(count.load(), 800);
}

// ---- NetAddr -------------------------------------------------------------------------------------

TEST(PlatformNetAddr, KeepsTextAndSixteenBitPort) {
    const Public::Network::NetAddr none;
    EXPECT_EQ(none.getIP(), "");
    EXPECT_EQ(none.getPort(), 0);
    struct Case {
        int port;
        uint16_t kept;
    };
    for (const Case& c : {Case{554, 554}, Case{65535, 65535}, Case{65536 + 80, 80}, Case{-1, 65535}}) {
        const Public::Network::NetAddr a("127.0.0.1", c.port);
        EXPECT_EQ(a.getIP(), "127.0.0.1");
        EXPECT_EQ(a.getPort(), c.kept) << c.port;
    }
}

}  // namespace
