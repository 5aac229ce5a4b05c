/*
 * Compresses and expands whole buffers in zlib format, one buffer per call. Both directions clear
 * the output first and build the result in a local buffer that is moved out only on success, so a
 * call that returns false hands over no partial data. Inputs of kMaxSize bytes or more are
 * refused, as is any algorithm but Algorithm_Zlib.
 */
#include "Base/Compress.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>

namespace Public {
namespace Base {

bool Compress::encode(const SharedBuffer& in, SharedBuffer& out, int algorithm) {
    out.clear();
    if (algorithm != Algorithm_Zlib || in.size() >= kMaxSize) return false;
    const uLong srcLen = static_cast<uLong>(in.size());
    // The worst-case size, so compress2 has enough room; that call then overwrites it with the
    // real length.
    uLongf bound = compressBound(srcLen);
    SharedBuffer result;
    try {
        result.__resize(bound, __FILE__, __LINE__);
    } catch (const std::exception&) {
        return false;  // no room for the output
    }
    // Gives empty input a valid pointer; it still yields a complete zlib stream, whereas decode
    // refuses zero bytes.
    static const Bytef kEmpty = 0;
    const Bytef* src = in.size() != 0 ? reinterpret_cast<const Bytef*>(in.buf()) : &kEmpty;
    if (compress2(reinterpret_cast<Bytef*>(result.buf()), &bound, src, srcLen, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    result.__resize(bound, __FILE__, __LINE__);
    out = std::move(result);
    return true;
}

bool Compress::decode(const SharedBuffer& in, SharedBuffer& out, int algorithm) {
    out.clear();
    if (algorithm != Algorithm_Zlib || in.empty() || in.size() >= kMaxSize) return false;
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.buf()));
    zs.avail_in = static_cast<uInt>(in.size());

    SharedBuffer result;
    size_t produced = 0;
    // First guess, kept below kMaxSize: 10 input bytes give 256, 100 give 400.
    size_t capacity = std::min<size_t>(std::max<size_t>(in.size() * 4, 256), kMaxSize - 1);
    int rc = Z_OK;
    try {
        while (rc == Z_OK) {
            if (produced == capacity) {
                if (capacity >= kMaxSize - 1) break;  // the output would reach the limit
                capacity = std::min(capacity * 2, kMaxSize - 1);
            }
            result.__resize(capacity, __FILE__, __LINE__);
            // Set again on each pass, because growing the buffer may move it.
            zs.next_out = reinterpret_cast<Bytef*>(result.buf() + produced);
            zs.avail_out = static_cast<uInt>(std::min<size_t>(capacity - produced, 1u << 30));
            const uInt before = zs.avail_out;
            rc = inflate(&zs, Z_NO_FLUSH);
            produced += before - zs.avail_out;
            if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // the stream ends early
            if (rc == Z_BUF_ERROR) rc = Z_OK;
        }
    } catch (const std::exception&) {
        rc = Z_MEM_ERROR;  // no room for the output
    }
    // Bytes left over after the end of the stream also fail the call.
    const bool ok = rc == Z_STREAM_END && zs.avail_in == 0;
    inflateEnd(&zs);
    if (!ok) return false;
    result.__resize(produced, __FILE__, __LINE__);
    out = std::move(result);
    return true;
}

}  // namespace Base
}  // namespace Public
