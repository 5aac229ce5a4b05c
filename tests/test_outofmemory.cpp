// Every call that promises a result when memory runs out, with each of its allocations failing in
// turn: alone, and from it on. The result is the one the call gives with memory, or its failure
// result; nothing is thrown and the process goes on.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "allocationfaults.h"
#include "messagetest.h"
#include "packets.h"
#include "qvpacketbasecpp.h"
#include "Base/Base64.h"
#include "Base/Compress.h"
#include "Base/JsonValue.h"
#include "Base/Printer.h"
#include "Base/SharedBufferArray.h"
#include "qvprotocol/qvevent.h"
#include "qvprotocol/qveventdetail.h"
#include "qvprotocol/qvprotolog.pb.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "qvprotocol/qvprotosystem.pb.h"
#include "qvprotocol/qvtestmessages.pb.h"
#include "qvprotocol/qvserverinfo.h"
#include "qvprotocol/qvservervolumeid.h"
#include "qvprotocol/qvstreamurl.h"
#include "testutil.h"

using namespace Quorvel::Protocol;
using Public::Base::Compress;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::SharedBufferArray;

namespace {

// Makes one call with the allocations of a sweep step failing, and notes what came of it.
class Window {
public:
    Window(size_t at, bool fromThenOn) : at_(at), fromThenOn_(fromThenOn) {}

    template <class Call>
    auto operator()(Call&& call) {
        decltype(call()) result{};
        AllocationFaults faults(at_, fromThenOn_);
        try {
            result = call();
        } catch (const std::bad_alloc&) {
            threw_ = true;
            threwBadAlloc_ = true;
        } catch (...) {
            threw_ = true;
        }
        made_ = faults.made();
        failed_ = faults.failed();
        return result;
    }

    size_t made() const { return made_; }
    size_t failed() const { return failed_; }
    bool threw() const { return threw_; }
    bool threwBadAlloc() const { return threwBadAlloc_; }

private:
    size_t at_;
    bool fromThenOn_;
    size_t made_ = 0;
    size_t failed_ = 0;
    bool threw_ = false;
    bool threwBadAlloc_ = false;
};

// A call and its failure result. `run` makes the call through the window and describes what it
// gave (after the window, so that describing it fails nothing). A call that may throw throws
// std::bad_alloc only, and leaves what `run` describes then as its failure result says.
struct FaultCase {
    const char* name;
    std::string failure;
    std::function<std::string(Window&)> run;
    bool mayThrow = false;
};

std::string describe(bool ok, const QVPacket& packet) {
    return ok ? toHex(QVPacket::serializeAsString(packet)) : "false";
}
std::string describe(const SharedBuffer& bytes) { return bytes.empty() ? "empty" : toHex(bytes.toStdString()); }

// Runs the sweep over one case. The call is made twice first: to let one-time work of the process
// happen, then to count its allocations with memory (a call that makes none has nothing to sweep).
void sweep(const FaultCase& c) {
    SCOPED_TRACE(c.name);
    Window warm(0, false);
    c.run(warm);
    Window reference(0, false);
    const std::string expected = c.run(reference);
    ASSERT_FALSE(reference.threw());
    for (size_t at = 1; at <= reference.made(); ++at) {
        for (bool fromThenOn : {false, true}) {
            Window window(at, fromThenOn);
            const std::string got = c.run(window);
            const bool thrown = window.threw() && !(c.mayThrow && window.threwBadAlloc());
            const bool sound = !thrown && window.failed() > 0 && (got == expected || got == c.failure);
            if (!sound) {
                ADD_FAILURE() << "allocation " << at << " of " << reference.made()
                              << (fromThenOn ? " and every one after it" : " alone") << " failing: "
                              << (thrown ? "an exception left the call" : "gave " + got) << "; expected "
                              << expected << " or " << c.failure << (window.failed() == 0 ? " (none failed)" : "");
                return;
            }
        }
    }
}

// A sink that takes every line and keeps none.
class QuietLog {
public:
    QuietLog()
        : previous_(Public::Base::setPrinterSink(
              [](Public::Base::LOG_Level, const char*, const char*, int, const std::string&) {})) {}
    ~QuietLog() { Public::Base::setPrinterSink(previous_); }

private:
    Public::Base::PrinterSink previous_;
};

// A request with texts past the short-text buffer, lists of texts, bytes and records, and a kept
// unknown field.
QVProtoEmailSendRequest mail() {
    QVProtoEmailSendRequest m;
    m.reqId = "request identifier 0001";
    m.emailAddrs = {"first.recipient@example.com", "second.recipient@example.com"};
    m.subject = "a subject longer than sixteen bytes";
    m.attachments = {SharedBuffer(std::string(40, 'a')), SharedBuffer(std::string(3, 'b'))};
    m.embeded.resize(2);
    m.embeded[0].data = SharedBuffer(std::string(20, 'c'));
    m.embeded[1].type = "image/jpeg; name=picture.jpg";
    return m;
}
const std::string& mailWire() {
    static const std::string wire = QVPacket::serializeAsString(mail()) + hexBytes("F8 07 2A");  // field 127: kept
    return wire;
}

// An element of a list in which a required field never arrives is kept aside.
const std::string kCameraQuery = hexBytes("12 04 08 01 10 02 12 02 08 01 12 02 10 02");

QVProtoEventAlarmDetail alarmDetail() {
    QVProtoEventAlarmDetail d;
    d.cameraInfo.id.deviceId = 1001;
    d.cameraInfo.id.channelId = 2;
    d.cameraInfo.name = "Entrance camera of the north gate";
    d.hanppenStatus = 1;
    return d;
}

QVServerInfo server() {
    QVServerInfo s;
    s.notify.serverInfo.serverId = "server identifier 0001";
    s.notify.serverInfo.ipAddrs = {"192.168.100.200", "10.200.100.50"};
    s.notify.otherServers.resize(1);
    s.notify.otherServers[0].serverInfo.serverId = "another server identifier";
    return s;
}

// What a record held before it reads a buffer.
QVServerInfo heldServer() {
    QVServerInfo s;
    s.notify.serverInfo.serverId = "held before";
    s.opttype = 4;
    return s;
}

QVServerConnectedInfo link() {
    QVServerConnectedInfo l;
    l.myServerId = "server identifier 0001";
    l.connectedServerId = {"server identifier 0002", "server identifier 0003"};
    return l;
}

// Reads the buffer into `record`; "unchanged" when the read failed and left the record as it was.
template <class Record>
std::string parsedBuffer(Window& w, Record record, const SharedBuffer& buffer) {
    const std::string before = toHex(QVPacket::serializeAsString(record));
    const bool ok = w([&] { return record.parseBuffer(buffer); });
    const std::string after = toHex(QVPacket::serializeAsString(record));
    if (!ok) return after == before ? "unchanged" : "false, changed";
    return after;
}

std::string textOf(const std::string& text) { return text.empty() ? "empty" : text; }

template <class Parse>
FaultCase urlCase(const char* name, std::string url, Parse parse) {
    return {name, "false", [url, parse](Window& w) { return parse(w, url); }};
}

std::string cameraText(const CameraId& c) { return std::to_string(c.deviceId) + "/" + std::to_string(c.channelId); }

// The out-arguments of the recording URL parsers; each parser fills those it has.
struct Recording {
    CameraId camera;
    QVProtoStreamType type{};
    VodDownloadUrlType urlType{};
    uint64_t start = 0, stop = 0;
    std::string fileName, extra;
    bool fc = false;
    StreamUrlModel model{};
};

// A text out-argument holds this before a call; on false it holds that still, or what the URL gives.
const char kHeldText[] = "a text the caller set before the call";
bool heldOrRead(const std::string& got, const std::string& read) { return got == kHeldText || got == read; }

// `parse(url, recording)` calls one recording URL parser. On false, each text out-argument holds
// what the caller set or what the URL gives.
template <class Parse>
FaultCase recordingCase(const char* name, std::string url, Parse parse) {
    return urlCase(name, std::move(url), [parse](Window& w, const std::string& u) {
        Recording given;  // what the URL gives, read with memory
        parse(u, given);
        Recording r;
        r.fileName = r.extra = kHeldText;
        const bool ok = w([&] { return parse(u, r); });
        if (ok)
            return cameraText(r.camera) + " " + std::to_string(r.stop - r.start) + " " + r.fileName + "|" + r.extra;
        if (heldOrRead(r.fileName, given.fileName) && heldOrRead(r.extra, given.extra)) return std::string("false");
        return "false, fileName " + r.fileName + ", extra " + r.extra;
    });
}

// serializeAsJson of the record.
template <class T>
FaultCase toJsonCase(const char* name, T record) {
    return {name, "null", [record](Window& w) {
                const JsonValue json = w([&] { return QVPacket::serializeAsJson(record); });
                return json.isNull() ? "null" : json.toString();
            }};
}

// parseFromJson of the record's JSON into a fresh one.
template <class T>
FaultCase fromJsonCase(const char* name, const T& record) {
    return {name, "false", [json = QVPacket::serializeAsJson(record)](Window& w) {
                T read;
                const bool ok = w([&] { return QVPacket::parseFromJson(json, &read); });
                return describe(ok, read);
            }};
}

// A request that a structure held before it reads mailWire() by Replace: fewer and shorter texts,
// more attachments and embedded records, two kept fields.
const std::string& heldMailWire() {
    static const std::string wire = [] {
        QVProtoEmailSendRequest m;
        m.reqId = "r";
        m.emailAddrs = {"a@b"};
        m.attachments = {SharedBuffer(std::string(1, 'x')), SharedBuffer(std::string(1, 'y')),
                         SharedBuffer(std::string(1, 'z'))};
        m.embeded.resize(3);
        m.embeded[2].type = "t";
        return QVPacket::serializeAsString(m) + hexBytes("F0 07 01 F8 07 02");  // fields 126 and 127: kept
    }();
    return wire;
}

// `parse(m, mode)` reads a message into m. By Replace into a structure that read heldMailWire(), it
// gives what it gives into a new structure; a failed read leaves a valid structure, which then
// reads the message again as a new one does.
using MailParse = std::function<bool(QVProtoEmailSendRequest&, ParseMode)>;
FaultCase replaceCase(const char* name, MailParse parse) {
    return {name, "false", [parse](Window& w) {
                QVProtoEmailSendRequest m;
                QVPacket::parseFromString(heldMailWire(), m);
                const bool ok = w([&] { return parse(m, ParseMode::Replace); });
                if (ok) return describe(ok, m);
                QVPacket::serializeAsString(m);
                QVProtoEmailSendRequest fresh;
                const bool again = parse(m, ParseMode::Replace), added = parse(fresh, ParseMode::Add);
                if (again == added && describe(again, m) == describe(added, fresh)) return std::string("false");
                return "false, then " + describe(again, m);
            }};
}

std::vector<FaultCase> entryPoints() {
    return {
        {"parseFromString", "false",
         [](Window& w) {
             QVProtoEmailSendRequest m;
             const bool ok = w([&] { return QVPacket::parseFromString(mailWire(), m); });
             return describe(ok, m);
         }},
        {"parseFromPtr with a list element kept aside", "false",
         [](Window& w) {
             QVProtoCameraQueryCond m;
             const bool ok = w([&] { return QVPacket::parseFromPtr(kCameraQuery.data(), kCameraQuery.size(), m); });
             return describe(ok, m);
         }},
        {"parseFromBytes", "false",
         [](Window& w) {
             const SharedBuffer bytes(mailWire());
             QVProtoEmailSendRequest m;
             const bool ok = w([&] { return QVPacket::parseFromBytes(bytes, m); });
             return describe(ok, m);
         }},
        {"parseFromBytesArray in pieces of 3 bytes", "false",
         [](Window& w) {
             SharedBufferArray array;
             for (size_t i = 0; i < mailWire().size(); i += 3) array.push_back(SharedBuffer(mailWire().substr(i, 3)));
             QVProtoEmailSendRequest m;
             const bool ok = w([&] { return QVPacket::parseFromBytesArray(array, 0, mailWire().size(), m); });
             return describe(ok, m);
         }},
        {"parseFromString, an Add into a full list of kept fields", "false",
         [](Window& w) {
             std::string held;
             for (int i = 0; i < 8; ++i) held += hexBytes("F8 07 01");
             QVProtoEmailSendRequest m;
             QVPacket::parseFromString(held, m);
             m.unknownFields.shrink_to_fit();  // the Add's field grows it by one
             const std::string added = hexBytes("F8 07 2A");
             const bool ok = w([&] { return QVPacket::parseFromString(added, m, true, ParseMode::Add); });
             return describe(ok, m);
         }},
        fromJsonCase("parseFromJson", mail()),
        replaceCase("parseFromString by Replace",
                    [](QVProtoEmailSendRequest& m, ParseMode mode) {
                        return QVPacket::parseFromString(mailWire(), m, true, mode);
                    }),
        replaceCase("parseFromBytesArray in pieces of 5 bytes by Replace",
                    [array = inPieces(mailWire(), 5)](QVProtoEmailSendRequest& m, ParseMode mode) {
                        return QVPacket::parseFromBytesArray(array, 0, mailWire().size(), m, true, mode);
                    }),
        replaceCase("parseFromJson by Replace",
                    [json = QVPacket::serializeAsJson(mail())](QVProtoEmailSendRequest& m, ParseMode mode) {
                        return QVPacket::parseFromJson(json, &m, true, mode);
                    }),
        {"parseFromString of a record that lacks a required field", "false",
         [](Window& w) {
             // Fails with memory too: its log lines are what is swept.
             const std::string bytes = hexBytes("0A 02 08 01 12 01 4E");
             QVProtoCameraInfo m;
             const bool ok = w([&] { return QVPacket::parseFromString(bytes, m); });
             return ok ? std::string("true") : "false";
         }},
        {"serializeAsString", "empty",
         [](Window& w) {
             const QVProtoEmailSendRequest m = mail();
             return textOf(toHex(w([&] { return QVPacket::serializeAsString(m); })));
         }},
        {"serializeAsBytes", "empty",
         [](Window& w) {
             const QVProtoEmailSendRequest m = mail();
             return describe(w([&] { return QVPacket::serializeAsBytes(m); }));
         }},
        {"serializeAsBuffer and serializeBytesLen", "0",
         [](Window& w) {
             QVProtoEmailSendRequest m;
             QVPacket::parseFromString(mailWire(), m);  // its kept field is written too
             char buffer[512];
             const uint64_t n = w([&] {
                 const uint64_t size = QVPacket::serializeBytesLen(m);
                 return size == QVPacket::serializeAsBuffer(m, buffer, sizeof buffer) ? size : 0;
             });
             return n == 0 ? "0" : toHex(std::string(buffer, n));
         }},
        toJsonCase("serializeAsJson", mail()),
        toJsonCase("serializeAsJson of a record that lacks a required text", QVServerInfo()),  // no server id
        // The object of a record of 42 fields has its index rebuilt past 32 members.
        toJsonCase("serializeAsJson of a record of 42 fields", QVProtoLogEventSourceDetail()),
        fromJsonCase("parseFromJson of a record of 42 fields", QVProtoLogEventSourceDetail()),
        {"TypeEntry::create", "null",
         [](Window& w) {
             const TypeEntry* entry = nullptr;
             for (const TypeEntry& type : registeredTypes())
                 if (std::strcmp(type.name, "QVProtoServerRecvInfo") == 0) entry = &type;
             QVPacket* packet = w([&] { return entry->create(); });
             if (packet == nullptr) return std::string("null");
             const std::string made = packet->typeName();
             entry->destroy(packet);
             return made;
         }},
    };
}

// A line as the default sink writes it.
std::string lineOf(const char* function, int line, const std::string& text) {
    return "[WARN] public/qvprotocol/src/qvpacket:" + std::to_string(line) + " Quorvel::Protocol::QVPacket::" +
           function + ": " + text + "\n";
}

// Calls that refuse a structure for its missing fields. Each writes, to standard error, the
// missing-fields line, or its plain failure line when there is no memory for that one; what it
// wrote is described after the window.
std::vector<FaultCase> refusals() {
    const std::string missing = " message of type \"QVProtoIOTSensorId\" because it is missing required fields: "
                                "gatewayId,euiId";
    const std::string wire = hexBytes("0A 00 12 00");  // both texts arrive, empty
    SharedBufferArray array;
    array.push_back(SharedBuffer(wire));
    const JsonValue none(JsonValue::objectValue);
    const QVProtoIOTSensorId empty;
    struct Row {
        const char* name;
        std::function<bool()> call;  // false: refused
        const char* checkFunction;
        int checkLine;
        const char* verb;
        const char* function;  // of the plain line
        int line;
    };
    const Row rows[] = {
        {"parseFromString", [=] {
             QVProtoIOTSensorId id;
             return QVPacket::parseFromString(wire, id);
         },
         "parseFromPtr", 88, "Parse", "parseFromPtr", 77},
        {"parseFromBytesArray", [=] {
             QVProtoIOTSensorId id;
             return QVPacket::parseFromBytesArray(array, 0, wire.size(), id);
         },
         "parseFromBytesArray", 119, "Parse", "parseFromBytesArray", 108},
        {"parseFromJson", [=] {
             QVProtoIOTSensorId id;
             return QVPacket::parseFromJson(none, &id);
         },
         "parseFromJson", 148, "Parse", "parseFromJson", 137},
        {"serializeAsString", [=] { return !QVPacket::serializeAsString(empty).empty(); }, "serializeAsString", 222,
         "Serialize", "serializeAsString", 222},
        {"serializeAsBytes", [=] { return !QVPacket::serializeAsBytes(empty).empty(); }, "serializeBytesLen", 163,
         "Serialize", "serializeAsBytes", 202},
        {"serializeAsBuffer", [=] {
             char buffer[16];
             return QVPacket::serializeAsBuffer(empty, buffer, sizeof buffer) != 0;
         },
         "serializeBytesLen", 163, "Serialize", "serializeAsBuffer", 163},
        {"serializeBytesLen", [=] { return QVPacket::serializeBytesLen(empty) != 0; }, "serializeBytesLen", 163,
         "Serialize", "serializeBytesLen", 163},
        {"serializeAsJson", [=] { return !QVPacket::serializeAsJson(empty).isNull(); }, "serializeAsJson", 251,
         "Serialize", "serializeAsJson", 251},
    };
    std::vector<FaultCase> cases;
    for (const Row& row : rows) {
        const std::string full =
            lineOf(row.checkFunction, row.checkLine, "CHECK failed: Can't " + std::string(row.verb) + missing);
        const std::string plain =
            lineOf(row.function, row.line, std::string(row.function) + " failed: QVProtoIOTSensorId");
        cases.push_back({row.name, "false, the plain line", [row, full, plain](Window& w) {
                             testing::internal::CaptureStderr();
                             const bool ok = w(row.call);
                             const std::string written = testing::internal::GetCapturedStderr();
                             if (ok) return std::string("true");
                             if (written == full) return std::string("false, the missing-fields line");
                             if (written == plain) return std::string("false, the plain line");
                             return "false, " + (written.empty() ? "no line" : written);
                         }});
    }
    return cases;
}

std::vector<FaultCase> jsonCalls() {
    const auto parse = [](std::string text) {
        return [text](Window& w) {
            JsonValue value(JsonValue::objectValue);
            const bool ok = w([&] { return JsonValue::parse(text, value); });
            if (!ok) return std::string(value.isNull() ? "false" : "false, not null");
            return value.toString();
        };
    };
    std::string nested(900, '[');
    nested += std::string(900, ']');
    const std::string members =
        R"({"a long member name":[1,-2,3.5,"a text longer than the short buffer",true,null],"b":{"c":{}}})";
    // Past 16 and 32 members an object's index is built and rebuilt.
    std::string wide = "{";
    for (int i = 0; i < 40; ++i) wide += (i == 0 ? "\"m" : ",\"m") + std::to_string(i) + "\":" + std::to_string(i);
    wide += "}";
    return {
        {"JsonValue::parse", "false", parse(members)},
        {"JsonValue::parse of [1,2,3]", "false", parse("[1,2,3]")},
        {"JsonValue::parse of 900 nested arrays", "false", parse(nested)},
        {"JsonValue::parse of an object of 40 members", "false", parse(wide)},
        {"JsonValue::toString", "empty",
         [members](Window& w) {
             JsonValue value;
             JsonValue::parse(members, value);
             return textOf(w([&] { return value.toString(); }));
         }},
        {"JsonValue::toStyledString", "empty",
         [members](Window& w) {
             JsonValue value;
             JsonValue::parse(members, value);
             return textOf(w([&] { return value.toStyledString(); }));
         }},
        {"JsonValue::toStyledString(WriteStyle)", "empty",
         [members](Window& w) {
             JsonValue value;
             JsonValue::parse(members, value);
             return describe(w([&] { return value.toStyledString(JsonValue::WriteStyle_Compact); }));
         }},
    };
}

// The interpreters' callables, made before the calls (making one allocates).
struct Callables {
    QVEvent::Translate translate = [](const std::string& text) { return text; };
    QVEvent::ErrorText errorText = [](unsigned int code) { return "error " + std::to_string(code); };
};

std::vector<FaultCase> helpers() {
    const Callables call;
    std::vector<FaultCase> cases = {
        {"QVEvent::parse", "false",
         [=](Window& w) {
             QVEvent event(QVProtoEventTrigger_MotionDetection, QVPacket::serializeAsBytes(alarmDetail()));
             const bool ok = w([&] { return event.parse(call.translate, call.errorText); });
             return ok ? event.getEventTypeString() + ": " + event.getDetailString() + " " + event.getSource()
                       : "false";
         }},
        {"QVEvent::getBase64JsonSource", "empty",
         [](Window& w) {
             QVEvent event(QVProtoEventTrigger_MotionDetection, QVPacket::serializeAsBytes(alarmDetail()));
             return textOf(w([&] { return event.getBase64JsonSource(); }));
         }},
        {"QVEvent::getBase64JsonSource of an export", "empty",
         [](Window& w) {
             QVProtoEventExportNotify notify;
             notify.sessionId = "export session identifier";
             notify.exportDir = "/exports/of/the/north/gate";
             QVProtoEventExportDetail detail;
             detail.extendParam = QVPacket::serializeAsBytes(notify);
             QVEvent event(static_cast<QVProtoEventTrigger>(400), &detail);
             return textOf(w([&] { return event.getBase64JsonSource(); }));
         }},
        {"QVAction::parse", "false",
         [=](Window& w) {
             QVAction action(static_cast<QVProtoEventAction>(2),
                             QVPacket::serializeAsBytes(alarmDetail().cameraInfo));
             const bool ok = w([&] { return action.parse(call.translate); });
             return ok ? action.getTarget() + ": " + action.getDetailString() : "false";
         }},
        {"createEventDetail", "null",
         [](Window& w) {
             const SharedBuffer bytes = QVPacket::serializeAsBytes(alarmDetail());
             const std::shared_ptr<QVPacket> detail =
                 w([&] { return createEventDetail(QVProtoEventTrigger_MotionDetection, nullptr, bytes); });
             return detail ? toHex(QVPacket::serializeAsString(*detail)) : "null";
         }},
        {"createEventDetail from a record", "null",
         [](Window& w) {
             const QVProtoEventAlarmDetail record = alarmDetail();
             const std::shared_ptr<QVPacket> detail = w(
                 [&] { return createEventDetail(QVProtoEventTrigger_MotionDetection, &record, SharedBuffer()); });
             return detail ? toHex(QVPacket::serializeAsString(*detail)) : "null";
         }},
        {"createActionDetail", "null",
         [](Window& w) {
             const SharedBuffer bytes = QVPacket::serializeAsBytes(alarmDetail().cameraInfo);
             const std::shared_ptr<QVPacket> detail =
                 w([&] { return createActionDetail(static_cast<QVProtoEventAction>(2), bytes); });
             return detail ? toHex(QVPacket::serializeAsString(*detail)) : "null";
         }},
        {"QVServerInfo::parseBuffer, compressed", "unchanged",
         [](Window& w) {
             const SharedBuffer buffer = server().toBuffer();
             return parsedBuffer(w, heldServer(), buffer);
         }},
        {"QVServerInfo::parseBuffer, plain", "unchanged",
         [](Window& w) {
             const SharedBuffer buffer = QVPacket::serializeAsBytes(server().notify);
             return parsedBuffer(w, heldServer(), buffer);
         }},
        {"QVServerInfo::toBuffer", "empty",
         [](Window& w) {
             const QVServerInfo s = server();
             return describe(w([&] { return s.toBuffer(); }));
         }},
        {"QVServerConnectedInfo::parseBuffer", "unchanged",
         [](Window& w) {
             const SharedBuffer buffer = link().toBuffer();
             QVServerConnectedInfo held;
             held.myServerId = "held before";
             return parsedBuffer(w, held, buffer);
         }},
        {"QVServerConnectedInfo::toBuffer", "empty",
         [](Window& w) {
             const QVServerConnectedInfo l = link();
             return describe(w([&] { return l.toBuffer(); }));
         }},
        {"QVServerVolumeId::parseString", "unchanged",
         [](Window& w) {
             QVServerVolumeId id("#old server@old volume@1");
             const std::string before = id.toString();
             const std::string text = "12_3#server identifier 0001@volume identifier@77$5";
             const bool ok = w([&] { return id.parseString(text); });
             if (!ok) return std::string(id.toString() == before ? "unchanged" : "false, changed");
             return id.toString();
         }},
        {"QVServerVolumeId::isRecordIdString", "false",
         [](Window& w) {
             const std::string text = "server identifier@volume@42";
             const bool ok = w([&] { return QVServerVolumeId::isRecordIdString(text); });
             return ok ? std::string("true") : "false";
         }},
        {"Compress::encode", "false",
         [](Window& w) {
             const SharedBuffer plain(std::string(3000, 'x') + "a text that ends the input");
             SharedBuffer packed(std::string("held before"));
             const bool ok = w([&] { return Compress::encode(plain, packed, Compress::Algorithm_Zlib); });
             if (!ok) return std::string(packed.empty() ? "false" : "false, out not empty");
             SharedBuffer back;
             return Compress::decode(packed, back, Compress::Algorithm_Zlib) ? describe(back) : "undecodable";
         }},
        {"Compress::decode", "false",
         [](Window& w) {
             SharedBuffer packed;
             Compress::encode(SharedBuffer(std::string(3000, 'x') + "a text that ends the input"), packed,
                              Compress::Algorithm_Zlib);
             SharedBuffer back(std::string("held before"));
             const bool ok = w([&] { return Compress::decode(packed, back, Compress::Algorithm_Zlib); });
             if (!ok) return std::string(back.empty() ? "false" : "false, out not empty");
             return describe(back);
         }},
    };

    // The stream URL parsers, each on a URL of its kind with texts past the short-text buffer.
    const std::string host = "rtsp://a-user-name:a-password@stream.host.example.com:554/";
    cases.push_back(urlCase("parseStreamUrlType", host + "frondenddownload/x", [](Window& w, const std::string& url) {
        const StreamUrlType type = w([&] { return QVStreamUrl::parseStreamUrlType(url); });
        return type == StreamUrlType_None ? std::string("false") : std::to_string(type);
    }));
    cases.push_back(urlCase("parseLiveStreamUrl", host + "live/1001/2/1/0?extendtimestamp&analyzestream",
                            [](Window& w, const std::string& url) {
                                CameraId c;
                                QVProtoStreamType type{};
                                StreamUrlModel model{};
                                bool extend = false, analyze = false;
                                const bool ok = w([&] {
                                    return QVStreamUrl::parseLiveStreamUrl(url, c, type, model, extend, analyze);
                                });
                                return ok ? cameraText(c) + (extend && analyze ? " both" : "") : "false";
                            }));
    cases.push_back(urlCase("parseTalkbackStreamUrl", host + "talkback/1001/2/0", [](Window& w, const std::string& url) {
        CameraId c;
        StreamUrlModel model{};
        const bool ok = w([&] { return QVStreamUrl::parseTalkbackStreamUrl(url, c, model); });
        return ok ? cameraText(c) : "false";
    }));
    cases.push_back(urlCase("parsePublishStreamUrl", host + "publish/1/first publish name/second publish name/0",
                            [](Window& w, const std::string& url) {
                                StreamUrlPublishType type{};
                                StreamUrlModel model{};
                                std::string first, second;  // what the URL gives
                                QVStreamUrl::parsePublishStreamUrl(url, type, first, second, model);
                                std::string f = kHeldText, s = kHeldText;
                                const bool ok =
                                    w([&] { return QVStreamUrl::parsePublishStreamUrl(url, type, f, s, model); });
                                if (ok) return f + "|" + s;
                                if (heldOrRead(f, first) && heldOrRead(s, second)) return std::string("false");
                                return "false, " + f + "|" + s;
                            }));
    const std::string byTime = "/1001/2/1/20260101120000000_0/20260101130000000_0/extra text of the url/0";
    const std::string byFile =
        "/1001/2/" + Public::Base::Base64::encode("a file name of a recording") + "/extra text of the url/0";
    using R = Recording;
    const auto vod = [](const std::string& u, R& r) {
        return QVStreamUrl::parseVodStreamUrl(u, r.camera, r.type, r.urlType, r.start, r.stop, r.fileName, r.fc,
                                              r.extra, r.model);
    };
    const auto download = [](const std::string& u, R& r) {
        return QVStreamUrl::parseDownloadStreamUrl(u, r.camera, r.type, r.urlType, r.start, r.stop, r.fileName, r.extra,
                                                   r.model);
    };
    cases.push_back(recordingCase("parseVodStreamUrl by time", host + "vod/0" + byTime + "?fc", vod));
    cases.push_back(recordingCase("parseVodStreamUrl by file", host + "vod/1" + byFile, vod));
    cases.push_back(recordingCase("parseDownloadStreamUrl", host + "download/0" + byTime, download));
    cases.push_back(recordingCase("parseDownloadStreamUrl by file", host + "download/1" + byFile, download));
    cases.push_back(recordingCase("parseVodApiStreamUrl", host + "vodapi/0" + byTime, [](const std::string& u, R& r) {
        return QVStreamUrl::parseVodApiStreamUrl(u, r.camera, r.type, r.start, r.stop, r.fc, r.extra, r.model);
    }));
    cases.push_back(recordingCase("parseFrontEndVodStreamUrl", host + "frondendvod/0" + byTime,
                                  [](const std::string& u, R& r) {
                                      return QVStreamUrl::parseFrontEndVodStreamUrl(u, r.camera, r.type, r.start,
                                                                                    r.stop, r.extra, r.model);
                                  }));
    cases.push_back(recordingCase("parseFrontEndDownloadStreamUrl", host + "frondenddownload/0" + byTime,
                                  [](const std::string& u, R& r) {
                                      return QVStreamUrl::parseFrontEndDownloadStreamUrl(u, r.camera, r.type, r.start,
                                                                                         r.stop, r.extra, r.model);
                                  }));
    cases.push_back(recordingCase("parseAnrStreamUrl",
                                  host + "anr/1001/2/1/20260101120000000_000/20260101130000000_000/0",
                                  [](const std::string& u, R& r) {
                                      return QVStreamUrl::parseAnrStreamUrl(u, r.camera, r.type, r.start, r.stop,
                                                                            r.model);
                                  }));
    cases.push_back(urlCase("parseStreamUrlTime", "20260101120000123_0", [](Window& w, const std::string& text) {
        uint64_t time = 0;
        const bool ok = w([&] { return QVStreamUrl::parseStreamUrlTime(text, time); });
        return ok ? std::to_string(time % 1000) : "false";
    }));
    cases.push_back(urlCase("parseRTSPPushStreamUrl", "PushRTSPStream_a key longer than the short buffer_V1.0",
                            [](Window& w, const std::string& text) {
                                std::string given;
                                QVStreamUrl::parseRTSPPushStreamUrl(text, given);
                                std::string key = kHeldText;
                                const bool ok = w([&] { return QVStreamUrl::parseRTSPPushStreamUrl(text, key); });
                                if (ok) return key;
                                return heldOrRead(key, given) ? "false" : "false, " + key;
                            }));
    return cases;
}

// Calls that may throw std::bad_alloc: when they do, nothing is left half made.
std::vector<FaultCase> throwingCalls() {
    const Callables call;
    return {
        {"a copy of a QVEvent", "no copy",
         [=](Window& w) {
             QVEvent event(QVProtoEventTrigger_MotionDetection, QVPacket::serializeAsBytes(alarmDetail()));
             event.parse(call.translate, call.errorText);
             const std::unique_ptr<QVEvent> copy = w([&] { return std::make_unique<QVEvent>(event); });
             return copy ? copy->getEventTypeString() + ": " + copy->getDetailString() : "no copy";
         },
         true},
        {"a copy of a QVAction", "no copy",
         [=](Window& w) {
             QVProtoActionCameraAddTagDetail tag;
             tag.cameraInfo = alarmDetail().cameraInfo;
             QVAction action(static_cast<QVProtoEventAction>(1), QVPacket::serializeAsBytes(tag));
             action.parse(call.translate);
             const std::unique_ptr<QVAction> copy = w([&] { return std::make_unique<QVAction>(action); });
             return copy ? copy->getTarget() + ": " + copy->getDetailString() : "no copy";
         },
         true},
        {"JsonValue members added one by one", "every member added is found",
         [](Window& w) {
             std::vector<std::string> keys;
             for (int i = 0; i < 40; ++i) keys.push_back("member " + std::to_string(i) + " of a wide object");
             JsonValue object(JsonValue::objectValue);
             w([&] {
                 for (size_t i = 0; i < keys.size(); ++i) object[keys[i]] = JsonValue(Public::Base::Value(i));
                 return true;
             });
             for (size_t i = 0; i < object.size(); ++i)
                 if (!object.isMember(keys[i]) || object[keys[i]]->toUint64() != i) return std::string("broken");
             return std::string("every member added is found");
         },
         true},
    };
}

// ---- a Replace over every type -------------------------------------------------------------------

// The values of one message: `count` elements in each list (records down to three levels), texts
// and bytes of `letters` times `letter`, every number `number`, every flag `flag`.
struct Shape {
    int count;
    size_t letters;
    char letter;
    uint64_t number;
    bool flag;
    float real;
};
const Shape kHeld{3, 20, 'o', 777777, true, 777.5f};  // what no input below holds
const Shape kArriving{2, 40, 'n', 5, false, 0.25f};

void appendVarint(std::string& out, uint64_t v) {
    for (; v >= 0x80; v >>= 7) out += static_cast<char>(v | 0x80);
    out += static_cast<char>(v);
}
void appendLengthDelimited(std::string& out, int number, const std::string& body) {
    appendVarint(out, (static_cast<uint64_t>(number) << 3) | 2);
    appendVarint(out, body.size());
    out += body;
}

// The wire bytes of a record of type `d` with every field set as `s` says.
std::string shapedBytes(const google::protobuf::Descriptor* d, const Shape& s, int depth) {
    using google::protobuf::FieldDescriptor;
    std::string out;
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        const bool record = f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
        if (f->is_repeated() && record && depth >= 3) continue;  // records that list their own type
        for (int k = 0; k < (f->is_repeated() ? s.count : 1); ++k) {
            if (record) {
                appendLengthDelimited(out, f->number(), shapedBytes(f->message_type(), s, depth + 1));
            } else if (f->cpp_type() == FieldDescriptor::CPPTYPE_STRING) {
                appendLengthDelimited(out, f->number(), std::string(s.letters, s.letter));
            } else if (f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT) {
                appendVarint(out, (static_cast<uint64_t>(f->number()) << 3) | 5);
                char bits[4];
                memcpy(bits, &s.real, 4);
                out.append(bits, 4);
            } else {
                appendVarint(out, static_cast<uint64_t>(f->number()) << 3);
                appendVarint(out, f->cpp_type() == FieldDescriptor::CPPTYPE_BOOL ? uint64_t(s.flag) : s.number);
            }
        }
    }
    // Kept fields: field 100 is no field of any type.
    if (depth == 0)
        for (int k = 0; k < s.count; ++k) appendLengthDelimited(out, 100, std::string(s.letters, s.letter));
    return out;
}

// Parses through a coded stream, which may throw std::bad_alloc: when one does, the structure is
// still one that serializes, and the stream stands within the bytes it had handed out.
std::vector<FaultCase> codedStreamCalls() {
    std::vector<FaultCase> cases;
    for (int limit : {-1, static_cast<int>(mailWire().size())})
        cases.push_back({limit < 0 ? "a request through a coded stream of 7-byte blocks" : "the same within a limit",
                         "thrown, the stream within its bytes", [limit](Window& w) {
                             BlockCopies copies(mailWire(), 7);
                             google::protobuf::io::CopyingInputStreamAdaptor adaptor(&copies, 7);
                             google::protobuf::io::CodedInputStream input(&adaptor);
                             if (limit >= 0) input.PushLimit(limit);
                             QVProtoEmailSendRequest m;
                             const QVPacketOBjectBase* handler = getQVPacketOBjectBase(&m);
                             const ParseStatus status = w([&] { return handler->parseStatus(m, &input); });
                             const std::string held = toHex(everyByteOf(m));
                             const int at = input.CurrentPosition();
                             if (w.threw())
                                 return at >= 0 && at <= static_cast<int>(mailWire().size())
                                            ? std::string("thrown, the stream within its bytes")
                                            : "thrown, the stream at " + std::to_string(at);
                             return std::to_string(static_cast<int>(status)) + " at " + std::to_string(at) + ": " + held;
                         },
                         true});
    return cases;
}

// What a structure keeps of kHeld: its letters, its number (a varint), or in JSON its number, its
// real and its flags.
std::string heldValuesIn(const QVPacket& packet) {
    std::string found;
    const std::string bytes = everyByteOf(packet);
    if (bytes.find(std::string(4, kHeld.letter)) != std::string::npos) found += " letters";
    if (bytes.find(hexBytes("B1 BC 2F")) != std::string::npos) found += " a number";
    const std::string json = getQVPacketOBjectBase(&packet)->toJson(packet).toString();
    for (const char* text : {"777777", "777.5", "true"})
        if (json.find(text) != std::string::npos) found += std::string(" ") + text + " in JSON";
    return found;
}

// A structure of `type` that read kHeld's message reads kArriving's by Replace, from the wire or
// from JSON; when that fails, nothing of kHeld is left in it.
FaultCase replaceEveryTypeCase(const TypeEntry& type, bool json) {
    const google::protobuf::Descriptor* d = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
        std::string("QuorvelStock.Protocol.") + type.name);
    const std::string held = d != nullptr ? shapedBytes(d, kHeld, 0) : std::string();
    const std::string arriving = d != nullptr ? shapedBytes(d, kArriving, 0) : std::string();
    return {type.name, "false", [&type, held, arriving, json](Window& w) {
                const std::unique_ptr<QVPacket, void (*)(QVPacket*)> read(type.create(), type.destroy);
                const std::unique_ptr<QVPacket, void (*)(QVPacket*)> target(type.create(), type.destroy);
                QVPacket::parseFromString(arriving, *read, false);
                const JsonValue arrivingJson = getQVPacketOBjectBase(read.get())->toJson(*read);
                QVPacket::parseFromString(held, *target, false);
                const bool ok = w([&] {
                    return json ? QVPacket::parseFromJson(arrivingJson, target.get(), false, ParseMode::Replace)
                                : QVPacket::parseFromString(arriving, *target, false, ParseMode::Replace);
                });
                const std::string kept = heldValuesIn(*target);
                if (!kept.empty()) return std::string(ok ? "true" : "false") + ", keeps" + kept;
                return ok ? toHex(everyByteOf(*target)) : std::string("false");
            }};
}

}  // namespace

TEST(OutOfMemory, EntryPointsGiveTheirResultOrTheirFailure) {
    QuietLog quiet;
    for (const FaultCase& c : entryPoints()) sweep(c);
}

// Through the default sink: a refused structure leaves a line, whichever allocation fails.
// Whichever allocation fails, a Replace into a structure that held more (longer lists, shorter
// texts, other kept fields) leaves part of the input and nothing from before, for every type.
TEST(OutOfMemory, ReplaceOfEveryTypeLeavesNothingFromBefore) {
    for (const TypeEntry& type : registeredTypes())
        for (bool json : {false, true}) sweep(replaceEveryTypeCase(type, json));
}

TEST(OutOfMemory, RefusedStructuresLeaveALine) {
    for (const FaultCase& c : refusals()) {
        Window memory(0, false);
        EXPECT_EQ(c.run(memory), "false, the missing-fields line") << c.name;
        sweep(c);
    }
}

TEST(OutOfMemory, JsonTextGivesItsResultOrItsFailure) {
    for (const FaultCase& c : jsonCalls()) sweep(c);
}

TEST(OutOfMemory, HelpersGiveTheirResultOrTheirFailure) {
    QuietLog quiet;
    for (const FaultCase& c : helpers()) sweep(c);
}

TEST(OutOfMemory, CallsThatThrowLeaveNothingHalfMade) {
    for (const FaultCase& c : throwingCalls()) sweep(c);
}

TEST(OutOfMemory, CodedStreamsLeaveAStructureAndTheStreamWithinItsBytes) {
    for (const FaultCase& c : codedStreamCalls()) sweep(c);
}

// With no memory left at all, the failure lines still reach the default sink, standard error.
TEST(OutOfMemory, FailureLinesAreWrittenWithoutMemory) {
    const std::string halfId = hexBytes("08 01");  // channelId never arrives
    const QVProtoEmailSendRequest request = mail();
    const struct {
        const char* name;
        std::function<bool()> call;  // false: the call failed
        const char* line;
    } cases[] = {
        {"a parse of bad input",
         [&] {
             QVProtoCameraId id;
             return QVPacket::parseFromString(halfId, id);
         },
         "[WARN] public/qvprotocol/src/qvpacket:77 Quorvel::Protocol::QVPacket::parseFromPtr: parseFromPtr failed: "
         "QVProtoCameraId\n"},
        {"a parse into a structure whose type has no handler",
         [&] {
             QVTestNode node;
             return QVPacket::parseFromString(halfId, node);
         },
         "[ERROR] public/qvprotocol/src/qvpacket:22 Quorvel::Protocol::getQVPacketOBjectBase: "
         "Quorvel::Protocol::getQVPacketOBjectBase 22 QVTestNode ObjectFiledCallbackMap not find\n"
         "[WARN] public/qvprotocol/src/qvpacket:77 Quorvel::Protocol::QVPacket::parseFromPtr: parseFromPtr failed: "
         "QVTestNode\n"},
        {"a serializer without memory for its result", [&] { return !QVPacket::serializeAsString(request).empty(); },
         "[WARN] public/qvprotocol/src/qvpacket:222 Quorvel::Protocol::QVPacket::serializeAsString: "
         "serializeAsString failed: QVProtoEmailSendRequest\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        bool ok;
        {
            AllocationFaults none(1, true);
            ok = c.call();
        }
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok);
        EXPECT_EQ(written, c.line);
    }
}
