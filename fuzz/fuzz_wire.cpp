// Wire form: the first two bytes pick a type, the rest is parsed as that type's bytes.

#include "fuzzcommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::silenceLog();
    if (size < 2) return 0;
    const qvfuzz::TypeEntry& type = qvfuzz::pickType(data);
    qvfuzz::Packet packet(type);
    if (qvfuzz::QVPacket::parseFromPtr(data + 2, size - 2, *packet, false)) {
        qvfuzz::checkWireRoundTrip(type, *packet);
        // It writes JSON, which reads back into a structure that writes the same JSON.
        const Public::Base::JsonValue json = qvfuzz::QVPacket::serializeAsJson(*packet);
        if (json.isNull()) qvfuzz::fail(type, "an accepted structure writes no JSON");
        qvfuzz::Packet fromJson(type);
        if (!qvfuzz::QVPacket::parseFromJson(json, fromJson.get(), false))
            qvfuzz::fail(type, "its JSON does not read", json.toString());
        const std::string text = json.toString();
        const std::string again = qvfuzz::QVPacket::serializeAsJson(*fromJson).toString();
        if (again != text) qvfuzz::fail(type, "its JSON reads back as other JSON", text + "\n" + again);
        // Parsing its bytes into a structure that already holds them adds to it exactly as parsing
        // the bytes twice over in one go (the written bytes, which the parse reads to the end).
        const std::string bytes = qvfuzz::QVPacket::serializeAsString(*packet);
        qvfuzz::Packet once(type);
        qvfuzz::Packet twice(type);
        if (!bytes.empty() && qvfuzz::QVPacket::parseFromString(bytes, *once, false) &&
            qvfuzz::QVPacket::parseFromString(bytes, *once, false) &&
            qvfuzz::QVPacket::parseFromString(bytes + bytes, *twice, false) &&
            qvfuzz::QVPacket::serializeAsString(*once) != qvfuzz::QVPacket::serializeAsString(*twice))
            qvfuzz::fail(type, "a second parse adds other fields than the doubled bytes", qvfuzz::hex(bytes));
    } else {
        // Whatever a failed parse left behind is still a structure that sizes and writes consistently.
        const std::string partial = qvfuzz::QVPacket::serializeAsString(*packet);
        if (partial.size() != qvfuzz::QVPacket::serializeBytesLen(*packet))
            qvfuzz::fail(type, "serializeBytesLen differs after a failed parse");
    }
    return 0;
}
