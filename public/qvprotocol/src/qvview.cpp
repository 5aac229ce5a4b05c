#include "qvprotocol/qvview.h"

using namespace Quorvel::Protocol;

namespace {

std::vector<QVProtoLayoutNode> nodesOf(const std::vector<QVProtoClientViewNode>& panes) {
    std::vector<QVProtoLayoutNode> out;
    out.reserve(panes.size());
    for (const QVProtoClientViewNode& pane : panes) out.push_back(pane.node);
    return out;
}

// The five tour fields that the client's tour plan and a screen's tour share.
template <class To, class From>
void copyTourFields(To& to, const From& from) {
    to.id = from.id;
    to.name = from.name;
    to.type = from.type;
    to.channelCount = from.channelCount;
    to.tourInterval = from.tourInterval;
}

}  // namespace

QVProtoVideoWallMartrixLayout QVView::clientViewToVideoWallMartrix(const QVProtoClientViewInfo& view) {
    QVProtoVideoWallMartrixLayout out;
    out.detail.contailerinfo = view.contailerinfo;
    const QVProtoTourPlanInfo& tour = view.clientTourInfo.info;
    if (tour.type != 0) {
        copyTourFields(out.detail.tourDetail, tour);
        for (const QVProtoTourPlanNodeInfo& s : tour.sources) {
            out.nodes.emplace_back();
            out.nodes.back().source = s.source;
        }
    } else {
        QVProtoVideoWallMartrixLayoutViewDetail& d = out.detail.viewDetail;
        d.viewId = view.clientViewInfo.viewId;
        d.totalRow = view.clientViewInfo.totalRow;
        d.totalCol = view.clientViewInfo.totalCol;
        out.nodes = nodesOf(view.clientViewInfo.nodes);
    }
    return out;
}

QVProtoClientViewInfo QVView::videoWallMartrixToClientView(const QVProtoVideoWallMartrixLayout& layout) {
    QVProtoClientViewInfo out;
    out.contailerinfo = layout.detail.contailerinfo;
    const QVProtoVideoWallMartrixLayoutTourDetail& tour = layout.detail.tourDetail;
    if (tour.type != 0) {
        out.clientTourInfo.state = 2;
        QVProtoTourPlanInfo& info = out.clientTourInfo.info;
        copyTourFields(info, tour);
        for (const QVProtoLayoutNode& cell : layout.nodes) {
            info.sources.emplace_back();
            info.sources.back().source = cell.source;
        }
    } else {
        const QVProtoVideoWallMartrixLayoutViewDetail& d = layout.detail.viewDetail;
        out.clientViewInfo.totalCol = d.totalCol;
        out.clientViewInfo.totalRow = d.totalRow;
        out.clientViewInfo.viewId = d.viewId;
        for (const QVProtoLayoutNode& cell : layout.nodes) {
            out.clientViewInfo.nodes.emplace_back();
            out.clientViewInfo.nodes.back().node = cell;
        }
    }
    return out;
}

QVProtoViewInfo QVView::QVProtoClientViewToView(const QVProtoClientViewInfo& view) {
    QVProtoViewInfo out;
    out.viewId = view.clientViewInfo.viewId;
    out.layout.totalCol = view.clientViewInfo.totalCol;
    out.layout.totalRow = view.clientViewInfo.totalRow;
    out.layout.nodes = nodesOf(view.clientViewInfo.nodes);
    return out;
}

QVProtoClientViewNode QVView::QVProtoViewNodeToClientViewNode(const QVProtoViewInfo&, const QVProtoLayoutNode& node) {
    QVProtoClientViewNode out;
    out.node = node;
    out.streamSetType = node.streamType;
    return out;
}

QVProtoClientViewInfo QVView::QVProtoViewToClientView(const QVProtoViewInfo& view,
                                                      const QVProtoClientContailerInfo& contailer) {
    QVProtoClientViewInfo out;
    out.contailerinfo = contailer;
    out.clientViewInfo.viewId = view.viewId;
    out.clientViewInfo.totalCol = view.layout.totalCol;
    out.clientViewInfo.totalRow = view.layout.totalRow;
    for (const QVProtoLayoutNode& cell : view.layout.nodes)
        out.clientViewInfo.nodes.push_back(QVProtoViewNodeToClientViewNode(view, cell));
    return out;
}
