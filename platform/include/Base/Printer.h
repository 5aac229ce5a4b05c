#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Base/BaseDefs.h"
#include "Base/Value.h"

namespace Public {
namespace Base {

enum LOG_Level {
    LOG_Level_NONE = 0,
    LOG_Level_FATAL = 1,
    LOG_Level_ERROR = 2,
    LOG_Level_WARN = 3,
    LOG_Level_INFO = 4,
    LOG_Level_DEBUG = 5
};

// Writes one log line. The printf-like placeholders of `format` ("%s", "%d", "%llu", "%08x", ...)
// are replaced in order by the texts of `values` (Value::toString); "%%" gives "%"; a placeholder
// left without a value stays as written.
//
// A line is made on the stack: while its text fits 1 KiB, the default sink writes it without
// allocating, so that it is written also when no memory is left. A sink set with setPrinterSink
// takes the text as a std::string; when there is no memory for it (or for a longer line), printer
// throws std::bad_alloc and nothing is written.
BASE_API void printer(LOG_Level level, const char* file, const char* function, int line, const char* format,
                      const std::vector<Value>& values);
BASE_API void printer(LOG_Level level, const char* file, const char* function, int line, const char* format,
                      std::initializer_list<Value> values);
// The same with C texts for the placeholders, taken as they are (a null text stands for ""): the
// caller makes no Value, whose text would be a copy.
BASE_API void printer(LOG_Level level, const char* file, const char* function, int line, const char* format,
                      const char* const* texts, size_t count);

// Receives every line written by printer, with the placeholders filled.
using PrinterSink =
    std::function<void(LOG_Level level, const char* file, const char* function, int line, const std::string& text)>;

// Installs a sink and returns the previous one (empty while the default sink was in place).
// An empty sink restores the default, which writes "[LEVEL] file:line function: text" to stderr.
BASE_API PrinterSink setPrinterSink(PrinterSink sink);

}  // namespace Base
}  // namespace Public
