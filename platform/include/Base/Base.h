#pragma once

#include "Base/BaseDefs.h"
#include "Base/Base64.h"
#include "Base/BaseSystem.h"
#include "Base/JsonValue.h"
#include "Base/ObjCounter.h"
#include "Base/Printer.h"
#include "Base/SharedBuffer.h"
#include "Base/SharedBufferArray.h"
#include "Base/Value.h"
#include "Network/NetAddr.h"
