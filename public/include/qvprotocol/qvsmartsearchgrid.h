#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "Base/SharedBuffer.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotosmartanalysis.pb.h"

// The 23 x 13 motion grid of smart search in a 40-byte buffer: a two-byte header, then one bit per
// cell (cell = row * 23 + column), most significant bit first from byte 2.
struct QVPROTOCOL_API QVSmartSearchGrid {
    static constexpr int kColumns = 23;
    static constexpr int kRows = 13;
    static constexpr int kCells = kColumns * kRows;
    static constexpr int kBufferSize = 40;
    static constexpr unsigned char kHeaderMark = 0x1A;

    // Kind stamped into the header (low four bits of byte 1); the kinds are the peers' (only 0 is
    // named here). A fixed underlying type, so that every kind a peer sends is a value of it.
    enum Type : int { Type_Unknown = 0 };

    QVSmartSearchGrid& operator=(const QVSmartSearchGrid&) { return *this; }
    QVSmartSearchGrid& operator=(QVSmartSearchGrid&&) noexcept { return *this; }

    // The cells covered by the objects' rectangles (fractions of the picture); header bytes 0.
    // Coordinates outside the picture, and those that are not finite, are clamped to it.
    static Public::Base::SharedBuffer converTrackRectToGridBuffer(
        const std::vector<Quorvel::Protocol::QVProtoEndVcaTrackInfo>& tracks);
    static void initAreaInfoHeader(char* buffer, int length, Type type);
    static void parseAreaInfoHeader(const char* buffer, int length, Type& type);
    // A 40-byte buffer with some bit of bytes 2 to 39 set.
    static bool haveMotion(const Public::Base::SharedBuffer& buffer);
    // The set cells of a 40-byte buffer; empty for any other size.
    static std::set<uint16_t> parseDeviceMotionArea(const Public::Base::SharedBuffer& buffer);
    // Prints the grid to standard output; a buffer shorter than 40 bytes prints nothing.
    static void printAreaInfo(const char* buffer, int length);
};
