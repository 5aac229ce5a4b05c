#include "Base/Value.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "DecimalText.h"
#include "ValueAccess.h"

namespace Public {
namespace Base {

namespace {

// A number read from a text.
struct Number {
    enum Kind { None, Int, Uint, Real } kind = None;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads the leading number of a text the way strtod/strtoll do (leading white space, an optional
// sign), independent of the locale.
Number parseNumber(const std::string& s) {
    Number n;
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end && isSpace(*p)) ++p;
    if (p < end && *p == '+') {
        ++p;
        if (p < end && *p == '-') return n;
    }
    if (p >= end) return n;

    bool real = false;
    std::from_chars_result r = std::from_chars(p, end, n.i);
    if (r.ec == std::errc()) {
        n.kind = Number::Int;
    } else if (r.ec == std::errc::result_out_of_range && *p != '-') {
        r = std::from_chars(p, end, n.u);
        if (r.ec == std::errc())
            n.kind = Number::Uint;
        else
            real = true;
    } else {
        real = true;
    }
    if (!real && r.ptr < end && (*r.ptr == '.' || *r.ptr == 'e' || *r.ptr == 'E')) real = true;
    if (!real) return n;

    double d = 0;
    r = std::from_chars(p, end, d, std::chars_format::general);
    if (r.ec == std::errc()) {
        n.kind = Number::Real;
        n.d = d;
    } else if (r.ec == std::errc::result_out_of_range) {
        n.kind = Number::Real;
        const bool negative = *p == '-';
        const double magnitude = decimalTooLarge(p, r.ptr) ? std::numeric_limits<double>::infinity() : 0.0;
        n.d = negative ? -magnitude : magnitude;
    } else {
        n.kind = Number::None;
        n.i = 0;
        n.u = 0;
    }
    return n;
}

int64_t realToInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (d < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}
uint64_t realToUint64(double d) {
    if (std::isnan(d) || d <= -1.0) return 0;
    if (d >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(d);
}
int32_t realToInt32(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483648.0) return std::numeric_limits<int32_t>::max();
    if (d <= -2147483649.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}
uint32_t realToUint32(double d) {
    if (std::isnan(d) || d <= -1.0) return 0;
    if (d >= 4294967296.0) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(d);
}
float realToFloat(double d) {
    // Halfway between the largest float and the next power of two: from there on the nearest float
    // is infinity.
    constexpr double kFloatOverflow = 340282356779733661637539395458142568448.0;
    if (d >= kFloatOverflow) return std::numeric_limits<float>::infinity();
    if (d <= -kFloatOverflow) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

}  // namespace

Value::Value(const char* text) : type_(Type_String) { new (&s_) std::string(text != nullptr ? text : ""); }
Value::Value(const std::string& text) : type_(Type_String) { new (&s_) std::string(text); }
Value::Value(std::string&& text) noexcept : type_(Type_String) { new (&s_) std::string(std::move(text)); }

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    if (type_ == Type_String && other.type_ == Type_String) {
        s_ = other.s_;
        return *this;
    }
    Value copy(other);
    return *this = std::move(copy);
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    if (type_ == Type_String) {
        if (other.type_ == Type_String) {
            s_ = std::move(other.s_);
            return *this;
        }
        s_.~basic_string();
    }
    type_ = other.type_;
    if (type_ == Type_String)
        new (&s_) std::string(std::move(other.s_));
    else
        copyNumber(other);
    return *this;
}

int32_t Value::toInt(const std::string&) const {
    switch (type_) {
        case Type_Int: return static_cast<int32_t>(i_);
        case Type_Uint: return static_cast<int32_t>(u_);
        case Type_Double: return realToInt32(d_);
        case Type_Bool: return b_ ? 1 : 0;
        case Type_String: {
            const Number n = parseNumber(s_);
            if (n.kind == Number::Int) return static_cast<int32_t>(n.i);
            if (n.kind == Number::Uint) return static_cast<int32_t>(n.u);
            if (n.kind == Number::Real) return realToInt32(n.d);
            return 0;
        }
        default: return 0;
    }
}

uint32_t Value::toUint32(const std::string&) const {
    switch (type_) {
        case Type_Int: return static_cast<uint32_t>(i_);
        case Type_Uint: return static_cast<uint32_t>(u_);
        case Type_Double: return realToUint32(d_);
        case Type_Bool: return b_ ? 1 : 0;
        case Type_String: {
            const Number n = parseNumber(s_);
            if (n.kind == Number::Int) return static_cast<uint32_t>(n.i);
            if (n.kind == Number::Uint) return static_cast<uint32_t>(n.u);
            if (n.kind == Number::Real) return realToUint32(n.d);
            return 0;
        }
        default: return 0;
    }
}

int64_t Value::toInt64(const std::string&) const {
    switch (type_) {
        case Type_Int: return i_;
        case Type_Uint: return static_cast<int64_t>(u_);
        case Type_Double: return realToInt64(d_);
        case Type_Bool: return b_ ? 1 : 0;
        case Type_String: {
            const Number n = parseNumber(s_);
            if (n.kind == Number::Int) return n.i;
            if (n.kind == Number::Uint) return static_cast<int64_t>(n.u);
            if (n.kind == Number::Real) return realToInt64(n.d);
            return 0;
        }
        default: return 0;
    }
}

uint64_t Value::toUint64(const std::string&) const {
    switch (type_) {
        case Type_Int: return static_cast<uint64_t>(i_);
        case Type_Uint: return u_;
        case Type_Double: return realToUint64(d_);
        case Type_Bool: return b_ ? 1 : 0;
        case Type_String: {
            const Number n = parseNumber(s_);
            if (n.kind == Number::Int) return static_cast<uint64_t>(n.i);
            if (n.kind == Number::Uint) return n.u;
            if (n.kind == Number::Real) return realToUint64(n.d);
            return 0;
        }
        default: return 0;
    }
}

double Value::toDouble(const std::string&) const {
    switch (type_) {
        case Type_Int: return static_cast<double>(i_);
        case Type_Uint: return static_cast<double>(u_);
        case Type_Double: return d_;
        case Type_Bool: return b_ ? 1.0 : 0.0;
        case Type_String: {
            const Number n = parseNumber(s_);
            if (n.kind == Number::Int) return static_cast<double>(n.i);
            if (n.kind == Number::Uint) return static_cast<double>(n.u);
            if (n.kind == Number::Real) return n.d;
            return 0;
        }
        default: return 0;
    }
}

float Value::toFloat(const std::string&) const { return realToFloat(toDouble()); }

std::string Value::toString(const std::string&) const {
    char digits[40];
    return std::string(textView(digits));
}

std::string_view Value::textView(char (&digits)[40]) const { return ValueAccess::text(*this, digits); }

bool Value::toBool() const {
    switch (type_) {
        case Type_Bool: return b_;
        case Type_Int: return i_ != 0;
        case Type_Uint: return u_ != 0;
        case Type_Double: return d_ != 0;
        case Type_String: return s_ == "true" || s_ == "1";
        default: return false;
    }
}

}  // namespace Base
}  // namespace Public
