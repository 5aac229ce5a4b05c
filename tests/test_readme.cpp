// The README's byte examples, one row each: what the README says this library does with the bytes
// (result, contents, write-back, where a coded stream is left) and what stock protobuf does, where
// it says. A second test fails for a byte example of the README that no row holds and the peers'
// script under tests/peers/ does not either.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/common.h>
#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Base/JsonValue.h"
#include "allocationfaults.h"
#include "packets.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "qvprotocol/qvprotosystem.pb.h"
#include "testutil.h"

namespace {

using Quorvel::Protocol::ParseMode;
using Quorvel::Protocol::ParseStatus;
using Quorvel::Protocol::QVPacket;

// Reads the bytes of each table row with this library and with stock protobuf and compares what
// comes out with the row. The way of reading picks the path: oursOf sends a row to byArray,
// byStream or byRounds, and stockOutcomes does the stock side; both return labelled outcomes, one
// for each manner of reading, which must agree with the same expectations. Two further tests start
// from the README's text and look for its byte runs and example programs in the table and on disk.
// A new way needs a place in oursOf, and a stream way also in throughAStream and blocksOf.
enum class Way {
    Add,        // parseFromString into a new structure, or one that read `before`
    Replace,    // the same with ParseMode::Replace
    Stream,     // parseStatus through a coded stream: over its array, in one buffer, in blocks of 1, 2, 3,
                // 7 and 64, in place and copied
    Handler,    // the same with parseFromCodedStream, "true" or "false"
    Buffers,    // the same in buffers only, a stream whose end is no limit
    OverArray,  // over its array only, whose size is its limit
    Cleared,    // the README's reuse loop, its three messages each followed by a part of the input, two
                // rounds; the list cleared by hand before each Add
    Reused,     // the same loop with Replace
    Nested,     // `depth` records of the input below a top one, each the first `otherServers` of the
                // one above; Add
    Groups,     // the input, then `depth` groups one inside the other; Add
    StockJson,  // stock reads the input and prints it as JSON (stock's values: the text), which
                // parseFromJson reads; with `keepNames`, printed under the schema's names
};

// The rows fill this by position, so the order of the fields matters: {Way::Stream, "", 4, 0, -1,
// 4} has limit 4, depth 0, no recursion limit of its own and a total-bytes limit of 4.
struct Read {
    Way way;
    const char* before = "";  // what the structure read first (an Add)
    int limit = -1;           // the coded stream's; -1 none
    int depth = 0;
    int recursion = -1;  // the coded stream's recursion limit; -1 its own
    int total = -1;      // its total-bytes limit; -1 its own
    // The default is -2 because -1 and 0 are already taken: they mean over the array and in one
    // buffer.
    int block = -2;      // the one way to cut the stream (see blocksOf); -2 every way of `way`
    bool keepNames = false;
};

// What this library does; null or -1 where the README does not say.
struct Ours {
    // Null here skips this library's side of the row altogether, whatever the other fields hold.
    // Rows that speak only of stock start with {} for that reason.
    const char* result = nullptr;   // "true" or "false", a coded stream's ParseStatus
    const char* held = nullptr;     // everyByteOf the structure (Nested: the kept fields of the deepest
                                    // record it holds)
    const char* written = nullptr;  // serializeAsString
    int position = -1;              // where the stream is left
    // Counted by byArray for ways that parse bytes, and left at -1 by the others. A row that
    // expects a number for a stream or a JSON read would therefore fail.
    int allocations = -1;           // made by the parse
    // For any other way the outcome stays at -1, so a row must not ask for it there.
    int levels = -1;                // Nested: records held below the top one
};

// What stock does: ParseFromString (ParsePartialFromString with `partial`), or for a coded stream
// MergePartialFromCodedStream (and ParseFromCodedStream too with `parseToo`).
struct Stock {
    // Null skips the stock side, just as a null result skips this library's.
    const char* verdict = nullptr;  // "accepts" or "refuses"
    // Hex for the ways that read bytes, but the JSON text itself for Way::StockJson, where it is
    // compared character by character.
    const char* values = nullptr;   // what it then writes back (SerializePartialAsString), after
                                    // ParsePartialFromString for an array
    int position = -1;
    // Matters for the array calls. ParseFromString refuses a message that lacks required fields,
    // while ParsePartialFromString lets them be missing, so a "refuses" with partial set means
    // that the bytes themselves are refused.
    bool partial = false;
    bool parseToo = false;
};

// The claim serves as the failure text, and type names the message for both libraries, as Packet
// and stockMessage look it up by the same string.
struct Row {
    const char* claim;
    const char* type;
    const char* input;  // read as one; the README quotes its "|" parts apart
    Read read;
    Ours ours;
    // Has a default so that a row can end after ours when the README says nothing of stock.
    Stock stock = {};
};

// "OLD-SYSTEM-NAME-"
#define QV_OLD_NAME "4F 4C 44 2D 53 59 53 54 45 4D 2D 4E 41 4D 45 2D"
// Ends in a space so that repeated copies, which the compiler joins into one literal, keep their
// bytes apart.
#define QV_TEN_41 "41 41 41 41 41 41 41 41 41 41 "
// Six times ten bytes: the 3C before it in the row that uses it is a length of 60.
#define QV_SIXTY_41 QV_TEN_41 QV_TEN_41 QV_TEN_41 QV_TEN_41 QV_TEN_41 QV_TEN_41

// A one-byte tag is the field number times 8 plus the wire type: 08 is field 1 as a varint, 12 is
// field 2 with a length, 17 is field 2 with wire type 7. So 08 01 10 02 sets field 1 to 1 and
// field 2 to 2, and 0A 04 before it wraps those four bytes as a record in field 1. Positions count
// bytes from the start of the input: a tag 00 after 08 01 10 02 leaves the stream at 5. A claim
// that starts with "..." goes on from the row before it.
const Row kRows[] = {
    // Entry points, and reading messages into one structure.
    {"a QVProtoCameraId that held 08 01 10 02 allocates once to read 08 05 10 06 18 07", "QVProtoCameraId",
     "08 05 10 06 18 07", {Way::Replace, "08 01 10 02"}, {"true", nullptr, "18 07 08 05 10 06", -1, 1}},
    {"clearing by hand: after two rounds the structure writes back 10 07 10 08 10 09 10 07 10 08 10 09 0A 05 ...",
     "QVProtoCameraIds", "10 07 | 10 08 | 10 09", {Way::Cleared},
     {"true", nullptr, "10 07 10 08 10 09 10 07 10 08 10 09 0A 05 08 B8 17 10 03"}},
    {"where Replace writes 10 09 0A 05 08 B8 17 10 03", "QVProtoCameraIds", "10 07 | 10 08 | 10 09", {Way::Reused},
     {"true", nullptr, "10 09 0A 05 08 B8 17 10 03"}},

    // Reading from a coded stream: what a cut leaves.
    {"a QVProtoAddSystemInfo that held systemName OLD-SYSTEM-NAME- reads it as Corrupt, with systemId ID and "
     "systemName OLD-SYSTEM-NAME-",
     "QVProtoAddSystemInfo", "0A 10 0A 02 49 44 12 0A 61 62 63", {Way::Buffers, "0A 12 12 10 " QV_OLD_NAME},
     {"Corrupt", "0A 16 0A 02 49 44 12 10 " QV_OLD_NAME " 12 04 08 00 10 00", nullptr, 11}},
    {"... under a limit past the stream's end", "QVProtoAddSystemInfo", "0A 10 0A 02 49 44 12 0A 61 62 63",
     {Way::Buffers, "0A 12 12 10 " QV_OLD_NAME, 100},
     {"Corrupt", "0A 16 0A 02 49 44 12 10 " QV_OLD_NAME " 12 04 08 00 10 00", nullptr, 11}},
    {"a stream over an array has the array's size as its limit: like the array parse, it reads none of the record",
     "QVProtoAddSystemInfo", "0A 10 0A 02 49 44 12 0A 61 62 63", {Way::OverArray, "0A 12 12 10 " QV_OLD_NAME},
     {"Corrupt", "0A 14 0A 00 12 10 " QV_OLD_NAME " 12 04 08 00 10 00", nullptr, 11}},
    {"nor does a parse within a limit at the stream's end", "QVProtoAddSystemInfo", "0A 10 0A 02 49 44 12 0A 61 62 63",
     {Way::Buffers, "0A 12 12 10 " QV_OLD_NAME, 11},
     {"Corrupt", "0A 14 0A 00 12 10 " QV_OLD_NAME " 12 04 08 00 10 00", nullptr, 11}},
    {"where the array parse reads none of it", "QVProtoAddSystemInfo", "0A 10 0A 02 49 44 12 0A 61 62 63",
     {Way::Add, "0A 12 12 10 " QV_OLD_NAME}, {"false", "0A 14 0A 00 12 10 " QV_OLD_NAME " 12 04 08 00 10 00"}},
    {"a list element so cut is neither appended nor kept: QVProtoCameraIds from 0A 0A 08 01 10 02 holds no element", "QVProtoCameraIds", "0A 0A 08 01 10 02", {Way::Buffers},
     {"Corrupt", "", nullptr, 6}},

    // Memory (BoundsMemory tests the figures).
    {"QVProtoClientLoginSystemInfo from 65,537 x 3A 00 without a limit holds 134.2 MB once parsed and peaks at "
     "201.3 MB: one of them", "QVProtoClientLoginSystemInfo", "3A 00", {Way::Stream}, {"Ok", nullptr, nullptr, 2}},
    {"QVProtoEmapImageData from 0A 80 80 04 41, a bytes value that claims 65,536 bytes, holds 65,560 bytes while "
     "the stream waits: it is cut short", "QVProtoEmapImageData", "0A 80 80 04 41", {Way::Buffers},
     {"Corrupt", nullptr, nullptr, 5}},

    // Where the stream is left, whatever its buffers and with or without a limit.
    {"QVProtoCameraId from 08 01 10 02 00 10 03 leaves the stream at 5", "QVProtoCameraId", "08 01 10 02 00 10 03",
     {Way::Stream}, {"Ok", "08 01 10 02", nullptr, 5}},
    {"... with a limit", "QVProtoCameraId", "08 01 10 02 00 10 03", {Way::Stream, "", 7},
     {"Ok", "08 01 10 02", nullptr, 5}},
    {"08 01 10 02 08 01 17 05 (wire type 7) leaves it at 7", "QVProtoCameraId", "08 01 10 02 08 01 17 05",
     {Way::Stream}, {"Corrupt", nullptr, nullptr, 7}},
    {"... with a limit", "QVProtoCameraId", "08 01 10 02 08 01 17 05", {Way::Stream, "", 8},
     {"Corrupt", nullptr, nullptr, 7}},
    {"08 01 10 02 08 within a limit of 5 at 5", "QVProtoCameraId", "08 01 10 02 08 | 01 10 02",
     {Way::Stream, "", 5}, {"Corrupt", nullptr, nullptr, 5}},
    {"QVProtoCameraIds from 0A 04 08 01 10 02 0A 09 08 01 at 10 with no limit", "QVProtoCameraIds",
     "0A 04 08 01 10 02 0A 09 08 01", {Way::Stream}, {"Corrupt", "0A 04 08 01 10 02", nullptr, 10}},
    {"... and with a limit of 10", "QVProtoCameraIds", "0A 04 08 01 10 02 0A 09 08 01 | 08 01 10 02 0A 00",
     {Way::Stream, "", 10}, {"Corrupt", "0A 04 08 01 10 02", nullptr, 10}},
    {"a record whose length runs past the bytes sent is read as far as they go: the stream is left where they are "
     "found corrupt (QVProtoCameraInfo from 0A 09 08 01 0F 05 at 5)",
     "QVProtoCameraInfo", "0A 09 08 01 0F 05", {Way::Buffers}, {"Corrupt", nullptr, nullptr, 5}},
    {"a stream over an array has the array's size as its limit: a length past it stops at the first of their ends",
     "QVProtoCameraInfo", "0A 09 08 01 0F 05", {Way::OverArray}, {"Corrupt", nullptr, nullptr, 6}},
    {"a tag of field number 0 ends the message through a coded stream too, the stream left after it",
     "QVProtoCameraId", "08 01 10 02 00 08 05 10 07", {Way::Stream}, {"Ok", "08 01 10 02", nullptr, 5}},

    {"QVProtoCameraId from 08 01 10 02 under SetTotalBytesLimit(4), without a limit of its own, is refused here "
     "and accepted by stock's ParseFromCodedStream and MergePartialFromCodedStream",
     "QVProtoCameraId", "08 01 10 02", {Way::Buffers, "", -1, 0, -1, 4}, {"Corrupt", nullptr, nullptr, 4},
     {"accepts", "08 01 10 02", 4, false, true}},
    {"... which a limit of its own at the same place reads", "QVProtoCameraId", "08 01 10 02",
     {Way::Stream, "", 4, 0, -1, 4}, {"Ok", nullptr, nullptr, 4}},
    {"... as does a total-bytes limit one byte past it", "QVProtoCameraId", "08 01 10 02",
     {Way::Buffers, "", -1, 0, -1, 5}, {"Ok", nullptr, nullptr, 4}},
    {"with a recursion limit of 1, QVProtoVMSSystemNotify_v2 from 0A 00 12 03 0A 01 73 is refused here and "
     "accepted by stock's ParseFromCodedStream and MergePartialFromCodedStream",
     "QVProtoVMSSystemNotify_v2", "0A 00 12 03 0A 01 73", {Way::Stream, "", -1, 0, 1},
     {"Corrupt", nullptr, nullptr, 4}, {"accepts", "0A 00 12 03 0A 01 73", -1, false, true}},
    {"... which a recursion limit of 2 reads", "QVProtoVMSSystemNotify_v2", "0A 00 12 03 0A 01 73",
     {Way::Stream, "", -1, 0, 2}, {"Ok", nullptr, nullptr, 7}},
    {"parseFromCodedStream is true for QVProtoIOTSensorId from 0A 00 12 01 65, whose required gatewayId is empty",
     "QVProtoIOTSensorId", "0A 00 12 01 65", {Way::Handler}, {"true", nullptr, nullptr, 5}},
    {"... Incomplete by parseStatus", "QVProtoIOTSensorId", "0A 00 12 01 65", {Way::Stream},
     {"Incomplete", nullptr, nullptr, 5}},
    {"QVProtoEventCrossLineDetail from 0A 04 0A 09 08 01 10 02, 1A 3C and sixty bytes 41, within a limit of 70 at "
     "6, where the alarmDetail ends",
     "QVProtoEventCrossLineDetail", "0A 04 0A 09 08 01 10 02 | 1A 3C | " QV_SIXTY_41, {Way::Stream, "", 70},
     {"Corrupt", nullptr, nullptr, 6}},

    // Wire form.
    {"a default QVProtoAddr is 0A 00 10 00", "QVProtoAddr", "", {Way::Add}, {"true", nullptr, "0A 00 10 00"}},
    {"a stock peer therefore sees every optional field as present", "QVProtoAddr", "0A 00 10 00", {Way::Add}, {},
     {"accepts", "0A 00 10 00"}},
    {"a QVProtoPtzTrackPointInfo with type 7, written by this library, fails stock's ParseFromString",
     "QVProtoPtzTrackPointInfo", "08 07 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00 2D 00 00 00 00", {Way::Add},
     {"true", nullptr, "08 07 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00 2D 00 00 00 00"}, {"refuses"}},

    // What a stock peer meets.
    {"QVProtoAIBoxStreamStatusInfo from 0A 02 10 01 10 01 writes back 0A 04 08 00 10 01 10 01; stock refuses a "
     "record below the top that lacks a required field",
     "QVProtoAIBoxStreamStatusInfo", "0A 02 10 01 10 01", {Way::Add}, {"true", nullptr, "0A 04 08 00 10 01 10 01"},
     {"refuses"}},
    {"... so that a stock peer then accepts values nobody sent", "QVProtoAIBoxStreamStatusInfo",
     "0A 04 08 00 10 01 10 01", {Way::Add}, {}, {"accepts", "0A 04 08 00 10 01 10 01"}},
    {"a tag of field number 0 ends the record; stock refuses it: 08 01 10 02 00 08 05 10 07 holds {1, 2} and writes "
     "back 08 01 10 02",
     "QVProtoCameraId", "08 01 10 02 00 08 05 10 07", {Way::Add}, {"true", "08 01 10 02", "08 01 10 02"},
     {"refuses", nullptr, -1, true}},
    {"80 80 80 80 10 is field number 0", "QVProtoCameraId", "08 01 10 02 | 80 80 80 80 10 | 08 05", {Way::Add},
     {"true", nullptr, "08 01 10 02"}, {"refuses", nullptr, -1, true}},
    {"a longer encoding of field number 0 (80 00) ends the record", "QVProtoCameraId", "08 01 10 02 | 80 00 | 08 05",
     {Way::Add}, {"true", nullptr, "08 01 10 02"}, {"refuses", nullptr, -1, true}},
    {"zero padding 08 01 10 02 00 00 00 00 ends the record, which stock refuses", "QVProtoCameraId",
     "08 01 10 02 00 00 00 00", {Way::Add}, {"true", nullptr, "08 01 10 02"}, {"refuses", nullptr, -1, true}},
    {"08 01 02 00 10 02, which stock refuses", "QVProtoCameraId", "08 01 02 00 10 02", {Way::Add}, {"false"},
     {"refuses", nullptr, -1, true}},
    {"88 80 80 80 10 is field 1 of wire type 0: 10 02 88 80 80 80 10 07 is {7, 2}, as stock reads it",
     "QVProtoCameraId", "10 02 | 88 80 80 80 10 | 07", {Way::Add}, {"true", nullptr, "08 07 10 02"},
     {"accepts", "08 07 10 02"}},
    {"a tag of six bytes or more fails the parse as too long; stock refuses it", "QVProtoCameraId",
     "10 02 88 80 80 80 80 00 07", {Way::Add}, {"false"}, {"refuses", nullptr, -1, true}},
    {"... a tag of eleven bytes: stock refuses it", "QVProtoCameraId", "10 02 88 80 80 80 80 80 80 80 80 00 07",
     {Way::Add}, {"false"}, {"refuses", nullptr, -1, true}},
    {"an end-group tag without its start group is passed over: 08 01 0C 10 02 gives {1, 2}; stock refuses it",
     "QVProtoCameraId", "08 01 0C 10 02", {Way::Add}, {"true", nullptr, "08 01 10 02"}, {"refuses", nullptr, -1, true}},
    {"08 01 10 02 0C 05, which stock refuses", "QVProtoCameraId", "08 01 10 02 0C 05", {Way::Add},
     {"true", nullptr, "08 01 10 02"}, {"refuses", nullptr, -1, true}},
    {"QVProtoEndVcaCrossPeopleChanged from 0C 04 08 05 10 02, which stock refuses", "QVProtoEndVcaCrossPeopleChanged",
     "0C 04 08 05 10 02", {Way::Add}, {"false"}, {"refuses", nullptr, -1, true}},
    {"a required record in pieces: 0A 04 08 01 10 02 0A 02 08 05 is true with cameraId {5, 2}, as for stock",
     "QVProtoEndVcaCrossPeopleChanged", "0A 04 08 01 10 02 0A 02 08 05", {Way::Add},
     {"true", "0A 04 08 05 10 02 10 00 18 00 20 00 28 00"}, {"accepts", "0A 04 08 05 10 02"}},
    {"0A 02 08 05 0A 04 08 01 10 02 is true with {1, 2}, as for stock", "QVProtoEndVcaCrossPeopleChanged",
     "0A 02 08 05 0A 04 08 01 10 02", {Way::Add}, {"true", "0A 04 08 01 10 02 10 00 18 00 20 00 28 00"},
     {"accepts", "0A 04 08 01 10 02"}},
    {"0A 02 08 00 0A 02 10 01, neither piece whole, fails; stock merges them and accepts",
     "QVProtoEndVcaCrossPeopleChanged", "0A 02 08 00 0A 02 10 01", {Way::Add},
     {"false", "0A 04 08 00 10 01 10 00 18 00 20 00 28 00"}, {"accepts", "0A 04 08 00 10 01"}},
    {"QVProtoEndVcaCrossPeopleChanged from 0A 05 08 05 10 06 02 10 03, true here", "QVProtoEndVcaCrossPeopleChanged",
     "0A 05 08 05 10 06 02 10 03", {Way::Add}, {"true", "0A 04 08 05 10 06 10 03 18 00 20 00 28 00"}},
    {"a length sent in six to ten bytes is read as its value: reqId \"abc\"; stock refuses a length of more than "
     "five bytes",
     "QVProtoEmailSendRequest", "0A 83 80 80 80 80 00 61 62 63", {Way::Add}, {"true", "0A 03 61 62 63 1A 00 22 00"},
     {"refuses", nullptr, -1, true}},
    {"otherServers n = 99 deep: stock accepts; this library holds 98, the 99th comes back as an unknown field",
     "QVProtoVMSSystemNotify_v2", "0A 00 12 03 0A 01 73", {Way::Nested, "", -1, 99},
     {"true", "2A 07 0A 00 12 03 0A 01 73", nullptr, -1, -1, 98}, {"accepts"}},
    {"n = 100: stock refuses, also with ParsePartialFromString; true here", "QVProtoVMSSystemNotify_v2",
     "0A 00 12 03 0A 01 73", {Way::Nested, "", -1, 100}, {"true", nullptr, nullptr, -1, -1, 98},
     {"refuses", nullptr, -1, true}},
    {"a required text that is empty is refused (the missing-fields line), though a stock peer counts it as set and "
     "sends it",
     "QVProtoIOTSensorId", "0A 00 12 01 65", {Way::Add}, {"false"}, {"accepts", "0A 00 12 01 65"}},
    {"a stock peer's JSON printer writes an enumeration by its name, which this library reads as 0, without a line",
     "QVProtoPtzLimitOperation", "08 01 10 01", {Way::StockJson}, {"true", nullptr, "08 00 10 00"},
     {"accepts", "{\"mode\":\"QVProtoPtzLimitMode_Scan\",\"operation\":\"QVProtoPtzLimitSetOptMode_Clear\"}"}},
    {"... and a field whose name holds _ in lower camel case (aspectF for aspect_f), read as 0",
     "QVProtoFishEyeSetRAspect", "0D 00 00 C0 3F", {Way::StockJson}, {"true", nullptr, "0D 00 00 00 00"},
     {"accepts", "{\"aspectF\":1.5}"}},
    {"... unless told to keep the schema's names (preserve_proto_field_names)", "QVProtoFishEyeSetRAspect",
     "0D 00 00 C0 3F", {Way::StockJson, "", -1, 0, -1, -1, -2, true}, {"true", nullptr, "0D 00 00 C0 3F"},
     {"accepts", "{\"aspect_f\":1.5}"}},
    {"QVProtoCameraId holding 100 groups one inside the other parses", "QVProtoCameraId", "08 01 10 02",
     {Way::Groups, "", -1, 100}, {"true", nullptr, "08 01 10 02"}},
    {"101 fail; stock refuses them too", "QVProtoCameraId", "08 01 10 02", {Way::Groups, "", -1, 101}, {"false"},
     {"refuses"}},
    {"QVProtoCameraQueryCond writes back 12 02 08 01 12 02 10 02 08 00 12 04 08 01 10 02 (which stock refuses for "
     "its incomplete elements)",
     "QVProtoCameraQueryCond", "12 04 08 01 10 02 12 02 08 01 12 02 10 02", {Way::Add},
     {"true", nullptr, "12 02 08 01 12 02 10 02 08 00 12 04 08 01 10 02"}, {"refuses"}},
    {"a kept unknown varint comes back in the shortest form: 18 81 80 00 as 18 01",
     "QVProtoClientPlaybackExport_Protection", "18 81 80 00", {Way::Add}, {"true", nullptr, "18 01"}},
    {"a ten-byte varint comes back without the bits past the 64th", "QVProtoClientPlaybackExport_Protection",
     "18 FF FF FF FF FF FF FF FF FF 7F", {Way::Add}, {"true", nullptr, "18 FF FF FF FF FF FF FF FF FF 01"}},
    {"a tag sent in more bytes comes back in the shortest form: 8D 80 80 80 10 01 02 03 04 as 0D 01 02 03 04",
     "QVProtoClientPlaybackExport_Protection", "8D 80 80 80 10 01 02 03 04", {Way::Add},
     {"true", nullptr, "0D 01 02 03 04"}},
    {"a length too: 1A 81 80 00 41 as 1A 01 41", "QVProtoClientPlaybackExport_Protection", "1A 81 80 00 41",
     {Way::Add}, {"true", nullptr, "1A 01 41"}},
    {"the bytes of an element not taken come back exactly as sent, under a tag and length in the shortest form",
     "QVProtoCameraQueryCond", "12 85 00 88 80 00 81 00 12 04 08 01 10 02", {Way::Add},
     {"true", nullptr, "12 05 88 80 00 81 00 08 00 12 04 08 01 10 02"}},
    {"groups are dropped: a whole group (0B 0C)", "QVProtoClientPlaybackExport_Protection", "0B 0C", {Way::Add},
     {"true", nullptr, ""}},

    // Failures: parsing.
    {"a group malformed inside fails: QVProtoCameraId from 08 01 10 02 1B 24 1C", "QVProtoCameraId",
     "08 01 10 02 1B 24 1C", {Way::Add}, {"false"}},
    {"QVProtoEventCrossLineDetail from 0A 06 0A 04 0A 02 08 05 10 03 is true", "QVProtoEventCrossLineDetail",
     "0A 06 0A 04 0A 02 08 05 10 03", {Way::Add}, {"true"}},
    {"QVProtoSensorInfo from 0A 03 0A 01 67 12 01 6E is true and holds gatewayId \"g\" without its euiId",
     "QVProtoSensorInfo", "0A 03 0A 01 67 12 01 6E", {Way::Add}, {"true", "0A 05 0A 01 67 12 00 12 01 6E"}},
    {"from 0A 04 08 01 18 07 10 01 it writes back 0A 06 18 07 08 01 10 00 10 01, the unknown field 3 kept in cameraId",
     "QVProtoAIBoxStreamStatusInfo", "0A 04 08 01 18 07 10 01", {Way::Add},
     {"true", nullptr, "0A 06 18 07 08 01 10 00 10 01"}},
    {"QVProtoCameraInfo from 0A 07 08 05 10 02 00 08 07 12 01 4E holds id {5, 2} and name \"N\", and fails",
     "QVProtoCameraInfo", "0A 07 08 05 10 02 00 08 07 12 01 4E", {Way::Add},
     {"false", "0A 04 08 05 10 02 12 01 4E 1A 00"}},
    {"from 0A 05 08 05 10 02 00 12 01 4E, with nothing after that tag, it is true", "QVProtoCameraInfo",
     "0A 05 08 05 10 02 00 12 01 4E", {Way::Add}, {"true", "0A 04 08 05 10 02 12 01 4E 1A 00"}},
};

#undef QV_OLD_NAME
#undef QV_SIXTY_41
#undef QV_TEN_41

// The texts must match the results written in the table exactly, since they are compared as
// strings.
const char* nameOf(ParseStatus status) {
    switch (status) {
        case ParseStatus::Ok: return "Ok";
        case ParseStatus::Missing: return "Missing";
        case ParseStatus::Corrupt: return "Corrupt";
        case ParseStatus::Incomplete: return "Incomplete";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new status has no name here.
    return "?";
}

// Going through hexBytes and toHex gives the parts one spelling, whatever the spaces around the
// bars: "10 07 | 10 08 | 10 09" becomes three parts of two bytes. An input without a bar is one
// part.
std::vector<std::string> partsOf(const std::string& input) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t bar; (bar = input.find('|', from)) != std::string::npos; from = bar + 1)
        parts.push_back(toHex(hexBytes(input.substr(from, bar - from))));
    // The loop stops at the last bar, so what follows it, or the whole input if there is none, is
    // added here.
    parts.push_back(toHex(hexBytes(input.substr(from))));
    return parts;
}

// The row's bytes: its input, or for Nested the input `depth` times below a top one.
std::string bytesOf(const Row& row) {
    const std::string record = hexBytes(row.input);
    // 1B is 3 * 8 + 3 and 1C is 3 * 8 + 4, the start and end of a group in field 3. A depth of 2
    // appends 1B 1B 1C 1C, one group inside the other, with the ends matching the starts.
    if (row.read.way == Way::Groups)
        return record + std::string(static_cast<size_t>(row.read.depth), '\x1B') +
               std::string(static_cast<size_t>(row.read.depth), '\x1C');
    if (row.read.way != Way::Nested) return record;
    // One more than the depth, because the top record is counted too: a depth of 99 makes a chain
    // of 100 records.
    return otherServersChain(record, static_cast<size_t>(row.read.depth) + 1);
}

// What one reading produced, in the same terms as Ours and Stock. The numbers stay at -1 where a
// way of reading does not measure them.
struct Outcome {
    std::string result, held, written;  // hex
    int position = -1;
    int allocations = -1;
    int levels = -1;
    // Filled by byArray alone; the stream, round and stock readings leave it empty.
    std::vector<std::string> log;
};

using Outcomes = std::vector<std::pair<std::string, Outcome>>;  // how it was read, what came of it

// What the structure writes back; a structure that cannot be written logs why, which is no line of
// the read.
std::string writtenBack(const QVPacket& packet) {
    // A named object, so that it lives through the call in the return statement; a temporary would
    // be gone before the write.
    const LogCapture quiet;
    return toHex(QVPacket::serializeAsString(packet));
}

// Stock's JSON text of the row's input (see Way::StockJson).
std::string stockJsonOf(const Row& row) {
    const auto stock = stockMessage(row.type);
    // The partial form is used so that missing required fields do not stop the read; the message
    // is printed as far as it was filled.
    stock->ParsePartialFromString(bytesOf(row));
    google::protobuf::util::JsonPrintOptions options;
    // Decides the spelling of the field names in the text: aspectF by default, aspect_f with this
    // set.
    options.preserve_proto_field_names = row.read.keepNames;
    std::string text;
    google::protobuf::util::MessageToJsonString(*stock, &text, options);
    return text;
}

// Reads the row once from a whole string, or from JSON, and records what the structure holds, what
// it writes back, what was logged and how much was allocated.
Outcome byArray(const Row& row, ParseMode mode) {
    Packet packet(row.type);
    // Done before the log capture and the allocation count start, so neither sees what this first
    // read does.
    QVPacket::parseFromString(hexBytes(row.read.before), *packet, false);
    // The bytes are built ahead of the count as well, otherwise building them would be added to
    // the parse's allocations.
    const std::string bytes = bytesOf(row);
    Outcome out;
    bool ok;
    {
        // The capture covers the read alone. Its block ends before the structure is written back,
        // so lines from the writing cannot be taken for lines of the read.
        LogCapture log;
        if (row.read.way == Way::StockJson) {
            Public::Base::JsonValue json;
            // Text that does not parse as JSON also counts as false; parseFromJson is then not
            // called.
            ok = Public::Base::JsonValue::parse(stockJsonOf(row), json) && QVPacket::parseFromJson(json, packet.get());
        } else {
            // Used here as a counter around the parse.
            const AllocationFaults count(0, false);
            ok = QVPacket::parseFromString(bytes, *packet, true, mode);
            // Taken straight after the parse, before the log lines are copied below, which may
            // allocate too.
            out.allocations = static_cast<int>(count.made());
        }
        // The texts are copied out because log ends with this block.
        for (const LogCapture::Line& line : log.lines) out.log.push_back(line.text);
    }
    out.result = ok ? "true" : "false";
    out.held = toHex(everyByteOf(*packet));
    out.written = writtenBack(*packet);
    // For a nested row, held is replaced by the unknown fields of the deepest record, since the
    // whole structure would be too long to state in a table.
    if (row.read.way == Way::Nested) {
        // The cast is right only for this type, so a row with Way::Nested has to name
        // QVProtoVMSSystemNotify_v2.
        const auto* record = static_cast<const Quorvel::Protocol::QVProtoVMSSystemNotify_v2*>(packet.get());
        // Follows the first child until a record has none and counts the steps. With a depth of 99
        // it stops after 98: the last record was kept as raw bytes and not as a child.
        for (out.levels = 0; !record->otherServers.empty(); ++out.levels) record = &record->otherServers[0];
        // everyByteOf puts the unknown fields first, so cutting the text at their size leaves just
        // them. In the row of depth 99 that is 2A 07 and seven bytes: field 5 with a length,
        // holding the 99th record unread.
        out.held = toHex(everyByteOf(*record).substr(0, Quorvel::Protocol::unknownFieldsByteSize(*record)));
    }
    return out;
}

// Tells stockOutcomes whether stock reads the row from a coded stream or from a string. It has to
// name the same ways that oursOf sends to byStream.
bool throughAStream(Way way) {
    return way == Way::Stream || way == Way::Handler || way == Way::Buffers || way == Way::OverArray;
}

// The coded streams a row is read through (see readThrough): -1 over its array, 0 one buffer, else blocks.
std::vector<int> blocksOf(const Read& read) {
    // A row's own block wins over the way's list, including -1 and 0; only the default of -2 falls
    // through.
    if (read.block > -2) return {read.block};
    const Way way = read.way;
    if (way == Way::OverArray) return {-1};
    // Leaves out -1, because a stream over an array takes the array's size as its limit, and rows
    // with this way can expect something else without one.
    if (way == Way::Buffers) return {0, 1, 2, 3, 7, 64};
    return {-1, 0, 1, 2, 3, 7, 64};
}

// Reads the row once for each block size and, where there are buffers, both in place and copied.
// Way::Stream gives 1 + 6 * 2 = 13 outcomes, Way::Buffers 12 and Way::OverArray 1, which are all
// held to the same expectations, so a result that depends on where a buffer ends shows up.
Outcomes byStream(const Row& row) {
    const std::string bytes = bytesOf(row);
    Outcomes outcomes;
    for (int block : blocksOf(row.read))
        for (bool copied : {false, true}) {
            if (block < 0 && copied) continue;  // the stream's own array is not copied
            // A fresh structure for each reading, filled with the same earlier input, as a parse
            // that adds would otherwise build on the reading before.
            Packet packet(row.type);
            QVPacket::parseFromString(hexBytes(row.read.before), *packet, false);
            // parseFromCodedStream's true as Ok, its false as Corrupt.
            const auto handlerCall = [](QVPacket& record, google::protobuf::io::CodedInputStream* stream) {
                // The call goes through the object that getQVPacketOBjectBase gives for the
                // record, with the record passed again as the one to fill.
                return Quorvel::Protocol::getQVPacketOBjectBase(&record)->parseFromCodedStream(record, stream)
                           ? ParseStatus::Ok
                           : ParseStatus::Corrupt;
            };
            const StreamEnd end =
                row.read.way == Way::Handler
                    ? readThroughBy(*packet, bytes, block, copied, row.read.limit, row.read.recursion, row.read.total,
                                    handlerCall)
                    : readThrough(*packet, bytes, block, copied, row.read.limit, row.read.recursion, row.read.total);
            Outcome out;
            // The table spells results by way: "true" or "false" for Handler, a status name for
            // the other stream ways.
            out.result = row.read.way == Way::Handler ? (end.status == ParseStatus::Ok ? "true" : "false")
                                                      : nameOf(end.status);
            out.held = toHex(end.held);
            // Written from the structure itself after the stream has been read, while held and
            // position come from what the reading reported.
            out.written = writtenBack(*packet);
            out.position = end.position;
            // The label is added to the failure text, so that a failure tells which cut of the
            // stream caused it.
            outcomes.emplace_back(block < 0   ? ", over its array"
                                  : block == 0 ? std::string(", in one buffer") + (copied ? ", copied" : "")
                                               : ", in blocks of " + std::to_string(block) + (copied ? ", copied" : ""),
                                  out);
        }
    return outcomes;
}

// The README's reuse loop: its three messages, each followed by one of the input's parts, read twice
// into one structure.
Outcome byRounds(const Row& row) {
    // One tail for each of the three messages. The at() below throws if a row has fewer than three
    // parts.
    const std::vector<std::string> tails = partsOf(row.input);
    Packet packet(row.type);
    // Both rows that come here name QVProtoCameraIds as their type; the cast depends on it.
    auto& ids = static_cast<Quorvel::Protocol::QVProtoCameraIds&>(*packet);
    bool ok = true;
    for (int round = 0; round < 2; ++round)
        for (uint32_t n = 1; n <= 3; ++n) {
            Quorvel::Protocol::QVProtoCameraIds message;
            // The messages shrink: three ids, then two, then one. A structure that kept old
            // elements would therefore hold too many after the last.
            message.ids.resize(4 - n);
            for (auto& id : message.ids) {
                // The last message has the single id 3000, 3. 3000 is B8 17 as a varint, 56 + 23 *
                // 128, which gives the 0A 05 08 B8 17 10 03 in the expected bytes.
                id.deviceId = 1000 * n;
                id.channelId = n;
            }
            // The tails, such as 10 07, are a field that the list type does not know. They are
            // kept as unknown fields and show what each way of reuse leaves behind.
            const std::string bytes = QVPacket::serializeAsString(message) + hexBytes(tails.at(n - 1));
            if (row.read.way == Way::Cleared) {
                // Empties the list but not the unknown fields, so those pile up over six reads: 10
                // 07 10 08 10 09 comes out twice, ahead of the one id left.
                ids.ids.clear();
                // With &= the read takes place even after an earlier failure, and one failure in
                // six makes the result false.
                ok &= QVPacket::parseFromString(bytes, ids, false, ParseMode::Add);
            } else {
                // Needs no clearing by hand: the unknown fields of earlier reads go too, which
                // leaves 10 09 from the last message.
                ok &= QVPacket::parseFromString(bytes, ids, false, ParseMode::Replace);
            }
        }
    Outcome out;
    out.result = ok ? "true" : "false";
    out.held = toHex(everyByteOf(ids));
    out.written = writtenBack(ids);
    return out;
}

// Picks the reader for the row's way. The readers of a whole input give one outcome with an empty
// label, the stream ways one for each cut.
Outcomes oursOf(const Row& row) {
    switch (row.read.way) {
        case Way::Add:
        case Way::Nested:
        case Way::Groups:
        case Way::StockJson: return {{"", byArray(row, ParseMode::Add)}};
        case Way::Replace: return {{"", byArray(row, ParseMode::Replace)}};
        case Way::Stream:
        case Way::Handler:
        case Way::Buffers:
        case Way::OverArray: return byStream(row);
        case Way::Cleared:
        case Way::Reused: return {{"", byRounds(row)}};
    }
    // Reached only by a value outside the enumerators; the empty list then means that nothing is
    // compared.
    return {};
}

// Reads the same bytes with stock messages, through the call that fits the way: JSON printing, a
// string parse or a coded stream.
Outcomes stockOutcomes(const Row& row) {
    const google::protobuf::LogSilencer quiet;  // stock logs the required fields it misses
    const std::string bytes = bytesOf(row);
    Outcomes outcomes;
    // There is no parse verdict to test here, so "accepts" is fixed and the printed text is what
    // the row checks.
    if (row.read.way == Way::StockJson) {
        Outcome out;
        out.result = "accepts";
        out.written = stockJsonOf(row);
        outcomes.emplace_back(", MessageToJsonString", out);
        return outcomes;
    }
    if (!throughAStream(row.read.way)) {
        Outcome out;
        const auto stock = stockMessage(row.type);
        // The row chooses the call whose verdict counts, and the label names it.
        out.result = (row.stock.partial ? stock->ParsePartialFromString(bytes) : stock->ParseFromString(bytes))
                         ? "accepts"
                         : "refuses";
        // The values come from a second message that is always read with ParsePartialFromString,
        // so a verdict about required fields does not decide which values are compared.
        const auto partial = stockMessage(row.type);
        partial->ParsePartialFromString(bytes);
        out.written = toHex(partial->SerializePartialAsString());
        outcomes.emplace_back(row.stock.partial ? ", ParsePartialFromString" : ", ParseFromString", out);
        return outcomes;
    }
    // The merge call is tried for every stream row, the stricter ParseFromCodedStream only where
    // the row asks for both.
    for (bool parse : {false, true}) {
        if (parse && !row.stock.parseToo) continue;
        const std::string call = parse ? ", ParseFromCodedStream" : ", MergePartialFromCodedStream";
        for (int block : blocksOf(row.read)) {
            // A new stream for each call, as reading uses it up and the limits set below stay with
            // it.
            StreamOver input(bytes, block, false);
            // The old limit that PushLimit returns is not kept: the stream ends with this pass of
            // the loop, so nothing has to be restored.
            if (row.read.limit >= 0) input->PushLimit(row.read.limit);
            if (row.read.recursion >= 0) input->SetRecursionLimit(row.read.recursion);
            if (row.read.total >= 0) input->SetTotalBytesLimit(row.read.total);
            const auto stock = stockMessage(row.type);
            Outcome out;
            out.result = (parse ? stock->ParseFromCodedStream(&*input) : stock->MergePartialFromCodedStream(&*input))
                             ? "accepts"
                             : "refuses";
            out.written = toHex(stock->SerializePartialAsString());
            // Read after the call, to compare how far stock went with what the row says.
            out.position = input->CurrentPosition();
            outcomes.emplace_back(call + (block < 0    ? " over its array"
                                          : block == 0 ? " in one buffer"
                                                       : " in blocks of " + std::to_string(block)),
                                  out);
        }
    }
    return outcomes;
}

// Accepts the two plain failure lines as whole lines, but the "CHECK failed" one by its beginning
// only, because the text after the type may vary. The type must be the row's top type.
bool isParseLine(const std::string& line, const char* type) {
    return line == std::string("parseFromPtr failed: ") + type || line == std::string("parseFromJson failed: ") + type ||
           line.rfind(std::string("CHECK failed: Can't Parse message of type \"") + type + "\"", 0) == 0;
}

// Checks what the row says, where it says something (not null, not -1).
void expectIf(const char* what, const char* want, const std::string& got, const std::string& at) {
    // The overloads are chosen by the type of the expected value. This one compares contents, as
    // got is a std::string, and an empty want is checked: it expects empty output.
    if (want != nullptr) {
        EXPECT_EQ(got, want) << at << " (" << what << ")";
    }
}
void expectIf(const char* what, int want, int got, const std::string& at) {
    // Zero is a real expectation and is checked; negative numbers cannot be expected.
    if (want >= 0) {
        EXPECT_EQ(got, want) << at << " (" << what << ")";
    }
}

}  // namespace

TEST(Readme, ByteExamples) {
    for (const Row& row : kRows) {
        // One test runs the whole table, so the failure text has to identify the row: the claim,
        // the type, the input and any limits that were set.
        const std::string what = std::string("README: ") + row.claim + "\n  " + row.type + " from " + row.input +
                                 (row.read.limit >= 0 ? ", limit " + std::to_string(row.read.limit) : "") +
                                 (row.read.recursion >= 0 ? ", recursion limit " + std::to_string(row.read.recursion) : "") +
                                 (row.read.total >= 0 ? ", total-bytes limit " + std::to_string(row.read.total) : "");
        if (row.ours.result != nullptr) {
            for (const auto& [how, got] : oursOf(row)) {
                const std::string at = what + how;
                expectIf("result", row.ours.result, got.result, at);
                expectIf("held", row.ours.held, got.held, at);
                expectIf("written back", row.ours.written, got.written, at);
                expectIf("position", row.ours.position, got.position, at);
                expectIf("allocations", row.ours.allocations, got.allocations, at);
                expectIf("levels held", row.ours.levels, got.levels, at);
                // Stream readings pass by here, since their logs are empty and their statuses are
                // not the word "false". For the array ways a true must have logged nothing, and a
                // false exactly one line that isParseLine knows.
                if (!got.log.empty() || got.result == "false") {  // false with one line, true with none
                    EXPECT_EQ(got.log.size(), got.result == "true" ? 0u : 1u) << at;
                    for (const std::string& line : got.log) EXPECT_TRUE(isParseLine(line, row.type)) << at << ": " << line;
                }
            }
        }
        // Independent of the part above, so a row can state one side, the other or both.
        if (row.stock.verdict != nullptr) {
            for (const auto& [how, got] : stockOutcomes(row)) {
                const std::string at = what + ", stock" + how;
                expectIf("stock's verdict", row.stock.verdict, got.result, at);
                expectIf("stock's values", row.stock.values, got.written, at);
                expectIf("stock's position", row.stock.position, got.position, at);
            }
        }
    }
}

// Every run of hex bytes in backticks in the README is the input or an expected output of a row
// above (or one of its "|" parts), or is checked by the peers' script under tests/peers/.
TEST(Readme, EveryByteExampleIsARow) {
    std::ifstream file(QV_README);
    ASSERT_TRUE(file) << QV_README;
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    std::set<std::string> covered;
    for (const Row& row : kRows) {
        // The parts are entered one by one because the README may quote them apart; the loop below
        // enters the whole strings.
        for (const std::string& part : partsOf(row.input)) covered.insert(part);
        // Goes through the same hexBytes and toHex as the parts, so that "08 01 | 10 02" is found
        // under the spelling 08 01 10 02.
        for (const char* hex : {row.input, row.read.before, row.ours.held, row.ours.written, row.stock.values})
            if (hex != nullptr) covered.insert(toHex(hexBytes(hex)));
    }
    // The text of the files found below is joined into one string and searched as it stands. If
    // the directory does not exist it stays empty, and the rows alone must cover the README.
    std::string peers;
    const std::filesystem::path peersDir = std::filesystem::path(QV_README).parent_path() / "tests" / "peers";
    if (std::filesystem::is_directory(peersDir))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(peersDir))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                peers.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }

    // Takes two or more bytes in capital hex with single spaces, directly between backticks. A
    // lone byte such as `00` or a run with other text inside the backticks is not looked at.
    const std::regex run("`([0-9A-F]{2}(?: [0-9A-F]{2})+)`");
    size_t runs = 0;
    for (std::sregex_iterator m(readme.begin(), readme.end(), run), end; m != end; ++m, ++runs) {
        // The first group, without the backticks, so that it can be compared with the set.
        const std::string hex = (*m)[1];
        // The set needs the exact run, while for the scripts it is enough that the run occurs
        // somewhere, in the same spelling, even inside a longer one.
        if (covered.count(hex) == 0 && peers.find(hex) == std::string::npos)
            ADD_FAILURE() << "`" << hex << "` (README line "
                          << 1 + std::count(readme.begin(), readme.begin() + m->position(0), '\n')
                          << ") is no row's input or expected bytes, nor in tests/peers/";
    }
    // Without this the test would pass if the pattern matched nothing, for instance on an empty
    // README.
    EXPECT_GT(runs, 0u) << "no byte examples found in " << QV_README;
}

// The README shows these examples whole, as they are built and run.
TEST(Readme, ShowsItsExamplesWhole) {
    std::ifstream file(QV_README);
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const char* name : {"reuse.cpp", "framing.cpp"}) {
        const std::filesystem::path path =
            std::filesystem::path(QV_README).parent_path() / "examples" / "consumer" / name;
        std::ifstream in(path);
        // Stops the test if an example cannot be opened, so that an empty text is not compared in
        // its place.
        ASSERT_TRUE(in) << path;
        std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        while (program.rfind("//", 0) == 0) program.erase(0, program.find('\n') + 1);  // its heading comment
        // The search includes both fences, so the block must hold the program from its first line
        // after the heading to its end, byte for byte. The closing fence follows directly, which
        // means that the program's own last newline puts it on a new line.
        EXPECT_NE(readme.find("```cpp\n" + program + "```"), std::string::npos) << name << " differs from the README";
    }
}
