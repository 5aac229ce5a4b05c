#pragma once

#include <set>

#include "Base/SharedBuffer.h"
#include "Network/NetAddr.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotosystem.pb.h"

// One server of a system as this machine knows it: its announcement and the local addresses on
// which the announcement arrived. Coded as the received-announcement record it extends.
struct QVPROTOCOL_API QVServerInfo : public Quorvel::Protocol::QVProtoServerRecvInfo {
    QVServerInfo() = default;
    QVServerInfo(const Quorvel::Protocol::QVProtoServerRecvInfo& info);
    // Takes the announcement's declared members; its kept fields stay behind.
    explicit QVServerInfo(const Quorvel::Protocol::QVProtoVMSSystemNotify_v2& notify);
    QVServerInfo(const QVServerInfo&) = default;
    QVServerInfo(QVServerInfo&&) noexcept = default;
    QVServerInfo& operator=(const QVServerInfo&) = default;
    QVServerInfo& operator=(QVServerInfo&&) noexcept = default;
    ~QVServerInfo() = default;

    // The server is online and its version is compatible.
    bool working() const;
    // The receiving addresses as a set; an element whose port does not fit 16 bits is left out.
    std::set<Public::Network::NetAddr> recvAddrs() const;
    // The address through which this machine reaches the server; empty when none is known.
    Public::Network::NetAddr getServerAddr() const;

    // The announcement's wire form, compressed; empty when the announcement cannot be written.
    Public::Base::SharedBuffer toBuffer() const;
    // Reads an announcement from the compressed or the plain wire form. The announcement is replaced
    // only when the buffer parses; otherwise it stays as it was.
    bool parseBuffer(const Public::Base::SharedBuffer& buffer);
};

// The servers one server is linked to, with the same compact byte form as QVServerInfo (of the
// whole record).
struct QVPROTOCOL_API QVServerConnectedInfo : public Quorvel::Protocol::QVProtoServerConnectedInfo {
    QVServerConnectedInfo() = default;
    QVServerConnectedInfo(const QVServerConnectedInfo&) = default;
    QVServerConnectedInfo(QVServerConnectedInfo&&) noexcept = default;
    QVServerConnectedInfo& operator=(const QVServerConnectedInfo&) = default;
    QVServerConnectedInfo& operator=(QVServerConnectedInfo&&) noexcept = default;
    ~QVServerConnectedInfo() = default;

    Public::Base::SharedBuffer toBuffer() const;
    // The record is replaced only when the buffer parses.
    bool parseBuffer(const Public::Base::SharedBuffer& buffer);
};
