#pragma once

// Helpers for decimal number texts.

namespace Public {
namespace Base {

inline bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The magnitude of a decimal text that does not fit a double: true when it is too large
// (as opposed to too small).
inline bool decimalTooLarge(const char* p, const char* end) {
    long long exponent = 0;  // decimal exponent of the first significant digit
    bool seenDigit = false, afterPoint = false;
    long long intDigits = 0, leadingFractionZeros = 0;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '.') {
            afterPoint = true;
        } else if (isDecimalDigit(c)) {
            if (!afterPoint) {
                if (seenDigit || c != '0') {
                    seenDigit = true;
                    ++intDigits;
                }
            } else if (!seenDigit) {
                if (c == '0')
                    ++leadingFractionZeros;
                else
                    seenDigit = true;
            }
        } else if (c == 'e' || c == 'E') {
            ++p;
            bool negative = false;
            if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
            long long e = 0;
            for (; p < end && isDecimalDigit(*p); ++p)
                if (e < 100000000) e = e * 10 + (*p - '0');
            exponent = negative ? -e : e;
            break;
        } else if (c != '-') {
            break;
        }
    }
    const long long magnitude = intDigits > 0 ? intDigits - 1 : -(leadingFractionZeros + 1);
    return magnitude + exponent > 0;
}

}  // namespace Base
}  // namespace Public
