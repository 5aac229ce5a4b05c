#include "qvprotocol/qvstreamurl.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "Base/Base64.h"
#include "Base/StringEx.h"
#include "Base/Time.h"
#include "Base/URL.h"
#include "Base/Value.h"
#include "failsafe.h"

using Public::Base::StringEx;
using Public::Base::URL;
using Public::Base::Value;

namespace Quorvel {
namespace Protocol {

namespace {

struct KindWord {
    StreamUrlType type;
    const char* word;
};

// Ascending by type; recognition takes the first word that matches.
constexpr KindWord kKindWords[] = {
    {StreamUrlType_Live, "live"},         {StreamUrlType_Vod, "vod"},
    {StreamUrlType_Talkback, "talkback"}, {StreamUrlType_Download, "download"},
    {StreamUrlType_Anr, "anr"},           {StreamUrlType_Publish, "publish"},
    {StreamUrlType_VodApi, "vodapi"},     {StreamUrlType_FrontEndVod, "frondendvod"},
    {StreamUrlType_FrontEndDownload, "frondenddownload"},
};

// Recording kinds: which builders and parser rules apply.
struct RecordingKind {
    StreamUrlType type;
    bool byFile;  // the URL type element may name a file
    bool fc;      // the "fc" query key is written and read
};
constexpr RecordingKind kVod{StreamUrlType_Vod, true, true};
constexpr RecordingKind kVodApi{StreamUrlType_VodApi, false, true};
constexpr RecordingKind kFrontEndVod{StreamUrlType_FrontEndVod, false, false};
constexpr RecordingKind kDownload{StreamUrlType_Download, true, false};
constexpr RecordingKind kFrontEndDownload{StreamUrlType_FrontEndDownload, false, false};

constexpr const char kLiveFormat[] = "rtsp://%s:%d/%s/%llu/%u/%d/%d";
constexpr const char kTalkbackFormat[] = "rtsp://%s:%d/%s/%llu/%u/%d";
constexpr const char kPublishFormat[] = "rtsp://%s:%d/%s/%d/%s/%s/%d";
constexpr const char kByTimeFormat[] = "rtsp://%s:%d/%s/%d/%llu/%u/%d/%s/%s%s/%d%s";
constexpr const char kByFileFormat[] = "rtsp://%s:%d/%s/%d/%llu/%u/%s%s/%d%s";
constexpr const char kAnrFormat[] = "rtsp://%s:%d/%s/%llu/%u/%d/%s/%s/%d";
constexpr const char kTimeFormat[] = "%04d%02d%02d%02d%02d%02d%03d_%d";
constexpr const char kStrictTimeFormat[] = "%04d%02d%02d%02d%02d%02d%03d_%03d";

constexpr const char kPushStart[] = "PushRTSPStream_";
constexpr const char kPushEnd[] = "_V1.0";
constexpr size_t kPushStartLength = sizeof kPushStart - 1;

// The values every URL begins with: host, port and the kind word.
std::vector<Value> head(const std::string& host, uint32_t port, StreamUrlType type) {
    return {Value(host), Value(port), Value(QVStreamUrl::streamUrlTypeName(type))};
}

// Formats the URL (the text grows as needed) and places the credentials.
std::string finish(const char* format, const std::vector<Value>& values, const std::string& user,
                   const std::string& pass) {
    URL url(StringEx::format(format, values), false);
    url.setAuthen(URL::AuthenInfo(user, pass));
    return url.href(true);
}

std::string extraPart(const std::string& extra) { return extra.empty() ? std::string() : "/" + extra; }

// The path elements of an rtsp URL of the given kind with at least `minimum` elements.
bool openPath(const std::string& text, StreamUrlType type, size_t minimum, std::vector<std::string>& elements,
              URL* urlOut = nullptr) {
    URL url(text, false);
    if (StringEx::strcasecmp(url.getProtocol(false).c_str(), "rtsp") != 0) return false;
    std::vector<std::string> e = StringEx::split(url.getPathName(), "/");
    if (e.size() < minimum || !StringEx::iequals(e[0], QVStreamUrl::streamUrlTypeName(type))) return false;
    elements = std::move(e);
    if (urlOut != nullptr) *urlOut = std::move(url);
    return true;
}

int32_t toInt(const std::string& element) { return Value(element).toInt(); }

void readCamera(const std::vector<std::string>& e, size_t at, CameraId& camera) {
    camera.deviceId = Value(e[at]).toUint64();
    camera.channelId = static_cast<uint32_t>(toInt(e[at + 1]));
}

// The model, and the extra text before it, from the tail that starts at `at`.
void readTail(const std::vector<std::string>& e, size_t at, std::string& extra, StreamUrlModel& model) {
    if (at < e.size()) {
        if (e[at].size() < 2)
            model = static_cast<StreamUrlModel>(toInt(e[at]));
        else
            extra = e[at];
    }
    if (at + 1 < e.size()) model = static_cast<StreamUrlModel>(toInt(e[at + 1]));
}

// Stream type, start and stop from elements at, at+1, at+2; each written as soon as it is read.
bool readSpan(const std::vector<std::string>& e, size_t at, QVProtoStreamType& streamType, uint64_t& start,
              uint64_t& stop, bool strict) {
    streamType = static_cast<QVProtoStreamType>(toInt(e[at]));
    return QVStreamUrl::parseStreamUrlTime(e[at + 1], start, strict) &&
           QVStreamUrl::parseStreamUrlTime(e[at + 2], stop, strict);
}

std::string buildByTime(const RecordingKind& kind, const std::string& host, uint32_t port, const std::string& user,
                        const std::string& pass, const CameraId& camera, QVProtoStreamType streamType,
                        uint64_t start, uint64_t stop, bool fc, const std::string& extra, StreamUrlModel model) {
    std::vector<Value> v = head(host, port, kind.type);
    v.insert(v.end(), {Value(int32_t(VodDownloadUrlType_ByTime)), Value(camera.deviceId), Value(camera.channelId),
                       Value(int32_t(streamType)), Value(QVStreamUrl::formatStreamUrlTime(start)),
                       Value(QVStreamUrl::formatStreamUrlTime(stop)), Value(extraPart(extra)), Value(int32_t(model)),
                       Value(kind.fc && fc ? "?fc" : "")});
    return finish(kByTimeFormat, v, user, pass);
}

std::string buildByFile(const RecordingKind& kind, const std::string& host, uint32_t port, const std::string& user,
                        const std::string& pass, const CameraId& camera, const std::string& fileName, bool fc,
                        const std::string& extra, StreamUrlModel model) {
    std::vector<Value> v = head(host, port, kind.type);
    v.insert(v.end(), {Value(int32_t(VodDownloadUrlType_ByFile)), Value(camera.deviceId), Value(camera.channelId),
                       Value(Public::Base::Base64::encode(fileName)), Value(extraPart(extra)), Value(int32_t(model)),
                       Value(kind.fc && fc ? "?fc" : "")});
    return finish(kByFileFormat, v, user, pass);
}

// Parser of every playback and download kind. `urlType` and `fileName` are used by the kinds that
// may name a file, `fc` by the kinds with the "fc" key.
bool parseRecording(const RecordingKind& kind, const std::string& text, CameraId& camera,
                    QVProtoStreamType& streamType, VodDownloadUrlType* urlType, uint64_t& start, uint64_t& stop,
                    std::string* fileName, bool* fc, std::string& extra, StreamUrlModel& model) {
    return orFailure(false, [&] {
        std::vector<std::string> e;
        URL url;
        if (!openPath(text, kind.type, 4, e, &url)) return false;
        const int32_t type = toInt(e[1]);
        if (kind.byFile) *urlType = static_cast<VodDownloadUrlType>(type);
        readCamera(e, 2, camera);
        size_t tail;
        if (kind.byFile && type != 0) {
            if (e.size() < 5) return false;
            // Decoded aside, so that a decoding without memory leaves the caller's text.
            std::string name = Value(e[4]).toString();
            if (!name.empty()) name = Public::Base::Base64::decode(name);
            *fileName = std::move(name);
            tail = 5;
        } else {
            if ((!kind.byFile && type != 0) || e.size() < 7) return false;
            if (!readSpan(e, 4, streamType, start, stop, false)) return false;
            tail = 7;
        }
        readTail(e, tail, extra, model);
        if (kind.fc && url.getQuery("fc").has_value()) *fc = true;
        return true;
    });
}

}  // namespace

std::string QVStreamUrl::streamUrlTypeName(StreamUrlType type) {
    for (const KindWord& k : kKindWords)
        if (k.type == type) return k.word;
    return std::string();
}

StreamUrlType QVStreamUrl::parseStreamUrlType(const std::string& text) {
    return orFailure(StreamUrlType_None, [&] {
        URL url(text, false);
        if (StringEx::strcasecmp(url.getProtocol(false).c_str(), "rtsp") != 0) return StreamUrlType_None;
        const std::vector<std::string> e = StringEx::split(url.getPathName(), "/");
        if (e.empty()) return StreamUrlType_None;
        for (const KindWord& k : kKindWords)
            if (StringEx::iequals(e[0], k.word)) return k.type;
        return StreamUrlType_None;
    });
}

std::string QVStreamUrl::buildLiveStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                            const std::string& pass, const CameraId& camera,
                                            QVProtoStreamType streamType, StreamUrlModel model, bool extendTimestamp,
                                            bool analyzeStream) {
    std::vector<Value> v = head(host, port, StreamUrlType_Live);
    v.insert(v.end(), {Value(camera.deviceId), Value(camera.channelId), Value(int32_t(streamType)), Value(int32_t(model))});
    std::string format = kLiveFormat;
    if (extendTimestamp) v.emplace_back("extendtimestamp");
    if (analyzeStream) v.emplace_back("analyzestream");
    if (extendTimestamp || analyzeStream) format += extendTimestamp && analyzeStream ? "?%s&%s" : "?%s";
    return finish(format.c_str(), v, user, pass);
}

bool QVStreamUrl::parseLiveStreamUrl(const std::string& text, CameraId& camera, QVProtoStreamType& streamType,
                                     StreamUrlModel& model, bool& extendTimestamp, bool& analyzeStream) {
    return orFailure(false, [&] {
        std::vector<std::string> e;
        URL url;
        if (!openPath(text, StreamUrlType_Live, 2, e, &url)) return false;
        camera.deviceId = Value(e[1]).toUint64();
        if (e.size() > 2) camera.channelId = static_cast<uint32_t>(toInt(e[2]));
        streamType = static_cast<QVProtoStreamType>(e.size() > 3 ? toInt(e[3]) : 1);
        model = static_cast<StreamUrlModel>(e.size() > 4 ? toInt(e[4]) : 0);
        if (StringEx::indexOf(url.getSearch(), "extendtimestamp") != StringEx::npos) extendTimestamp = true;
        if (StringEx::indexOf(url.getSearch(), "analyzestream") != StringEx::npos) analyzeStream = true;
        return true;
    });
}

std::string QVStreamUrl::buildTalkbackStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                                const std::string& pass, const CameraId& camera,
                                                StreamUrlModel model) {
    std::vector<Value> v = head(host, port, StreamUrlType_Talkback);
    v.insert(v.end(), {Value(camera.deviceId), Value(camera.channelId), Value(int32_t(model))});
    return finish(kTalkbackFormat, v, user, pass);
}

bool QVStreamUrl::parseTalkbackStreamUrl(const std::string& text, CameraId& camera, StreamUrlModel& model) {
    return orFailure(false, [&] {
        std::vector<std::string> e;
        if (!openPath(text, StreamUrlType_Talkback, 3, e)) return false;
        readCamera(e, 1, camera);
        model = static_cast<StreamUrlModel>(e.size() > 3 ? toInt(e[3]) : 0);
        return true;
    });
}

std::string QVStreamUrl::buildPublishStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                               const std::string& pass, StreamUrlPublishType type,
                                               const std::string& first, const std::string& second,
                                               StreamUrlModel model) {
    std::vector<Value> v = head(host, port, StreamUrlType_Publish);
    v.insert(v.end(), {Value(int32_t(type)), Value(first), Value(second), Value(int32_t(model))});
    return finish(kPublishFormat, v, user, pass);
}

bool QVStreamUrl::parsePublishStreamUrl(const std::string& text, StreamUrlPublishType& type, std::string& first,
                                        std::string& second, StreamUrlModel& model) {
    return orFailure(false, [&] {
        std::vector<std::string> e;
        if (!openPath(text, StreamUrlType_Publish, 4, e)) return false;
        type = static_cast<StreamUrlPublishType>(toInt(e[1]));
        first = e[2];
        second = e[3];
        model = static_cast<StreamUrlModel>(e.size() > 4 ? toInt(e[4]) : 0);
        return true;
    });
}

std::string QVStreamUrl::buildVodStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                           const std::string& pass, const CameraId& camera,
                                           QVProtoStreamType streamType, uint64_t startTime, uint64_t stopTime,
                                           bool fc, const std::string& extra, StreamUrlModel model) {
    return buildByTime(kVod, host, port, user, pass, camera, streamType, startTime, stopTime, fc, extra, model);
}

std::string QVStreamUrl::buildVodStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                           const std::string& pass, const CameraId& camera,
                                           const std::string& fileName, bool fc, const std::string& extra,
                                           StreamUrlModel model) {
    return buildByFile(kVod, host, port, user, pass, camera, fileName, fc, extra, model);
}

std::string QVStreamUrl::buildVodApiStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                              const std::string& pass, const CameraId& camera,
                                              QVProtoStreamType streamType, uint64_t startTime, uint64_t stopTime,
                                              bool fc, const std::string& extra, StreamUrlModel model) {
    return buildByTime(kVodApi, host, port, user, pass, camera, streamType, startTime, stopTime, fc, extra, model);
}

std::string QVStreamUrl::buildFrontEndVodStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                                   const std::string& pass, const CameraId& camera,
                                                   QVProtoStreamType streamType, uint64_t startTime,
                                                   uint64_t stopTime, const std::string& extra,
                                                   StreamUrlModel model) {
    return buildByTime(kFrontEndVod, host, port, user, pass, camera, streamType, startTime, stopTime, false, extra,
                       model);
}

std::string QVStreamUrl::buildDownloadStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                                const std::string& pass, const CameraId& camera,
                                                QVProtoStreamType streamType, uint64_t startTime, uint64_t stopTime,
                                                const std::string& extra, StreamUrlModel model) {
    return buildByTime(kDownload, host, port, user, pass, camera, streamType, startTime, stopTime, false, extra,
                       model);
}

std::string QVStreamUrl::buildDownloadStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                                const std::string& pass, const CameraId& camera,
                                                const std::string& fileName, const std::string& extra,
                                                StreamUrlModel model) {
    return buildByFile(kDownload, host, port, user, pass, camera, fileName, false, extra, model);
}

std::string QVStreamUrl::buildFrontEndDownloadStreamUrl(const std::string& host, uint32_t port,
                                                        const std::string& user, const std::string& pass,
                                                        const CameraId& camera, QVProtoStreamType streamType,
                                                        uint64_t startTime, uint64_t stopTime,
                                                        const std::string& extra, StreamUrlModel model) {
    return buildByTime(kFrontEndDownload, host, port, user, pass, camera, streamType, startTime, stopTime, false,
                       extra, model);
}

std::string QVStreamUrl::buildAnrStreamUrl(const std::string& host, uint32_t port, const std::string& user,
                                           const std::string& pass, const CameraId& camera,
                                           QVProtoStreamType streamType, uint64_t startTime, uint64_t stopTime,
                                           StreamUrlModel model) {
    std::vector<Value> v = head(host, port, StreamUrlType_Anr);
    v.insert(v.end(), {Value(camera.deviceId), Value(camera.channelId), Value(int32_t(streamType)),
                       Value(formatStreamUrlTime(startTime)), Value(formatStreamUrlTime(stopTime)),
                       Value(int32_t(model))});
    return finish(kAnrFormat, v, user, pass);
}

bool QVStreamUrl::parseVodStreamUrl(const std::string& url, CameraId& camera, QVProtoStreamType& streamType,
                                    VodDownloadUrlType& urlType, uint64_t& startTime, uint64_t& stopTime,
                                    std::string& fileName, bool& fc, std::string& extra, StreamUrlModel& model) {
    return parseRecording(kVod, url, camera, streamType, &urlType, startTime, stopTime, &fileName, &fc, extra, model);
}

bool QVStreamUrl::parseVodApiStreamUrl(const std::string& url, CameraId& camera, QVProtoStreamType& streamType,
                                       uint64_t& startTime, uint64_t& stopTime, bool& fc, std::string& extra,
                                       StreamUrlModel& model) {
    return parseRecording(kVodApi, url, camera, streamType, nullptr, startTime, stopTime, nullptr, &fc, extra, model);
}

bool QVStreamUrl::parseFrontEndVodStreamUrl(const std::string& url, CameraId& camera, QVProtoStreamType& streamType,
                                            uint64_t& startTime, uint64_t& stopTime, std::string& extra,
                                            StreamUrlModel& model) {
    return parseRecording(kFrontEndVod, url, camera, streamType, nullptr, startTime, stopTime, nullptr, nullptr,
                          extra, model);
}

bool QVStreamUrl::parseDownloadStreamUrl(const std::string& url, CameraId& camera, QVProtoStreamType& streamType,
                                         VodDownloadUrlType& urlType, uint64_t& startTime, uint64_t& stopTime,
                                         std::string& fileName, std::string& extra, StreamUrlModel& model) {
    return parseRecording(kDownload, url, camera, streamType, &urlType, startTime, stopTime, &fileName, nullptr,
                          extra, model);
}

bool QVStreamUrl::parseFrontEndDownloadStreamUrl(const std::string& url, CameraId& camera,
                                                 QVProtoStreamType& streamType, uint64_t& startTime,
                                                 uint64_t& stopTime, std::string& extra, StreamUrlModel& model) {
    return parseRecording(kFrontEndDownload, url, camera, streamType, nullptr, startTime, stopTime, nullptr, nullptr,
                          extra, model);
}

bool QVStreamUrl::parseAnrStreamUrl(const std::string& url, CameraId& camera, QVProtoStreamType& streamType,
                                    uint64_t& startTime, uint64_t& stopTime, StreamUrlModel& model) {
    return orFailure(false, [&] {
        std::vector<std::string> e;
        if (!openPath(url, StreamUrlType_Anr, 4, e)) return false;
        readCamera(e, 1, camera);
        if (e.size() < 6 || !readSpan(e, 3, streamType, startTime, stopTime, true)) return false;
        model = static_cast<StreamUrlModel>(e.size() > 6 ? toInt(e[6]) : 0);
        return true;
    });
}

std::string QVStreamUrl::formatStreamUrlTime(uint64_t time) {
    const Public::Base::Time t(time / 1000);
    return StringEx::format(kTimeFormat, {Value(t.year), Value(t.month), Value(t.day), Value(t.hour), Value(t.minute),
                                          Value(t.second), Value(int32_t(time % 1000)), Value(t.millisecond)});
}

bool QVStreamUrl::parseStreamUrlTime(const std::string& text, uint64_t& time, bool strict) {
    Public::Base::Time t = Public::Base::Time::getCurrentTime();
    int milliseconds = 0;
    const int read = std::sscanf(text.c_str(), strict ? kStrictTimeFormat : kTimeFormat, &t.year, &t.month, &t.day,
                                 &t.hour, &t.minute, &t.second, &milliseconds, &t.millisecond);
    if (read < (strict ? 8 : 7)) return false;
    time = t.makeTime() * 1000 + static_cast<uint64_t>(static_cast<int64_t>(milliseconds));
    return true;
}

std::string QVStreamUrl::buildRTSPPushStreamUrl(const std::string& key) { return kPushStart + key + kPushEnd; }

bool QVStreamUrl::parseRTSPPushStreamUrl(const std::string& text, std::string& key) {
    return orFailure(false, [&] {
        const size_t start = StringEx::indexOf(text, kPushStart);
        if (start == StringEx::npos) return false;
        const size_t end = StringEx::indexOf(text, kPushEnd);
        if (end == StringEx::npos || end < start + kPushStartLength) return false;
        key = text.substr(start + kPushStartLength, end - start - kPushStartLength);
        return true;
    });
}

bool QVStreamUrl::isRTSPPushStreamUrlFinish(const char* bytes, uint32_t length) {
    if (bytes == nullptr || StringEx::indexOf(bytes, length, kPushStart) == StringEx::npos) return false;
    const size_t text = strnlen(bytes, length);
    return StringEx::indexOf(bytes, text, kPushEnd) != StringEx::npos;
}

}  // namespace Protocol
}  // namespace Quorvel
