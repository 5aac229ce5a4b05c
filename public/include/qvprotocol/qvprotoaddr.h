#pragma once

#include "Network/NetAddr.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotopublic.pb.h"

// Converters between the address record and the base library's address.
QVPROTOCOL_API Public::Network::NetAddr _A(const Quorvel::Protocol::QVProtoAddr& addr);
QVPROTOCOL_API Quorvel::Protocol::QVProtoAddr _A(const Public::Network::NetAddr& addr);
