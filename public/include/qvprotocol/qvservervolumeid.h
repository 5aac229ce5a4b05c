#pragma once

#include <cstdint>
#include <string>

#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvtypes.h"

namespace Quorvel {
namespace Protocol {

// Identifies a recording on a server volume. Text form: an optional camera prefix ending in "#",
// then server "@" volume "@" record number, then "$" and the file number when it is not 0.
class QVPROTOCOL_API QVServerVolumeId {
public:
    CameraId cameraId;
    std::string serverId;
    std::string volumeId;
    uint64_t recordId = 0;  // 0: none
    uint64_t fileNo = 0;    // 0: none

    QVServerVolumeId() = default;
    explicit QVServerVolumeId(const std::string& text);
    QVServerVolumeId(const std::string& server, const std::string& volume, const CameraId& camera, uint64_t record,
                     uint64_t file);
    QVServerVolumeId(const std::string& server, const std::string& volume, uint64_t record);
    QVServerVolumeId(const QVServerVolumeId&) = default;
    QVServerVolumeId& operator=(const QVServerVolumeId&) = default;
    // A moved-from identifier keeps its numbers and camera; its texts become empty.
    QVServerVolumeId(QVServerVolumeId&& other) noexcept;
    QVServerVolumeId& operator=(QVServerVolumeId&& other) noexcept;
    ~QVServerVolumeId() = default;

    // The text form. The camera prefix is a lone "#" for camera 0, 0 and absent otherwise.
    std::string toString() const;
    // Fills the members a text form carries; false (nothing changed) unless it has exactly three
    // "@" pieces, or when there is no memory for the work. Nothing is thrown.
    bool parseString(const std::string& text);
    // Server and volume set and a record number.
    bool valid() const;
    // Whether the text parses into a valid identifier; false when there is no memory for the work.
    static bool isRecordIdString(const std::string& text);
};

}  // namespace Protocol
}  // namespace Quorvel
