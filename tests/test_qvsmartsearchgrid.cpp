// The smart-search motion grid.

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvprotocol/qvsmartsearchgrid.h"

using Quorvel::Protocol::QVProtoEndVcaTrackInfo;
using Cells = std::set<uint16_t>;

namespace {

// Coordinates are fractions of the picture, 0 to 1; values outside that range and non-finite ones
// are passed on unchanged.
QVProtoEndVcaTrackInfo track(float l, float t, float r, float b) {
    QVProtoEndVcaTrackInfo info;
    info.objRect.left = l;
    info.objRect.top = t;
    info.objRect.right = r;
    info.objRect.bottom = b;
    return info;
}

// Cells are numbered row by row with 23 to a row, so row 1 starts at cell 23. Both ends are
// included.
Cells rowSpan(int row, int from, int to) {
    Cells c;
    for (int k = from; k <= to; ++k) c.insert(static_cast<uint16_t>(row * 23 + k));
    return c;
}

Cells allCells() {
    Cells c;
    // 299 is 13 rows of 23 columns.
    for (uint16_t i = 0; i < 299; ++i) c.insert(i);
    return c;
}

TEST(SmartSearchGrid, RectanglesToCells) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Cells follow from multiplying by the grid size and dropping the fraction: 0.5 * 23 = 11.5
    // gives column 11; 0.99 gives column 22 and row 12, cell 12 * 23 + 22 = 298. An edge at 1
    // would be column 23 and is held to 22. A rectangle wholly outside sets nothing, a NaN left
    // edge acts as 0, and a NaN right edge empties the rectangle.
    struct Case {
        const char* name;
        QVProtoEndVcaTrackInfo rect;
        Cells cells;
    } cases[] = {
        {"whole picture", track(0, 0, 1, 1), allCells()},
        {"point at origin", track(0, 0, 0, 0), {0}},
        {"right half of row 0", track(0.5f, 0, 1, 0), rowSpan(0, 11, 22)},
        {"left edge on a column", track(0.5f, 0, 0.5f, 0), {11}},
        {"huge", track(-1e30f, -1e30f, 1e30f, 1e30f), allCells()},
        {"infinite", track(-inf, -inf, inf, inf), allCells()},
        {"beyond the right edge", track(2, 0, 3, 1), {}},
        {"before the left edge", track(-2, 0, -1, 1), {}},
        {"NaN right", track(0, 0, nan, 1), {}},
        {"NaN left", track(nan, 0, 0, 0), {0}},
        {"last cell", track(0.99f, 0.99f, 0.99f, 0.99f), {298}},
    };
    for (const Case& c : cases) {
        const Public::Base::SharedBuffer grid = QVSmartSearchGrid::converTrackRectToGridBuffer({c.rect});
        // Fatal on a wrong size, since the next lines index the buffer.
        ASSERT_EQ(grid.size(), 40u) << c.name;
        // The conversion leaves the two header bytes zero; initAreaInfoHeader is what fills them.
        EXPECT_EQ(grid.buf()[0], 0) << c.name;
        EXPECT_EQ(grid.buf()[1], 0) << c.name;
        EXPECT_EQ(QVSmartSearchGrid::parseDeviceMotionArea(grid), c.cells) << c.name;
        EXPECT_EQ(QVSmartSearchGrid::haveMotion(grid), !c.cells.empty()) << c.name;
    }
    const Public::Base::SharedBuffer full = QVSmartSearchGrid::converTrackRectToGridBuffer({track(0, 0, 1, 1)});
    EXPECT_EQ(std::string(full.buf() + 2, 37), std::string(37, '\xff'));
    // After 37 full bytes, 296 cells, three remain: cells 296 to 298 take the top three bits,
    // 0xE0, and the low five stay clear. The cast is needed because a signed char would compare as
    // a negative number.
    EXPECT_EQ(static_cast<unsigned char>(full.buf()[39]), 0xE0);
    // Cell 0 is the highest bit of the first byte after the header.
    EXPECT_EQ(static_cast<unsigned char>(QVSmartSearchGrid::converTrackRectToGridBuffer({track(0, 0, 0, 0)}).buf()[2]), 0x80);
    // Several rectangles collapse into one set.
    EXPECT_EQ(QVSmartSearchGrid::parseDeviceMotionArea(
                  QVSmartSearchGrid::converTrackRectToGridBuffer({track(0, 0, 0, 0), track(0, 0, 0.05f, 0)})),
              (Cells{0, 1}));
    EXPECT_FALSE(QVSmartSearchGrid::haveMotion(QVSmartSearchGrid::converTrackRectToGridBuffer({})));
}

TEST(SmartSearchGrid, HeaderAndBuffers) {
    char bytes[2] = {0, 0};
    // Just the low four bits of the type go into the second byte: 0x13 is stored as 0x03.
    QVSmartSearchGrid::initAreaInfoHeader(bytes, 2, static_cast<QVSmartSearchGrid::Type>(0x13));
    EXPECT_EQ(bytes[0], 0x1A);
    EXPECT_EQ(bytes[1], 0x03);
    // Starts at another value, so the result 3 must come from the parser.
    QVSmartSearchGrid::Type type = static_cast<QVSmartSearchGrid::Type>(9);
    QVSmartSearchGrid::parseAreaInfoHeader(bytes, 2, type);
    EXPECT_EQ(static_cast<int>(type), 3);
    // A first byte other than 0x1A, or a length of 1 or -1, sets type to 0 instead of leaving it
    // as it was. The high half of the second byte is ignored, so 0x35 reads as 5.
    struct Header {
        char b0, b1;
        int length;
        int type;
    } headers[] = {{0x0A, 3, 2, 0}, {0x1B, 3, 2, 0}, {0x1A, 0x35, 2, 5}, {0x1A, 3, 1, 0}, {0x1A, 3, -1, 0}};
    for (const Header& h : headers) {
        const char in[2] = {h.b0, h.b1};
        QVSmartSearchGrid::parseAreaInfoHeader(in, h.length, type);
        EXPECT_EQ(static_cast<int>(type), h.type);
    }
    char untouched[2] = {7, 7};
    QVSmartSearchGrid::initAreaInfoHeader(untouched, 1, static_cast<QVSmartSearchGrid::Type>(3));
    // A length of 1 is too short for the header, so nothing is written.
    EXPECT_EQ(untouched[0], 7);

    std::string unused(40, '\0');
    // Cell 299 is bit 299 - 37 * 8 = 3 of the last byte, counted from the top: 0x80 >> 3 = 0x10.
    // haveMotion counts this spare bit while parseDeviceMotionArea stops at cell 298, so the two
    // can disagree.
    unused[39] = 0x10;  // the bit of cell 299, outside the grid
    EXPECT_TRUE(QVSmartSearchGrid::haveMotion(Public::Base::SharedBuffer(unused)));
    EXPECT_TRUE(QVSmartSearchGrid::parseDeviceMotionArea(Public::Base::SharedBuffer(unused)).empty());
    std::string headerOnly(40, '\0');
    // The header is not part of the cell bits, so a set header byte alone is no motion.
    headerOnly[0] = 0x1A;
    EXPECT_FALSE(QVSmartSearchGrid::haveMotion(Public::Base::SharedBuffer(headerOnly)));
    // Set bits make no difference at these sizes: a buffer that is not 40 bytes long is refused as
    // a whole.
    for (size_t size : {0u, 39u, 41u}) {
        const Public::Base::SharedBuffer b(std::string(size, '\xff'));
        EXPECT_FALSE(QVSmartSearchGrid::haveMotion(b)) << size;
        EXPECT_TRUE(QVSmartSearchGrid::parseDeviceMotionArea(b).empty()) << size;
    }
}

TEST(SmartSearchGrid, Printing) {
    const Public::Base::SharedBuffer grid = QVSmartSearchGrid::converTrackRectToGridBuffer({track(0, 0, 0, 0)});
    testing::internal::CaptureStdout();
    QVSmartSearchGrid::printAreaInfo(grid.buf(), 39);  // too short: nothing
    QVSmartSearchGrid::printAreaInfo(nullptr, 40);
    QVSmartSearchGrid::printAreaInfo(grid.buf(), 40);
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    // The marker is 7 characters long, so the first row starts at header + 7.
    const size_t header = out.find("---- \r\n");
    ASSERT_NE(header, std::string::npos);
    EXPECT_EQ(out.compare(0, 12, "------------"), 0);
    // Row 0 has cell 0 set and 22 clear cells, each printed as a digit and a space: 46 characters.
    std::string row0 = "1 ";
    for (int i = 1; i < 23; ++i) row0 += "0 ";
    EXPECT_EQ(out.compare(header + 7, row0.size() + 2, row0 + "\r\n"), 0);
    EXPECT_EQ(out.substr(out.size() - 10), "\r\n------\r\n");
    // 13 rows of 46 characters with a line end of 2 each, then the 10 closing characters. A grid
    // printed by either of the two refused calls would make the size too large.
    EXPECT_EQ(out.size(), header + 7 + 13 * (46 + 2) + 10);
}

}  // namespace
