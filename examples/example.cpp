// Builds a few common messages, prints their wire bytes and JSON, and parses them back.

#include <cstdio>
#include <string>

#include "qvprotocol/qvprotocol.h"

using namespace Quorvel::Protocol;

namespace {

std::string hex(const std::string& bytes) {
    std::string out;
    // Room for two hex digits, a space and the terminating null, with nothing to spare.
    char buf[4];
    // Unsigned matters: where char is signed, the byte 0xE9 would widen to a negative int, print
    // as FFFFFFE9 and be cut to FFF by the buffer.
    for (unsigned char c : bytes) {
        snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    return out;
}

template <class T>
bool roundTrip(const T& message) {
    const std::string wire = QVPacket::serializeAsString(message);
    const Public::Base::JsonValue json = QVPacket::serializeAsJson(message);
    printf("%s\n  wire (%zu bytes): %s\n  json: %s\n", message.typeName(), wire.size(), hex(wire).c_str(),
           json.toString().c_str());
    T fromWire, fromJson;
    // Each copy is judged by serializing it again and comparing with the first bytes, so T needs
    // no operator==. Neither copy is serialized unless both parses succeeded.
    const bool ok = QVPacket::parseFromString(wire, fromWire) && QVPacket::parseFromJson(json, &fromJson) &&
                    QVPacket::serializeAsString(fromWire) == wire && QVPacket::serializeAsString(fromJson) == wire;
    printf("  parsed back: %s\n", ok ? "same" : "DIFFERENT");
    return ok;
}

}  // namespace

int main() {
    QVProtoCameraInfo camera;
    camera.id.deviceId = 1001;
    camera.id.channelId = 2;
    camera.name = "Entrance";
    camera.addr = "192.0.2.10";

    QVProtoCameraIds cameras;
    for (uint32_t channel = 0; channel < 3; ++channel) {
        QVProtoCameraId id;
        id.deviceId = 1001;
        id.channelId = channel;
        cameras.ids.push_back(id);
    }

    QVProtoAddr addr = _A(Public::Network::NetAddr("127.0.0.1", 554));

    QVProtoIOTSensorId sensor;
    sensor.gatewayId = "gw-7";
    sensor.euiId = "a81758fffe03";

    // The first failed round trip ends the chain: later messages are not even printed, and the
    // exit status becomes 1.
    bool ok = roundTrip(camera) && roundTrip(cameras) && roundTrip(addr) && roundTrip(sensor);

    // A sensor without identity cannot be sent: the library says why, in a log line of its own.
    printf("An empty sensor id lacks its required texts; the next line is the library's log of that refusal:\n");
    // Pushes the announcement out before the call that logs, keeping the order even when stdout is
    // buffered into a file or pipe.
    fflush(stdout);
    QVProtoIOTSensorId empty;
    const size_t size = QVPacket::serializeAsString(empty).size();
    fflush(stderr);
    printf("empty sensor id serializes to %zu bytes\n", size);
    return ok ? 0 : 1;
}
