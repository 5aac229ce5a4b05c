#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Base/BaseDefs.h"
#include "Base/Value.h"

namespace Public {
namespace Base {

// Text helpers.
class BASE_API StringEx {
public:
    // Position that means "not found".
    static constexpr size_t npos = static_cast<size_t>(-1);

    // Fills a printf-like format from `values` in order. Placeholders: "%s", "%d", "%u", "%llu" (and
    // the other integer lengths), with an optional '0' flag and width ("%04d"); "%%" gives "%". Each
    // placeholder takes the next value, converted as its letter says (a text through Value::toString);
    // a placeholder left without a value stays as written.
    static std::string format(const char* fmt, const std::vector<Value>& values);
    // The same into `buffer`: at most limit - 1 bytes and the terminator when limit > 0. Returns the
    // length of the whole text, which is more than written when it was cut.
    static size_t _snprintf_x(char* buffer, size_t limit, const char* fmt, const std::vector<Value>& values);

    // The non-empty pieces between occurrences of `separator`, in order: empty pieces (a leading
    // or trailing separator, two in a row) are left out. An empty separator gives the whole text.
    static std::vector<std::string> split(const std::string& text, const std::string& separator);

    // 0 when equal ignoring ASCII case; otherwise the sign of the first difference.
    static int strcasecmp(const char* a, const char* b);
    static bool iequals(const std::string& a, const std::string& b);

    // First position of `pattern`, or npos. An empty pattern is found at 0.
    static size_t indexOf(const std::string& text, const std::string& pattern);
    // The same over `length` bytes at `data` (NUL bytes are ordinary bytes here).
    static size_t indexOf(const char* data, size_t length, const char* pattern);

    // The text with every occurrence of `pattern` replaced, left to right; an empty pattern
    // changes nothing.
    static std::string replace(const std::string& text, const std::string& pattern, const std::string& replacement);
};

}  // namespace Base
}  // namespace Public
