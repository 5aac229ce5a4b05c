#pragma once

// Everything the protocol library exports: the packet entry points, every message module, the
// converters, the helper classes and the event and action interpreters.
#include "qvprotocol/qvprotocolversion.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotoaddr.h"
#include "qvprotocol/qvprotomodules.h"
#include "qvprotocol/qvtypes.h"
#include "qvprotocol/qvcameraqueryresult.h"
#include "qvprotocol/qvnetwork.h"
#include "qvprotocol/qvprotouserhelper.h"
#include "qvprotocol/qvqueryrecord.h"
#include "qvprotocol/qvschedule.h"
#include "qvprotocol/qvserverinfo.h"
#include "qvprotocol/qvservervolumeid.h"
#include "qvprotocol/qvsmartsearchgrid.h"
#include "qvprotocol/qvstreamurl.h"
#include "qvprotocol/qvtimehelper.h"
#include "qvprotocol/qvview.h"
#include "qvprotocol/qvvolumeskip.h"
#include "qvprotocol/qvevent.h"
#include "qvprotocol/qveventdetail.h"
