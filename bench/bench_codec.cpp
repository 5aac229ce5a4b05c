// The library's codec beside stock protobuf's classes of the same schemas, on a small corpus of
// realistic messages. Each message is built once with every field set, so both sides write the
// same fields; the start-up check proves it before anything is timed.
//
// Every benchmark reports bytes per second (wire bytes for the binary form, the text's own length
// for JSON), `allocs`, the heap allocations per operation counted by the replaced operator new
// and malloc below, and `peakKB`, the most heap held at once during one operation beyond what was
// held before it. After the runs a table gives ours / stock time per message and operation. JSON
// objects of 65,536 members whose keys collide under a fixed hash are timed beside random keys.

#include <benchmark/benchmark.h>

#include <google/protobuf/io/zero_copy_stream_impl.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <malloc.h>
#include <map>
#include <random>
#include <memory>
#include <new>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "Base/SharedBufferArray.h"
#include "qvprotocol/qvprotocol.h"
#include "qvprotocameraptz.pb.h"
#include "qvprotoclient.pb.h"
#include "qvprotodevice.pb.h"
#include "qvprotopublic.pb.h"

// ---- allocation counter --------------------------------------------------------------------------

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}

namespace {
// Single-threaded runs only: a plain relaxed add keeps the counter cheap on both sides.
std::atomic<uint64_t> allocationCount{0};
inline void countAllocation() {
    allocationCount.store(allocationCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
// Heap held now (usable sizes of the live blocks) and the most held since the last reset.
uint64_t heldBytes = 0;
uint64_t peakBytes = 0;
// Blocks of 128 KiB or more that glibc took from its heap rather than mapped: a mapped block's
// usable size is a whole number of pages less its 16-byte header, a block of the heap's is not.
uint64_t unmappedLarge = 0;
inline void* held(void* p) {
    if (p != nullptr) {
        const size_t usable = malloc_usable_size(p);
        if (usable >= (128 << 10) && (usable + 16) % 4096 != 0) ++unmappedLarge;
        heldBytes += usable;
        if (heldBytes > peakBytes) peakBytes = heldBytes;
    }
    return p;
}
inline void release(void* p) {
    if (p != nullptr) heldBytes -= malloc_usable_size(p);
    __libc_free(p);
}
void* allocate(size_t n) {
    countAllocation();
    void* p = held(__libc_malloc(n == 0 ? 1 : n));
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* allocateAligned(size_t n, size_t align) {
    countAllocation();
    void* p = held(__libc_memalign(align, n == 0 ? 1 : n));
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

extern "C" void* malloc(size_t n) {
    countAllocation();
    return held(__libc_malloc(n));
}
extern "C" void* calloc(size_t n, size_t size) {
    countAllocation();
    return held(__libc_calloc(n, size));
}
extern "C" void* realloc(void* p, size_t n) {
    countAllocation();
    if (p != nullptr) heldBytes -= malloc_usable_size(p);
    void* q = __libc_realloc(p, n);
    if (q == nullptr && p != nullptr && n != 0) return held(p), nullptr;  // the old block stays
    return held(q);
}
extern "C" void free(void* p) { release(p); }

void* operator new(size_t n) { return allocate(n); }
void* operator new[](size_t n) { return allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    countAllocation();
    return held(__libc_malloc(n == 0 ? 1 : n));
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    countAllocation();
    return held(__libc_malloc(n == 0 ? 1 : n));
}
void* operator new(size_t n, std::align_val_t a) { return allocateAligned(n, static_cast<size_t>(a)); }
void* operator new[](size_t n, std::align_val_t a) { return allocateAligned(n, static_cast<size_t>(a)); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { release(p); }

namespace {
// Runs `body` once and gives the most heap it held at once beyond what was held before, in KB.
template <class Body>
double peakKilobytes(Body body) {
    const uint64_t base = heldBytes;
    peakBytes = base;
    body();
    return static_cast<double>(peakBytes - base) / 1e3;
}
}  // namespace

// ---- corpus --------------------------------------------------------------------------------------

namespace {

// Names of the registered benchmarks in registration order, for the table after the runs.
std::vector<std::string> registered;
// Every benchmark's name and body, for --calls.
std::vector<std::pair<std::string, std::function<void()>>> bodies;

// One benchmark with the counters described at the top.
template <class Body>
void registerTimed(const std::string& name, size_t bytes, Body body);

// A benchmark that is also a row of the table, "message/operation/side".
template <class Body>
void registerRow(const std::string& name, size_t bytes, Body body) {
    registered.push_back(name);
    registerTimed(name, bytes, body);
}

template <class Body>
void registerTimed(const std::string& name, size_t bytes, Body body) {
    bodies.emplace_back(name, body);
    benchmark::RegisterBenchmark(name.c_str(), [body, bytes](benchmark::State& state) {
        const double peak = peakKilobytes(body);
        const uint64_t before = allocationCount.load(std::memory_order_relaxed);
        for (auto _ : state) body();
        const uint64_t allocs = allocationCount.load(std::memory_order_relaxed) - before;
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
        state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
        state.counters["peakKB"] = peak;
    });
}

namespace Qv = Quorvel::Protocol;
namespace Stock = QuorvelStock::Protocol;
using Qv::QVPacket;
using Public::Base::JsonValue;
using Public::Base::SharedBuffer;

// The cameras of a large site: many small nested records with multi-byte numbers.
Qv::QVProtoCameraIds makeCameraIds(size_t count) {
    Qv::QVProtoCameraIds m;
    m.ids.resize(count);
    for (size_t i = 0; i < m.ids.size(); ++i) {
        m.ids[i].deviceId = 1000000000ull + (i / 16) * 7919;
        m.ids[i].channelId = static_cast<uint32_t>(i % 16 + 1);
    }
    return m;
}

// A device login record: mostly addresses, credentials, stream URLs and names.
Qv::QVProtoDeviceLoginInfo makeLoginInfo(uint64_t id, int channels) {
    Qv::QVProtoDeviceLoginInfo m;
    const std::string n = std::to_string(id);
    m.id = id;
    m.addr = "nvr-" + n + ".site-north.cameras.example.net";
    m.port = 8000;
    m.username = "operator.night-shift";
    m.password = "Xk3!pQ9#vL2@wT7$";
    m.name = "Entrée principale / Main gate " + n + " (bâtiment A)";
    m.mac = "3C:EF:8C:12:" + std::string(n.size() > 1 ? n.substr(n.size() - 2) : "0" + n) + ":7A";
    m.mainstreamurl = "rtsp://nvr-" + n + ".site-north.cameras.example.net:554/Streaming/Channels/101?transportmode=unicast&profile=Profile_1";
    m.substreamurl = "rtsp://nvr-" + n + ".site-north.cameras.example.net:554/Streaming/Channels/102?transportmode=unicast&profile=Profile_2";
    m.streamprotocol = 1;
    m.iconid = 12;
    m.isdisable = false;
    m.serverid = "5f2b8c1e-9a47-4d3b-8e21-6c0f7a9d3b15";
    m.runserverid = "a81d4f60-2c3e-4b7a-9f15-0e6d2b8c7a43";
    m.deviceType = 2;
    m.channelInfos.resize(static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        m.channelInfos[c].channelId = static_cast<uint32_t>(c + 1);
        m.channelInfos[c].channelName = "Camera " + std::to_string(c + 1) + " — parking level -" + std::to_string(c % 3 + 1);
    }
    m.opttype = 1;
    m.flag = "{\"vendor\":\"generic-onvif\",\"profile\":\"S\",\"ptz\":false,\"audio\":true}";
    m.autoName = true;
    m.httpport = 80;
    m.httpsport = 443;
    m.loginport = 8000;
    m.loginusedhttps = true;
    return m;
}

// A week schedule: seven full day bitmaps, one bit per minute (180 bytes a day).
Qv::QVProtoSchedule makeSchedule() {
    Qv::QVProtoSchedule m;
    SharedBuffer* days[] = {&m.week1, &m.week2, &m.week3, &m.week4, &m.week5, &m.week6, &m.week7};
    bool* enabled[] = {&m.enableWeek1, &m.enableWeek2, &m.enableWeek3, &m.enableWeek4,
                       &m.enableWeek5, &m.enableWeek6, &m.enableWeek7};
    for (int d = 0; d < 7; ++d) {
        std::string bits(180, '\0');
        for (int b = 0; b < 180; ++b)  // working hours set, the rest a pattern of short slots
            bits[b] = static_cast<char>(b >= 60 && b < 135 ? 0xff : (b * 37 + d * 11) & 0xff);
        *days[d] = SharedBuffer(bits);
        *enabled[d] = d < 5;
    }
    return m;
}

// A schedule whose first day carries `size` bytes of pseudo-random data: a record dominated by one
// bytes field, as an image or a file carried in a message.
Qv::QVProtoSchedule makeBlob(size_t size) {
    Qv::QVProtoSchedule m = makeSchedule();
    std::string bytes(size, '\0');
    std::mt19937 random(static_cast<uint32_t>(size));
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    m.week1 = SharedBuffer(bytes);
    return m;
}

// The deepest and widest record: devices with their login, basic data, status down to the
// record status of each stream, and the cameras that changed.
Qv::QVProtoDeviceInfos makeDeviceInfos(int devices, int channels) {
    Qv::QVProtoDeviceInfos m;
    m.infos.resize(devices);
    for (int d = 0; d < devices; ++d) {
        Qv::QVProtoDeviceInfo& info = m.infos[d];
        const uint64_t id = 20000 + static_cast<uint64_t>(d);
        info.loginInfo = makeLoginInfo(id, channels);
        Qv::QVProtoDeviceBasicInfo& b = info.basicInfo;
        b.devId = id;
        b.firmwareVersion = "V5.7.3 build 230815";
        b.manufacturer = "Generic Vision";
        b.model = "NVR-7632-4K";
        b.standardModel = "NVR7632";
        b.serialNumber = "GV7632" + std::to_string(id) + "CCRRJ51";
        b.hardwareVersion = "0x2001";
        b.deviceName = "Site North NVR " + std::to_string(d + 1);
        b.chipInfo = "HI3536";
        b.opttype = 1;
        Qv::QVProtoDeviceStatus& s = info.status;
        s.devId = id;
        s.online = true;
        s.errmsg = "ok";
        s.errcode = 0;
        s.intervalTime = 30000;
        s.opttype = 1;
        s.qvwpStatus = 2;
        s.channelStatus.resize(channels);
        for (int c = 0; c < channels; ++c) {
            Qv::QVProtoChannelStatus& cs = s.channelStatus[c];
            cs.channelId = static_cast<uint32_t>(c + 1);
            cs.online = c != 3;
            cs.errmsg = c != 3 ? "ok" : "video loss";
            cs.errcode = c != 3 ? 0 : 1204;
            cs.capabilitys.resize(4);
            for (int k = 0; k < 4; ++k) cs.capabilitys[k].support = k % 2 == 0;
            cs.recordStatus.hasrecord = true;
            cs.recordStatus.mainStreamStatus.needrecord = true;
            cs.recordStatus.mainStreamStatus.recordstatus = true;
            cs.recordStatus.mainStreamStatus.errmsg = "recording";
            cs.recordStatus.subStreamStatus.needrecord = false;
            cs.recordStatus.subStreamStatus.errmsg = "not scheduled";
            cs.recordStatus.subStreamStatus.errcode = 3;
        }
        info.cameraChanged.resize(channels);
        for (int c = 0; c < channels; ++c) {
            info.cameraChanged[c].cameraId.deviceId = id;
            info.cameraChanged[c].cameraId.channelId = static_cast<uint32_t>(c + 1);
            info.cameraChanged[c].opttype = c % 3;
        }
        info.opttype = 1;
    }
    return m;
}

// One camera: a record under 20 bytes.
Qv::QVProtoCameraId makeCameraId() {
    Qv::QVProtoCameraId m;
    m.deviceId = 1000042ull;
    m.channelId = 7;
    return m;
}

// A track point: an enumeration and four coordinates.
Qv::QVProtoPtzTrackPointInfo makeTrackPoint() {
    Qv::QVProtoPtzTrackPointInfo m;
    m.startX = 0.125f;
    m.startY = 0.375f;
    m.stopX = 0.8125f;
    m.stopY = 0.6875f;
    return m;
}

// Many tiny elements: empty records of four wire bytes each (tag, length and an empty text).
Qv::QVProtoUserDeviceGroupInfos_v1 makeEmptyGroups(size_t count) {
    Qv::QVProtoUserDeviceGroupInfos_v1 m;
    m.infos.resize(count);
    return m;
}

// ---- one corpus message on both sides -------------------------------------------------------------

google::protobuf::util::JsonPrintOptions stockPrintOptions() {
    google::protobuf::util::JsonPrintOptions o;
    o.add_whitespace = true;  // like toStyledString
    o.always_print_primitive_fields = true;
    o.always_print_enums_as_ints = true;  // our JSON form writes enumerations as numbers
    o.preserve_proto_field_names = true;  // our keys are the declared names
    return o;
}

struct CaseBase {
    std::string name;
    std::string wire;        // both sides' bytes
    std::string jsonText;    // our styled text
    std::string stockJson;   // stock's styled text
    JsonValue json;          // our value tree
    virtual ~CaseBase() = default;
    virtual bool prepare() = 0;
    virtual void registerAll() = 0;
};

template <class Ours, class Theirs>
struct Case : CaseBase {
    Ours ours;
    Theirs stock;

    Case(std::string n, Ours m) : ours(std::move(m)) { name = std::move(n); }

    // Builds the stock message from our bytes (every field then has presence) and checks that both
    // sides agree on the bytes, both ways, and on their own JSON round trips.
    bool prepare() override {
        wire = QVPacket::serializeAsString(ours);
        if (wire.empty() || !stock.ParseFromString(wire)) return fail("stock cannot read our bytes");
        if (!stock.unknown_fields().empty()) return fail("stock kept unknown fields");
        const std::string theirs = stock.SerializeAsString();
        if (theirs != wire) {
            // Fields declared out of number order are written in declaration order by us and in
            // number order by stock: the same fields, so the same size and the same values.
            Ours back;
            Theirs again;
            if (theirs.size() != wire.size() || !QVPacket::parseFromString(theirs, back, false) ||
                QVPacket::serializeAsString(back) != wire || !again.ParseFromString(theirs) ||
                again.SerializeAsString() != theirs)
                return fail("the two sides write different fields");
            printf("%-12s %zu wire bytes; same fields, stock writes them in number order\n", name.c_str(),
                   wire.size());
        } else {
            printf("%-12s %zu wire bytes; byte-identical\n", name.c_str(), wire.size());
        }
        json = QVPacket::serializeAsJson(ours);
        jsonText = json.toStyledString();
        Ours fromJson;
        JsonValue reread;
        if (!JsonValue::parse(jsonText, reread) || !QVPacket::parseFromJson(reread, &fromJson, false) ||
            QVPacket::serializeAsString(fromJson) != wire)
            return fail("our JSON does not round-trip");
        if (!google::protobuf::util::MessageToJsonString(stock, &stockJson, stockPrintOptions()).ok())
            return fail("stock cannot write JSON");
        Theirs stockBack;
        if (!google::protobuf::util::JsonStringToMessage(stockJson, &stockBack).ok() ||
            stockBack.SerializeAsString() != theirs)
            return fail("stock JSON does not round-trip");
        printf("%-12s JSON text: ours %zu bytes, stock %zu bytes\n", name.c_str(), jsonText.size(), stockJson.size());
        return true;
    }

    bool fail(const char* what) {
        fprintf(stderr, "%s: %s\n", name.c_str(), what);
        return false;
    }

    template <class Body>
    void add(const char* op, const char* side, size_t bytes, Body body) {
        registerRow(name + "/" + op + "/" + side, bytes, body);
    }

    void registerAll() override {
        const Ours& o = ours;
        const Theirs& s = stock;
        const std::string& w = wire;
        const JsonValue& j = json;
        const std::string& jt = jsonText;
        const std::string& sj = stockJson;
        auto buffer = std::make_shared<std::string>(wire.size() + 64, '\0');

        add("SerializeToString", "ours", w.size(), [&o] { benchmark::DoNotOptimize(QVPacket::serializeAsString(o)); });
        add("SerializeToString", "stock", w.size(), [&s] { benchmark::DoNotOptimize(s.SerializeAsString()); });
        add("SerializeToArray", "ours", w.size(), [&o, buffer] {
            benchmark::DoNotOptimize(QVPacket::serializeAsBuffer(o, &(*buffer)[0], buffer->size()));
            benchmark::ClobberMemory();
        });
        add("SerializeToArray", "stock", w.size(), [&s, buffer] {
            benchmark::DoNotOptimize(s.SerializeToArray(&(*buffer)[0], static_cast<int>(buffer->size())));
            benchmark::ClobberMemory();
        });
        add("Parse", "ours", w.size(), [&w] {
            Ours fresh;
            benchmark::DoNotOptimize(QVPacket::parseFromPtr(w.data(), w.size(), fresh, false));
            benchmark::ClobberMemory();
        });
        add("Parse", "stock", w.size(), [&w] {
            Theirs fresh;
            benchmark::DoNotOptimize(fresh.ParseFromArray(w.data(), static_cast<int>(w.size())));
            benchmark::ClobberMemory();
        });
        // One structure that reads the message again and again: ours replaces what it holds, stock's
        // ParseFromArray clears the message first; both keep their room.
        auto held = std::make_shared<Ours>();
        add("Reuse", "ours", w.size(), [&w, held] {
            benchmark::DoNotOptimize(QVPacket::parseFromPtr(w.data(), w.size(), *held, false, Qv::ParseMode::Replace));
            benchmark::ClobberMemory();
        });
        auto heldStock = std::make_shared<Theirs>();
        add("Reuse", "stock", w.size(), [&w, heldStock] {
            benchmark::DoNotOptimize(heldStock->ParseFromArray(w.data(), static_cast<int>(w.size())));
            benchmark::ClobberMemory();
        });
        add("ToJsonValue", "ours", jt.size(), [&o] { benchmark::DoNotOptimize(QVPacket::serializeAsJson(o)); });
        add("ToJsonText", "ours", jt.size(),
            [&o] { benchmark::DoNotOptimize(QVPacket::serializeAsJson(o).toStyledString()); });
        add("ToJsonText", "stock", sj.size(), [&s] {
            std::string out;
            benchmark::DoNotOptimize(google::protobuf::util::MessageToJsonString(s, &out, stockPrintOptions()));
            benchmark::DoNotOptimize(out);
        });
        add("FromJsonValue", "ours", jt.size(), [&j] {
            Ours fresh;
            benchmark::DoNotOptimize(QVPacket::parseFromJson(j, &fresh, false));
            benchmark::ClobberMemory();
        });
        add("FromJsonText", "ours", jt.size(), [&jt] {
            JsonValue tree;
            Ours fresh;
            benchmark::DoNotOptimize(JsonValue::parse(jt, tree) && QVPacket::parseFromJson(tree, &fresh, false));
            benchmark::ClobberMemory();
        });
        add("FromJsonText", "stock", sj.size(), [&sj] {
            Theirs fresh;
            benchmark::DoNotOptimize(google::protobuf::util::JsonStringToMessage(sj, &fresh));
            benchmark::ClobberMemory();
        });
    }
};

// ---- ratio table ---------------------------------------------------------------------------------

// Collects every run's time per iteration and allocations for the table printed after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double ns = 0;
        double allocs = 0;
        double bytesPerSecond = 0;
        double peakKB = 0;
    };
    std::map<std::string, Figures> figures;  // by "message/operation/side"
    std::set<std::string> medians;

    // With repetitions the median is kept; otherwise the one run.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.run_name.str();
            if (!median && medians.count(name) != 0) continue;
            if (median) medians.insert(name);
            Figures f;
            f.ns = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kNanosecond    ? 1.0
                                                 : run.time_unit == benchmark::kMicrosecond ? 1e3
                                                 : run.time_unit == benchmark::kMillisecond ? 1e6
                                                                                            : 1e9);
            const auto a = run.counters.find("allocs");
            if (a != run.counters.end()) f.allocs = a->second.value;
            const auto k = run.counters.find("peakKB");
            if (k != run.counters.end()) f.peakKB = k->second.value;
            const auto b = run.counters.find("bytes_per_second");
            if (b != run.counters.end()) f.bytesPerSecond = b->second.value;
            figures[name] = f;
        }
    }
};

std::string throughput(double bytesPerSecond) {
    char text[32];
    snprintf(text, sizeof text, "%.0f MB/s", bytesPerSecond / 1e6);
    return text;
}

// A markdown table: message, operation, ours, stock (time per operation, throughput, allocations),
// ratio of the times. Tree-only operations of ours are compared with stock's text operation.
void printRatios(const RatioReporter& r) {
    printf("\n| message | operation | ours | stock | ours / stock |\n|---|---|---|---|---|\n");
    for (const std::string& name : registered) {
        const size_t slash2 = name.rfind('/');
        if (name.compare(slash2 + 1, std::string::npos, "ours") != 0) continue;
        const size_t slash1 = name.find('/');
        const std::string message = name.substr(0, slash1);
        const std::string op = name.substr(slash1 + 1, slash2 - slash1 - 1);
        std::string stockOp = op;
        if (op == "ToJsonValue") stockOp = "ToJsonText";
        if (op == "FromJsonValue") stockOp = "FromJsonText";
        const auto ours = r.figures.find(name);
        if (ours == r.figures.end()) continue;  // filtered out
        const auto stock = r.figures.find(message + "/" + stockOp + "/stock");
        char cell[160];
        snprintf(cell, sizeof cell, "%.2f µs, %s, %.0f allocs, %.1f KB peak", ours->second.ns / 1e3,
                 throughput(ours->second.bytesPerSecond).c_str(), ours->second.allocs, ours->second.peakKB);
        printf("| %s | %s | %s |", message.c_str(), op.c_str(), cell);
        if (stock == r.figures.end()) {
            printf(" | |\n");
            continue;
        }
        snprintf(cell, sizeof cell, "%.2f µs, %s, %.0f allocs, %.1f KB peak", stock->second.ns / 1e3,
                 throughput(stock->second.bytesPerSecond).c_str(), stock->second.allocs, stock->second.peakKB);
        printf(" %s%s | %.2f |\n", cell, stockOp != op ? " (text)" : "", ours->second.ns / stock->second.ns);
    }
}

}  // namespace

namespace {

// 2^bits keys of 4 × bits letters whose FNV-1a hashes agree in their low 18 bits, the index bits
// of an object of 65,536 members under a fixed hash: each 4-letter block is one of two that carry
// the low bits of the state to the same value (those bits depend on nothing above them).
std::vector<std::string> collidingKeys(int bits) {
    constexpr uint32_t kMask = (1u << 18) - 1;
    auto block = [](int i) {
        return std::string{char('a' + i % 26), char('a' + i / 26 % 26), char('a' + i / 676 % 26), char('a' + i / 17576)};
    };
    auto step = [](uint32_t h, const std::string& b) {
        for (char c : b) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h;
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    uint32_t state = 2166136261u;
    for (int position = 0; position < bits; ++position) {
        std::vector<int> seen(kMask + 1, -1);
        for (int i = 0; i < 26 * 26 * 26 * 26; ++i) {  // more blocks than values: two must meet
            const uint32_t low = step(state, block(i)) & kMask;
            if (seen[low] < 0) {
                seen[low] = i;
                continue;
            }
            pairs.emplace_back(block(seen[low]), block(i));
            state = step(state, block(i));
            break;
        }
    }
    std::vector<std::string> keys;
    for (uint32_t n = 0; n < (1u << bits); ++n) {
        std::string key;
        for (int position = 0; position < bits; ++position)
            key += (n >> position) & 1 ? pairs[position].second : pairs[position].first;
        keys.push_back(key);
    }
    return keys;
}

std::vector<std::string> randomKeys(int bits) {
    std::mt19937 random(7);
    std::vector<std::string> keys(size_t(1) << bits);
    for (std::string& key : keys)
        for (int i = 0; i < 4 * bits; ++i) key += static_cast<char>('a' + random() % 26);
    return keys;
}

std::string objectText(const std::vector<std::string>& keys) {
    std::string text = "{";
    for (const std::string& key : keys) text += (text.size() > 1 ? ",\"" : "\"") + key + "\":0";
    return text + "}";
}

// JsonKeys/Parse/<keys>/<members>: the text of an object of 65,536 or 131,072 members read into a
// JsonValue; twice the members take twice the time when lookup is immune to the keys.
void registerJsonKeys() {
    for (int bits : {16, 17}) {
        for (const auto& [name, keys] :
             {std::make_pair("colliding", collidingKeys(bits)), std::make_pair("random", randomKeys(bits))}) {
            auto text = std::make_shared<std::string>(objectText(keys));
            registerTimed(std::string("JsonKeys/Parse/") + name + "/" + std::to_string(1 << bits), text->size(), [text] {
                Public::Base::JsonValue value;
                benchmark::DoNotOptimize(Public::Base::JsonValue::parse(*text, value));
            });
        }
    }
}

// EmptyGroups/FromCompactJson/<side>: both sides read the same text of 65,536 empty records,
// `{"infos":[{},{},...]}`: many tiny elements in JSON.
void registerCompactJson() {
    auto text = std::make_shared<std::string>("{\"infos\":[");
    for (int i = 0; i < 65536; ++i) *text += i == 0 ? "{}" : ",{}";
    *text += "]}";
    registerRow("EmptyGroups/FromCompactJson/ours", text->size(), [text] {
        JsonValue tree;
        Qv::QVProtoUserDeviceGroupInfos_v1 fresh;
        benchmark::DoNotOptimize(JsonValue::parse(*text, tree) && QVPacket::parseFromJson(tree, &fresh, false));
        benchmark::ClobberMemory();
    });
    registerRow("EmptyGroups/FromCompactJson/stock", text->size(), [text] {
        Stock::QVProtoUserDeviceGroupInfos_v1 fresh;
        benchmark::DoNotOptimize(google::protobuf::util::JsonStringToMessage(*text, &fresh));
        benchmark::ClobberMemory();
    });
}

// EmptyServers/<Parse|FromCompactJson>/<side>: 65,536 empty server records (about 1 KB each in
// memory, held by value) read from two bytes each on the wire, `3A 00`, and from `{}` in JSON: the
// worst case of memory per input byte.
void registerEmptyServers() {
    constexpr int kCount = 65536;
    auto wire = std::make_shared<std::string>();
    auto text = std::make_shared<std::string>("{\"recvServerInfos\":[");
    for (int i = 0; i < kCount; ++i) {
        *wire += "\x3A";
        *wire += '\0';
        *text += i == 0 ? "{}" : ",{}";
    }
    *text += "]}";
    const auto add = [](const char* name, size_t bytes, auto body) { registerRow(name, bytes, body); };
    add("EmptyServers/Parse/ours", wire->size(), [wire] {
        Qv::QVProtoClientLoginSystemInfo fresh;
        benchmark::DoNotOptimize(QVPacket::parseFromPtr(wire->data(), wire->size(), fresh, false));
        benchmark::ClobberMemory();
    });
    add("EmptyServers/Parse/stock", wire->size(), [wire] {
        Stock::QVProtoClientLoginSystemInfo fresh;
        benchmark::DoNotOptimize(fresh.ParseFromArray(wire->data(), static_cast<int>(wire->size())));
        benchmark::ClobberMemory();
    });
    auto held = std::make_shared<Qv::QVProtoClientLoginSystemInfo>();
    add("EmptyServers/Reuse/ours", wire->size(), [wire, held] {
        benchmark::DoNotOptimize(
            QVPacket::parseFromPtr(wire->data(), wire->size(), *held, false, Qv::ParseMode::Replace));
        benchmark::ClobberMemory();
    });
    auto heldStock = std::make_shared<Stock::QVProtoClientLoginSystemInfo>();
    add("EmptyServers/Reuse/stock", wire->size(), [wire, heldStock] {
        benchmark::DoNotOptimize(heldStock->ParseFromArray(wire->data(), static_cast<int>(wire->size())));
        benchmark::ClobberMemory();
    });
    add("EmptyServers/FromCompactJson/ours", text->size(), [text] {
        JsonValue tree;
        Qv::QVProtoClientLoginSystemInfo fresh;
        benchmark::DoNotOptimize(JsonValue::parse(*text, tree) && QVPacket::parseFromJson(tree, &fresh, false));
        benchmark::ClobberMemory();
    });
    add("EmptyServers/FromCompactJson/stock", text->size(), [text] {
        Stock::QVProtoClientLoginSystemInfo fresh;
        benchmark::DoNotOptimize(google::protobuf::util::JsonStringToMessage(*text, &fresh));
        benchmark::ClobberMemory();
    });
}

// Ids<count>/<Parse|ParsePieces|ParseInterleaved|ParseFailing>/<side>: lists of small camera ids,
// `0A 04 08 01 10 02`, read from one buffer, from 1,460-byte pieces (a buffer array; stock reads the
// same pieces through a zero-copy stream), and each followed by an unknown varint `18 00`; and, ours
// only, ids without their fields that each hold an unknown varint (`0A 02 18 00`: every one fails
// and is kept, stock checks no nested required field while it reads). At 65,536 and 524,288 ids
// the cost per byte is the same when the work is linear in the input; every block stays within
// the 32 MiB mmap threshold that main sets, so both sides reuse their memory from one parse to the
// next.
void registerIdLists() {
    const auto repeat = [](const std::string& element, size_t count) {
        auto bytes = std::make_shared<std::string>();
        bytes->reserve(element.size() * count);
        for (size_t i = 0; i < count; ++i) *bytes += element;
        return bytes;
    };
    const std::string id("\x0A\x04\x08\x01\x10\x02", 6);
    const std::string unknown("\x18\x00", 2);
    for (size_t count : {size_t(1) << 16, size_t(1) << 19}) {
        const std::string name = count == (size_t(1) << 16) ? "Ids64Ki" : "Ids512Ki";
        const auto add = [&name](const char* op, const char* side, size_t bytes, auto body) {
            registerRow(name + "/" + op + "/" + side, bytes, body);
        };
        const auto addBuffer = [&add](const char* op, std::shared_ptr<std::string> wire, bool stock) {
            add(op, "ours", wire->size(), [wire] {
                Qv::QVProtoCameraIds fresh;
                benchmark::DoNotOptimize(QVPacket::parseFromPtr(wire->data(), wire->size(), fresh, false));
                benchmark::ClobberMemory();
            });
            if (!stock) return;
            add(op, "stock", wire->size(), [wire] {
                Stock::QVProtoCameraIds fresh;
                benchmark::DoNotOptimize(fresh.ParseFromArray(wire->data(), static_cast<int>(wire->size())));
                benchmark::ClobberMemory();
            });
        };
        const auto wire = repeat(id, count);
        addBuffer("Parse", wire, true);
        auto array = std::make_shared<Public::Base::SharedBufferArray>();
        auto pieces = std::make_shared<std::vector<std::string>>();
        for (size_t at = 0; at < wire->size(); at += 1460) {
            pieces->push_back(wire->substr(at, 1460));
            array->push_back(SharedBuffer(pieces->back()));
        }
        add("ParsePieces", "ours", wire->size(), [array] {
            Qv::QVProtoCameraIds fresh;
            benchmark::DoNotOptimize(QVPacket::parseFromBytesArray(*array, 0, array->totalSize(), fresh, false));
            benchmark::ClobberMemory();
        });
        add("ParsePieces", "stock", wire->size(), [pieces] {
            Stock::QVProtoCameraIds fresh;
            std::deque<google::protobuf::io::ArrayInputStream> streams;
            std::vector<google::protobuf::io::ZeroCopyInputStream*> parts;
            for (const std::string& piece : *pieces) {
                streams.emplace_back(piece.data(), static_cast<int>(piece.size()));
                parts.push_back(&streams.back());
            }
            google::protobuf::io::ConcatenatingInputStream stream(parts.data(), static_cast<int>(parts.size()));
            benchmark::DoNotOptimize(fresh.ParseFromZeroCopyStream(&stream));
            benchmark::ClobberMemory();
        });
        addBuffer("ParseInterleaved", repeat(id + unknown, count), true);
        addBuffer("ParseFailing", repeat(std::string("\x0A\x02", 2) + unknown, count), false);
    }
}

// <Ids64Ki|Texts100k>/<ParseStream|ParseStreamLimited>/<side>: a message read through a coded
// stream of blocks, as a server reads a connection: the 65,536 ids above in 1,460-byte blocks, and
// 100,000 e-mail addresses of 100 bytes each in 7-byte blocks, so that every text spans blocks;
// without a limit, and within a limit of the message's size (the texts only).
template <class Ours, class Theirs>
void registerCodedStream(const std::string& name, std::shared_ptr<std::string> wire, int block, bool limited) {
    const auto read = [wire, block, limited](auto parse) {
        google::protobuf::io::ArrayInputStream blocks(wire->data(), static_cast<int>(wire->size()), block);
        google::protobuf::io::CodedInputStream input(&blocks);
        if (limited) input.PushLimit(static_cast<int>(wire->size()));
        benchmark::DoNotOptimize(parse(input));
        benchmark::ClobberMemory();
    };
    registerRow(name + "/ours", wire->size(), [read] {
        read([](google::protobuf::io::CodedInputStream& input) {
            Ours fresh;
            return Qv::getQVPacketOBjectBase(&fresh)->parseStatus(fresh, &input);
        });
    });
    registerRow(name + "/stock", wire->size(), [read] {
        read([](google::protobuf::io::CodedInputStream& input) {
            Theirs fresh;
            return fresh.ParseFromCodedStream(&input);
        });
    });
}

void registerCodedStreams() {
    auto ids = std::make_shared<std::string>();
    for (int i = 0; i < 65536; ++i) ids->append("\x0A\x04\x08\x01\x10\x02", 6);
    registerCodedStream<Qv::QVProtoCameraIds, Stock::QVProtoCameraIds>("Ids64Ki/ParseStream", ids, 1460, false);

    Qv::QVProtoEmailSendRequest mail;
    mail.emailAddrs.assign(100000, std::string(100, 'a'));
    auto texts = std::make_shared<std::string>(QVPacket::serializeAsString(mail));
    for (bool limited : {false, true})
        registerCodedStream<Qv::QVProtoEmailSendRequest, Stock::QVProtoEmailSendRequest>(
            limited ? "Texts100k/ParseStreamLimited" : "Texts100k/ParseStream", texts, 7, limited);
}

// --calls=N: nothing is timed. Each benchmark that --benchmark_filter matches runs once, then N
// times between two callgrind dumps, the second named after it (bench/instructions.sh reads them).
int runCalls(int calls, const std::string& filter) {
    const std::regex pattern(filter);
    CALLGRIND_START_INSTRUMENTATION;
    for (const auto& [name, body] : bodies) {
        if (!std::regex_search(name, pattern)) continue;
        body();
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < calls; ++i) body();
        CALLGRIND_DUMP_STATS_AT(name.c_str());
    }
    return 0;
}

// Runs `body` in a child forked from here and gives its result, a plain value, back through a pipe.
template <class Result, class Body>
bool inChild(Result& result, Body body) {
    int channel[2];
    if (pipe(channel) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Result r = body();
        _exit(write(channel[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(channel[1]);
    const bool got = child > 0 && read(channel[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    close(channel[0]);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// --peaks: nothing is timed. For the worst cases of memory per input byte, 1,024-byte records sent
// empty, the most heap one parse holds at once beyond what was held before, against the size of
// its input, on every way in: an array, a buffer array in pieces of one byte, and a coded stream
// in buffers of one byte (where a list sees no run ahead of it) with a limit at the input's end,
// with one twice as far (which vouches for none of the bytes past the input) and without one; and
// from JSON. Each is measured at every element count up to 4,096, at every 4,099th count above it
// up to 2^17, and around every power of two up to 2^17, where a full list of 2^k records grows by
// one for the last element. Prints the largest ratio of each shape and the count that gives it.
// Every count is measured in a child forked from the same heap, in its worst state: glibc maps
// each block of its initial mmap threshold (128 KiB) or more and rounds it up to whole pages, more
// than the heap's room would give it. The threshold is held there (glibc raises it as mapped blocks
// are freed); the top of the heap is given back before the first count and trimmed after every
// free of 64 KiB or more, so that no large block comes from room left there (the top's default pad
// of 128 KiB leaves room for one); and no count runs in a heap that earlier counts left room in,
// between blocks they still hold. The run stops if a block of 128 KiB or more came from the heap
// all the same. Set in the environment from the start instead (MALLOC_MMAP_THRESHOLD_=131072, with
// or without MALLOC_TRIM_THRESHOLD_=0, MALLOC_TOP_PAD_ from 0 to 1 MiB), or left at glibc's
// defaults, the thresholds give no shape more.
// Last, the most that a coded stream's parse holds while its stream waits for bytes that do not
// come, after up to 32 KiB: the room of a value gathered across buffers and of the list element
// around it.
int runPeaks() {
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    mallopt(M_TOP_PAD, 0);
    mallopt(M_TRIM_THRESHOLD, 0);
    using google::protobuf::io::ArrayInputStream;
    using google::protobuf::io::CodedInputStream;
    struct Shape {
        const char* name;
        std::string (*input)(size_t count);
        bool (*parse)(const std::string& input);
    };
    static const auto jsonList = [](const char* element, size_t count) {
        std::string text = "{\"recvServerInfos\":[";
        for (size_t i = 0; i < count; ++i) text += i == 0 ? element : std::string(",") + element;
        return text + "]}";
    };
    static const auto fromJson = [](const std::string& text) {
        JsonValue tree;
        Qv::QVProtoClientLoginSystemInfo fresh;
        return JsonValue::parse(text, tree) && QVPacket::parseFromJson(tree, &fresh, false);
    };
    static const auto records = [](size_t count) {
        std::string wire;
        for (size_t i = 0; i < count; ++i) wire.append("\x3A\0", 2);
        return wire;
    };
    // The input in a coded stream of one-byte buffers, within a limit of `limit` times its size (0: none).
    static const auto fromStream = [](const std::string& wire, int limit) {
        ArrayInputStream bytes(wire.data(), static_cast<int>(wire.size()), 1);
        CodedInputStream input(&bytes);
        if (limit > 0) input.PushLimit(limit * static_cast<int>(wire.size()));
        Qv::QVProtoClientLoginSystemInfo fresh;
        const Qv::ParseStatus status = Qv::getQVPacketOBjectBase(&fresh)->parseStatus(fresh, &input);
        return status == Qv::ParseStatus::Ok && fresh.recvServerInfos.size() == wire.size() / 2;
    };
    // Made before the parse, so that its pieces are not counted.
    static Public::Base::SharedBufferArray pieces;
    const Shape shapes[] = {
        {"wire, 3A 00 each", records,
         [](const std::string& wire) {
             Qv::QVProtoClientLoginSystemInfo fresh;
             return QVPacket::parseFromPtr(wire.data(), wire.size(), fresh, false);
         }},
        {"buffer array, 1-byte pieces",
         [](size_t count) {
             const std::string wire = records(count);
             pieces = Public::Base::SharedBufferArray();
             for (char c : wire) pieces.push_back(SharedBuffer(std::string(1, c)));
             return wire;
         },
         [](const std::string& wire) {
             Qv::QVProtoClientLoginSystemInfo fresh;
             return QVPacket::parseFromBytesArray(pieces, 0, wire.size(), fresh, false);
         }},
        {"stream, limit at its end", records, [](const std::string& wire) { return fromStream(wire, 1); }},
        {"stream, limit twice as far", records, [](const std::string& wire) { return fromStream(wire, 2); }},
        {"stream, no limit", records, [](const std::string& wire) { return fromStream(wire, 0); }},
        {"JSON text [{},...]", [](size_t count) { return jsonList("{}", count); }, fromJson},
        {"JSON text [0,...]", [](size_t count) { return jsonList("0", count); }, fromJson},
    };
    std::vector<size_t> counts;
    for (size_t n = 1; n <= 4096; ++n) counts.push_back(n);
    for (size_t n = 4096 + 4099; n < (size_t(1) << 17); n += 4099) counts.push_back(n);
    for (size_t k = 12; k <= 17; ++k) {
        const size_t p = size_t(1) << k;
        for (size_t n : {p - 1, p, p + 1, p + 2, p + p / 2, p + p / 2 + 1}) counts.push_back(n);
    }
    struct Measured {
        double ratio;
        uint64_t unmapped;
        bool ok;
    };
    std::printf("%-28s %12s %10s %14s\n", "shape", "worst ratio", "at count", "ratio at 2^17");
    std::fflush(stdout);
    malloc_trim(0);
    for (const Shape& shape : shapes) {
        double worst = 0, last = 0;
        size_t at = 0;
        for (size_t n : counts) {
            Measured m{};
            const bool done = inChild(m, [&] {
                const std::string input = shape.input(n);
                Measured r{};
                unmappedLarge = 0;
                r.ratio = peakKilobytes([&] { r.ok = shape.parse(input); }) * 1e3 / input.size();
                r.unmapped = unmappedLarge;
                return r;
            });
            if (!done || !m.ok) return std::printf("%s: the parse of %zu elements failed\n", shape.name, n), 1;
            if (m.unmapped != 0)
                return std::printf("%s: a block of 128 KiB or more came from the heap at %zu elements\n", shape.name, n), 1;
            if (m.ratio > worst) worst = m.ratio, at = n;
            if (n == (size_t(1) << 17)) last = m.ratio;
        }
        std::printf("%-28s %12.1f %10zu %14.1f\n", shape.name, worst, at, last);
    }

    // A coded stream whose bytes end after `sent`, which notes the heap held when the parse asks
    // for more: a list element that claims 1 MiB, its field 3 (kept) claiming 512 KiB, or a bytes
    // value that claims 64 KiB, and some of their bytes.
    struct Waiting : google::protobuf::io::ZeroCopyInputStream {
        explicit Waiting(const std::string& sent) : sent(sent) {}
        bool Next(const void** data, int* size) override {
            if (at == sent.size()) {
                if (heldWhileWaiting == 0) heldWhileWaiting = heldBytes - base;
                return false;
            }
            *data = sent.data() + at, *size = 1, ++at;
            return true;
        }
        void BackUp(int count) override { at -= static_cast<size_t>(count); }
        bool Skip(int count) override { return (at += static_cast<size_t>(count)) <= sent.size(); }
        int64_t ByteCount() const override { return static_cast<int64_t>(at); }
        const std::string sent;
        size_t at = 0;
        uint64_t base = heldBytes;
        uint64_t heldWhileWaiting = 0;
    };
    std::vector<size_t> tails;
    for (size_t n = 1; n <= 64; ++n) tails.push_back(n);
    for (size_t n = 64 + 97; n <= (size_t(1) << 15); n += 97) tails.push_back(n);
    tails.push_back(size_t(1) << 15);
    uint64_t mostWhileWaiting = 0, mostPeak = 0;
    size_t firstAfter = 0;  // the fewest bytes sent that reach mostWhileWaiting
    for (size_t tail : tails)
        for (int element = 0; element < 2; ++element) {
            const std::string sent = (element ? std::string("\x0A\x80\x80\x40\x1A\x80\x80\x20", 8)
                                              : std::string("\x0A\x80\x80\x04", 4)) +
                                     std::string(tail, 'A');
            for (int limited = 0; limited < 2; ++limited) {
                Waiting stream(sent);
                CodedInputStream input(&stream);
                if (limited) input.PushLimit(1 << 21);
                Qv::QVProtoCameraIds ids;
                Qv::QVProtoEmapImageData image;
                Qv::QVPacket& record = element ? static_cast<Qv::QVPacket&>(ids) : image;
                const double peak =
                    peakKilobytes([&] { Qv::getQVPacketOBjectBase(&record)->parseStatus(record, &input); });
                if (stream.heldWhileWaiting > mostWhileWaiting ||
                    (stream.heldWhileWaiting == mostWhileWaiting && sent.size() < firstAfter))
                    mostWhileWaiting = stream.heldWhileWaiting, firstAfter = sent.size();
                mostPeak = std::max(mostPeak, static_cast<uint64_t>(peak * 1e3 + 0.5));
            }
        }
    std::printf("a coded stream that waits, sent up to 32 KiB: at most %llu bytes held then (from %zu bytes sent "
                "on), %llu at the peak\n",
                static_cast<unsigned long long>(mostWhileWaiting), firstAfter,
                static_cast<unsigned long long>(mostPeak));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // glibc moves its mmap and trim thresholds with the blocks freed so far, so whether a block of a
    // few MB is mapped afresh on the next call depends on the rows run before it. Fixed thresholds
    // make every row repeatable: blocks up to 32 MiB come from the heap, which keeps them as a
    // server's heap in its steady state does; larger ones are mapped afresh on every call, as glibc
    // always maps them.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    int calls = 0;
    std::string filter = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--calls=", 0) == 0) calls = std::atoi(arg.c_str() + 8);
        if (arg == "--peaks") return runPeaks();
        if (arg.rfind("--benchmark_filter=", 0) == 0) filter = arg.substr(19);
    }

    std::vector<std::unique_ptr<CaseBase>> corpus;
    corpus.push_back(std::make_unique<Case<Qv::QVProtoCameraIds, Stock::QVProtoCameraIds>>("CameraIds", makeCameraIds(1000)));
    corpus.push_back(std::make_unique<Case<Qv::QVProtoDeviceLoginInfo, Stock::QVProtoDeviceLoginInfo>>(
        "LoginInfo", makeLoginInfo(10042, 4)));
    corpus.push_back(std::make_unique<Case<Qv::QVProtoSchedule, Stock::QVProtoSchedule>>("Schedule", makeSchedule()));
    corpus.push_back(
        std::make_unique<Case<Qv::QVProtoDeviceInfos, Stock::QVProtoDeviceInfos>>("DeviceInfos", makeDeviceInfos(16, 8)));
    corpus.push_back(
        std::make_unique<Case<Qv::QVProtoPtzTrackPointInfo, Stock::QVProtoPtzTrackPointInfo>>("TrackPoint", makeTrackPoint()));
    corpus.push_back(std::make_unique<Case<Qv::QVProtoCameraId, Stock::QVProtoCameraId>>("CameraId", makeCameraId()));
    corpus.push_back(
        std::make_unique<Case<Qv::QVProtoCameraIds, Stock::QVProtoCameraIds>>("CameraIds10k", makeCameraIds(10000)));
    // The same list at 10 and 100,000 cameras: the cost per element should not move.
    corpus.push_back(std::make_unique<Case<Qv::QVProtoCameraIds, Stock::QVProtoCameraIds>>("CameraIds10", makeCameraIds(10)));
    corpus.push_back(
        std::make_unique<Case<Qv::QVProtoCameraIds, Stock::QVProtoCameraIds>>("CameraIds100k", makeCameraIds(100000)));
    // Five levels down to 1,000 channel states, each with its recording states.
    corpus.push_back(
        std::make_unique<Case<Qv::QVProtoDeviceInfos, Stock::QVProtoDeviceInfos>>("DeepStatus", makeDeviceInfos(25, 40)));
    corpus.push_back(std::make_unique<Case<Qv::QVProtoSchedule, Stock::QVProtoSchedule>>("Bytes4K", makeBlob(4096)));
    corpus.push_back(std::make_unique<Case<Qv::QVProtoSchedule, Stock::QVProtoSchedule>>("Bytes64K", makeBlob(65536)));
    corpus.push_back(std::make_unique<Case<Qv::QVProtoUserDeviceGroupInfos_v1, Stock::QVProtoUserDeviceGroupInfos_v1>>(
        "EmptyGroups", makeEmptyGroups(65536)));
    for (auto& c : corpus)
        if (!c->prepare()) return 1;
    for (auto& c : corpus) c->registerAll();
    registerCompactJson();
    registerEmptyServers();
    registerIdLists();
    registerCodedStreams();
    registerJsonKeys();
    if (calls > 0) return runCalls(calls, filter);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
