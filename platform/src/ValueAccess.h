#pragma once

// Direct reads of a Value's storage for the library's own sources.

#include "Base/Value.h"

namespace Public {
namespace Base {

struct ValueAccess {
    static const std::string& text(const Value& v) { return v.s_; }
    static int64_t int64(const Value& v) { return v.i_; }
    static uint64_t uint64(const Value& v) { return v.u_; }
    static double real(const Value& v) { return v.d_; }
    static bool flag(const Value& v) { return v.b_; }
};

}  // namespace Base
}  // namespace Public
