#pragma once

#include <string>

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

// The outcome of an operation: a numeric code (0 for success) and a text.
class BASE_API ErrorInfo {
public:
    ErrorInfo() = default;
    explicit ErrorInfo(int code, const std::string& message = std::string()) : code_(code), message_(message) {}

    int errorCode() const { return code_; }
    const std::string& errorMessage() const { return message_; }
    // True when the code is not 0.
    bool error() const { return code_ != 0; }

    bool operator==(const ErrorInfo& other) const { return code_ == other.code_ && message_ == other.message_; }
    bool operator!=(const ErrorInfo& other) const { return !(*this == other); }

private:
    int code_ = 0;
    std::string message_;
};

}  // namespace Base
}  // namespace Public
