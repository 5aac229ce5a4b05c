#include "Base/OEMInfo.h"

#include <cstdlib>
#include <mutex>

namespace Public {
namespace Base {

namespace {

struct OemSetting {
    std::mutex mutex;
    OEMDefine info;
    OemSetting() {
        const char* env = std::getenv("QV_OEM_NAME");
        info.oemName = env != nullptr && *env != 0 ? env : OEMInfo::kDefaultOemName;
    }
};

OemSetting& setting() {
    static OemSetting s;
    return s;
}

}  // namespace

OEMDefine OEMInfo::getOemInfo() {
    OemSetting& s = setting();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.info;
}

void OEMInfo::setOemInfo(const OEMDefine& info) {
    OemSetting& s = setting();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.info = info;
}

}  // namespace Base
}  // namespace Public
