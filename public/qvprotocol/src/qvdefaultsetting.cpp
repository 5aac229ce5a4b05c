/*
 * Supplies the storage settings of a camera: a fresh object with fixed defaults and a filled ANR
 * schedule, or the caller's own setting when there is one.
 */
#include "qvprotocol/qvprotostorage.pb.h"
#include "qvprotocol/qvschedule.h"

using Quorvel::Protocol::QVProtoStorageSetting;

std::shared_ptr<QVProtoStorageSetting> QVDefault::defualtCameraSetting(const CameraId& camera) {
    auto setting = std::make_shared<QVProtoStorageSetting>();
    setting->cameraId.deviceId = camera.deviceId;
    setting->cameraId.channelId = camera.channelId;
    setting->preTime = 5;
    setting->postTime = 30;
    setting->recordAudio = false;
    setting->recordStream = static_cast<decltype(setting->recordStream)>(1);
    setting->minRetentionTime = 0;
    setting->maxRetentionTime = 0;
    setting->anrEnable = false;
    defualtFullSchedule(setting->anrSchedule);
    setting->anrRetentionTime = 1;
    return setting;
}

// A given setting is returned as the same shared object, unchanged, and camera is then ignored.
std::shared_ptr<QVProtoStorageSetting> QVDefault::cameraStorageSetting(
    const std::shared_ptr<QVProtoStorageSetting>& setting, const CameraId& camera) {
    return setting != nullptr ? setting : defualtCameraSetting(camera);
}
