#pragma once

// Everything the protocol library exports: the packet entry points, every message module and the
// converters.
#include "qvprotocol/qvprotocolversion.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoaddr.h"
#include "qvprotocol/qvprotomodules.h"
