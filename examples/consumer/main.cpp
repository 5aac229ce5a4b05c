// A program of one's own on the installed library (the README's snippet).
#include <cstdio>
#include <string>

#include "qvprotocol/qvprotocolversion.h"
#include "qvprotocol/qvprotopublic.pb.h"

using namespace Quorvel::Protocol;

int main() {
    QVProtoCameraId id;
    id.deviceId = 1001;
    id.channelId = 2;
    std::string wire = QVPacket::serializeAsString(id);           // 08 E9 07 10 02
    Public::Base::JsonValue json = QVPacket::serializeAsJson(id);  // {"deviceId":1001,"channelId":2}

    QVProtoCameraId back;
    bool ok = QVPacket::parseFromString(wire, back);  // false, with a log line, on bad input
    // The registry is reachable from outside the library too.
    const bool registered = !registeredTypes().empty() && getQVPacketOBjectBase(&back) != nullptr;
    std::printf("qvprotocol %s: %zu wire bytes, %s, parsed back: %s, %zu types\n", QVPROTOCOL_VERSION_STRING,
                wire.size(), json.toString().c_str(), ok && back.deviceId == 1001 ? "yes" : "no",
                registeredTypes().size());
    return ok && registered && back.deviceId == 1001 && back.channelId == 2 ? 0 : 1;
}
