// ParseMode::Replace: a parse into a structure that held a message leaves it as a parse into a new
// structure would, in both forms and whatever arrives, and reads a message again without allocating.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "allocationfaults.h"
#include "qvpacketbasecpp.h"
#include "qvprotocol/qvprotocol.h"
#include "qvprotocol/qvprotoaibox.pb.h"
#include "qvprotocol/qvprotolog.pb.h"
#include "qvprotocol/qvprotosmartanalysis.pb.h"
#include "qvprotocol/qvprotoevent.pb.h"
#include "qvprotocol/qvprotosystem.pb.h"
#include "qvprotocol/qvtestmessages.pb.h"
#include "recordcodec.h"
#include "testutil.h"

using namespace Quorvel::Protocol;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::SharedBufferArray;

namespace {

std::string lengthDelimited(int field, const std::string& body) {
    std::string out(1, static_cast<char>((field << 3) | 2));
    uint8_t length[10];
    const uint8_t* end = google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(
        static_cast<uint32_t>(body.size()), length);
    out.append(reinterpret_cast<const char*>(length), static_cast<size_t>(end - length));
    return out + body;
}

QVProtoCameraId camera(uint64_t device, uint32_t channel) {
    QVProtoCameraId id;
    id.deviceId = device;
    id.channelId = channel;
    return id;
}

// A record with every kind of field, `n` elements in each list and texts of `n` times ten letters.
QVTestKinds kinds(int n, char letter) {
    QVTestKinds k;
    k.i32 = -n;
    k.u32 = 7u * n;
    k.i64 = -1000000007LL * n;
    k.u64 = 1ULL << (n + 30);
    k.flag = n % 2 == 1;
    k.ratio = 0.25f * n;
    k.text = std::string(10 * n, letter);
    k.data = SharedBuffer(std::string(10 * n, static_cast<char>(letter + 1)));
    k.colour = QVTestColour_Green;
    k.camera = camera(100 + n, 2);
    for (int i = 0; i < n; ++i) {
        k.i32s.push_back(-i);
        k.u32s.push_back(i);
        k.i64s.push_back(-1000000007LL * i);
        k.u64s.push_back(1ULL << i);
        k.flags.push_back(i % 2 == 0);
        k.ratios.push_back(0.5f * i);
        k.texts.push_back(std::string(10 * n + i, letter));
        k.datas.push_back(SharedBuffer(std::string(10 * n + i, static_cast<char>(letter + 2))));
        k.colours.push_back(QVTestColour_Red);
        k.cameras.push_back(camera(1000000 + i, i + 1));
    }
    return k;
}

// The inputs that a structure reads in the comparisons below: whole messages of every size, kept
// fields, elements that fail, records that arrive twice or not at all, and messages that end early.
std::vector<std::string> kindsInputs() {
    std::vector<std::string> inputs = {"", encode(kinds(0, 'a')), encode(kinds(1, 'b')), encode(kinds(3, 'c')),
                                       encode(kinds(5, 'd'))};
    const std::string small = encode(kinds(2, 'e'));
    inputs.push_back(hexBytes("E8 07 05 F5 07 01 02 03 04") + small + hexBytes("EA 07 02 41 42"));  // kept fields
    // Camera elements that fail between those that are read; the single camera twice, in pieces.
    inputs.push_back(lengthDelimited(47, hexBytes("08 01")) + small + lengthDelimited(47, "") +
                     lengthDelimited(47, hexBytes("08 05 10 06")) + lengthDelimited(10, hexBytes("08 09")) +
                     lengthDelimited(10, hexBytes("10 03")));
    inputs.push_back(hexBytes("08 01 10 02 00 08 05"));        // ended by field number 0
    inputs.push_back(small.substr(0, small.size() / 2));         // cut short: corrupt
    inputs.push_back(small + hexBytes("12"));                    // a tag without its value
    return inputs;
}

struct Parsed {
    bool ok;
    std::string bytes;  // every field and kept field, as the handler writes them
    std::string json;
    std::vector<std::string> lines;
};

template <class T>
Parsed describe(bool ok, const T& record, const LogCapture& log) {
    Parsed p{ok, encode(record), "", {}};
    JsonValue json;
    if (T::Handler::toJsonValue(record, json, 0)) p.json = json.toString();
    for (const auto& line : log.lines) p.lines.push_back(std::to_string(line.line) + " " + line.text);
    return p;
}

void expectSame(const Parsed& replaced, const Parsed& added, const std::string& what) {
    EXPECT_EQ(replaced.ok, added.ok) << what;
    EXPECT_EQ(toHex(replaced.bytes), toHex(added.bytes)) << what;
    EXPECT_EQ(replaced.json, added.json) << what;
    EXPECT_EQ(replaced.lines, added.lines) << what;
}

// A parse as the entry points run it, for records of any type (the test records are not
// registered): from one buffer, or from the pieces of an array.
template <class T>
bool parseRecordIn(WireInput& in, T& record, ParseMode mode) {
    const ReadEnd end = readWire(record, in.begin(), in, topFlags(mode));
    return end.ptr != nullptr && end.status == ParseStatus::Ok;
}
template <class T>
bool parseRecordFrom(const SharedBufferArray& array, T& record, ParseMode mode) {
    WireInput in(array, 0, static_cast<int>(array.totalSize()));
    return parseRecordIn(in, record, mode);
}
// From pieces of `piece` bytes (0: one buffer).
template <class T>
bool parseRecord(const std::string& input, size_t piece, T& record, ParseMode mode) {
    if (piece != 0) return parseRecordFrom(inPieces(input, piece), record, mode);
    WireInput in(reinterpret_cast<const uint8_t*>(input.data()), static_cast<int>(input.size()));
    return parseRecordIn(in, record, mode);
}

// Reads `input` by Replace into a structure that read `held` and by Add into a new one: the two
// structures and results agree, from one buffer and from pieces of every size given.
template <class T>
void expectReplaceAsNew(const std::string& held, const std::string& input, const std::string& what) {
    for (size_t piece : {size_t(0), size_t(1), size_t(3), size_t(16), size_t(17), size_t(40)}) {
        T target;
        parseRecord(held, 0, target, ParseMode::Add);
        const LogCapture none;
        const bool replacedOk = parseRecord(input, piece, target, ParseMode::Replace);
        T fresh;
        const bool addedOk = parseRecord(input, piece, fresh, ParseMode::Add);
        expectSame(describe(replacedOk, target, none), describe(addedOk, fresh, none),
                   what + ", pieces of " + std::to_string(piece));
    }
}

// The same through the entry points, with their log lines, for a registered type.
template <class T>
void expectEntryPointsReplaceAsNew(const std::string& held, const std::string& input, const std::string& what) {
    for (size_t piece : {size_t(0), size_t(1), size_t(5)}) {
        const SharedBufferArray array = inPieces(input, piece);
        const auto parse = [&](T& record, ParseMode mode) {
            return piece == 0 ? QVPacket::parseFromString(input, record, true, mode)
                              : QVPacket::parseFromBytesArray(array, 0, input.size(), record, true, mode);
        };
        T target;
        QVPacket::parseFromString(held, target, false);
        Parsed replaced, added;
        {
            LogCapture log;
            replaced = describe(parse(target, ParseMode::Replace), target, log);
        }
        {
            T fresh;
            LogCapture log;
            added = describe(parse(fresh, ParseMode::Add), fresh, log);
        }
        expectSame(replaced, added, what + ", pieces of " + std::to_string(piece));
    }
}

}  // namespace

TEST(Replace, EveryFieldKindEndsAsInANewStructure) {
    const std::vector<std::string> inputs = kindsInputs();
    for (size_t h = 0; h < inputs.size(); ++h)
        for (size_t i = 0; i < inputs.size(); ++i)
            expectReplaceAsNew<QVTestKinds>(inputs[h], inputs[i],
                                            "held " + toHex(inputs[h]) + ", read " + toHex(inputs[i]));
}

TEST(Replace, EveryCutOfAMessageEndsAsInANewStructure) {
    // Each prefix of a message fails or ends early somewhere else: what is left must be as new.
    const std::string full = encode(kinds(3, 'f'));
    const std::string held = encode(kinds(4, 'g'));
    for (size_t cut = 0; cut <= full.size(); ++cut)
        expectReplaceAsNew<QVTestKinds>(held, full.substr(0, cut), "cut at " + std::to_string(cut));
}

TEST(Replace, NestedListsAndRequiredRecords) {
    // Trees of records in lists of lists: held deeper and wider than what arrives, and the other way.
    const auto tree = [](int depth, int width) {
        std::function<std::string(int)> node = [&](int level) {
            std::string children;
            if (level < depth)
                for (int i = 0; i < width; ++i) children += lengthDelimited(1, node(level + 1));
            return children;
        };
        return node(0);
    };
    const std::string trees[] = {tree(1, 1), tree(3, 2), tree(2, 4), tree(4, 1), tree(101, 1) /* too deep */};
    for (const std::string& held : trees)
        for (const std::string& input : trees)
            expectReplaceAsNew<QVTestNode>(held, input, "tree " + toHex(input.substr(0, 16)));

    // Required records and texts: missing fields, empty texts, the record in pieces.
    const std::string outers[] = {
        hexBytes("0A 01 61 12 06 0A 01 63 12 01 64 1A 06 0A 01 65 12 01 66"),  // whole
        hexBytes("0A 01 61 12 03 0A 01 63"),                                  // B lacks D
        hexBytes("0A 00 12 06 0A 01 63 12 01 64"),                             // A empty
        hexBytes("0A 01 61 12 03 0A 01 63 12 03 12 01 64"),                    // B in pieces
        hexBytes("1A 06 0A 01 65 12 01 66"),                                   // only the optional one
    };
    for (const std::string& held : outers)
        for (const std::string& input : outers) expectReplaceAsNew<QVTestOuter>(held, input, toHex(input));
}

TEST(Replace, EntryPointsEndAsInANewStructureWithTheSameLines) {
    QVProtoEmailSendRequest mail;
    mail.reqId = "request-0001-0002-0003";
    for (int i = 0; i < 4; ++i) {
        mail.emailAddrs.push_back("operator" + std::to_string(i) + "@site-north.example.net");
        mail.attachments.push_back(SharedBuffer(std::string(40 + i, 'x')));
        mail.embeded.emplace_back();
    }
    const std::string mails[] = {encode(mail), hexBytes("12 01 61 32 00 2A 01 00"), hexBytes("0A 03 61 62 63")};
    for (const std::string& held : mails)
        for (const std::string& input : mails) expectEntryPointsReplaceAsNew<QVProtoEmailSendRequest>(held, input, "mail");
    // Required records and texts: the lines of missing fields and of corrupt input.
    const std::string infos[] = {hexBytes("0A 04 08 01 10 02 12 01 4E"), hexBytes("0A 02 08 01 12 01 4E"),
                                 hexBytes("12 01 4E 0A 04 08 01 10"), hexBytes("0A 07 08 05 10 02 00 08 07")};
    for (const std::string& held : infos)
        for (const std::string& input : infos) expectEntryPointsReplaceAsNew<QVProtoCameraInfo>(held, input, "info");
    const std::string sensors[] = {hexBytes("0A 01 67 12 01 65"), hexBytes("0A 00 12 00"), hexBytes("0A 01 67")};
    for (const std::string& held : sensors)
        for (const std::string& input : sensors)
            expectEntryPointsReplaceAsNew<QVProtoIOTSensorId>(held, input, "sensor");
    // Elements that fail are kept as unknown fields, in the kept fields held.
    const std::string conds[] = {hexBytes("12 04 08 01 10 02 12 02 08 01 12 02 10 02 18 05"),
                                 hexBytes("12 02 08 01 08 01"), hexBytes("12 04 08 03 10 04")};
    for (const std::string& held : conds)
        for (const std::string& input : conds)
            expectEntryPointsReplaceAsNew<QVProtoCameraQueryCond>(held, input, "condition");
}

TEST(Replace, ListsAreCutAndTextsKeepTheirRoom) {
    QVTestKinds k;
    ASSERT_TRUE(parseRecord(encode(kinds(5, 'h')), 0, k, ParseMode::Add));
    ASSERT_EQ(k.texts.size(), 5u);
    const size_t room = k.text.capacity();
    const std::string* firstText = k.texts.data();
    ASSERT_TRUE(parseRecord(encode(kinds(2, 'i')), 0, k, ParseMode::Replace));
    EXPECT_EQ(k.texts.size(), 2u);
    EXPECT_EQ(k.cameras.size(), 2u);
    EXPECT_EQ(k.i32s.size(), 2u);
    EXPECT_EQ(k.text, std::string(20, 'i'));
    EXPECT_EQ(k.text.capacity(), room);
    EXPECT_EQ(k.texts.data(), firstText);  // read into the elements held
    EXPECT_EQ(k.texts[1], std::string(21, 'i'));
    // Adding appends.
    ASSERT_TRUE(parseRecord(encode(kinds(2, 'j')), 0, k, ParseMode::Add));
    EXPECT_EQ(k.texts.size(), 4u);
}

namespace {

template <class T>
bool parseJsonRecord(const JsonValue& json, T& record, ParseMode mode) {
    const typename T::Handler handler;
    return handler.parseJson(record, json, mode) && T::Handler::initialized(record);
}

template <class T>
JsonValue jsonOf(const T& record) {
    JsonValue json;
    T::Handler::toJsonValue(record, json, 0);
    return json;
}

}  // namespace

TEST(Replace, JsonEndsAsInANewStructure) {
    std::vector<JsonValue> values;
    for (int n : {0, 1, 3, 5}) values.push_back(jsonOf(kinds(n, 'k')));
    JsonValue odd;  // lists given as other values, a nested record as a number
    ASSERT_TRUE(JsonValue::parse(R"({"texts":"x","cameras":7,"camera":3,"i32s":[1,"2",true],"datas":[5]})", odd));
    values.push_back(odd);
    const LogCapture none;
    for (const JsonValue& held : values)
        for (const JsonValue& input : values) {
            QVTestKinds target;
            parseJsonRecord(held, target, ParseMode::Add);
            const bool replacedOk = parseJsonRecord(input, target, ParseMode::Replace);
            QVTestKinds fresh;
            const bool addedOk = parseJsonRecord(input, fresh, ParseMode::Add);
            expectSame(describe(replacedOk, target, none), describe(addedOk, fresh, none), "JSON " + input.toString());
        }
    // A read that fails past the nesting limit leaves the structure as a new one that read the same.
    JsonValue deep(JsonValue::objectValue);
    JsonValue* at = &deep;
    for (int i = 0; i < 120; ++i) {
        (*at)["children"] = JsonValue(JsonValue::arrayValue);
        at = &(*at)["children"].append(JsonValue(JsonValue::objectValue));
    }
    QVTestNode tree;
    ASSERT_TRUE(parseRecord(lengthDelimited(1, lengthDelimited(1, lengthDelimited(1, ""))), 0, tree, ParseMode::Add));
    QVTestNode fresh;
    EXPECT_FALSE(parseJsonRecord(deep, tree, ParseMode::Replace));
    EXPECT_FALSE(parseJsonRecord(deep, fresh, ParseMode::Add));
    EXPECT_EQ(toHex(encode(tree)), toHex(encode(fresh)));
    // The entry point, with its line.
    QVProtoCameraQueryCond cond;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("12 04 08 01 10 02 18 05"), cond, false));
    JsonValue json;
    ASSERT_TRUE(JsonValue::parse(R"({"cameraIds":[{"deviceId":3,"channelId":4}]})", json));
    ASSERT_TRUE(QVPacket::parseFromJson(json, &cond, false, ParseMode::Replace));
    EXPECT_EQ(toHex(QVPacket::serializeAsString(cond)), "08 00 12 04 08 03 10 04");
}

TEST(Replace, ReadingAMessageAgainMakesNoAllocation) {
    const QVTestKinds big = kinds(6, 'm');
    const std::string wire = encode(big);
    const std::string smaller = encode(kinds(4, 'n'));
    const JsonValue json = jsonOf(big);
    const JsonValue smallerJson = jsonOf(kinds(4, 'n'));
    const SharedBufferArray pieces = inPieces(wire, 7);
    QVTestKinds k;
    ASSERT_TRUE(parseRecord(wire, 0, k, ParseMode::Add));
    struct Case {
        const char* what;
        std::function<bool()> parse;
    };
    const Case cases[] = {
        {"the same bytes", [&] { return parseRecord(wire, 0, k, ParseMode::Replace); }},
        {"in pieces", [&] { return parseRecordFrom(pieces, k, ParseMode::Replace); }},
        {"from JSON", [&] { return parseJsonRecord(json, k, ParseMode::Replace); }},
        {"a smaller message", [&] { return parseRecord(smaller, 0, k, ParseMode::Replace); }},
        {"a smaller one from JSON", [&] { return parseJsonRecord(smallerJson, k, ParseMode::Replace); }},
    };
    for (const Case& c : cases) {
        const AllocationTally tally;
        EXPECT_TRUE(c.parse()) << c.what;
        EXPECT_EQ(tally.bytes(), 0u) << c.what;
    }
    EXPECT_EQ(toHex(encode(k)), toHex(encode(kinds(4, 'n'))));

    // Through the entry points, with a registered type.
    QVProtoEmailSendRequest mail;
    mail.reqId = "request-0001-0002-0003";
    for (int i = 0; i < 8; ++i) {
        mail.emailAddrs.push_back("operator" + std::to_string(i) + "@site-north.example.net");
        mail.attachments.push_back(SharedBuffer(std::string(100, static_cast<char>(i))));
    }
    const std::string mailWire = QVPacket::serializeAsString(mail);
    const JsonValue mailJson = QVPacket::serializeAsJson(mail);
    const SharedBufferArray mailPieces = inPieces(mailWire, 64);
    QVProtoEmailSendRequest m;
    ASSERT_TRUE(QVPacket::parseFromString(mailWire, m, false));
    const AllocationTally tally;
    EXPECT_TRUE(QVPacket::parseFromString(mailWire, m, false, ParseMode::Replace));
    EXPECT_TRUE(QVPacket::parseFromBytesArray(mailPieces, 0, mailWire.size(), m, false, ParseMode::Replace));
    EXPECT_TRUE(QVPacket::parseFromJson(mailJson, &m, false, ParseMode::Replace));
    EXPECT_EQ(tally.bytes(), 0u);
}

// Messages read five times into one structure: the reads after the first make no allocation, but
// where a list element fails. Its record is read into a new element and dropped, with what its read
// put in it, or into the element held at its place, which then holds the room of both.
TEST(Replace, ReadingTheSameBytesAgainReusesTheRoom) {
    const std::string letters16(16, 'A'), letters17(17, 'A'), letters20(20, 'A');
    const struct {
        const char* what;
        std::function<std::shared_ptr<QVPacket>()> make;  // shared: a structure is deleted as its own type
        std::string input;
        size_t again;   // allocations of each read after the first
        size_t second;  // of the second, where it differs
    } cases[] = {
        {"a failing element that holds an unknown field", [] { return std::make_shared<QVProtoCameraQueryCond>(); },
         hexBytes("12 04 08 01 10 02 12 04 18 07 08 01"), 1, 1},
        {"a failing element before a whole one with an unknown text",
         [] { return std::make_shared<QVProtoCameraIds>(); },
         hexBytes("0A 00 0A 16 08 01 10 01 1A 10") + letters16, 0, 0},
        {"a failing element before a whole one with a list text",
         [] { return std::make_shared<QVProtoAnprPlateImportInfos>(); },
         hexBytes("0A 00 0A 15 0A 01 70 12 10") + letters16, 0, 0},
        {"a failing element before a whole one, in the pieces of a record",
         [] { return std::make_shared<QVProtoLogActionQueryCond>(); },
         hexBytes("1A 02 12 00 1A 18 12 16 08 01 10 01 1A 10") + letters16, 0, 0},
        {"a failing element with an unknown field before a whole one",
         [] { return std::make_shared<QVProtoCameraIds>(); },
         hexBytes("0A 02 18 01 0A 04 08 01 10 01"), 0, 1},
        {"a record in two pieces, the later one with an unknown text",
         [] { return std::make_shared<QVProtoAIBoxStreamStatusInfo>(); },
         hexBytes("0A 02 08 01 0A 15 10 01 1A 11") + letters17 + hexBytes("10 01"), 0, 0},
        {"a record in two pieces, the later one with a list text",
         [] { return std::make_shared<QVProtoVMSSystemNotify_v2>(); },
         hexBytes("0A 00 12 03 0A 01 53 12 16 2A 14") + letters20, 0, 0},
        {"the same in one piece", [] { return std::make_shared<QVProtoVMSSystemNotify_v2>(); },
         hexBytes("0A 00 12 19 0A 01 53 2A 14") + letters20, 0, 0},
        {"records in pieces at two depths", [] { return std::make_shared<QVProtoVMSSystemNotify_v2>(); },
         hexBytes("12 03 0A 01 53 12 0D A2 01 0A 0A 08") + std::string(8, 'v') + hexBytes("12 16 A2 01 13 1A 11") +
             letters17 + hexBytes("0A 00"),
         0, 0},
    };
    for (const auto& c : cases) {
        const std::shared_ptr<QVPacket> m = c.make();
        for (int read = 1; read <= 5; ++read) {
            size_t made;
            {
                const AllocationFaults count(0, false);
                QVPacket::parseFromString(c.input, *m, false, ParseMode::Replace);
                made = count.made();
            }
            if (read > 1) {
                EXPECT_EQ(made, read == 2 ? c.second : c.again) << c.what << ", read " << read;
            }
        }
        const std::shared_ptr<QVPacket> fresh = c.make();
        QVPacket::parseFromString(c.input, *fresh, false);
        const auto bytes = [](const QVPacket& p) {
            std::string out(unknownFieldsByteSize(p) + getQVPacketOBjectBase(&p)->byteSize(p), '\0');
            getQVPacketOBjectBase(&p)->serializeToArray(p, reinterpret_cast<uint8_t*>(&out[0]));
            return toHex(out);
        };
        EXPECT_EQ(bytes(*m), bytes(*fresh)) << c.what;
    }
}

// A Replace that runs out of memory fails as an Add does, and leaves nothing from before: the
// structure is a new one, from the wire and from JSON.
TEST(Replace, OutOfMemoryLeavesNothingFromBefore) {
    QVProtoEmailSendRequest held;
    held.reqId = "r";
    held.emailAddrs = {"a", "b"};
    held.subject = "s";
    held.attachments = {SharedBuffer(std::string("x")), SharedBuffer(std::string("y"))};
    held.embeded.resize(2);
    held.embeded[0].type = "t1";
    held.embeded[1].type = "t2";
    QVProtoEmailSendRequest input;
    input.reqId = "n";
    input.emailAddrs = {"c"};
    input.subject = std::string(200, 'S');  // the allocation that fails
    input.attachments = {SharedBuffer(std::string("z"))};
    input.embeded.resize(1);
    input.embeded[0].type = "u";
    const std::string wire = QVPacket::serializeAsString(input);
    QVProtoEmailSendRequest m = held;
    LogCapture log;
    log.lines.reserve(4);  // the capture's own room, made before memory runs short
    bool ok;
    {
        const AllocationCeiling ceiling(100);
        ok = QVPacket::parseFromString(wire, m, true, ParseMode::Replace);
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "parseFromPtr failed: QVProtoEmailSendRequest");
    EXPECT_EQ(toHex(QVPacket::serializeAsString(m)), toHex(QVPacket::serializeAsString(QVProtoEmailSendRequest())));

    // Elements read into those held, their names in records of records: a failure at the second
    // leaves none of them.
    const auto details = [](size_t letters, char letter) {
        QVProtoLogUserStorageScheduleDetail d;
        d.cameraInfos.resize(5);
        for (QVProtoCameraInfo& c : d.cameraInfos) {
            c.id.deviceId = static_cast<uint64_t>(letter);
            c.name = std::string(letters, letter);
        }
        return d;
    };
    const std::string longer = QVPacket::serializeAsString(details(40, 'n'));
    const JsonValue longerJson = QVPacket::serializeAsJson(details(40, 'n'));
    for (int form = 0; form < 2; ++form) {
        QVProtoLogUserStorageScheduleDetail d = details(30, 'o');
        {
            const AllocationFaults faults(2, false);
            ok = form == 0 ? QVPacket::parseFromString(longer, d, false, ParseMode::Replace)
                           : QVPacket::parseFromJson(longerJson, &d, false, ParseMode::Replace);
        }
        EXPECT_FALSE(ok) << form;
        EXPECT_TRUE(d.cameraInfos.empty()) << form;
    }
}

// A bytes field keeps its buffer only when it holds it alone: a copy that shares it keeps its bytes.
TEST(Replace, SharedBytesAreLeftToTheirOtherHolders) {
    QVTestKinds k;
    ASSERT_TRUE(parseRecord(encode(kinds(3, 'a')), 0, k, ParseMode::Add));
    const SharedBuffer shared = k.data;
    const SharedBuffer sharedElement = k.datas[0];
    const std::string before = shared.toStdString(), elementBefore = sharedElement.toStdString();
    ASSERT_TRUE(parseRecord(encode(kinds(2, 'q')), 0, k, ParseMode::Replace));
    EXPECT_EQ(shared.toStdString(), before);
    EXPECT_EQ(sharedElement.toStdString(), elementBefore);
    EXPECT_EQ(k.data.toStdString(), kinds(2, 'q').data.toStdString());
    const SharedBuffer sharedAgain = k.data;
    ASSERT_TRUE(parseJsonRecord(jsonOf(kinds(1, 'z')), k, ParseMode::Replace));
    EXPECT_EQ(sharedAgain.toStdString(), kinds(2, 'q').data.toStdString());
    EXPECT_EQ(k.data.toStdString(), kinds(1, 'z').data.toStdString());
}

// A structure may read the bytes of one of its own bytes fields, alone or in a list: the parse holds
// them while it writes the structure's bytes afresh (AddressSanitizer sees no copy between
// overlapping bytes, no read of freed ones).
TEST(Replace, ReadsTheBytesItHoldsItself) {
    QVProtoEmailSendRequest inner;
    inner.reqId = "inner request";
    inner.attachments = {SharedBuffer(std::string(50, 'i')), SharedBuffer(std::string(3, 'j'))};
    const std::string innerWire = QVPacket::serializeAsString(inner);
    for (ParseMode mode : {ParseMode::Add, ParseMode::Replace}) {
        for (size_t at : {size_t(0), size_t(1)}) {
            QVProtoEmailSendRequest m;
            m.attachments = {SharedBuffer(std::string(8, 'x')), SharedBuffer(std::string(8, 'y'))};
            m.attachments[at] = SharedBuffer(innerWire);
            ASSERT_TRUE(QVPacket::parseFromBytes(m.attachments[at], m, false, mode));
            if (mode == ParseMode::Replace) {
                EXPECT_EQ(toHex(QVPacket::serializeAsString(m)), toHex(innerWire));
            } else {
                EXPECT_EQ(m.reqId, "inner request");
                ASSERT_EQ(m.attachments.size(), 4u);
                EXPECT_EQ(m.attachments[2].toStdString(), std::string(50, 'i'));
                EXPECT_EQ(m.attachments[at].toStdString(), innerWire);
            }
        }
    }
    QVProtoEventInfo event;
    QVProtoEventInfo detail;
    detail.sourceDetail = SharedBuffer(std::string(30, 'd'));
    event.sourceDetail = SharedBuffer(QVPacket::serializeAsString(detail));
    ASSERT_TRUE(QVPacket::parseFromBytes(event.sourceDetail, event, false, ParseMode::Replace));
    EXPECT_EQ(event.sourceDetail.toStdString(), std::string(30, 'd'));
}

// What the README says of clearing a list by hand, of a kept field's first allocation and of the
// room a structure keeps.
TEST(Replace, ClearingByHandAndTheRoomKept) {
    std::vector<std::string> messages, plain;
    for (uint32_t n = 1; n <= 3; ++n) {
        QVProtoCameraIds ids;
        ids.ids.resize(4 - n);
        for (QVProtoCameraId& id : ids.ids) id = camera(1000 * n, n);
        plain.push_back(QVPacket::serializeAsString(ids));
        messages.push_back(plain.back() + hexBytes(n == 1 ? "10 07" : n == 2 ? "10 08" : "10 09"));
    }
    QVProtoCameraIds cleared, replaced;
    for (int round = 0; round < 2; ++round)
        for (const std::string& m : messages) {
            cleared.ids.clear();
            ASSERT_TRUE(QVPacket::parseFromString(m, cleared));
            ASSERT_TRUE(QVPacket::parseFromString(m, replaced, true, ParseMode::Replace));
        }
    EXPECT_EQ(toHex(QVPacket::serializeAsString(cleared)),
              "10 07 10 08 10 09 10 07 10 08 10 09 0A 05 08 B8 17 10 03");
    EXPECT_EQ(toHex(QVPacket::serializeAsString(replaced)), "10 09 0A 05 08 B8 17 10 03");
    QVProtoCameraIds ids;
    for (const std::string& m : plain) QVPacket::parseFromString(m, ids);
    for (const std::string& m : plain) {
        const AllocationFaults count(0, false);
        ids.ids.clear();
        QVPacket::parseFromString(m, ids);
        EXPECT_EQ(count.made(), 0u);
    }

    QVProtoCameraId id;
    ASSERT_TRUE(QVPacket::parseFromString(hexBytes("08 01 10 02"), id));
    const std::string withKept = hexBytes("08 05 10 06 18 07");
    for (size_t expected : {size_t(1), size_t(0)}) {
        const AllocationFaults count(0, false);
        QVPacket::parseFromString(withKept, id, true, ParseMode::Replace);
        EXPECT_EQ(count.made(), expected);
    }

    QVProtoCameraIds many, one;
    many.ids.resize(1000);
    one.ids.resize(1);
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(many), ids, true, ParseMode::Replace));
    ASSERT_TRUE(QVPacket::parseFromString(QVPacket::serializeAsString(one), ids, true, ParseMode::Replace));
    EXPECT_EQ(ids.ids.size(), 1u);
    EXPECT_GE(ids.ids.capacity(), 1000u);
    ids = QVProtoCameraIds();
    EXPECT_EQ(ids.ids.capacity(), 0u);
}
