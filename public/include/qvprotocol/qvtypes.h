#pragma once

#include <cstdint>
#include <string>
#include <tuple>

// Plain identities of the helper classes' signatures.

// A camera: its device and the channel on it.
struct CameraId {
    uint64_t deviceId = 0;
    uint32_t channelId = 0;

    CameraId() = default;
    CameraId(uint64_t device, uint32_t channel) : deviceId(device), channelId(channel) {}

    bool operator==(const CameraId& o) const { return deviceId == o.deviceId && channelId == o.channelId; }
    bool operator!=(const CameraId& o) const { return !(*this == o); }
    // By device id, then by channel id read as a signed 32-bit number.
    bool operator<(const CameraId& o) const {
        return std::make_tuple(deviceId, static_cast<int32_t>(channelId)) <
               std::make_tuple(o.deviceId, static_cast<int32_t>(o.channelId));
    }
};

// An IoT sensor: its gateway and its own id.
struct IOTSensorId {
    std::string gatewayId;
    std::string euiId;

    bool operator==(const IOTSensorId& o) const { return gatewayId == o.gatewayId && euiId == o.euiId; }
    bool operator!=(const IOTSensorId& o) const { return !(*this == o); }
    bool operator<(const IOTSensorId& o) const { return std::tie(gatewayId, euiId) < std::tie(o.gatewayId, o.euiId); }
};

// The time span of one recording, milliseconds.
struct RecordTimeInfo {
    uint64_t startTime = 0;
    uint64_t stopTime = 0;
};
