#pragma once

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

// Object-count diagnostics: a member of counted objects, naming where their type is declared.
class BASE_API ObjCounter {
public:
    ObjCounter(const char* file, int line) noexcept : file_(file), line_(line) {}
    ObjCounter(const ObjCounter&) noexcept = default;
    ObjCounter& operator=(const ObjCounter&) noexcept = default;

    const char* file() const { return file_; }
    int line() const { return line_; }

private:
    const char* file_;
    int line_;
};

}  // namespace Base
}  // namespace Public
