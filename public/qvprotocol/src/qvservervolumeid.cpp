#include "qvprotocol/qvservervolumeid.h"

#include <utility>
#include <vector>

#include "Base/StringEx.h"
#include "Base/Value.h"
#include "failsafe.h"

using Public::Base::StringEx;
using Public::Base::Value;

namespace Quorvel {
namespace Protocol {

QVServerVolumeId::QVServerVolumeId(const std::string& text) { parseString(text); }

QVServerVolumeId::QVServerVolumeId(const std::string& server, const std::string& volume, const CameraId& camera,
                                   uint64_t record, uint64_t file)
    : cameraId(camera), serverId(server), volumeId(volume), recordId(record), fileNo(file) {}

QVServerVolumeId::QVServerVolumeId(const std::string& server, const std::string& volume, uint64_t record)
    : serverId(server), volumeId(volume), recordId(record) {}

QVServerVolumeId::QVServerVolumeId(QVServerVolumeId&& other) noexcept
    : cameraId(other.cameraId),
      serverId(std::exchange(other.serverId, std::string())),
      volumeId(std::exchange(other.volumeId, std::string())),
      recordId(other.recordId),
      fileNo(other.fileNo) {}

QVServerVolumeId& QVServerVolumeId::operator=(QVServerVolumeId&& other) noexcept {
    if (this != &other) {
        cameraId = other.cameraId;
        serverId = std::exchange(other.serverId, std::string());
        volumeId = std::exchange(other.volumeId, std::string());
        recordId = other.recordId;
        fileNo = other.fileNo;
    }
    return *this;
}

std::string QVServerVolumeId::toString() const {
    std::string text = cameraId == CameraId() ? "#" : "";
    text += serverId + "@" + volumeId + "@" + std::to_string(recordId);
    if (fileNo != 0) text += "$" + std::to_string(fileNo);
    return text;
}

bool QVServerVolumeId::parseString(const std::string& text) {
    // Read into an identifier that replaces this one whole, so that running out of memory changes
    // nothing; the texts are always read, the numbers and the camera not always.
    return orFailure(false, [&] {
        const std::vector<std::string> pieces = StringEx::split(text, "@");
        if (pieces.size() != 3) return false;
        QVServerVolumeId read(std::string(), std::string(), cameraId, recordId, fileNo);
        read.serverId = pieces[0];
        read.volumeId = pieces[1];
        const std::vector<std::string> server = StringEx::split(read.serverId, "#");
        if (server.size() == 2) {
            read.cameraId = CameraId();
            const std::vector<std::string> camera = StringEx::split(server[0], "_");
            if (camera.size() == 2) {
                read.cameraId.deviceId = Value(camera[0]).toUint64();
                read.cameraId.channelId = static_cast<uint32_t>(Value(camera[1]).toInt());
            }
            read.serverId = server[1];
        } else if (server.size() == 1) {
            read.serverId = server[0];
        }
        const std::vector<std::string> record = StringEx::split(pieces[2], "$");
        if (record.size() == 2) {
            read.recordId = Value(record[0]).toUint64();
            read.fileNo = Value(record[1]).toUint64();  // the full number toString writes
        } else {
            read.recordId = Value(pieces[2]).toUint64();
        }
        *this = std::move(read);
        return true;
    });
}

bool QVServerVolumeId::valid() const { return !serverId.empty() && !volumeId.empty() && recordId != 0; }

bool QVServerVolumeId::isRecordIdString(const std::string& text) {
    QVServerVolumeId id;  // making it takes no memory
    return id.parseString(text) && id.valid();
}

}  // namespace Protocol
}  // namespace Quorvel
