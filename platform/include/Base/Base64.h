#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Base/BaseDefs.h"
#include "Base/SharedBuffer.h"

namespace Public {
namespace Base {

// Base64 with the standard alphabet and '=' padding.
class BASE_API Base64 {
public:
    static std::string encode(const std::string& bytes);
    static std::string encode(const void* bytes, size_t size);
    // Skips white space; stops at '=' or at the first character outside the alphabet and returns
    // the bytes decoded up to there.
    static std::string decode(const std::string& text);
    // The same into `out`, in the room it has when it holds it alone.
    static void decode(std::string_view text, SharedBuffer& out);
};

}  // namespace Base
}  // namespace Public
