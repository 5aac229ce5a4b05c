#include "Base/StringEx.h"

#include "FormatWalk.h"

#include <algorithm>
#include <cstring>

namespace Public {
namespace Base {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// One placeholder: flags, width, length letters and the conversion letter.
struct Directive {
    bool zero = false;
    bool left = false;
    size_t width = 0;
    char conv = 0;
};

void pad(std::string& out, const std::string& text, const Directive& dir) {
    if (text.size() >= dir.width) {
        out += text;
        return;
    }
    const size_t fill = dir.width - text.size();
    if (dir.left) {
        out += text;
        out.append(fill, ' ');
    } else if (dir.zero && dir.conv != 's' && !text.empty() && text[0] == '-') {
        out += '-';
        out.append(fill, '0');
        out.append(text, 1, std::string::npos);
    } else {
        out.append(fill, dir.zero && dir.conv != 's' ? '0' : ' ');
        out += text;
    }
}

std::string convert(const Value& v, char conv) {
    switch (conv) {
        case 'd':
        case 'i': return std::to_string(v.toInt64());
        case 'u': return std::to_string(v.toUint64());
        case 'x': {
            static const char digits[] = "0123456789abcdef";
            uint64_t n = v.toUint64();
            std::string s;
            do {
                s += digits[n & 15];
                n >>= 4;
            } while (n != 0);
            std::reverse(s.begin(), s.end());
            return s;
        }
        default: return v.toString();
    }
}

}  // namespace

std::string StringEx::format(const char* fmt, const std::vector<Value>& values) {
    size_t next = 0;
    std::string text;
    walkFormat(fmt, text, [&](const char* start, std::string& out) -> size_t {
        const char* p = start + 1;
        Directive dir;
        for (; *p == '0' || *p == '-'; ++p) (*p == '0' ? dir.zero : dir.left) = true;
        for (; *p >= '0' && *p <= '9'; ++p) dir.width = std::min<size_t>(dir.width * 10 + (*p - '0'), 4096);
        while (*p == 'l' || *p == 'h' || *p == 'z') ++p;
        dir.conv = *p;
        const size_t used = static_cast<size_t>(p - start) + (dir.conv != 0 ? 1 : 0);
        if (dir.conv == 0 || std::strchr("sdiux", dir.conv) == nullptr || next >= values.size()) {
            // Not a placeholder this layer fills (or no value left): kept as written.
            out.append(start, used);
        } else {
            pad(out, convert(values[next++], dir.conv), dir);
        }
        return used;
    });
    return text;
}

size_t StringEx::_snprintf_x(char* buffer, size_t limit, const char* fmt, const std::vector<Value>& values) {
    const std::string text = format(fmt, values);
    if (buffer != nullptr && limit > 0) {
        const size_t n = std::min(text.size(), limit - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    return text.size();
}

std::vector<std::string> StringEx::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    size_t from = 0;
    while (from <= text.size()) {
        size_t at = text.find(separator, from);
        if (at == std::string::npos) at = text.size();
        if (at > from) pieces.emplace_back(text, from, at - from);
        from = at + separator.size();
    }
    return pieces;
}

int StringEx::strcasecmp(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
    for (;; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(lower(*a));
        const unsigned char cb = static_cast<unsigned char>(lower(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

bool StringEx::iequals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

size_t StringEx::indexOf(const std::string& text, const std::string& pattern) {
    const size_t at = text.find(pattern);
    return at == std::string::npos ? npos : at;
}

size_t StringEx::indexOf(const char* data, size_t length, const char* pattern) {
    if (pattern == nullptr) return npos;
    const size_t n = std::strlen(pattern);
    if (n == 0) return 0;
    if (data == nullptr || length < n) return npos;
    const char* end = data + length;
    const char* at = std::search(data, end, pattern, pattern + n);
    return at == end ? npos : static_cast<size_t>(at - data);
}

std::string StringEx::replace(const std::string& text, const std::string& pattern, const std::string& replacement) {
    if (pattern.empty()) return text;
    std::string out;
    size_t from = 0;
    for (size_t at; (at = text.find(pattern, from)) != std::string::npos; from = at + pattern.size()) {
        out.append(text, from, at - from);
        out += replacement;
    }
    out.append(text, from, std::string::npos);
    return out;
}

}  // namespace Base
}  // namespace Public
