#pragma once

#include <cstdint>
#include <string>

#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotodevice.pb.h"
#include "qvprotocol/qvtypes.h"

namespace Quorvel {
namespace Protocol {

// Kind of a stream URL: the first element of its path.
enum StreamUrlType : int32_t {
    StreamUrlType_None = 0,  // not a stream URL
    StreamUrlType_Live = 1,
    StreamUrlType_Vod = 2,
    StreamUrlType_Talkback = 3,
    StreamUrlType_Download = 4,
    StreamUrlType_Anr = 5,
    StreamUrlType_Publish = 6,
    StreamUrlType_VodApi = 9,
    StreamUrlType_FrontEndVod = 10,
    StreamUrlType_FrontEndDownload = 11,
};

// How a playback or download URL names its stretch.
enum VodDownloadUrlType : int32_t {
    VodDownloadUrlType_ByTime = 0,
    VodDownloadUrlType_ByFile = 1,
};

// Model code that ends every stream URL path; the codes are the peers' (only 0 is named here).
enum StreamUrlModel : int32_t { StreamUrlModel_Unknown = 0 };

// Kind of a published stream; the codes are the peers' (only 0 is named here).
enum StreamUrlPublishType : int32_t { StreamUrlPublishType_Unknown = 0 };

// Builds and reads the RTSP URLs that name a stream on a server, and push-stream names.
//
// Builders put the user name and password into the URL's userinfo, percent-encoded; host and path
// texts are inserted as given. Parsers read only the path and the query, write their out-arguments
// in path order, leave the ones they do not reach as the caller set them, and only ever set flags to
// true; they throw nothing, and fail as for a URL that does not parse when there is no memory for
// their work. Times are milliseconds; their texts are local time.
class QVPROTOCOL_API QVStreamUrl {
public:
    QVStreamUrl() = default;
    QVStreamUrl(const QVStreamUrl&) = default;
    QVStreamUrl& operator=(const QVStreamUrl&) { return *this; }
    QVStreamUrl& operator=(QVStreamUrl&&) noexcept { return *this; }

    // The kind word of a type; empty for a type without one.
    static std::string streamUrlTypeName(StreamUrlType type);
    static StreamUrlType parseStreamUrlType(const std::string& url);

    static std::string buildLiveStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                          const std::string& pass, const CameraId& camera,
                                          QVProtoStreamType streamType, StreamUrlModel model, bool extendTimestamp,
                                          bool analyzeStream);
    static bool parseLiveStreamUrl(const std::string& url, CameraId& camera, QVProtoStreamType& streamType,
                                   StreamUrlModel& model, bool& extendTimestamp, bool& analyzeStream);

    static std::string buildTalkbackStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                              const std::string& pass, const CameraId& camera, StreamUrlModel model);
    static bool parseTalkbackStreamUrl(const std::string& url, CameraId& camera, StreamUrlModel& model);

    static std::string buildPublishStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                             const std::string& pass, StreamUrlPublishType type,
                                             const std::string& first, const std::string& second,
                                             StreamUrlModel model);
    static bool parsePublishStreamUrl(const std::string& url, StreamUrlPublishType& type, std::string& first,
                                      std::string& second, StreamUrlModel& model);

    static std::string buildVodStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                         const std::string& pass, const CameraId& camera,
                                         QVProtoStreamType streamType, uint64_t startTime, uint64_t stopTime,
                                         bool fc, const std::string& extra, StreamUrlModel model);
    static std::string buildVodStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                         const std::string& pass, const CameraId& camera,
                                         const std::string& fileName, bool fc, const std::string& extra,
                                         StreamUrlModel model);
    static std::string buildVodApiStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                            const std::string& pass, const CameraId& camera,
                                            QVProtoStreamType streamType, uint64_t startTime, uint64_t stopTime,
                                            bool fc, const std::string& extra, StreamUrlModel model);
    static std::string buildFrontEndVodStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                                 const std::string& pass, const CameraId& camera,
                                                 QVProtoStreamType streamType, uint64_t startTime, uint64_t stopTime,
                                                 const std::string& extra, StreamUrlModel model);
    static std::string buildDownloadStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                              const std::string& pass, const CameraId& camera,
                                              QVProtoStreamType streamType, uint64_t startTime, uint64_t stopTime,
                                              const std::string& extra, StreamUrlModel model);
    static std::string buildDownloadStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                              const std::string& pass, const CameraId& camera,
                                              const std::string& fileName, const std::string& extra,
                                              StreamUrlModel model);
    static std::string buildFrontEndDownloadStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                                      const std::string& pass, const CameraId& camera,
                                                      QVProtoStreamType streamType, uint64_t startTime,
                                                      uint64_t stopTime, const std::string& extra,
                                                      StreamUrlModel model);
    static std::string buildAnrStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                         const std::string& pass, const CameraId& camera,
                                         QVProtoStreamType streamType, uint64_t startTime, uint64_t stopTime,
                                         StreamUrlModel model);

    static bool parseVodStreamUrl(const std::string& url, CameraId& camera, QVProtoStreamType& streamType,
                                  VodDownloadUrlType& urlType, uint64_t& startTime, uint64_t& stopTime,
                                  std::string& fileName, bool& fc, std::string& extra, StreamUrlModel& model);
    static bool parseVodApiStreamUrl(const std::string& url, CameraId& camera, QVProtoStreamType& streamType,
                                     uint64_t& startTime, uint64_t& stopTime, bool& fc, std::string& extra,
                                     StreamUrlModel& model);
    static bool parseFrontEndVodStreamUrl(const std::string& url, CameraId& camera, QVProtoStreamType& streamType,
                                          uint64_t& startTime, uint64_t& stopTime, std::string& extra,
                                          StreamUrlModel& model);
    static bool parseDownloadStreamUrl(const std::string& url, CameraId& camera, QVProtoStreamType& streamType,
                                       VodDownloadUrlType& urlType, uint64_t& startTime, uint64_t& stopTime,
                                       std::string& fileName, std::string& extra, StreamUrlModel& model);
    static bool parseFrontEndDownloadStreamUrl(const std::string& url, CameraId& camera,
                                               QVProtoStreamType& streamType, uint64_t& startTime,
                                               uint64_t& stopTime, std::string& extra, StreamUrlModel& model);
    static bool parseAnrStreamUrl(const std::string& url, CameraId& camera, QVProtoStreamType& streamType,
                                  uint64_t& startTime, uint64_t& stopTime, StreamUrlModel& model);

    // Time texts of recording URLs: yyyyMMddHHmmss, three digits of milliseconds, "_" and a number.
    static std::string formatStreamUrlTime(uint64_t time);
    // False when fewer than the seven date and time fields are read (all eight when `strict`).
    static bool parseStreamUrlTime(const std::string& text, uint64_t& time, bool strict = false);

    // Push-stream names: a key between a start and an end marker.
    static std::string buildRTSPPushStreamUrl(const std::string& key);
    static bool parseRTSPPushStreamUrl(const std::string& text, std::string& key);
    // Whether the bytes (up to `length`; the end marker only before the first NUL) hold both markers.
    static bool isRTSPPushStreamUrlFinish(const char* bytes, uint32_t length);
};

}  // namespace Protocol
}  // namespace Quorvel
