// ParseMode::Replace against a parse into a new structure. The first two bytes pick a type, the
// third where the rest is split into a first and a second input, the fourth the size of the pieces
// the second is read from (0: one buffer).
//
// A structure that read the first input reads the second by Replace: the result, every field and
// kept field, and the log lines are those of a new structure that reads the second by Add. The
// same holds for the JSON of both, read by parseFromJson.

#include <string>
#include <vector>

#include "fuzzcommon.h"
#include "qvpacketbasecpp.h"

namespace {

using Public::Base::JsonValue;
using Public::Base::SharedBuffer;
using Public::Base::SharedBufferArray;
using Quorvel::Protocol::ParseMode;
using Quorvel::Protocol::QVPacketOBjectBase;
using qvfuzz::QVPacket;
using qvfuzz::TypeEntry;

std::vector<std::string>* lines = nullptr;

// What a parse left: its result, the structure's bytes (every field and kept field, whether the
// structure can be serialized or not), its JSON and the lines written.
struct Outcome {
    bool ok;
    std::string bytes;
    std::string json;
    std::vector<std::string> lines;

    bool operator==(const Outcome& o) const {
        return ok == o.ok && bytes == o.bytes && json == o.json && lines == o.lines;
    }
};

template <class Parse>
Outcome outcome(QVPacket& packet, Parse parse) {
    std::vector<std::string> written;
    lines = &written;
    const bool ok = parse(packet);
    lines = nullptr;
    const QVPacketOBjectBase* handler = Quorvel::Protocol::getQVPacketOBjectBase(&packet);
    std::string bytes(handler->byteSize(packet) + Quorvel::Protocol::unknownFieldsByteSize(packet), '\0');
    const uint8_t* end = handler->serializeToArray(packet, reinterpret_cast<uint8_t*>(&bytes[0]));
    bytes.resize(static_cast<size_t>(end - reinterpret_cast<const uint8_t*>(bytes.data())));
    JsonValue json;
    handler->toJsonInto(packet, json);
    return {ok, bytes, json.toString(), written};
}

void expectSame(const TypeEntry& type, const Outcome& replaced, const Outcome& added, const char* what,
                const std::string& input) {
    if (replaced == added) return;
    qvfuzz::fail(type, what,
                 "input " + qvfuzz::hex(input) + "\nreplaced " + std::to_string(replaced.ok) + " " +
                     qvfuzz::hex(replaced.bytes) + "\nadded    " + std::to_string(added.ok) + " " +
                     qvfuzz::hex(added.bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool sink = [] {
        Public::Base::setPrinterSink([](Public::Base::LOG_Level, const char*, const char*, int line,
                                        const std::string& text) {
            if (lines != nullptr) lines->push_back(std::to_string(line) + " " + text);
        });
        return true;
    }();
    (void)sink;
    if (size < 4) return 0;
    const TypeEntry& type = qvfuzz::pickType(data);
    const std::string rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    const size_t split = rest.size() * data[2] / 255;
    const std::string first = rest.substr(0, split);
    const std::string second = rest.substr(split);
    const size_t piece = data[3];
    SharedBufferArray array;
    for (size_t at = 0; piece != 0 && at < second.size(); at += piece) array.push_back(SharedBuffer(second.substr(at, piece)));
    const auto parse = [&](ParseMode mode) {
        return [&, mode](QVPacket& packet) {
            return piece == 0 ? QVPacket::parseFromString(second, packet, true, mode)
                              : QVPacket::parseFromBytesArray(array, 0, second.size(), packet, true, mode);
        };
    };

    qvfuzz::Packet held(type);
    QVPacket::parseFromString(first, *held, false);
    const Outcome replaced = outcome(*held, parse(ParseMode::Replace));
    qvfuzz::Packet fresh(type);
    const Outcome added = outcome(*fresh, parse(ParseMode::Add));
    expectSame(type, replaced, added, "Replace differs from a parse into a new structure", second);

    // The JSON of what the two inputs gave, read the same ways.
    qvfuzz::Packet firstRecord(type);
    QVPacket::parseFromString(first, *firstRecord, false);
    JsonValue heldJson, json;
    Quorvel::Protocol::getQVPacketOBjectBase(firstRecord.get())->toJsonInto(*firstRecord, heldJson);
    Quorvel::Protocol::getQVPacketOBjectBase(fresh.get())->toJsonInto(*fresh, json);
    qvfuzz::Packet heldFromJson(type);
    QVPacket::parseFromJson(heldJson, heldFromJson.get(), false);
    const Outcome replacedJson = outcome(*heldFromJson, [&](QVPacket& packet) {
        return QVPacket::parseFromJson(json, &packet, true, ParseMode::Replace);
    });
    qvfuzz::Packet freshFromJson(type);
    const Outcome addedJson = outcome(*freshFromJson, [&](QVPacket& packet) {
        return QVPacket::parseFromJson(json, &packet, true, ParseMode::Add);
    });
    expectSame(type, replacedJson, addedJson, "Replace from JSON differs from a read into a new structure",
               json.toString());
    return 0;
}
