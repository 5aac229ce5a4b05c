#include "Base/Base64.h"

#include <cstdint>

namespace Public {
namespace Base {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for the alphabet, kSpace for white space, kStop for everything else.
constexpr uint8_t kSpace = 64;
constexpr uint8_t kStop = 65;

struct DecodeTable {
    uint8_t v[256];
    DecodeTable() {
        for (int i = 0; i < 256; ++i) v[i] = kStop;
        for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint8_t>(i);
        for (unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f'}) v[c] = kSpace;
    }
};
const DecodeTable kDecode;

}  // namespace

std::string Base64::encode(const std::string& bytes) {
    const size_t n = bytes.size();
    std::string out;
    out.resize((n + 2) / 3 * 4);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* o = &out[0];
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    if (n - i == 1) {
        const uint32_t v = uint32_t(in[i]) << 16;
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = '=';
        *o++ = '=';
    } else if (n - i == 2) {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8);
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = '=';
    }
    return out;
}

std::string Base64::decode(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int count = 0;  // sextets gathered in `bits`
    for (unsigned char c : text) {
        const uint8_t v = kDecode.v[c];
        if (v == kSpace) continue;
        if (v == kStop) break;
        bits = (bits << 6) | v;
        if (++count == 4) {
            out += static_cast<char>((bits >> 16) & 0xFF);
            out += static_cast<char>((bits >> 8) & 0xFF);
            out += static_cast<char>(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // A partial group: two sextets carry one byte, three carry two.
    if (count == 2) {
        out += static_cast<char>((bits >> 4) & 0xFF);
    } else if (count == 3) {
        out += static_cast<char>((bits >> 10) & 0xFF);
        out += static_cast<char>((bits >> 2) & 0xFF);
    }
    return out;
}

}  // namespace Base
}  // namespace Public
