#pragma once

// Direct reads of a Value's storage for the library's own sources.

#include <charconv>
#include <string_view>

#include "Base/Value.h"

namespace Public {
namespace Base {

struct ValueAccess {
    static const std::string& text(const Value& v) { return v.s_; }
    static int64_t int64(const Value& v) { return v.i_; }
    static uint64_t uint64(const Value& v) { return v.u_; }
    static double real(const Value& v) { return v.d_; }
    static bool flag(const Value& v) { return v.b_; }

    // The value's text as toString gives it, without making a text of its own: a view of the held
    // text, or of the number written into `digits`.
    static std::string_view text(const Value& v, char (&digits)[40]) {
        std::to_chars_result r{digits, std::errc()};
        switch (v.type_) {
            case Value::Type_String: return v.s_;
            case Value::Type_Int: r = std::to_chars(digits, digits + sizeof digits, v.i_); break;
            case Value::Type_Uint: r = std::to_chars(digits, digits + sizeof digits, v.u_); break;
            case Value::Type_Double: r = std::to_chars(digits, digits + sizeof digits, v.d_); break;
            case Value::Type_Bool: return v.b_ ? "true" : "false";
            default: break;
        }
        return std::string_view(digits, static_cast<size_t>(r.ptr - digits));
    }
};

}  // namespace Base
}  // namespace Public
