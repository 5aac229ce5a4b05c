// Conversions of a view between the client's form, the saved view and a video-wall screen layout.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messagetest.h"
#include "qvprotocol/qvview.h"

using namespace Quorvel::Protocol;

namespace {

// Checks QVView's conversions by building the input and the expected result separately from the
// same small helpers and comparing their wire forms as hex text. The helpers derive most values
// from a number n, so that a lost, swapped or reordered cell changes the bytes. Inputs also get
// fields that the expected results leave at their defaults, which shows what a conversion must
// drop. A client view goes to a screen layout and back, to a saved view, and a saved view goes to
// a client view.
QVProtoLayoutNodeSource source(int n) {
    QVProtoLayoutNodeSource s;
    s.type = static_cast<QVProtoLayoutNodeSourceType>(n);
    s.camera.cameraId = cam(1000 + n, n);
    s.publish.publishId = "p" + std::to_string(n);
    s.publish.publishServerId = "ps";
    s.stringId.id = "s" + std::to_string(n);
    return s;
}

// For n = 2 the cell starts at row 2 and has angle 1.0 and stream type 12. Halves are exact in a
// float, so the angle can be compared by its bytes.
QVProtoLayoutNode cell(int n) {
    QVProtoLayoutNode c;
    c.source = source(n);
    c.rect.spanRow = 1;
    c.rect.spanCol = 2;
    c.rect.startRow = n;
    c.rect.startCol = 0;
    c.angle = 0.5f * n;
    c.streamType = 10 + n;
    return c;
}

// A default cell showing the given source.
QVProtoLayoutNode sourceCell(int n) {
    // Position, angle and stream type keep their defaults, because a tour source has none of them
    // to pass on to its cell.
    QVProtoLayoutNode c;
    c.source = source(n);
    return c;
}

// The settings around the node differ from the defaults on purpose: compared with plainPane(n),
// they show whether a conversion carried them along.
QVProtoClientViewNode pane(int n) {
    QVProtoClientViewNode p;
    p.node = cell(n);
    p.streamSetType = 7;
    p.windowPaneId = "w" + std::to_string(n);
    p.showTrafficData = true;
    return p;
}

// A pane as the layout side gives it back: default pane settings.
QVProtoClientViewNode plainPane(int n) {
    QVProtoClientViewNode p;
    p.node = cell(n);
    return p;
}

QVProtoClientContailerInfo container(uint32_t width) {
    QVProtoClientContailerInfo c;
    c.widthFactor = width;
    c.heightFactor = 9;
    c.drawMargenSize = 2;
    c.streamType = static_cast<QVProtoStreamType>(1);
    c.displayInfoShow = static_cast<QVProtoStreamDisplayShow>(1);
    return c;
}

// The detail is filled only in the inputs. The expected way back uses withDetail false, since a
// layout cell has room for the source but not for the tour's detail of it.
QVProtoTourPlanNodeInfo tourSource(int n, bool withDetail) {
    QVProtoTourPlanNodeInfo s;
    s.source = source(n);
    if (withDetail) s.detail.unknownFields.push_back({});
    return s;
}

// The tour part of a client view.
QVProtoClientTourInfo tourInfo(int type, std::vector<QVProtoTourPlanNodeInfo> sources, int state) {
    QVProtoClientTourInfo t;
    t.info.id = "t";
    t.info.name = "tour";
    t.info.type = type;
    t.info.channelCount = 4;
    t.info.tourInterval = 30;
    t.info.sources = std::move(sources);
    // clientView passes 1 here, while the expected way back passes 2: the state is not taken from
    // the original view, and a tour that comes from a screen has state 2.
    t.state = state;
    return t;
}

// The grid stays 2 by 3 whatever the panes are. cell(3) starts at row 3, outside two rows, so the
// cases also expect the conversions to copy positions without fitting them to the grid.
QVProtoClientViewDetail viewDetail(std::vector<QVProtoClientViewNode> panes) {
    QVProtoClientViewDetail d;
    d.totalRow = 2;
    d.totalCol = 3;
    d.viewId = "v1";
    d.nodes = std::move(panes);
    return d;
}

// A client view with everything that the conversions leave behind filled as well.
QVProtoClientViewInfo clientView(int tourType, std::vector<QVProtoTourPlanNodeInfo> sources,
                                 std::vector<QVProtoClientViewNode> panes) {
    // Panes and tour sources can both be filled, whatever the tour type, so a case can show which
    // of the two a conversion picks.
    QVProtoClientViewInfo v;
    v.layoutFullscreen = true;
    v.panMaxScreen = true;
    v.panMaxScreenSource = source(9);
    v.contailerinfo = container(16);
    v.clientViewInfo = viewDetail(std::move(panes));
    v.clientTourInfo = tourInfo(tourType, std::move(sources), 1);
    // From here on the fields go beyond what tourInfo sets. The expected way back is built with
    // tourInfo alone, so these values must not appear in it.
    v.clientTourInfo.currpageindex = 5;
    v.clientTourInfo.info.layout = "2x2";
    v.clientTourInfo.info.userRoleId = "r";
    v.clientTourInfo.info.opttype = 6;
    v.clientTourInfo.info.addBySession = "session";
    return v;
}

// The view part of the detail stays at its defaults, so a tour layout that also carried the view's
// id or grid would compare unequal.
QVProtoVideoWallMartrixLayout tourLayout(int type, std::vector<QVProtoLayoutNode> cells) {
    QVProtoVideoWallMartrixLayout l;
    l.detail.contailerinfo = container(16);
    l.detail.tourDetail.id = "t";
    l.detail.tourDetail.name = "tour";
    l.detail.tourDetail.type = type;
    l.detail.tourDetail.channelCount = 4;
    l.detail.tourDetail.tourInterval = 30;
    l.nodes = std::move(cells);
    return l;
}

// The counterpart of tourLayout: here the tour part stays at its defaults, even where the client
// view it is compared with had tour sources.
QVProtoVideoWallMartrixLayout viewLayout(std::vector<QVProtoLayoutNode> cells) {
    QVProtoVideoWallMartrixLayout l;
    l.detail.contailerinfo = container(16);
    l.detail.viewDetail.viewId = "v1";
    l.detail.viewDetail.totalRow = 2;
    l.detail.viewDetail.totalCol = 3;
    l.nodes = std::move(cells);
    return l;
}

// Wire forms for comparison; the required texts that conversions leave empty are set first.
std::string formOf(QVProtoVideoWallMartrixLayout l) {
    // Works on a copy and gives both sides the same text, so a comparison says nothing about
    // screenId. The test therefore checks separately that the conversion left it empty.
    l.screenId = "screen";
    return hexOf(l);
}
std::string formOf(QVProtoViewInfo v) {
    // As with screenId above, the name is the same on both sides and needs its own check by the
    // caller.
    v.viewname = "name";
    return hexOf(v);
}
std::string formOf(const QVProtoClientViewInfo& v) { return hexOf(v); }

TEST(QVView, ClientViewToScreenLayoutAndBack) {
    struct Case {
        const char* what;
        QVProtoClientViewInfo view;
        QVProtoVideoWallMartrixLayout layout;
        QVProtoClientViewInfo back;
    };
    // The tour type decides: 3 and also -1 make a tour layout, even with panes present, while 0
    // makes a view layout, even with a tour source present. The panes 3, 1, 2 are out of order so
    // that sorting would show.
    const std::vector<Case> cases = {
        {"tour: one plain cell per tour source; panes left behind",
         clientView(3, {tourSource(1, true), tourSource(2, false)}, {pane(5)}),
         tourLayout(3, {sourceCell(1), sourceCell(2)}),
         [] {
             // The expected view is built by a lambda that is called at once, as its fields need
             // statements. Its clientViewInfo stays at its defaults, because the panes did not
             // travel with the tour.
             QVProtoClientViewInfo v;
             v.contailerinfo = container(16);
             v.clientTourInfo = tourInfo(3, {tourSource(1, false), tourSource(2, false)}, 2);
             return v;
         }()},
        {"tour without sources", clientView(-1, {}, {pane(1)}), tourLayout(-1, {}),
         [] {
             QVProtoClientViewInfo v;
             v.contailerinfo = container(16);
             v.clientTourInfo = tourInfo(-1, {}, 2);
             return v;
         }()},
        {"view: cells are the panes' nodes in order; pane settings dropped",
         clientView(0, {tourSource(1, false)}, {pane(3), pane(1), pane(2)}), viewLayout({cell(3), cell(1), cell(2)}),
         [] {
             // The tour part is left at its defaults here, state included: 2 belongs to tours
             // only.
             QVProtoClientViewInfo v;
             v.contailerinfo = container(16);
             v.clientViewInfo = viewDetail({plainPane(3), plainPane(1), plainPane(2)});
             return v;
         }()},
        {"view without panes", clientView(0, {}, {}), viewLayout({}),
         [] {
             QVProtoClientViewInfo v;
             v.contailerinfo = container(16);
             v.clientViewInfo = viewDetail({});
             return v;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QVProtoVideoWallMartrixLayout layout = QVView::clientViewToVideoWallMartrix(c.view);
        EXPECT_TRUE(layout.screenId.empty());
        EXPECT_EQ(formOf(layout), formOf(c.layout));
        QVProtoVideoWallMartrixLayout onScreen = layout;
        onScreen.screenId = "screen";  // not carried back
        // The way back starts from the converted layout, not from c.layout, so the two conversions
        // are tested as a pair.
        EXPECT_EQ(formOf(QVView::videoWallMartrixToClientView(onScreen)), formOf(c.back));
    }
}

TEST(QVView, ClientViewToSavedView) {
    struct Case {
        const char* what;
        QVProtoClientViewInfo view;
        std::vector<QVProtoLayoutNode> cells;
    };
    // Unlike the screen layout, the saved view ignores the tour type: type 3 with one pane still
    // gives that pane's cell, and without panes the cell list is empty although a tour source
    // exists.
    const std::vector<Case> cases = {
        {"view", clientView(0, {}, {pane(2), pane(1)}), {cell(2), cell(1)}},
        {"tour: the panes, not the tour", clientView(3, {tourSource(1, false)}, {pane(4)}), {cell(4)}},
        {"tour without panes", clientView(3, {tourSource(1, false)}, {}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVProtoViewInfo expected;
        expected.viewId = "v1";
        expected.layout.totalRow = 2;
        expected.layout.totalCol = 3;
        expected.layout.nodes = c.cells;
        const QVProtoViewInfo saved = QVView::QVProtoClientViewToView(c.view);
        // Checked here because formOf overwrites the name before comparing.
        EXPECT_TRUE(saved.viewname.empty());
        EXPECT_EQ(formOf(saved), formOf(expected));
    }
}

TEST(QVView, SavedViewToClientView) {
    QVProtoViewInfo saved;
    saved.viewId = "v9";
    saved.viewname = "name";
    saved.userRoleId = "r";
    // Like the name, role and session, this has no counterpart in the expected client view below
    // and must be dropped without disturbing the rest.
    saved.opttype = 2;
    saved.userRoleName = "role";
    saved.userRoleType = 1;
    saved.addBySession = "session";
    saved.layout.totalRow = 4;
    saved.layout.totalCol = 5;
    saved.layout.nodes = {cell(2), cell(1), cell(3)};

    // A pane is the cell with the cell's stream type; the saved view is not read for it.
    for (const QVProtoViewInfo& ignored : {saved, QVProtoViewInfo()}) {
        const QVProtoClientViewNode p = QVView::QVProtoViewNodeToClientViewNode(ignored, cell(2));
        QVProtoClientViewNode expected = plainPane(2);
        // 12 is the streamType of cell(2), 10 + 2. plainPane leaves streamSetType at its default,
        // as the way back from a screen layout does, so it is set by hand.
        expected.streamSetType = 12;
        EXPECT_EQ(hexOf(p), hexOf(expected));
    }

    struct Case {
        const char* what;
        QVProtoClientContailerInfo container;
    };
    // The container comes from the caller, since the saved view has none; zeros must be passed
    // through and not replaced by other values.
    const Case cases[] = {{"given container", container(16)}, {"container of zeros", QVProtoClientContailerInfo()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVProtoClientViewInfo expected;
        expected.contailerinfo = c.container;
        expected.clientViewInfo.viewId = "v9";
        expected.clientViewInfo.totalRow = 4;
        expected.clientViewInfo.totalCol = 5;
        // The same unsorted order as the saved cells, so the panes have to follow the list and not
        // the cells' positions.
        for (int n : {2, 1, 3}) {
            expected.clientViewInfo.nodes.push_back(plainPane(n));
            expected.clientViewInfo.nodes.back().streamSetType = 10 + n;
        }
        EXPECT_EQ(formOf(QVView::QVProtoViewToClientView(saved, c.container)), formOf(expected));
    }
}

}  // namespace
