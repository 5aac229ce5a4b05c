#include "qvprotocol/qvsmartsearchgrid.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using Quorvel::Protocol::QVProtoEndVcaTrackInfo;

namespace {

constexpr float kColumnWidth = 0.04347826f;  // 1 / 23
constexpr float kRowHeight = 0.07692308f;    // 1 / 13

std::atomic<int> printCounter{0};

// A quotient bounded to [0, limit]; NaN counts as 0. Bounding keeps the float-to-int conversions
// defined and the loops short.
float clampQuotient(float q, float limit) {
    if (!(q > 0.0f)) return 0.0f;
    return q > limit ? limit : q;
}

// Cells of the bytes from byte 2 on, in cell order.
template <typename F>
void forEachSetCell(const char* bytes, F f) {
    for (int c = 0; c < QVSmartSearchGrid::kCells; ++c)
        if ((static_cast<unsigned char>(bytes[2 + c / 8]) & (0x80u >> (c % 8))) != 0) f(c);
}

}  // namespace

Public::Base::SharedBuffer QVSmartSearchGrid::converTrackRectToGridBuffer(const std::vector<QVProtoEndVcaTrackInfo>& tracks) {
    std::set<uint16_t> cells;
    for (const QVProtoEndVcaTrackInfo& track : tracks) {
        const float left = clampQuotient(track.objRect.left / kColumnWidth, kColumns);
        const float top = clampQuotient(track.objRect.top / kRowHeight, kRows);
        const float rightQ = track.objRect.right / kColumnWidth;
        const float bottomQ = track.objRect.bottom / kRowHeight;
        // A right or bottom edge before the grid (or NaN) covers no cell.
        if (!(rightQ >= 0.0f) || !(bottomQ >= 0.0f)) continue;
        const float right = clampQuotient(rightQ, kColumns);
        const float bottom = clampQuotient(bottomQ, kRows);
        for (int r = static_cast<int>(top); static_cast<float>(r) <= bottom && r < kRows; ++r)
            for (int k = static_cast<int>(left); static_cast<float>(k) <= right && k < kColumns; ++k)
                cells.insert(static_cast<uint16_t>(r * kColumns + k));
    }
    char bytes[kBufferSize] = {0};
    for (uint16_t c : cells) bytes[2 + c / 8] = static_cast<char>(bytes[2 + c / 8] | (0x80u >> (c % 8)));
    return Public::Base::SharedBuffer(bytes, kBufferSize);
}

void QVSmartSearchGrid::initAreaInfoHeader(char* buffer, int length, Type type) {
    if (buffer == nullptr || length < 2) return;
    buffer[0] = static_cast<char>(kHeaderMark);
    buffer[1] = static_cast<char>(static_cast<int>(type) & 0x0F);
}

void QVSmartSearchGrid::parseAreaInfoHeader(const char* buffer, int length, Type& type) {
    type = Type_Unknown;
    if (buffer != nullptr && length >= 2 && static_cast<unsigned char>(buffer[0]) == kHeaderMark)
        type = static_cast<Type>(buffer[1] & 0x0F);
}

bool QVSmartSearchGrid::haveMotion(const Public::Base::SharedBuffer& buffer) {
    if (buffer.size() != kBufferSize || buffer.buf() == nullptr) return false;
    for (int i = 2; i < kBufferSize; ++i)
        if (buffer.buf()[i] != 0) return true;
    return false;
}

std::set<uint16_t> QVSmartSearchGrid::parseDeviceMotionArea(const Public::Base::SharedBuffer& buffer) {
    std::set<uint16_t> cells;
    if (buffer.size() != kBufferSize || buffer.buf() == nullptr) return cells;
    forEachSetCell(buffer.buf(), [&cells](int c) { cells.insert(static_cast<uint16_t>(c)); });
    return cells;
}

void QVSmartSearchGrid::printAreaInfo(const char* buffer, int length) {
    if (buffer == nullptr || length < kBufferSize) return;
    bool set[kCells] = {false};
    forEachSetCell(buffer, [&set](int c) { set[c] = true; });
    const int n = printCounter.fetch_add(1, std::memory_order_relaxed);
    std::string text = "------------" + std::to_string(n) + "---- \r\n";
    for (int r = 0; r < kRows; ++r) {
        for (int k = 0; k < kColumns; ++k) text += set[r * kColumns + k] ? "1 " : "0 ";
        text += "\r\n";
    }
    text += "\r\n------\r\n";
    std::printf("%s", text.c_str());
}
