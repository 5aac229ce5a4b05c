#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

// One scalar: nothing, a text, a signed or unsigned 64-bit integer, a double or a flag.
// The conversions never fail: a value of another kind converts as closely as it can, an empty
// value gives 0, false or "". The format argument of the conversions is accepted and ignored.
class BASE_API Value {
public:
    enum Type { Type_Empty, Type_String, Type_Int, Type_Uint, Type_Double, Type_Bool };

    Value() noexcept : i_(0), type_(Type_Empty) {}
    Value(const char* text);
    Value(const std::string& text);
    Value(std::string&& text) noexcept;
    Value(int32_t v) noexcept : i_(v), type_(Type_Int) {}
    Value(uint32_t v) noexcept : u_(v), type_(Type_Uint) {}
    Value(int64_t v) noexcept : i_(v), type_(Type_Int) {}
    Value(uint64_t v) noexcept : u_(v), type_(Type_Uint) {}
    Value(double v) noexcept : d_(v), type_(Type_Double) {}
    Value(bool v) noexcept : b_(v), type_(Type_Bool) {}

    // Other integer types (char, short, long long, ...) widen to 64 bits.
    template <typename T,
              typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, bool>::value &&
                                          !std::is_same<T, int32_t>::value && !std::is_same<T, uint32_t>::value &&
                                          !std::is_same<T, int64_t>::value && !std::is_same<T, uint64_t>::value,
                                      int>::type = 0>
    Value(T v) noexcept : i_(0), type_(Type_Empty) {
        if (std::is_signed<T>::value) {
            i_ = static_cast<int64_t>(v);
            type_ = Type_Int;
        } else {
            u_ = static_cast<uint64_t>(v);
            type_ = Type_Uint;
        }
    }

    Value(const Value& other) : i_(0), type_(other.type_) {
        if (type_ == Type_String)
            new (&s_) std::string(other.s_);
        else
            copyNumber(other);
    }
    Value(Value&& other) noexcept : i_(0), type_(other.type_) {
        if (type_ == Type_String)
            new (&s_) std::string(std::move(other.s_));
        else
            copyNumber(other);
    }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() {
        if (type_ == Type_String) s_.~basic_string();
    }

    Type type() const { return static_cast<Type>(type_); }

    int32_t toInt(const std::string& fmt = std::string()) const;
    uint32_t toUint32(const std::string& fmt = std::string()) const;
    int64_t toInt64(const std::string& fmt = std::string()) const;
    uint64_t toUint64(const std::string& fmt = std::string()) const;
    float toFloat(const std::string& fmt = std::string()) const;
    double toDouble(const std::string& fmt = std::string()) const;
    std::string toString(const std::string& fmt = std::string()) const;
    // The text toString gives, without a text of its own: a view of the held text, or of the
    // number written into `digits`.
    std::string_view textView(char (&digits)[40]) const;
    bool toBool() const;
    explicit operator int() const { return toInt(); }
    explicit operator unsigned long long() const { return toUint64(); }

private:
    friend struct ValueAccess;

    // Copies the number or flag of `other`, which holds no text; this value holds no text either.
    void copyNumber(const Value& other) noexcept {
        switch (other.type_) {
            case Type_Uint: u_ = other.u_; break;
            case Type_Double: d_ = other.d_; break;
            case Type_Bool: b_ = other.b_; break;
            default: i_ = other.i_; break;
        }
    }

    union {
        int64_t i_;
        uint64_t u_;
        double d_;
        bool b_;
        std::string s_;
    };
    uint8_t type_;
};

}  // namespace Base
}  // namespace Public
