#pragma once

#include <cstring>
#include <string>

namespace Public {
namespace Base {

// Walks a printf-like format into `out` (append(const char*, size_t) and += char): literal runs are
// copied and "%%" gives "%"; at every other '%' the placeholder handler appends what it stands for
// and returns how many format bytes it used (at least 1).
template <typename Out, typename Placeholder>
void walkFormat(const char* format, Out& out, Placeholder&& placeholder) {
    if (format == nullptr) return;
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            const char* q = strchr(p, '%');
            const size_t n = q != nullptr ? static_cast<size_t>(q - p) : strlen(p);
            out.append(p, n);
            p += n;
        } else if (p[1] == '%') {
            out += '%';
            p += 2;
        } else {
            p += placeholder(p, out);
        }
    }
}

}  // namespace Base
}  // namespace Public
