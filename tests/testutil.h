#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "Base/Printer.h"
#include "Base/SharedBufferArray.h"

// "08 01 10 02" -> the four bytes; characters other than hex digits are passed over.
inline std::string hexBytes(const std::string& spaced) {
    std::string out;
    int high = -1;
    for (char c : spaced) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else continue;
        if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    return out;
}

// The varint of `v`.
inline std::string varintBytes(uint64_t v) {
    std::string out;
    for (; v >= 0x80; v >>= 7) out += static_cast<char>(v | 0x80);
    return out + static_cast<char>(v);
}

// `count` copies of `record`, a QVProtoVMSSystemNotify_v2's bytes, each but the last followed by the
// next as its first `otherServers` element (`2A` and its length): a chain `count` records deep.
inline std::string otherServersChain(const std::string& record, size_t count) {
    std::vector<size_t> sizes(count);  // of each record, those below it included
    if (count == 0) return std::string();
    sizes.back() = record.size();
    for (size_t i = count - 1; i-- > 0;) sizes[i] = record.size() + 1 + varintBytes(sizes[i + 1]).size() + sizes[i + 1];
    std::string bytes;
    bytes.reserve(sizes[0]);
    for (size_t i = 0; i < count; ++i) {
        bytes += record;
        if (i + 1 < count) bytes += '\x2A' + varintBytes(sizes[i + 1]);
    }
    return bytes;
}

// Bytes -> "08 01 10 02".
inline std::string toHex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        snprintf(buf, sizeof buf, "%02X", c);
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

// `input` in pieces of `piece` bytes (0: one piece).
inline Public::Base::SharedBufferArray inPieces(const std::string& input, size_t piece) {
    Public::Base::SharedBufferArray array;
    if (piece == 0) piece = input.size() + 1;
    for (size_t at = 0; at < input.size(); at += piece) array.push_back(Public::Base::SharedBuffer(input.substr(at, piece)));
    return array;
}

// Collects every log line written while it lives.
struct LogCapture {
    struct Line {
        int level;
        std::string file;
        std::string function;
        int line;
        std::string text;
    };
    std::vector<Line> lines;

    LogCapture() {
        previous = Public::Base::setPrinterSink([this](Public::Base::LOG_Level level, const char* file,
                                                       const char* function, int line, const std::string& text) {
            lines.push_back({static_cast<int>(level), file, function, line, text});
        });
    }
    ~LogCapture() { Public::Base::setPrinterSink(previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    Public::Base::PrinterSink previous;
};

// Hands out the bytes `block` at a time into one buffer that every read reuses, as a stream that
// copies from a socket does (for a CopyingInputStreamAdaptor).
class BlockCopies : public google::protobuf::io::CopyingInputStream {
public:
    BlockCopies(const std::string& bytes, int block) : bytes_(bytes), block_(block) {}
    int Read(void* buffer, int size) override {
        const int n = std::min({size, block_, static_cast<int>(bytes_.size() - at_)});
        memcpy(buffer, bytes_.data() + at_, static_cast<size_t>(n));
        at_ += static_cast<size_t>(n);
        return n;
    }

private:
    const std::string& bytes_;
    int block_;
    size_t at_ = 0;
};
