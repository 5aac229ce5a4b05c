#pragma once

#include "qvprotocol/qvprotoclient.pb.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotoresource.pb.h"
#include "qvprotocol/qvprotovideowall.pb.h"

// Conversions of one live view between the client's form, the saved view and the layout of a
// video-wall screen. A client view or a screen layout with a tour type other than 0 is a tour.
// Grid sizes and cells are carried over as they are; every other field keeps its default.
struct QVPROTOCOL_API QVView {
    QVView& operator=(const QVView&) { return *this; }
    QVView& operator=(QVView&&) noexcept { return *this; }

    // screenId is left empty for the caller to set.
    static Quorvel::Protocol::QVProtoVideoWallMartrixLayout clientViewToVideoWallMartrix(
        const Quorvel::Protocol::QVProtoClientViewInfo& view);
    // A tour comes back in state 2; the panes of a view get default pane settings.
    static Quorvel::Protocol::QVProtoClientViewInfo videoWallMartrixToClientView(
        const Quorvel::Protocol::QVProtoVideoWallMartrixLayout& layout);
    // The panes of the client view, whatever its tour state.
    static Quorvel::Protocol::QVProtoViewInfo QVProtoClientViewToView(const Quorvel::Protocol::QVProtoClientViewInfo& view);
    // The cell with its stream type as the pane's; the view is not read.
    static Quorvel::Protocol::QVProtoClientViewNode QVProtoViewNodeToClientViewNode(
        const Quorvel::Protocol::QVProtoViewInfo& view, const Quorvel::Protocol::QVProtoLayoutNode& node);
    static Quorvel::Protocol::QVProtoClientViewInfo QVProtoViewToClientView(
        const Quorvel::Protocol::QVProtoViewInfo& view, const Quorvel::Protocol::QVProtoClientContailerInfo& contailer);
};
