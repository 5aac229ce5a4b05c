// Stream URLs, push-stream names and server volume identifiers.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Base/Base64.h"
#include "Base/URL.h"
#include "qvprotocol/qvservervolumeid.h"
#include "qvprotocol/qvstreamurl.h"
#include "tzguard.h"

using namespace Quorvel::Protocol;

namespace {

// Both numbers are the largest of their width, 64 and 32 bits, so a builder or parser going
// through a narrower type would change them and fail the comparisons.
const CameraId kCam(18446744073709551615ull, 4294967295u);
// 2024-03-05 11:04:05.005 in the test zone (UTC).
constexpr uint64_t kStart = 1709636645005ull;
// 2024-03-05 12:04:05.999, one hour and 994 ms after kStart, written 20240305120405999 in URLs.
constexpr uint64_t kStop = 1709640245999ull;

// S and M turn plain integers into the enum types, which lets tests use values such as 9 or 99 as
// marks for an output that was not written.
const auto S = [](int v) { return static_cast<QVProtoStreamType>(v); };
const auto M = [](int v) { return static_cast<StreamUrlModel>(v); };

class StreamUrlTest : public ::testing::Test {
protected:
    // Holds the time zone at UTC while a test runs. The expected time texts, such as
    // 20240305110405005 for kStart, are those of this zone.
    ScopedTimeZone tz_{"UTC0"};
};

// The kind comes from the first path element, compared without regard to case, and only under the
// rtsp scheme. vod and vodapi are separate kinds, so matching the beginning of the word would not
// do. An empty path, a missing scheme or an empty text gives StreamUrlType_None.
TEST_F(StreamUrlTest, KindRecognition) {
    struct Case {
        std::string url;
        StreamUrlType type;
    } cases[] = {
        {"RTSP://h:1/LIVE/1", StreamUrlType_Live},
        {"rtsp://h:1/vod/0/1/2", StreamUrlType_Vod},
        {"rtsp://h:1/talkback", StreamUrlType_Talkback},
        {"rtsp://h:1/download/x", StreamUrlType_Download},
        {"rtsp://h:1/anr", StreamUrlType_Anr},
        {"rtsp://h:1/publish", StreamUrlType_Publish},
        {"rtsp://h:1/VodApi", StreamUrlType_VodApi},
        {"rtsp://h:1/frondendvod/0", StreamUrlType_FrontEndVod},
        {"rtsp://h:1/frondenddownload", StreamUrlType_FrontEndDownload},
        {"rtsp://h:1/frontendvod", StreamUrlType_None},  // the words are written "frondend"
        {"http://h:1/live/1", StreamUrlType_None},
        {"rtsp://h:1/", StreamUrlType_None},
        {"rtsp://h:1", StreamUrlType_None},
        {"live/1", StreamUrlType_None},
        {"", StreamUrlType_None},
    };
    for (const Case& c : cases) EXPECT_EQ(QVStreamUrl::parseStreamUrlType(c.url), c.type) << c.url;
    // A value without a word of its own gives an empty name.
    EXPECT_EQ(QVStreamUrl::streamUrlTypeName(StreamUrlType(7)), "");
    EXPECT_EQ(QVStreamUrl::streamUrlTypeName(StreamUrlType_FrontEndDownload), "frondenddownload");
}

// After the word live come device id, channel, stream type and model. A negative model is written
// with its sign and reads back as -3. The flags are query words joined by &, extendtimestamp
// first; with neither flag there is no question mark.
TEST_F(StreamUrlTest, LiveUrls) {
    struct Case {
        bool ext, ana;
        std::string expected;
    } cases[] = {
        {false, false, "rtsp://u:p@h:554/live/18446744073709551615/4294967295/1/-3"},
        {true, false, "rtsp://u:p@h:554/live/18446744073709551615/4294967295/1/-3?extendtimestamp"},
        {false, true, "rtsp://u:p@h:554/live/18446744073709551615/4294967295/1/-3?analyzestream"},
        {true, true, "rtsp://u:p@h:554/live/18446744073709551615/4294967295/1/-3?extendtimestamp&analyzestream"},
    };
    for (const Case& c : cases) {
        const std::string url = QVStreamUrl::buildLiveStreamUrl("h", 554, "u", "p", kCam, S(1), M(-3), c.ext, c.ana);
        EXPECT_EQ(url, c.expected);
        EXPECT_EQ(QVStreamUrl::parseStreamUrlType(url), StreamUrlType_Live);
        CameraId cam;
        // Starting values that differ from those in the URL, so the checks prove that the parser
        // wrote both.
        QVProtoStreamType st = S(9);
        StreamUrlModel model = M(9);
        bool ext = false, ana = false;
        ASSERT_TRUE(QVStreamUrl::parseLiveStreamUrl(url, cam, st, model, ext, ana)) << url;
        EXPECT_EQ(cam, kCam);
        EXPECT_EQ(st, S(1));
        EXPECT_EQ(model, M(-3));
        EXPECT_EQ(ext, c.ext);
        EXPECT_EQ(ana, c.ana);
        // Flags are only ever set.
        ext = ana = true;
        // A URL without a flag does not clear it: even in the first case both stay true. Callers
        // have to set ext and ana to false before parsing.
        ASSERT_TRUE(QVStreamUrl::parseLiveStreamUrl(url, cam, st, model, ext, ana));
        EXPECT_TRUE(ext && ana);
    }
}

// Two elements suffice, the word and the device id. A missing channel leaves the caller's channel,
// while a missing stream type or model is overwritten with 1 or 0. Flag words are looked for
// anywhere in the query, so xextendtimestampx counts. The failing rows change no output.
TEST_F(StreamUrlTest, LiveParserElementRules) {
    struct Case {
        std::string url;
        bool ok;
        CameraId cam;
        // A 9 stands for the caller's value, left in place by a failed parse.
        int stream, model;
        bool ext, ana;
    } cases[] = {
        // Only word and device id: channel untouched, stream type 1, model 0.
        {"RTSP://h/LIVE/7", true, {7, 99}, 1, 0, false, false},
        {"rtsp://h/live/7/3", true, {7, 3}, 1, 0, false, false},
        {"rtsp://h/live/7/3/2/5?xextendtimestampx", true, {7, 3}, 2, 5, true, false},
        {"rtsp://h/live/7/3/2/5?analyzestream=1", true, {7, 3}, 2, 5, false, true},
        {"rtsp://h/live", false, {1, 99}, 9, 9, false, false},
        {"rtsp://h/vod/0/7/3/2/x/y/0", false, {1, 99}, 9, 9, false, false},
        {"rtsps://h/live/7", false, {1, 99}, 9, 9, false, false},
        {"rtsp://h/live/abc/3", true, {0, 3}, 1, 0, false, false},  // bad digits convert as the base layer does
    };
    for (const Case& c : cases) {
        // Device 1 and channel 99 are the marks: the first row expects {7, 99}, so the device id
        // is replaced and the channel kept.
        CameraId cam(1, 99);
        QVProtoStreamType st = S(9);
        StreamUrlModel model = M(9);
        bool ext = false, ana = false;
        EXPECT_EQ(QVStreamUrl::parseLiveStreamUrl(c.url, cam, st, model, ext, ana), c.ok) << c.url;
        EXPECT_EQ(cam, c.cam) << c.url;
        EXPECT_EQ(st, S(c.stream)) << c.url;
        EXPECT_EQ(model, M(c.model)) << c.url;
        EXPECT_EQ(ext, c.ext) << c.url;
        EXPECT_EQ(ana, c.ana) << c.url;
    }
}

TEST_F(StreamUrlTest, TalkbackAndPublish) {
    // Empty user and password drop the whole credential part with its @ sign. Talkback URLs have
    // no stream type: after the word come device id, channel and model.
    const std::string talk = QVStreamUrl::buildTalkbackStreamUrl("h", 1, "", "", CameraId(5, 6), M(2));
    EXPECT_EQ(talk, "rtsp://h:1/talkback/5/6/2");
    CameraId cam;
    StreamUrlModel model = M(9);
    ASSERT_TRUE(QVStreamUrl::parseTalkbackStreamUrl(talk, cam, model));
    EXPECT_EQ(cam, CameraId(5, 6));
    EXPECT_EQ(model, M(2));
    ASSERT_TRUE(QVStreamUrl::parseTalkbackStreamUrl("rtsp://h/talkback/5/6", cam, model));
    // The missing model is written as 0, replacing the 2 from the parse before.
    EXPECT_EQ(model, M(0));
    cam = CameraId(1, 1);
    EXPECT_FALSE(QVStreamUrl::parseTalkbackStreamUrl("rtsp://h/talkback/5", cam, model));  // three elements needed
    // The refused URL does hold a device id, 5, yet it does not reach cam.
    EXPECT_EQ(cam, CameraId(1, 1));

    // The path carries the publish type, two free texts and the model, in that order.
    const std::string pub =
        QVStreamUrl::buildPublishStreamUrl("h", 2, "u", "p", StreamUrlPublishType(3), "one", "two", M(4));
    EXPECT_EQ(pub, "rtsp://u:p@h:2/publish/3/one/two/4");
    StreamUrlPublishType type{};
    std::string a, b;
    ASSERT_TRUE(QVStreamUrl::parsePublishStreamUrl(pub, type, a, b, model));
    EXPECT_EQ(type, StreamUrlPublishType(3));
    EXPECT_EQ(a, "one");
    EXPECT_EQ(b, "two");
    EXPECT_EQ(model, M(4));
    // A "/" in a publish text splits it into path elements.
    const std::string slashed = QVStreamUrl::buildPublishStreamUrl("h", 2, "", "", type, "x/y", "z", M(4));
    ASSERT_TRUE(QVStreamUrl::parsePublishStreamUrl(slashed, type, a, b, model));
    // The path is publish/3/x/y/z/4, so the second text reads as y, z lands in the model's place
    // and the 4 is not looked at. Texts containing a slash therefore do not survive the round
    // trip.
    EXPECT_EQ(a, "x");
    EXPECT_EQ(b, "y");
    EXPECT_EQ(model, M(0));  // "z" as a number
    // One text is too few: the type and both texts are required.
    EXPECT_FALSE(QVStreamUrl::parsePublishStreamUrl("rtsp://h/publish/1/a", type, a, b, model));
}

// User and password are percent-encoded when the URL is built; left as they are, characters such
// as @, / and # would end the credential part early or start another part. For example, @ becomes
// %40 and : becomes %3A.
TEST_F(StreamUrlTest, CredentialsAreEncodedAndUrlsAreNeverCut) {
    const std::string url =
        QVStreamUrl::buildLiveStreamUrl("h", 554, "ad@min", "p@ss:w/rd?#", CameraId(1, 2), S(0), M(0), false, false);
    EXPECT_EQ(url, "rtsp://ad%40min:p%40ss%3Aw%2Frd%3F%23@h:554/live/1/2/0/0");
    // The URL class undoes the encoding, so the original texts come back from getAuthen.
    const Public::Base::URL back(url);
    EXPECT_EQ(back.getAuthen().Username, "ad@min");
    EXPECT_EQ(back.getAuthen().Password, "p@ss:w/rd?#");
    CameraId cam;
    QVProtoStreamType st{};
    StreamUrlModel model{};
    bool e = false, a = false;
    // The encoded slash in the password does not shift the path elements.
    ASSERT_TRUE(QVStreamUrl::parseLiveStreamUrl(url, cam, st, model, e, a));
    EXPECT_EQ(cam, CameraId(1, 2));

    const std::string longText(3000, 'k');
    const std::string pub = QVStreamUrl::buildPublishStreamUrl(longText, 1, "", "", StreamUrlPublishType(1), longText,
                                                               "b", M(7));
    EXPECT_EQ(pub.size(), 7 + 3000 + 2 + 8 + 2 + 3001 + 2 + 2u);
    StreamUrlPublishType type{};
    std::string first, second;
    ASSERT_TRUE(QVStreamUrl::parsePublishStreamUrl(pub, type, first, second, model));
    EXPECT_EQ(first, longText);
    EXPECT_EQ(model, M(7));
}

// A time text is 17 digits, from year to milliseconds, then an underscore and a number: 2024 03 05
// 11 04 05 005 for kStart. The number is written as 0, and reading 000 in its place gives the same
// time.
TEST_F(StreamUrlTest, TimeTexts) {
    EXPECT_EQ(QVStreamUrl::formatStreamUrlTime(kStart), "20240305110405005_0");
    struct Case {
        std::string text;
        // When true, the underscore and the number after it are required.
        bool strict;
        bool ok;
        uint64_t time;
    } cases[] = {
        {"20240305110405005_0", false, true, kStart},
        {"20240305110405005", false, true, kStart},  // the number after "_" is optional here
        {"20240305110405005", true, false, 0},       // but not in ANR URLs
        {"20240305110405005_000", true, true, kStart},
        {"202403051104", false, false, 0},
        {"x", false, false, 0},
    };
    for (const Case& c : cases) {
        uint64_t t = 0;
        EXPECT_EQ(QVStreamUrl::parseStreamUrlTime(c.text, t, c.strict), c.ok) << c.text;
        EXPECT_EQ(t, c.time) << c.text;
    }
}

// Runs the five URL kinds that carry a start and a stop time through the same tails. The path
// order is URL type, device id, channel, stream type, start, stop, an optional extra text and the
// model; the builder leaves out the extra element when the text is empty.
TEST_F(StreamUrlTest, RecordingUrlsByTime) {
    using Builder = std::string (*)(const std::string&, bool, const std::string&, int);
    struct Kind {
        const char* name;
        Builder build;
        StreamUrlType type;
        // Whether this kind can carry the fc flag. The builders of the other three kinds take no
        // such argument, so a requested flag is dropped there.
        bool fc;
    };
    const Kind kinds[] = {
        {"vod",
         [](const std::string& extra, bool fc, const std::string&, int model) {
             return QVStreamUrl::buildVodStreamUrl("h", 9, "u", "p", kCam, S(2), kStart, kStop, fc, extra, M(model));
         },
         StreamUrlType_Vod, true},
        {"vodapi",
         [](const std::string& extra, bool fc, const std::string&, int model) {
             return QVStreamUrl::buildVodApiStreamUrl("h", 9, "u", "p", kCam, S(2), kStart, kStop, fc, extra, M(model));
         },
         StreamUrlType_VodApi, true},
        {"frondendvod",
         [](const std::string& extra, bool, const std::string&, int model) {
             return QVStreamUrl::buildFrontEndVodStreamUrl("h", 9, "u", "p", kCam, S(2), kStart, kStop, extra, M(model));
         },
         StreamUrlType_FrontEndVod, false},
        {"download",
         [](const std::string& extra, bool, const std::string&, int model) {
             return QVStreamUrl::buildDownloadStreamUrl("h", 9, "u", "p", kCam, S(2), kStart, kStop, extra, M(model));
         },
         StreamUrlType_Download, false},
        {"frondenddownload",
         [](const std::string& extra, bool, const std::string&, int model) {
             return QVStreamUrl::buildFrontEndDownloadStreamUrl("h", 9, "u", "p", kCam, S(2), kStart, kStop, extra,
                                                                M(model));
         },
         StreamUrlType_FrontEndDownload, false},
    };
    // Parses with the kind's own parser; returns the parser's result.
    const auto parse = [](StreamUrlType type, const std::string& url, CameraId& cam, QVProtoStreamType& st,
                          uint64_t& start, uint64_t& stop, bool& fc, std::string& extra, StreamUrlModel& model) {
        // A value that is neither of the two URL types used here, so a parser that does not set
        // the type is noticed.
        VodDownloadUrlType urlType = VodDownloadUrlType(5);
        std::string file = "keep";
        switch (type) {
            case StreamUrlType_Vod: {
                const bool ok =
                    QVStreamUrl::parseVodStreamUrl(url, cam, st, urlType, start, stop, file, fc, extra, model);
                // A by-time URL has no file name, so the caller's text must survive.
                EXPECT_EQ(file, "keep");
                if (ok) {
                    EXPECT_EQ(urlType, VodDownloadUrlType_ByTime);
                }
                return ok;
            }
            // This parser and the two front-end ones have no output for the URL type, as they
            // accept only type 0.
            case StreamUrlType_VodApi: return QVStreamUrl::parseVodApiStreamUrl(url, cam, st, start, stop, fc, extra, model);
            case StreamUrlType_FrontEndVod:
                return QVStreamUrl::parseFrontEndVodStreamUrl(url, cam, st, start, stop, extra, model);
            case StreamUrlType_Download: {
                const bool ok = QVStreamUrl::parseDownloadStreamUrl(url, cam, st, urlType, start, stop, file, extra, model);
                EXPECT_EQ(file, "keep");
                return ok;
            }
            default: return QVStreamUrl::parseFrontEndDownloadStreamUrl(url, cam, st, start, stop, extra, model);
        }
    };
    // What follows the stop time, and what comes back. A one-character element is taken as the
    // model, a longer one as the extra text with the model after it. So 12 alone becomes the extra
    // text and no model is written; with x and 3, x is read as the model first and then
    // overwritten by 3; ab/5 and 6 give ab and 5, with the 6 ignored.
    struct Tail {
        std::string extra;
        int model;
        std::string parsedExtra;  // "keep" when the caller's text stays
        int parsedModel;          // 99 when the caller's model stays
    } tails[] = {
        {"", 1, "keep", 1},
        {"", 12, "12", 99},         // a model of two digits reads back as an extra text
        {"x", 3, "keep", 3},        // a one-character extra text reads as the model, then the model follows
        {"abc", 4, "abc", 4},
        {"ab/5", 6, "ab", 5},       // an extra text with "/" becomes several elements
    };
    // Five kinds, five tails and two flag values make 50 URLs.
    for (const Kind& k : kinds)
        for (const Tail& t : tails)
            for (bool fc : {false, true}) {
                const std::string url = k.build(t.extra, fc, "", t.model);
                SCOPED_TRACE(url);
                EXPECT_EQ(QVStreamUrl::parseStreamUrlType(url), k.type);
                // The flag appears only if it was asked for and the kind supports it.
                EXPECT_EQ(url.find("?fc") != std::string::npos, k.fc && fc);
                CameraId cam;
                QVProtoStreamType st = S(9);
                uint64_t start = 0, stop = 0;
                bool parsedFc = false;
                std::string extra = "keep";
                // 99 is not the model of any tail, so finding it afterwards means that no model
                // was written.
                StreamUrlModel model = M(99);
                ASSERT_TRUE(parse(k.type, url, cam, st, start, stop, parsedFc, extra, model));
                EXPECT_EQ(cam, kCam);
                EXPECT_EQ(st, S(2));
                EXPECT_EQ(start, kStart);
                EXPECT_EQ(stop, kStop);
                EXPECT_EQ(parsedFc, k.fc && fc);
                EXPECT_EQ(extra, t.parsedExtra);
                EXPECT_EQ(model, M(t.parsedModel));
            }
    // The empty-extra form with fc has eight path elements.
    const std::string vod = kinds[0].build("", true, "", 1);
    // The 0 after the word marks a by-time URL; a by-file URL has a 1 there.
    EXPECT_EQ(vod, "rtsp://u:p@h:9/vod/0/18446744073709551615/4294967295/2/20240305110405005_0/20240305120405999_0/1?fc");
}

// A by-file URL has device id, channel and the Base64 form of the file name after its URL type,
// followed by the optional extra text and the model. Stream type and times have no place in it.
TEST_F(StreamUrlTest, RecordingUrlsByFile) {
    const std::string name = "rec-2024.mp4";
    const std::string vod = QVStreamUrl::buildVodStreamUrl("h", 9, "", "", CameraId(3, 4), name, true, "xx", M(2));
    const std::string b64 = Public::Base::Base64::encode(name);
    EXPECT_EQ(vod, "rtsp://h:9/vod/1/3/4/" + b64 + "/xx/2?fc");
    const std::string dl = QVStreamUrl::buildDownloadStreamUrl("h", 9, "", "", CameraId(3, 4), "f.mp4", "", M(2));
    EXPECT_EQ(dl, "rtsp://h:9/download/1/3/4/" + Public::Base::Base64::encode("f.mp4") + "/2");

    CameraId cam;
    QVProtoStreamType st = S(9);
    VodDownloadUrlType type{};
    // Marks that must still be there after a by-file URL is parsed.
    uint64_t start = 11, stop = 22;
    std::string file, extra = "keep";
    bool fc = false;
    StreamUrlModel model = M(99);
    ASSERT_TRUE(QVStreamUrl::parseVodStreamUrl(vod, cam, st, type, start, stop, file, fc, extra, model));
    EXPECT_EQ(type, VodDownloadUrlType_ByFile);
    EXPECT_EQ(cam, CameraId(3, 4));
    EXPECT_EQ(file, name);
    EXPECT_EQ(extra, "xx");
    EXPECT_EQ(model, M(2));
    EXPECT_TRUE(fc);
    EXPECT_EQ(st, S(9));  // not reached by a by-file URL
    EXPECT_EQ(start, 11u);
    EXPECT_EQ(stop, 22u);

    // Reset because the first parse stored xx; the download URL was built with an empty extra text
    // and must leave this alone.
    extra = "keep";
    ASSERT_TRUE(QVStreamUrl::parseDownloadStreamUrl(dl, cam, st, type, start, stop, file, extra, model));
    EXPECT_EQ(file, "f.mp4");
    EXPECT_EQ(extra, "keep");

    // A Base64 text with "/" in it is split; only its first piece is decoded, the next is the extra text.
    const std::string slashName = "rec/2024?03.mp4";
    // In the standard alphabet this gives cmVjLzIwMjQ/MDMubXA0. The slash stands at index 11, so
    // file is decoded from cmVjLzIwMjQ and extra becomes MDMubXA0. The builder puts the Base64
    // text into the path as it is, so such a name does not come back whole.
    const std::string slashB64 = Public::Base::Base64::encode(slashName);
    const size_t cut = slashB64.find('/');
    // Without a slash, cut + 1 would wrap to 0 and the substr calls below would compare the wrong
    // pieces.
    ASSERT_NE(cut, std::string::npos);
    const std::string slashed = QVStreamUrl::buildVodStreamUrl("h", 9, "", "", CameraId(3, 4), slashName, false, "", M(1));
    EXPECT_EQ(slashed, "rtsp://h:9/vod/1/3/4/" + slashB64 + "/1");
    extra = "keep";
    ASSERT_TRUE(QVStreamUrl::parseVodStreamUrl(slashed, cam, st, type, start, stop, file, fc, extra, model));
    EXPECT_EQ(file, Public::Base::Base64::decode(slashB64.substr(0, cut)));
    EXPECT_EQ(extra, slashB64.substr(cut + 1));
    EXPECT_EQ(model, M(1));
}

// Outputs are written as the parser goes along: camera, stream type, start, stop. After a false
// result they may hold a mixture of old and new values. The camera needs both device id and
// channel. The stream type is stored once both time elements exist, even if a time turns out bad,
// and a bad stop leaves start already written. A missing or empty file element is refused, while a
// download URL may end after the stop time.
TEST_F(StreamUrlTest, RecordingParserFailuresWriteWhatTheyReached) {
    struct Case {
        std::string url;
        bool ok;
        // True if device 5 and channel 6 replaced the starting 7 and 7.
        bool cameraWritten;
        int stream;       // 9 when untouched
        uint64_t start;   // 1 when untouched
        uint64_t stop;    // 2 when untouched
    } cases[] = {
        {"rtsp://h/vod/0/5", false, false, 9, 1, 2},
        {"rtsp://h/vod/0/5/6", false, true, 9, 1, 2},
        {"rtsp://h/vod/0/5/6/1/20240305110405005", false, true, 9, 1, 2},
        {"rtsp://h/vod/0/5/6/1/bad/20240305110405005/0", false, true, 1, 1, 2},
        {"rtsp://h/vod/0/5/6/1/20240305110405005/bad/0", false, true, 1, kStart, 2},
        {"rtsp://h/vod/1/5/6", false, true, 9, 1, 2},
        {"rtsp://h/vod/1/5/6/", false, true, 9, 1, 2},
        {"rtsp://h/download/0/5/6/1/20240305110405005/20240305110405005", true, true, 1, kStart, kStart},
        {"http://h/vod/0/5/6/1/20240305110405005/20240305110405005/0", false, false, 9, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CameraId cam(7, 7);
        QVProtoStreamType st = S(9);
        VodDownloadUrlType type = VodDownloadUrlType(9);
        uint64_t start = 1, stop = 2;
        std::string file, extra;
        bool fc = false;
        StreamUrlModel model{};
        // The word in the URL picks the parser: the one download row goes to the download parser,
        // the others to the vod parser.
        const bool ok = c.url.find("download") != std::string::npos
                            ? QVStreamUrl::parseDownloadStreamUrl(c.url, cam, st, type, start, stop, file, extra, model)
                            : QVStreamUrl::parseVodStreamUrl(c.url, cam, st, type, start, stop, file, fc, extra, model);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(cam == CameraId(5, 6), c.cameraWritten);
        EXPECT_EQ(st, S(c.stream));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(stop, c.stop);
    }
    // The api and front-end kinds accept only URL type 0; the camera is already written.
    for (const std::string url : {"rtsp://h/vodapi/1/5/6/1/20240305110405005/20240305110405005/0",
                                  "rtsp://h/frondendvod/1/5/6/1/20240305110405005/20240305110405005/0",
                                  "rtsp://h/frondenddownload/0/5/6/1/20240305110405005"}) {
        CameraId cam(7, 7);
        QVProtoStreamType st = S(9);
        uint64_t start = 1, stop = 2;
        std::string extra;
        StreamUrlModel model{};
        bool fc = false;
        // The vodapi and front-end vod URLs fail on URL type 1. The front-end download URL has
        // type 0 but no stop time, and fails for that.
        const bool ok = url.find("vodapi") != std::string::npos
                            ? QVStreamUrl::parseVodApiStreamUrl(url, cam, st, start, stop, fc, extra, model)
                        : url.find("frondendvod") != std::string::npos
                            ? QVStreamUrl::parseFrontEndVodStreamUrl(url, cam, st, start, stop, extra, model)
                            : QVStreamUrl::parseFrontEndDownloadStreamUrl(url, cam, st, start, stop, extra, model);
        EXPECT_FALSE(ok) << url;
        EXPECT_EQ(cam, CameraId(5, 6)) << url;
        // The refusal comes before the stream type is stored, though each URL holds a 1 in that
        // place.
        EXPECT_EQ(st, S(9)) << url;
    }
}

TEST_F(StreamUrlTest, AnrUrls) {
    // An ANR path has no URL type element: it is device id, channel, stream type, start, stop and
    // model. The later time is passed as start here, and neither builder nor parser swaps or
    // refuses the pair.
    const std::string url = QVStreamUrl::buildAnrStreamUrl("h", 9, "u", "p", kCam, S(1), kStop, kStart, M(3));
    EXPECT_EQ(url, "rtsp://u:p@h:9/anr/18446744073709551615/4294967295/1/20240305120405999_0/20240305110405005_0/3");
    // Both times are read strictly, unlike those in vod URLs. With the underscore part missing
    // from the start time, or with no stop time, the caller's 1, 2 and 99 stay. If just the model
    // is missing, the parse succeeds and writes 0.
    struct Case {
        std::string url;
        bool ok;
        uint64_t start, stop;
        int model;
    } cases[] = {
        {url, true, kStop, kStart, 3},  // stop before start is carried unchanged
        {"rtsp://h/anr/1/2/1/20240305110405005_000/20240305110405005_0", true, kStart, kStart, 0},
        {"rtsp://h/anr/1/2/1/20240305110405005/20240305110405005_0", false, 1, 2, 99},
        {"rtsp://h/anr/1/2/1/20240305110405005_0", false, 1, 2, 99},
        {"rtsp://h/anr/1/2", false, 1, 2, 99},
    };
    for (const Case& c : cases) {
        CameraId cam;
        QVProtoStreamType st{};
        uint64_t start = 1, stop = 2;
        StreamUrlModel model = M(99);
        EXPECT_EQ(QVStreamUrl::parseAnrStreamUrl(c.url, cam, st, start, stop, model), c.ok) << c.url;
        EXPECT_EQ(start, c.start) << c.url;
        EXPECT_EQ(stop, c.stop) << c.url;
        EXPECT_EQ(model, M(c.model)) << c.url;
    }
}

// A push-stream name is the mark PushRTSPStream_, the key and the end mark _V1.0; an empty key
// leaves two underscores side by side. The marks may have other text around them. The key ends at
// the first end mark, and an end mark ahead of the start mark makes parsing fail even if another
// one follows.
TEST(PushStreamName, BuildParseAndFinish) {
    EXPECT_EQ(QVStreamUrl::buildRTSPPushStreamUrl(""), "PushRTSPStream__V1.0");
    EXPECT_EQ(QVStreamUrl::buildRTSPPushStreamUrl("k1"), "PushRTSPStream_k1_V1.0");
    struct Case {
        std::string text;
        bool ok;
        std::string key;
    } cases[] = {
        {"PushRTSPStream__V1.0", true, ""},
        {"xxPushRTSPStream_abc_V1.0yy", true, "abc"},
        {"PushRTSPStream_V1.0", false, "keep"},  // the closing "_" cannot open the end marker too
        {"PushRTSPStream_a_V1.0b_V1.0", true, "a"},
        {"_V1.0PushRTSPStream_a_V1.0", false, "keep"},
        {"PushRTSPStream_abc", false, "keep"},
        {"abc_V1.0", false, "keep"},
    };
    for (const Case& c : cases) {
        // A failed parse must leave this text in place.
        std::string key = "keep";
        EXPECT_EQ(QVStreamUrl::parseRTSPPushStreamUrl(c.text, key), c.ok) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
    }
    // The check wants both marks inside the given length, in either order, so it is looser than
    // the parser. For PushRTSPStream_abc_V1.0 a length of 22 cuts off the last character of the
    // end mark, and the name counts as unfinished. A zero byte ends the search: the row with one
    // in the middle is unfinished although both marks lie within its 22 bytes.
    struct Finish {
        std::string bytes;
        uint32_t length;
        bool finished;
    } finishes[] = {
        {"PushRTSPStream_abc", 18, false},
        {"PushRTSPStream_abc_V1.0", 23, true},
        {"_V1.0 PushRTSPStream_", 21, true},
        {"PushRTSPStream_abc_V1.0", 22, false},
        {std::string("PushRTSPStream_a\0_V1.0", 22), 22, false},
        {"PushRTSPStream_abc_V1.0", 0, false},
    };
    for (const Finish& f : finishes)
        EXPECT_EQ(QVStreamUrl::isRTSPPushStreamUrlFinish(f.bytes.data(), f.length), f.finished) << f.bytes;
    // A null pointer gives false even with a length above zero.
    EXPECT_FALSE(QVStreamUrl::isRTSPPushStreamUrlFinish(nullptr, 10));
}

// The text is an optional camera prefix, device_channel#, then server@volume@record and an
// optional $file. An empty prefix keeps the camera, and a prefix without an underscore sets it to
// 0 and 0. With two # signs there is no prefix, and a#b#c is the server id. Two parts, four parts
// or an empty volume are refused.
TEST(ServerVolumeId, TextForms) {
    struct Case {
        std::string text;
        bool parses;
        // Parsing and validity are separate: s@v@0 is read in full, but record id 0 makes the
        // identifier invalid.
        bool valid;
        CameraId cam;
        std::string server, volume;
        uint64_t record, file;
    } cases[] = {
        {"s@v@5", true, true, {1, 1}, "s", "v", 5, 9},
        {"s@v@5$7", true, true, {1, 1}, "s", "v", 5, 7},
        {"12_3#s@v@5", true, true, {12, 3}, "s", "v", 5, 9},
        {"12#s@v@5", true, true, {0, 0}, "s", "v", 5, 9},
        {"#s@v@5", true, true, {1, 1}, "s", "v", 5, 9},
        {"a#b#c@v@5", true, true, {1, 1}, "a#b#c", "v", 5, 9},
        {"s@v@0", true, false, {1, 1}, "s", "v", 0, 9},
        {"s@v@5$8589934592", true, true, {1, 1}, "s", "v", 5, 8589934592ull},
        {"s@v", false, false, {1, 1}, "old", "old", 1, 9},
        {"s@v@5@6", false, false, {1, 1}, "old", "old", 1, 9},
        {"s@@5", false, false, {1, 1}, "old", "old", 1, 9},
    };
    for (const Case& c : cases) {
        // The object starts filled, so a refused text shows that no member changed, and a text
        // without a $ part shows that file number 9 is kept.
        QVServerVolumeId id("old", "old", CameraId(1, 1), 1, 9);
        EXPECT_EQ(id.parseString(c.text), c.parses) << c.text;
        EXPECT_EQ(id.cameraId, c.cam) << c.text;
        EXPECT_EQ(id.serverId, c.server) << c.text;
        EXPECT_EQ(id.volumeId, c.volume) << c.text;
        EXPECT_EQ(id.recordId, c.record) << c.text;
        EXPECT_EQ(id.fileNo, c.file) << c.text;
        // True only if the text parses and the result is also valid.
        EXPECT_EQ(QVServerVolumeId::isRecordIdString(c.text), c.parses && c.valid) << c.text;
    }
    // Built without camera and file number, the text starts with # and has no $ part. Read back,
    // it keeps the reader's camera, as the fifth row above shows.
    EXPECT_EQ(QVServerVolumeId("s", "v", 5).toString(), "#s@v@5");
    // With the file number the text has no camera prefix, so camera 2, 3 is not in it. The number
    // 8589934592 is 2 to the power of 33, too large for 32 bits.
    EXPECT_EQ(QVServerVolumeId("s", "v", CameraId(2, 3), 5, 8589934592ull).toString(), "s@v@5$8589934592");
    // The file number written in full reads back in full.
    const QVServerVolumeId back(QVServerVolumeId("s", "v", CameraId(), 5, 8589934592ull).toString());
    EXPECT_EQ(back.fileNo, 8589934592ull);
    EXPECT_FALSE(QVServerVolumeId().valid());
    // The constructor from text accepts a bad text without complaint; valid() is where the failure
    // shows.
    EXPECT_FALSE(QVServerVolumeId("s@v").valid());
}

TEST(ServerVolumeId, MoveKeepsNumbersAndEmptiesTexts) {
    QVServerVolumeId a("s", "v", CameraId(2, 3), 5, 6);
    QVServerVolumeId b(std::move(a));
    EXPECT_EQ(b.toString(), "s@v@5$6");
    // The standard leaves a moved-from std::string valid but unspecified, so the empty texts are a
    // rule of this class. The numbers stay readable in the source.
    EXPECT_TRUE(a.serverId.empty() && a.volumeId.empty());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(a.cameraId, CameraId(2, 3));
    EXPECT_EQ(a.recordId, 5u);
    EXPECT_EQ(a.fileNo, 6u);
    QVServerVolumeId c;
    // Move assignment follows the same rule as the move constructor: texts are taken, numbers stay
    // behind as well.
    c = std::move(b);
    EXPECT_EQ(c.serverId, "s");
    EXPECT_TRUE(b.serverId.empty());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(b.recordId, 5u);
}

}  // namespace
