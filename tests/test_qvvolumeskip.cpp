// Per-volume skip counts and search ids of paged queries.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvprotocol/qvvolumeskip.h"

using Quorvel::Protocol::QVProtoServerVolumeSkip;
using Quorvel::Protocol::QVProtoVolumeSkip;

namespace {

// Checks the two helpers of paged queries: ServerVolumeSkip keeps a skip count for each volume of
// one server, and ServerVolumeSearchIds keeps result lists by volume and cuts pages out of them.
// Small builders make the requests and results, and pairs and values turn the answers into plain
// lists that can be compared. In both classes a copy shares its state with the original, so a
// change through one shows in the other.
QVProtoVolumeSkip vs(const std::string& id, uint32_t skip) {
    QVProtoVolumeSkip s;
    s.volumeId = id;
    s.skip = skip;
    return s;
}

QVProtoServerVolumeSkip server(const std::string& id, std::vector<QVProtoVolumeSkip> skips) {
    QVProtoServerVolumeSkip s;
    s.serverId = id;
    s.volumeSkip = std::move(skips);
    return s;
}

// Keeps the order of the reply, so the comparisons below check the order as well as the counts.
std::vector<std::pair<std::string, uint32_t>> pairs(const std::vector<QVProtoVolumeSkip>& skips) {
    std::vector<std::pair<std::string, uint32_t>> out;
    for (const QVProtoVolumeSkip& s : skips) out.emplace_back(s.volumeId, s.skip);
    return out;
}

TEST(ServerVolumeSkip, RequestAndReply) {
    // Two entries name s1 and are merged: va is 1 in the first and 2 in the second, while vb comes
    // from the first alone.
    const std::vector<QVProtoServerVolumeSkip> request = {
        server("s1", {vs("vb", 5), vs("va", 1)}), server("S1", {vs("vx", 9)}), server("s1", {vs("va", 2), vs("vz", 0)})};
    ServerVolumeSkip skip(request, "s1");
    EXPECT_EQ(skip.getVolumeSkip("va"), 2u);  // the later value wins
    EXPECT_EQ(skip.getVolumeSkip("vb"), 5u);
    EXPECT_EQ(skip.getVolumeSkip("vx"), 0u);  // another server (case-sensitive)
    // Adds to the requested skip, 5 + 3 = 8. A volume that was not requested starts at 0, so vc
    // becomes 4.
    skip.addVolumeNum("vb", 3);
    skip.addVolumeNum("vc", 4);
    skip.addVolumeNum("vd", 0);
    skip.addVolumeNum("vz", 0);
    using P = std::vector<std::pair<std::string, uint32_t>>;
    // The reply is ordered by volume id, although the request named vb first, and leaves out the
    // volumes still at 0, vd and vz.
    EXPECT_EQ(pairs(skip.respVolumeSkip()), (P{{"va", 2}, {"vb", 8}, {"vc", 4}}));
    EXPECT_EQ(pairs(skip.respVolumeSkip()), (P{{"va", 2}, {"vb", 8}, {"vc", 4}}));  // unchanged by the reply

    // Copies share the state.
    ServerVolumeSkip copy({}, "none");
    copy = skip;
    // 2 + 4294967295 is 2^32 + 1, which leaves 1. The sum is read through skip, not copy, to show
    // the sharing.
    copy.addVolumeNum("va", 0xFFFFFFFFu);  // wraps at 32 bits
    EXPECT_EQ(pairs(skip.respVolumeSkip()), (P{{"va", 1}, {"vb", 8}, {"vc", 4}}));

    ServerVolumeSkip plain(std::vector<QVProtoVolumeSkip>{vs("v", 7)});
    EXPECT_EQ(plain.getVolumeSkip("v"), 7u);
}

TEST(ServerVolumeSkip, SkipString) {
    // Without a count there is no clause at all, even with a skip of 5; without a skip only the
    // count is written. Zero is a given value and is written out.
    const uint32_t none = ServerVolumeSkip::kNotGiven;
    struct Case {
        uint32_t skip, count;
        std::string text;
    } cases[] = {{20, 10, " LIMIT 20,10 "}, {none, 10, " LIMIT 10 "}, {0, 0, " LIMIT 0,0 "},
                 {none, none, ""},         {5, none, ""},              {4294967294u, 1, " LIMIT 4294967294,1 "}};
    for (const Case& c : cases) EXPECT_EQ(ServerVolumeSkip::getSkipString(c.skip, c.count), c.text);
}

// Gives a search id a number by which the tests can recognise it.
struct Result : ServerVolumeSearchIds::SearchId {
    explicit Result(int v) : value(v) {}
    int value;
};

// The downcast holds because the ids in these tests come from make or make_shared<Result>; another
// SearchId type in a list would make it undefined.
std::vector<int> values(const ServerVolumeSearchIds::SearchIds& ids) {
    std::vector<int> out;
    for (const auto& id : ids) out.push_back(static_cast<Result&>(*id).value);
    return out;
}

ServerVolumeSearchIds::SearchIds make(std::initializer_list<int> vs) {
    ServerVolumeSearchIds::SearchIds ids;
    for (int v : vs) ids.push_back(std::make_shared<Result>(v));
    return ids;
}

TEST(ServerVolumeSearchIds, PagesAcrossVolumes) {
    ServerVolumeSearchIds ids;
    ids.addVolumeSearchIds("v1", make({9, 9}), 2);
    ids.addVolumeSearchIds("v1", make({1, 2, 3}), 3);  // replaces the list, adds to the count
    ids.addVolumeSearchIds("v2", make({4, 5}), 2);
    // 2 + 3 + 2 = 7, though only five ids are held: the count is the sum of the numbers passed in,
    // not the size of the lists.
    EXPECT_EQ(ids.count(), 7u);
    struct Case {
        std::vector<int> before;
        const char* volume;
        uint64_t skip, limit;
        std::vector<int> after;
    } cases[] = {
        {{}, "v1", 1, 10, {2, 3}},
        {{}, "v1", 0, 2, {1, 2}},
        {{7}, "v1", 0, 2, {7, 1}},      // the limit counts what out held before
        {{7, 8}, "v1", 0, 2, {7, 8}},   // out already full
        {{}, "v1", 3, 10, {}},          // skip at the end appends nothing
        {{}, "v1", 1000, 10, {}},
        {{}, "nope", 0, 10, {}},
    };
    for (const Case& c : cases) {
        ServerVolumeSearchIds::SearchIds out;
        for (int v : c.before) out.push_back(std::make_shared<Result>(v));
        ids.getVolumeSkipSearchId(c.volume, c.skip, c.limit, out);
        EXPECT_EQ(values(out), c.after) << c.volume << " " << c.skip << " " << c.limit;
    }
    // One page over two volumes.
    ServerVolumeSearchIds::SearchIds page;
    // Skipping 1 of v1 gives 2 and 3. The next call sees two ids in page, so its limit of 4 leaves
    // room for 4 and 5.
    ids.getVolumeSkipSearchId("v1", 1, 4, page);
    ids.getVolumeSkipSearchId("v2", 0, 4, page);
    EXPECT_EQ(values(page), (std::vector<int>{2, 3, 4, 5}));

    // The camera form: results without a camera sit under camera 0, 0; the limit is per call.
    ServerVolumeSearchIds::CameraSearchIds byCamera;
    ids.getVolumeCameraSkipSearchId("v2", 0, 0, byCamera);
    EXPECT_TRUE(byCamera.empty());
    ids.getVolumeCameraSkipSearchId("v2", 0, 5, byCamera);
    // Must come before the lookup below, because operator[] would insert a missing camera.
    ASSERT_EQ(byCamera.size(), 1u);
    EXPECT_EQ(values(byCamera[CameraId()]), (std::vector<int>{4, 5}));

    ServerVolumeSearchIds cams;
    cams.addVolumeCameraSearchIds("v", {{CameraId(2, 1), make({21})}, {CameraId(1, 0xFFFFFFFFu), make({11, 12})},
                                        {CameraId(1, 0), make({10})}},
                                  4);
    ServerVolumeSearchIds::CameraSearchIds out;
    // The skip runs over the cameras' lists laid end to end, 11, 12, 10, 21: skipping one and
    // taking two gives 12 and 10. Channel 0xFFFFFFFF sorts as -1, before 0.
    cams.getVolumeCameraSkipSearchId("v", 1, 2, out);  // order: (1,-1), (1,0), (2,1)
    EXPECT_EQ(values(out[CameraId(1, 0xFFFFFFFFu)]), (std::vector<int>{12}));
    EXPECT_EQ(values(out[CameraId(1, 0)]), (std::vector<int>{10}));
    EXPECT_EQ(out.count(CameraId(2, 1)), 0u);

    // Copies share the state.
    ServerVolumeSearchIds copy;
    copy = cams;
    copy.addVolumeSearchIds("w", make({1}), 1);
    // 4 from the camera lists and 1 added through the copy.
    EXPECT_EQ(cams.count(), 5u);
}

}  // namespace
