#pragma once

#include <cstddef>

#include "Base/BaseDefs.h"
#include "Base/SharedBuffer.h"

namespace Public {
namespace Base {

// Whole-buffer compression.
class BASE_API Compress {
public:
    enum Algorithm {
        // The zlib stream format (RFC 1950: two-byte header, deflate data, Adler-32 check).
        Algorithm_Zlib = 1,
    };

    // Compresses `in` into `out`. False (with `out` empty) for an unknown algorithm, an input of
    // kMaxSize bytes or more, or a failure of the compressor; no memory for the work is one. Neither
    // call throws.
    static bool encode(const SharedBuffer& in, SharedBuffer& out, int algorithm);
    // Decompresses `in` into `out`. False (with `out` empty) for an unknown algorithm, data that is
    // not one complete stream of that format, an output that would reach kMaxSize bytes, or no
    // memory for the work.
    static bool decode(const SharedBuffer& in, SharedBuffer& out, int algorithm);

    // Sizes of 2^31 bytes or more are refused.
    static constexpr size_t kMaxSize = size_t(1) << 31;
};

}  // namespace Base
}  // namespace Public
