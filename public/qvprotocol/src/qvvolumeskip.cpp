#include "qvprotocol/qvvolumeskip.h"

#include <mutex>

#include "Base/Value.h"

using Quorvel::Protocol::QVProtoServerVolumeSkip;
using Quorvel::Protocol::QVProtoVolumeSkip;

struct ServerVolumeSkipInternal {
    mutable std::mutex mutex;  // copies may live on several threads
    std::map<std::string, uint32_t> volumeSkips;
    std::map<std::string, uint32_t> volumeNums;

    void read(const std::vector<QVProtoVolumeSkip>& skips) {
        for (const QVProtoVolumeSkip& s : skips) volumeSkips[s.volumeId] = s.skip;
    }
};

ServerVolumeSkip::ServerVolumeSkip(const std::vector<QVProtoServerVolumeSkip>& serverSkips, const std::string& serverId)
    : internal_(std::make_shared<ServerVolumeSkipInternal>()) {
    for (const QVProtoServerVolumeSkip& s : serverSkips)
        if (s.serverId == serverId) internal_->read(s.volumeSkip);
}

ServerVolumeSkip::ServerVolumeSkip(const std::vector<QVProtoVolumeSkip>& volumeSkips)
    : internal_(std::make_shared<ServerVolumeSkipInternal>()) {
    internal_->read(volumeSkips);
}

ServerVolumeSkip::~ServerVolumeSkip() = default;

uint32_t ServerVolumeSkip::getVolumeSkip(const std::string& volumeId) const {
    std::lock_guard<std::mutex> lock(internal_->mutex);
    const auto it = internal_->volumeSkips.find(volumeId);
    return it != internal_->volumeSkips.end() ? it->second : 0;
}

void ServerVolumeSkip::addVolumeNum(const std::string& volumeId, uint32_t num) {
    std::lock_guard<std::mutex> lock(internal_->mutex);
    internal_->volumeNums[volumeId] += num;  // wraps at 32 bits
}

std::vector<QVProtoVolumeSkip> ServerVolumeSkip::respVolumeSkip() const {
    std::map<std::string, uint32_t> sums;
    {
        std::lock_guard<std::mutex> lock(internal_->mutex);
        sums = internal_->volumeNums;
        for (const auto& [volume, skip] : internal_->volumeSkips) sums[volume] += skip;
    }
    std::vector<QVProtoVolumeSkip> reply;
    for (const auto& [volume, sum] : sums) {
        if (sum == 0) continue;
        QVProtoVolumeSkip s;
        s.volumeId = volume;
        s.skip = sum;
        reply.push_back(s);
    }
    return reply;
}

std::string ServerVolumeSkip::getSkipString(uint32_t skip, uint32_t count) {
    if (count == kNotGiven) return std::string();
    std::string numbers;
    if (skip != kNotGiven) numbers = Public::Base::Value(skip).toString() + ",";
    numbers += Public::Base::Value(count).toString();
    return " LIMIT " + numbers + " ";
}

struct ServerVolumeSearchIdsInternal {
    struct VolumeSearchId {
        CameraId cameraId;
        std::shared_ptr<ServerVolumeSearchIds::SearchId> searchId;
    };
    using List = std::vector<std::shared_ptr<VolumeSearchId>>;

    mutable std::mutex mutex;
    std::map<std::string, List> volumeSearchIds;
    uint32_t totalCount = 0;

    void add(const std::string& volumeId, List list, uint32_t count) {
        std::lock_guard<std::mutex> lock(mutex);
        volumeSearchIds[volumeId] = std::move(list);
        totalCount += count;
    }
    // The records of the volume from `skip` on (a copy, taken under the lock).
    List from(const std::string& volumeId, uint64_t skip) const {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = volumeSearchIds.find(volumeId);
        if (it == volumeSearchIds.end() || skip >= it->second.size()) return List();
        return List(it->second.begin() + static_cast<std::ptrdiff_t>(skip), it->second.end());
    }
};

ServerVolumeSearchIds::ServerVolumeSearchIds() : internal_(std::make_shared<ServerVolumeSearchIdsInternal>()) {}
ServerVolumeSearchIds::~ServerVolumeSearchIds() = default;

uint32_t ServerVolumeSearchIds::count() const {
    std::lock_guard<std::mutex> lock(internal_->mutex);
    return internal_->totalCount;
}

void ServerVolumeSearchIds::_addVolumeSearchIds(const std::string& volumeId, const SearchIds& ids, uint32_t count) {
    ServerVolumeSearchIdsInternal::List list;
    for (const std::shared_ptr<SearchId>& id : ids)
        list.push_back(std::make_shared<ServerVolumeSearchIdsInternal::VolumeSearchId>(
            ServerVolumeSearchIdsInternal::VolumeSearchId{CameraId(), id}));
    internal_->add(volumeId, std::move(list), count);
}

void ServerVolumeSearchIds::_addVolumeCameraSearchIds(const std::string& volumeId, const CameraSearchIds& ids,
                                                      uint32_t count) {
    ServerVolumeSearchIdsInternal::List list;
    for (const auto& [camera, cameraIds] : ids)
        for (const std::shared_ptr<SearchId>& id : cameraIds)
            list.push_back(std::make_shared<ServerVolumeSearchIdsInternal::VolumeSearchId>(
                ServerVolumeSearchIdsInternal::VolumeSearchId{camera, id}));
    internal_->add(volumeId, std::move(list), count);
}

void ServerVolumeSearchIds::_getVolumeSkipSearchId(const std::string& volumeId, uint64_t skip, uint64_t limit,
                                                   SearchIds& out) const {
    for (const auto& record : internal_->from(volumeId, skip)) {
        if (out.size() >= limit) break;
        out.push_back(record->searchId);
    }
}

void ServerVolumeSearchIds::_getVolumeCameraSkipSearchId(const std::string& volumeId, uint64_t skip, uint64_t limit,
                                                         CameraSearchIds& out) const {
    if (limit == 0) return;
    uint64_t taken = 0;
    for (const auto& record : internal_->from(volumeId, skip)) {
        if (taken++ >= limit) break;
        out[record->cameraId].push_back(record->searchId);
    }
}
