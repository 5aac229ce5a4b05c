#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotopublic.pb.h"
#include "qvprotocol/qvtypes.h"

struct ServerVolumeSkipInternal;
struct ServerVolumeSearchIdsInternal;

// One server's side of a paged query over its volumes: the skips of the request, the rows taken
// now, and the skips of the reply. Copies share one state.
class QVPROTOCOL_API ServerVolumeSkip {
public:
    // The skips of the elements whose server is `serverId` (a later value for a volume wins).
    ServerVolumeSkip(const std::vector<Quorvel::Protocol::QVProtoServerVolumeSkip>& serverSkips,
                     const std::string& serverId);
    explicit ServerVolumeSkip(const std::vector<Quorvel::Protocol::QVProtoVolumeSkip>& volumeSkips);
    ServerVolumeSkip(const ServerVolumeSkip&) = default;
    ServerVolumeSkip& operator=(const ServerVolumeSkip&) = default;
    ~ServerVolumeSkip();

    uint32_t getVolumeSkip(const std::string& volumeId) const;
    void addVolumeNum(const std::string& volumeId, uint32_t num);
    // Per volume the request's skip plus the rows taken, in volume order; zero sums left out.
    std::vector<Quorvel::Protocol::QVProtoVolumeSkip> respVolumeSkip() const;

    // " LIMIT skip,count " (skip left out when it is the largest value); empty when count is the
    // largest value.
    static std::string getSkipString(uint32_t skip, uint32_t count);
    static constexpr uint32_t kNotGiven = 0xFFFFFFFFu;

private:
    std::shared_ptr<ServerVolumeSkipInternal> internal_;
};

// Search results of a paged query per volume, optionally tagged with their camera. Copies share one
// state.
class QVPROTOCOL_API ServerVolumeSearchIds {
public:
    // An opaque result; callers derive their own records from it.
    struct SearchId {
        virtual ~SearchId() = default;
    };
    using SearchIds = std::vector<std::shared_ptr<SearchId>>;
    using CameraSearchIds = std::map<CameraId, SearchIds>;

    ServerVolumeSearchIds();
    ServerVolumeSearchIds(const ServerVolumeSearchIds&) = default;
    ServerVolumeSearchIds& operator=(const ServerVolumeSearchIds&) = default;
    ~ServerVolumeSearchIds();

    // The sum of the counts given with every addition.
    uint32_t count() const;

    // Replace the volume's list; the count is added to the total.
    void addVolumeSearchIds(const std::string& volumeId, const SearchIds& ids, uint32_t count) {
        _addVolumeSearchIds(volumeId, ids, count);
    }
    void addVolumeCameraSearchIds(const std::string& volumeId, const CameraSearchIds& ids, uint32_t count) {
        _addVolumeCameraSearchIds(volumeId, ids, count);
    }
    // Appends the volume's results from `skip` until `out` holds `limit` elements.
    void getVolumeSkipSearchId(const std::string& volumeId, uint64_t skip, uint64_t limit, SearchIds& out) const {
        _getVolumeSkipSearchId(volumeId, skip, limit, out);
    }
    // Appends at most `limit` of the volume's results from `skip`, grouped by camera.
    void getVolumeCameraSkipSearchId(const std::string& volumeId, uint64_t skip, uint64_t limit,
                                     CameraSearchIds& out) const {
        _getVolumeCameraSkipSearchId(volumeId, skip, limit, out);
    }

private:
    void _addVolumeSearchIds(const std::string& volumeId, const SearchIds& ids, uint32_t count);
    void _addVolumeCameraSearchIds(const std::string& volumeId, const CameraSearchIds& ids, uint32_t count);
    void _getVolumeSkipSearchId(const std::string& volumeId, uint64_t skip, uint64_t limit, SearchIds& out) const;
    void _getVolumeCameraSkipSearchId(const std::string& volumeId, uint64_t skip, uint64_t limit,
                                      CameraSearchIds& out) const;

    std::shared_ptr<ServerVolumeSearchIdsInternal> internal_;
};
