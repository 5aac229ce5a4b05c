// Writes the seed corpora: the test vectors listed in the seed files ("TypeName 08 01 ...", one a
// line, every *.txt of the seed folder) and hand-made hostile inputs, each framed for the fuzzer
// that reads it.
//
//   qvfuzz_make_corpus fuzz/seeds build-fuzz/seed-corpus
//
// Seeds name their type; the type index inside each input depends on the registered types, so the
// build writes the corpus anew whenever the library or a seed file changes. Files named gen-* are
// replaced on every run; other files are left alone.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Base/JsonValue.h"
#include "fuzzcommon.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using qvfuzz::QVPacket;

std::map<std::string, size_t> typeIndex;
fs::path root;
size_t written = 0;


std::string varint(uint64_t v) {
    std::string out;
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
    return out;
}
std::string tag(uint32_t field, uint32_t wireType) { return varint((static_cast<uint64_t>(field) << 3) | wireType); }
std::string delimited(uint32_t field, const std::string& body) { return tag(field, 2) + varint(body.size()) + body; }

std::string indexBytes(size_t index) {
    return std::string{static_cast<char>(index & 0xFF), static_cast<char>((index >> 8) & 0xFF)};
}

void write(const char* fuzzer, const std::string& bytes) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
    char name[32];
    std::snprintf(name, sizeof name, "gen-%016llx", static_cast<unsigned long long>(h));
    std::ofstream(root / fuzzer / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ++written;
}

// One wire input for a type: as is for the wire fuzzer; in one block, cut in three and past the
// array's end for the buffer-array fuzzer; its JSON, when it parses, for the JSON fuzzer.
void wireSeed(size_t index, const std::string& payload, bool withJson = true) {
    const std::string type = indexBytes(index);
    write("wire", type + payload);
    // One framing each, in turn: whole, cut in three with junk around it, asked past the array's end.
    static size_t turn = 0;
    const size_t third = payload.size() / 3;
    if (payload.size() <= 20000) switch (turn++ % 3) {
            case 0: write("bufferarray", type + std::string{0, 0, 0} + payload); break;
            case 1:
                write("bufferarray",
                      type + std::string{2, 3, 2} + indexBytes(third + 3) + indexBytes(2 * third + 3) + payload);
                break;
            default: write("bufferarray", type + std::string{static_cast<char>(0x11), 1, 0} + indexBytes(1) + payload);
        }
    if (!withJson) return;
    qvfuzz::Packet packet(qvfuzz::types()[index]);
    if (QVPacket::parseFromString(payload, *packet, false)) {
        const std::string text = QVPacket::serializeAsJson(*packet).toString();
        if (!text.empty()) write("json", std::string(1, '\0') + type + text);
    }
}

void jsonSeed(size_t index, const std::string& text) { write("json", std::string(1, '\0') + indexBytes(index) + text); }

bool lookup(const std::string& name, size_t& index) {
    const auto it = typeIndex.find(name);
    if (it == typeIndex.end()) return false;
    index = it->second;
    return true;
}

void hostileSeeds() {
    // Types that stand for the common shapes; those not registered are passed over.
    const char* const shapes[] = {"QVProtoCameraId", "QVProtoCameraInfo", "QVProtoCameraIds", "QVProtoAddr",
                                  "QVProtoSnapResponse", "QVProtoLprUploadInfos", "QVProtoVMSSystemNotify_v2"};
    for (const char* name : shapes) {
        size_t index;
        if (!lookup(name, index)) continue;
        // A length prefix of 2^31 - 1, and 2^32 - 1, with few bytes after it.
        wireSeed(index, tag(1, 2) + varint(0x7FFFFFFF) + "\x08\x01", false);
        wireSeed(index, tag(3, 2) + varint(0xFFFFFFFF) + "\x08\x01\x10\x02", false);
        wireSeed(index, tag(1, 2) + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01" + "\x08\x01", false);
        // The largest field numbers, below and above the tag cutoffs.
        wireSeed(index, tag(0x1FFFFFFF, 0) + "\x01" + tag(16383, 2) + "\x01\x41" + tag(16384, 5) + "abcd", false);
        wireSeed(index, tag(127, 0) + "\x01" + tag(128, 0) + "\x02" + tag(2047, 1) + "12345678", false);
        // Field number 0 and the wire types that cannot be kept (fixed64, groups, 6 and 7).
        wireSeed(index, std::string("\x08\x01\x00\x01", 4), false);
        wireSeed(index, tag(9, 1) + "12345678" + tag(9, 3) + tag(1, 0) + "\x05" + tag(9, 4) + tag(2, 0) + "\x07", false);
        wireSeed(index, tag(9, 4) + tag(1, 0) + "\x01" + tag(9, 6) + "\x01", false);
        wireSeed(index, tag(9, 7) + "\x01\x02\x03\x04", false);
        // A varint, a tag, a length and a fixed32 cut at every position.
        const std::string whole = tag(1, 0) + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01" + tag(20000, 0) + "\x80\x01" +
                                  tag(2, 2) + varint(300) + std::string(300, 'x') + tag(6, 5) + "\x00\x00\xC0\x7F";
        for (size_t cut = 1; cut < 20 && cut < whole.size(); ++cut) wireSeed(index, whole.substr(0, cut), false);
        wireSeed(index, whole.substr(0, whole.size() - 1), false);
        wireSeed(index, whole.substr(0, 330), false);
        // Eleven-byte varints and a varint that never ends.
        wireSeed(index, tag(1, 0) + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01", false);
        wireSeed(index, tag(1, 0) + std::string(40, '\xFF'), false);
        // Short bytes and texts of the length classes.
        for (size_t n : {size_t(0), size_t(1), size_t(127), size_t(128)})
            for (uint32_t field = 1; field <= 3; field += 2) wireSeed(index, delimited(field, std::string(n, 'q')), false);
    }
    size_t index;
    // Nesting 10,000 deep through a nested field (the recursive announcement's list where it is
    // registered), and through groups.
    for (const auto& deep : {std::make_pair("QVProtoCameraInfo", 1u), std::make_pair("QVProtoVMSSystemNotify_v2", 5u)}) {
        if (!lookup(deep.first, index)) continue;
        std::string nested = "\x08\x01";
        for (int level = 0; level < 10000; ++level) nested = delimited(deep.second, nested);
        wireSeed(index, nested, false);
        std::string groups;
        for (int level = 0; level < 10000; ++level) groups += tag(7, 3);
        wireSeed(index, groups, false);
    }
    // Complete announcements holding each other 150 deep: those too deep for what they write
    // below themselves are kept whole as unknown fields.
    if (lookup("QVProtoVMSSystemNotify_v2", index)) {
        const std::string level = std::string("\x0A\x00\x12\x03\x0A\x01\x73", 7);
        std::string chain = level;
        for (int depth = 0; depth < 150; ++depth) chain = level + delimited(5, chain);
        wireSeed(index, chain, false);
    }
    // Bytes fields from empty to 1 MiB.
    for (const char* name : {"QVProtoSnapResponse", "QVProtoLprUploadInfos"}) {
        if (!lookup(name, index)) continue;
        for (size_t n : {size_t(0), size_t(16383), size_t(16384), size_t(65536)})
            wireSeed(index, delimited(1, std::string(n, '\x5A')) + tag(2, 0) + "\x01", false);
    }
    if (lookup("QVProtoSnapResponse", index))
        write("wire", indexBytes(index) + delimited(1, std::string(1 << 20, '\x5A')) + tag(2, 0) + "\x01");

    // JSON: deep nesting past the text reader's limit and past the records' limit, wrong kinds.
    for (const char* name : {"QVProtoVMSSystemNotify_v2", "QVProtoCameraInfo", "QVProtoCameraIds"}) {
        if (!lookup(name, index)) continue;
        for (int levels : {99, 101, 150, 1001}) {
            std::string open, close;
            for (int i = 0; i < levels; ++i) {
                open += "{\"otherServers\":[";
                close += "]}";
            }
            jsonSeed(index, open + close);
            std::string ids;
            for (int i = 0; i < levels; ++i) ids += "{\"id\":";
            jsonSeed(index, ids + "1" + std::string(static_cast<size_t>(levels), '}'));
        }
        jsonSeed(index, "{\"id\":{\"deviceId\":-1,\"channelId\":4294967296},\"name\":7,\"addr\":[1,2]}");
        jsonSeed(index, "{\"id\":{\"deviceId\":\"12\",\"channelId\":1e300},\"name\":null,\"ids\":{}}");
        jsonSeed(index, "{\"ids\":[1,\"x\",null,[],{\"deviceId\":18446744073709551615,\"channelId\":-1.5}]}");
        jsonSeed(index, "[{\"id\":1}]");
        jsonSeed(index, "\"text\"");
    }
    if (lookup("QVProtoCameraInfo", index)) jsonSeed(index, std::string(10000, '[') + std::string(10000, ']'));
    if (lookup("QVProtoSnapResponse", index)) {
        jsonSeed(index, "{\"imagedata\":\"AAEC\",\"imagetype\":1}");
        jsonSeed(index, "{\"imagedata\":\"***\",\"imagetype\":-1}");
        jsonSeed(index, "{\"imagedata\":\"QUJD=\",\"imagetype\":4294967295}");
    }
    // Builder-driven JSON inputs: a few byte patterns for each mode of the builder (values, wide objects).
    for (size_t i = 0; i < qvfuzz::types().size() && i < 64; i += 7)
        for (const char* pattern : {"\x01\x0b\x0b\x0b", "\xff\x09\x05\x02\x07", "\x00\x0c\x02\x10\x27\x05"})
            for (const char mode : {'\x01', '\x03'}) write("json", std::string(1, mode) + indexBytes(i) + pattern);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEEDS_DIR CORPUS_DIR\n", argv[0]);
        return 2;
    }
    qvfuzz::silenceLog();
    for (size_t i = 0; i < qvfuzz::types().size(); ++i) typeIndex[qvfuzz::types()[i].name] = i;
    root = argv[2];
    for (const char* fuzzer : {"wire", "bufferarray", "json"}) {
        fs::create_directories(root / fuzzer);
        for (const fs::directory_entry& entry : fs::directory_iterator(root / fuzzer))
            if (entry.path().filename().string().rfind("gen-", 0) == 0) fs::remove(entry.path());
    }
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(argv[1], error))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    if (error || files.empty()) {
        std::fprintf(stderr, "no seed files in %s\n", argv[1]);
        return 1;
    }
    std::sort(files.begin(), files.end());
    size_t skipped = 0;
    for (const fs::path& file : files) {
        std::ifstream seeds(file);
        std::string line;
        while (std::getline(seeds, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            std::string name;
            fields >> name;
            size_t index;
            if (!lookup(name, index)) {
                std::fprintf(stderr, "%s: %s is not a registered type\n", file.c_str(), name.c_str());
                ++skipped;
                continue;
            }
            std::string rest;
            std::getline(fields, rest);
            wireSeed(index, hexBytes(rest));
        }
    }
    // Every registered type from its default record (empty where required texts refuse it), so
    // each type is among the starting points, whether or not a test vector names it.
    for (size_t i = 0; i < qvfuzz::types().size(); ++i) {
        qvfuzz::Packet packet(qvfuzz::types()[i]);
        wireSeed(i, QVPacket::serializeAsString(*packet));
    }
    hostileSeeds();
    std::printf("%zu seeds written\n", written);
    return skipped == 0 ? 0 : 1;
}
