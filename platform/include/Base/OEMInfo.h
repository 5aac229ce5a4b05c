#pragma once

#include <string>

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

// Branding of the running product.
struct OEMDefine {
    std::string oemName;  // the product's vendor name shown in texts
};

// The branding is a process-wide setting. It starts from the environment variable QV_OEM_NAME when
// set and not empty, otherwise from kDefaultOemName; setOemInfo replaces it.
class BASE_API OEMInfo {
public:
    static constexpr const char* kDefaultOemName = "Quorvel";

    static OEMDefine getOemInfo();
    static void setOemInfo(const OEMDefine& info);
};

}  // namespace Base
}  // namespace Public
