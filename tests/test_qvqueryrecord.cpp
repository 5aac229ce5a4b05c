// Record-query interfaces and the camera query result.

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "qvprotocol/qvcameraqueryresult.h"
#include "qvprotocol/qvqueryrecord.h"

using namespace Quorvel::Protocol;
using Public::Base::Function;

namespace {

// Overrides just these five members, so the other calls that DefaultBodies makes on a Record run
// the inherited bodies.
struct Record : CameraQueryRecord {
    Public::Base::ErrorInfo startQuery(const CameraId&) override { return Public::Base::ErrorInfo(); }
    Public::Base::ErrorInfo stopQuery() override { return Public::Base::ErrorInfo(); }
    CameraId cameraId() const override { return CameraId(); }
    bool isFinished() const override { return true; }
    RecordInfos recordInfos() const override { return {}; }
};

struct System : ISystemRecordQuery {
    // Keeps a reference to the caller's flag, which must outlive the object because the destructor
    // writes to it.
    explicit System(bool& destroyed) : destroyed_(destroyed) {}
    ~System() override { destroyed_ = true; }
    Public::Base::ErrorInfo startQuery(uint64_t, uint64_t) override { return Public::Base::ErrorInfo(); }
    Public::Base::ErrorInfo stopQuery() override { return Public::Base::ErrorInfo(); }
    bool isQuerying() const override { return false; }
    std::shared_ptr<CameraQueryRecord> cameraRecord(const CameraId&) override { return nullptr; }
    std::vector<CameraId> cameras() const override { return {}; }
    bool& destroyed_;
};

TEST(QueryRecord, DefaultBodies) {
    Record r;
    VMSUserdata listener;
    EXPECT_EQ(r.unregisteChangedCallback(&listener).errorCode(), 0);
    EXPECT_EQ(r.registeChangedCallback(Function<void(const CameraQueryRecord::RecordInfos&, VMSUserdata*)>(), &listener)
                  .errorCode(),
              0);
    uint64_t start = 5, stop = 6;
    const Public::Base::ErrorInfo range = r.getRecordTimeRange(start, stop);
    EXPECT_EQ(range.errorCode(), -2);
    EXPECT_TRUE(range.errorMessage().empty());
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(stop, 6u);
    EXPECT_EQ(r.setQueryRecordTime(1, 2).errorCode(), -2);
    EXPECT_EQ(r.resetQueryRecordTime(1, 2).errorCode(), -2);
    EXPECT_FALSE(r.isQuerying());
    EXPECT_FALSE(r.checkQueryRecordSyncIngByTime(1));
    EXPECT_TRUE(r.getQueryRecordErrorTimes().empty());
    EXPECT_TRUE(r.getQueryRecordDays().empty());

    bool destroyed = false;
    std::unique_ptr<ISystemRecordQuery> system(new System(destroyed));
    system.reset();  // through the interface
    EXPECT_TRUE(destroyed);
}

TEST(QueryRecord, UserdataIdsAreUniqueAndCopied) {
    std::vector<std::thread> threads;
    // Sized before any thread starts, so the references the threads capture stay valid. Each
    // thread appends to its own list, which needs no lock.
    std::vector<std::vector<uint64_t>> ids(4);
    for (auto& list : ids)
        threads.emplace_back([&list] {
            for (int i = 0; i < 1000; ++i) list.push_back(VMSUserdata().commonId());
        });
    for (auto& t : threads) t.join();
    std::set<uint64_t> all;
    for (const auto& list : ids) all.insert(list.begin(), list.end());
    // The set drops duplicates, so an id handed out twice, within one thread or across two, would
    // leave fewer than 4 x 1,000 entries.
    EXPECT_EQ(all.size(), 4000u);
    VMSUserdata a;
    const VMSUserdata b(a);
    EXPECT_EQ(b.commonId(), a.commonId());
    const uint64_t before = a.commonId();
    // A copy carries the id along, while a rebuild gives the object a new one, which the later
    // assignment to c must pick up.
    a.rebuildCommonId();
    EXPECT_NE(a.commonId(), before);
    VMSUserdata c;
    c = a;
    EXPECT_EQ(c.commonId(), a.commonId());
}

TEST(QueryRecord, RecordInfoAccessors) {
    QVProtoRecordInfo rec;
    rec.cameraId.deviceId = 3;
    rec.cameraId.channelId = 4;
    rec.trigger = 7;
    rec.starttime = 1000;
    rec.stoptime = 5000;
    rec.recordsize = 9;
    rec.serverId = "srv";
    rec.fullrecordid = "full";
    rec.volumeId = "vol";
    QVProtoQueryRecordInfo info(rec);
    rec.stoptime = 1;  // the info holds its own copy
    EXPECT_EQ(info.startTime(), 1000u);
    EXPECT_EQ(info.stopTime(), 5000u);
    EXPECT_EQ(info.size(), 4000u);
    EXPECT_EQ(info.trigger(), 7u);
    EXPECT_EQ(info.recordSize(), 9u);
    EXPECT_EQ(info.cameraId(), CameraId(3, 4));
    EXPECT_EQ(info.serverId(), "srv");
    EXPECT_EQ(info.fullRecordId(), "full");
    info.updateStopTime(8000);
    EXPECT_EQ(info.stopTime(), 8000u);
    EXPECT_EQ(info.info().stoptime, 8000u);
    EXPECT_EQ(info.info().volumeId, "vol");
    EXPECT_EQ(info.startTime(), 1000u);
    EXPECT_EQ(QVProtoQueryRecordInfo(QVProtoRecordInfo()).cameraId(), CameraId());
}

std::shared_ptr<RecordTimeInfo> span(uint64_t start, uint64_t stop) {
    auto r = std::make_shared<RecordTimeInfo>();
    r->startTime = start;
    r->stopTime = stop;
    return r;
}

const auto T = [](int v) { return static_cast<QVProtoRecordType>(v); };

TEST(CameraQueryResult, AddAndRemove) {
    CameraQueryResult result;
    int calls = 0;
    result.setQueryResultChangedNotify(&calls, Function<void()>([&calls] { ++calls; }));
    const auto rec = span(10000, 20000);
    // Both ends of the recording are inclusive: 10000 is accepted, 9999 is not. The last entry
    // lies in range but is refused because type 1 already holds 10000; a time point belongs to one
    // type at a time.
    struct Add {
        int type;
        uint64_t time;
        bool accepted;
    } adds[] = {{1, 10000, true}, {1, 20000, true}, {1, 9999, false}, {1, 20001, false}, {2, 10000, false}};
    int expectedCalls = 0;
    for (const Add& a : adds) {
        result.addTime(T(a.type), a.time, rec);
        expectedCalls += a.accepted;
        EXPECT_EQ(calls, expectedCalls) << a.time;
    }
    result.addTime(T(3), 15000, nullptr);  // a null record is ignored
    result.addTime(T(3), 15000, span(20000, 10000));  // start after stop accepts nothing
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(result.getRecordTimeSegment().size(), 1u);  // no container for types 2 and 3
    EXPECT_EQ(result.getAllTimeSegment()->count(), 2u);

    // Spans: 3,000 ms at most, never past the recording; zero at its stop.
    result.addTime(T(1), 19000, rec);
    using Seg = Public::Base::TimeSegment::Segment;
    // Of the three points of type 1, 10000 runs the full 3,000 ms to 13000, 19000 would reach
    // 22000 and is cut to 20000, and 20000 has no length left.
    const auto objects = result.getRecordTimeSegment().at(T(1))->timeObjects();
    std::set<Seg> spans;
    for (const auto& o : objects) spans.insert({o->startTime(), o->stopTime()});
    EXPECT_EQ(spans, (std::set<Seg>{{10000, 13000}, {19000, 20000}, {20000, 20000}}));

    // The returned map is a copy: the container for type 4 added next appears in a fresh call and
    // not in this one.
    const CameraQueryResult::Segments snapshot = result.getRecordTimeSegment();
    result.addTime(T(4), 12000, rec);
    EXPECT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(result.getRecordTimeSegment().size(), 2u);

    calls = 0;
    // Removal matches the exact start. The span from 12000 runs to 15000 and so covers 12001, yet
    // asking for 12001 removes nothing and notifies nobody.
    result.removeTime(12001);
    EXPECT_EQ(calls, 0);
    result.removeTime(12000);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result.getRecordTimeSegment().at(T(4))->count(), 0u);  // stays, empty
    EXPECT_EQ(result.getAllTimeSegment()->count(), 3u);
    EXPECT_TRUE(result.getCurrTimeAreaByPlaytime().empty());
    result.findAreaByTime(1);

    // Copies share the state; an empty notify removes the listener; a second replaces the first.
    CameraQueryResult copy = result;
    // Removing the listener through the copy silences result too, so calls stays at 1 after the
    // next add.
    copy.setQueryResultChangedNotify(&calls, Function<void()>());
    result.addTime(T(1), 11000, rec);
    EXPECT_EQ(calls, 1);
    int other = 0;
    result.setQueryResultChangedNotify(&calls, Function<void()>([&other] { ++other; }));
    result.setQueryResultChangedNotify(&calls, Function<void()>([&other] { other += 10; }));
    copy.removeTime(11000);
    // Both functions together would give 11, so 10 shows that the second took the first one's
    // place and that a removal through the copy reaches it.
    EXPECT_EQ(other, 10);
}

TEST(CameraQueryResult, SpansNearTheEndOfTimeEndAtOrAfterTheirStart) {
    const uint64_t max = 18446744073709551615ull;
    // The 3,000 ms must not wrap around: max - 10 + 3000 would come out as 2989, before the start.
    // The stop is capped at max instead; a start of max - 3000 just reaches it, and max - 3001
    // ends at max - 1. A null record sets no limit of its own.
    struct Case {
        uint64_t time;
        std::shared_ptr<RecordTimeInfo> record;
        uint64_t stop;
    } cases[] = {
        {max - 10, span(0, max), max},
        {max, span(max, max), max},
        {max - 3000, span(0, max), max},
        {max - 3001, span(0, max), max - 1},
        {max - 10, nullptr, max},
        {max - 5000, span(0, max - 4000), max - 4000},
    };
    for (const Case& c : cases) {
        CameraQueryRecordExtObject object(c.time, c.record);
        EXPECT_EQ(object.startTime(), c.time);
        EXPECT_EQ(object.stopTime(), c.stop) << c.time;
    }
    CameraQueryResult result;
    result.addTime(T(1), max - 10, span(max - 20, max));
    const auto objects = result.getAllTimeSegment()->timeObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects.front()->startTime(), max - 10);
    EXPECT_EQ(objects.front()->stopTime(), max);
}

TEST(CameraQueryResult, ListenersMayCallBack) {
    CameraQueryResult result;
    int depth = 0;
    result.setQueryResultChangedNotify(&depth, Function<void()>([&result, &depth] {
        // The first call, made by the add, removes the point and so triggers the second, which
        // does nothing more. This works only if the point is already stored and no non-recursive
        // lock is held when listeners run.
        if (depth++ == 0) result.removeTime(100);  // re-enters without a deadlock
    }));
    result.addTime(T(1), 100, span(0, 1000));
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(result.getAllTimeSegment()->count(), 0u);
}

TEST(CameraQueryResult, ConcurrentAddsRemovesAndListeners) {
    CameraQueryResult result;
    std::atomic<int> calls{0};
    const auto rec = span(0, 1000000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            int key = 0;
            for (int i = 0; i < 500; ++i) {
                // 200 is a multiple of 4, so each thread stays on its own 50 times: thread 1 uses
                // 10, 50 and so on to 1970, then 10 again at i = 50. Even rounds remove their
                // point; odd ones leave it and meet it again under another type, as with type 1 at
                // i = 1 and type 0 at i = 51.
                const uint64_t time = static_cast<uint64_t>((i * 4 + t) % 200) * 10;
                result.addTime(T(i % 3), time, rec);
                if (i % 2 == 0) result.removeTime(time);
                result.setQueryResultChangedNotify(&key, i % 5 == 0 ? Function<void()>()
                                                                    : Function<void()>([&calls] { ++calls; }));
            }
            // Drops the listener before key goes out of scope, so nothing stays registered under
            // its address and the removals after the join call no one.
            result.setQueryResultChangedNotify(&key, Function<void()>());
        });
    for (auto& t : threads) t.join();
    // Every time point still present sits in the all-types container exactly once and in one
    // per-type container.
    const auto all = result.getAllTimeSegment()->timeObjects();
    std::set<uint64_t> present;
    for (const auto& o : all) EXPECT_TRUE(present.insert(o->startTime()).second);
    size_t perType = 0;
    for (const auto& entry : result.getRecordTimeSegment()) perType += entry.second->count();
    EXPECT_EQ(perType, all.size());
    for (uint64_t time : present) result.removeTime(time);
    EXPECT_EQ(result.getAllTimeSegment()->count(), 0u);
    // Cannot be zero: a thread registers a listener in round 1, and its add in round 2 is new and
    // notifies it.
    EXPECT_GT(calls.load(), 0);
}

}  // namespace
