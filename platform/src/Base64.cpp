#include "Base/Base64.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Public {
namespace Base {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for the alphabet, kSpace for white space, kStop for everything else.
constexpr uint8_t kSpace = 64;
constexpr uint8_t kStop = 65;

struct DecodeTable {
    uint8_t v[256];
    constexpr DecodeTable() : v{} {
        for (int i = 0; i < 256; ++i) v[i] = kStop;
        for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint8_t>(i);
        const char spaces[] = " \t\n\r\v\f";
        for (int i = 0; spaces[i] != 0; ++i) v[static_cast<unsigned char>(spaces[i])] = kSpace;
    }
};
constexpr DecodeTable kDecode;

// The two characters of every 12-bit value, so that three bytes take two lookups.
struct PairTable {
    char v[4096][2];
    constexpr PairTable() : v{} {
        for (int i = 0; i < 4096; ++i) {
            v[i][0] = kAlphabet[i >> 6];
            v[i][1] = kAlphabet[i & 63];
        }
    }
};
constexpr PairTable kPairs;

#if defined(__x86_64__)
// Twelve bytes to sixteen characters per step with byte shuffles: each group of three bytes is
// spread over four lanes holding its four 6-bit values, which a sixteen-entry table of offsets
// turns into the alphabet. Reads sixteen bytes per step, so it stops sixteen before the end.
__attribute__((target("ssse3"))) size_t encodeWide(const unsigned char* in, size_t n, char*& out) {
    char* o = out;
    const __m128i spread = _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
    const __m128i offsets = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                          '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    size_t i = 0;
    for (; i + 16 <= n; i += 12, o += 16) {
        __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), spread);
        const __m128i hi = _mm_mulhi_epu16(_mm_and_si128(v, _mm_set1_epi32(0x0fc0fc00)), _mm_set1_epi32(0x04000040));
        const __m128i lo = _mm_mullo_epi16(_mm_and_si128(v, _mm_set1_epi32(0x003f03f0)), _mm_set1_epi32(0x01000010));
        const __m128i sixes = _mm_or_si128(hi, lo);
        __m128i select = _mm_subs_epu8(sixes, _mm_set1_epi8(51));
        select = _mm_or_si128(select, _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(26), sixes), _mm_set1_epi8(13)));
        v = _mm_add_epi8(_mm_shuffle_epi8(offsets, select), sixes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
    }
    out = o;
    return i;
}
bool wide() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return supported;
}
#endif

}  // namespace

std::string Base64::encode(const std::string& bytes) { return encode(bytes.data(), bytes.size()); }

std::string Base64::encode(const void* bytes, size_t n) {
    std::string out;
    out.resize((n + 2) / 3 * 4);
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    char* o = &out[0];
    size_t i = 0;
#if defined(__x86_64__)
    if (n >= 16 && wide()) i = encodeWide(in, n, o);
#endif
    for (; i + 3 <= n; i += 3) {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        memcpy(o, kPairs.v[v >> 12], 2);
        memcpy(o + 2, kPairs.v[v & 0xFFF], 2);
        o += 4;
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

namespace {

// Decodes `text` into `o`, which has room for size / 4 * 3 + 3 bytes; gives the bytes written.
size_t decodeInto(std::string_view text, char* o) {
    char* const start = o;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = p + text.size();
    // Whole groups of four alphabet characters; anything else goes to the loop below.
    for (; end - p >= 4; p += 4, o += 3) {
        const uint32_t a = kDecode.v[p[0]], b = kDecode.v[p[1]], c = kDecode.v[p[2]], d = kDecode.v[p[3]];
        if ((a | b | c | d) >= 64) break;
        const uint32_t bits = (a << 18) | (b << 12) | (c << 6) | d;
        o[0] = static_cast<char>((bits >> 16) & 0xFF);
        o[1] = static_cast<char>((bits >> 8) & 0xFF);
        o[2] = static_cast<char>(bits & 0xFF);
    }
    uint32_t bits = 0;
    int count = 0;  // sextets gathered in `bits`
    for (; p < end; ++p) {
        const uint8_t v = kDecode.v[*p];
        if (v == kSpace) continue;
        if (v == kStop) break;
        bits = (bits << 6) | v;
        if (++count == 4) {
            *o++ = static_cast<char>((bits >> 16) & 0xFF);
            *o++ = static_cast<char>((bits >> 8) & 0xFF);
            *o++ = static_cast<char>(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // A partial group: two sextets carry one byte, three carry two.
    if (count == 2) {
        *o++ = static_cast<char>((bits >> 4) & 0xFF);
    } else if (count == 3) {
        *o++ = static_cast<char>((bits >> 10) & 0xFF);
        *o++ = static_cast<char>((bits >> 2) & 0xFF);
    }
    return static_cast<size_t>(o - start);
}

// At least the bytes that decodeInto gives for `text`, and exactly those for a text of whole groups
// of the alphabet and its padding.
size_t decodedBound(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && text[n - 1] == '=') --n;
    return n / 4 * 3 + (n % 4 == 3 ? 2 : n % 4 == 2 ? 1 : 0);
}

}  // namespace

std::string Base64::decode(const std::string& text) {
    std::string out;
    out.resize(text.size() / 4 * 3 + 3);
    out.resize(decodeInto(text, &out[0]));
    return out;
}

void Base64::decode(std::string_view text, SharedBuffer& out) {
    const size_t bound = decodedBound(text);
    out.__resize(bound, "Public::Base::Base64::decode", __LINE__);
    if (bound > 0) out.__resize(decodeInto(text, out.buf()), "Public::Base::Base64::decode", __LINE__);
}

}  // namespace Base
}  // namespace Public
