#pragma once

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

// Object-count diagnostics: a member of counted objects, constructed with where their type is
// declared. This build counts nothing, so the member takes no room in the objects that hold it
// ([[no_unique_address]]).
class BASE_API ObjCounter {
public:
    constexpr ObjCounter(const char* /*file*/, int /*line*/) noexcept {}
    constexpr ObjCounter(const ObjCounter&) noexcept = default;
    ObjCounter& operator=(const ObjCounter&) noexcept = default;
};

}  // namespace Base
}  // namespace Public
