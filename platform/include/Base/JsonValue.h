#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "Base/BaseDefs.h"
#include "Base/SharedBuffer.h"
#include "Base/Value.h"

namespace Public {
namespace Base {

// A JSON value: null, a scalar (held as a Value), an array, or an object whose members keep their
// insertion order.
//
// Read-only lookups never fail: a missing key, an index out of range, or a lookup on a value of
// another kind gives a null value. The writable key lookup turns the value into an object when it
// is not one and creates the member when it is missing.
//
// Like the elements of a std::vector, references to members or elements stay valid only until
// the next member or element is added to the same object or array.
class BASE_API JsonValue {
public:
    enum ValueType {
        nullValue = 0,
        intValue = 1,
        uintValue = 2,
        realValue = 3,
        stringValue = 4,
        arrayValue = 5,
        objectValue = 6,
        booleanValue = 7
    };

    JsonValue() noexcept : type_(nullValue), flags_(0) {}
    JsonValue(ValueType type);
    JsonValue(const Value& value);
    JsonValue(Value&& value) noexcept;
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue() {
        if (type_ != nullValue) release();
    }

    ValueType type() const { return static_cast<ValueType>(type_); }
    bool isNull() const { return type_ == nullValue; }

    // Elements of an array or members of an object; 0 for every other value.
    size_t size() const;

    // The scalar; an empty Value for null, arrays and objects.
    const Value* operator->() const {
        return holdsScalar() ? std::launder(reinterpret_cast<const Value*>(storage_)) : emptyScalar();
    }

    JsonValue& operator[](const std::string& key);
    JsonValue& operator[](const char* key);
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](const char* key) const;
    const JsonValue& operator[](size_t index) const;

    // Index lookups with any integer type (a negative index gives the null value). They also keep
    // json[0] from being read as a null key text.
    template <typename T, typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, bool>::value &&
                                                      !std::is_same<T, size_t>::value,
                                                  int>::type = 0>
    const JsonValue& operator[](T index) const {
        if constexpr (std::is_signed<T>::value) {
            if (index < 0) return (*this)[static_cast<size_t>(-1)];
        }
        return (*this)[static_cast<size_t>(index)];
    }
    template <typename T, typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, bool>::value,
                                                  int>::type = 0>
    const JsonValue& operator[](T index) {
        return static_cast<const JsonValue&>(*this)[index];
    }

    // A text holding the Base64 of the bytes (standard alphabet, '=' padding).
    static JsonValue base64Text(const void* bytes, size_t size);

    // Room for `count` elements of an array or members of an object; other values ignore it.
    void reserve(size_t count);

    // Appends to an array (a value that is not an array becomes an empty one first); returns the
    // new element.
    JsonValue& append(const JsonValue& value);
    JsonValue& append(JsonValue&& value);

    bool isMember(const std::string& key) const;
    std::vector<std::string> memberNames() const;

    // Compact JSON text; toStyledString indents. A double that is not finite is written as null.
    // A value with arrays or objects nested deeper than kMaxDepth, or a text there is no memory
    // for, gives an empty text (a JSON text is never empty); nothing is thrown.
    std::string toString() const noexcept;
    std::string toStyledString() const noexcept;

    // Text layouts of toStyledString(WriteStyle).
    enum WriteStyle {
        WriteStyle_Styled = 0,   // indented by four, as toStyledString()
        WriteStyle_Compact = 1,  // as toString()
    };
    // The text in the given layout as a buffer (empty as above); an unknown style writes the styled
    // text.
    SharedBuffer toStyledString(WriteStyle style) const noexcept;

    // Reads one JSON text. False on invalid text, nesting deeper than kMaxDepth or no memory for the
    // tree or the reader's work; `out` is then null. Nothing is thrown.
    static bool parse(const std::string& text, JsonValue& out);
    static constexpr int kMaxDepth = 1000;

    // Deep comparison; integers compare by value whether signed or unsigned, object members
    // regardless of order.
    bool operator==(const JsonValue& other) const;
    bool operator!=(const JsonValue& other) const { return !(*this == other); }

private:
    friend struct JsonAccess;

    bool holdsScalar() const { return ((0x9Eu >> type_) & 1u) != 0; }  // int, uint, real, string, bool
    static const Value* emptyScalar();
    void release() noexcept;

    // A Value for scalars, the element vector for arrays, the member table for objects.
    alignas(8) unsigned char storage_[40];
    uint8_t type_;
    uint8_t flags_;  // kPlainText: a text known to need no escape in JSON
};

}  // namespace Base
}  // namespace Public
