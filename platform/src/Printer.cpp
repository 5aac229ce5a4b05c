#include "Base/Printer.h"

#include "FormatWalk.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace Public {
namespace Base {

namespace {

// Never destroyed, so that lines written while the process exits still find it.
struct SinkState {
    std::mutex mutex;
    std::shared_ptr<const PrinterSink> sink;
};
SinkState& sinkState() {
    static SinkState* state = new SinkState;
    return *state;
}

const char* levelName(LOG_Level level) {
    switch (level) {
        case LOG_Level_NONE: return "NONE";
        case LOG_Level_FATAL: return "FATAL";
        case LOG_Level_ERROR: return "ERROR";
        case LOG_Level_WARN: return "WARN";
        case LOG_Level_INFO: return "INFO";
        case LOG_Level_DEBUG: return "DEBUG";
        default: return "LOG";
    }
}

void writeToStderr(LOG_Level level, const char* file, const char* function, int line, const std::string& text) {
    std::string out;
    out.reserve(text.size() + 64);
    out += '[';
    out += levelName(level);
    out += "] ";
    out += file;
    out += ':';
    out += std::to_string(line);
    out += ' ';
    out += function;
    out += ": ";
    out += text;
    out += '\n';
    fwrite(out.data(), 1, out.size(), stderr);
}

// Length of the placeholder that starts at `p` (which points at '%'), 0 when it is none.
size_t placeholderLength(const char* p) {
    const char* q = p + 1;
    while (*q != '\0' && strchr("-+ #0'", *q) != nullptr) ++q;
    if (*q == '*') {
        ++q;
    } else {
        while (*q >= '0' && *q <= '9') ++q;
    }
    if (*q == '.') {
        ++q;
        if (*q == '*') {
            ++q;
        } else {
            while (*q >= '0' && *q <= '9') ++q;
        }
    }
    if (strncmp(q, "I64", 3) == 0 || strncmp(q, "I32", 3) == 0) {
        q += 3;
    } else if ((q[0] == 'h' && q[1] == 'h') || (q[0] == 'l' && q[1] == 'l')) {
        q += 2;
    } else if (*q != '\0' && strchr("hljztLqI", *q) != nullptr) {
        ++q;
    }
    if (*q == '\0' || strchr("diouxXeEfFgGaAcspn", *q) == nullptr) return 0;
    return static_cast<size_t>(q - p) + 1;
}

std::string fill(const char* format, const Value* values, size_t count) {
    size_t next = 0;
    return walkFormat(format, [&](const char* p, std::string& out) -> size_t {
        const size_t n = placeholderLength(p);
        if (n == 0) {
            out += '%';
            return 1;
        }
        if (next < count)
            out += values[next++].toString();
        else
            out.append(p, n);
        return n;
    });
}

void emit(LOG_Level level, const char* file, const char* function, int line, const char* format,
          const Value* values, size_t count) {
    const std::string text = fill(format, values, count);
    if (file == nullptr) file = "";
    if (function == nullptr) function = "";
    std::shared_ptr<const PrinterSink> sink;
    {
        SinkState& state = sinkState();
        std::lock_guard<std::mutex> lock(state.mutex);
        sink = state.sink;
    }
    if (sink)
        (*sink)(level, file, function, line, text);
    else
        writeToStderr(level, file, function, line, text);
}

}  // namespace

void printer(LOG_Level level, const char* file, const char* function, int line, const char* format,
             const std::vector<Value>& values) {
    emit(level, file, function, line, format, values.data(), values.size());
}

void printer(LOG_Level level, const char* file, const char* function, int line, const char* format,
             std::initializer_list<Value> values) {
    emit(level, file, function, line, format, values.begin(), values.size());
}

PrinterSink setPrinterSink(PrinterSink sink) {
    std::shared_ptr<const PrinterSink> fresh;
    if (sink) fresh = std::make_shared<const PrinterSink>(std::move(sink));
    std::shared_ptr<const PrinterSink> previous;
    {
        SinkState& state = sinkState();
        std::lock_guard<std::mutex> lock(state.mutex);
        previous = std::move(state.sink);
        state.sink = std::move(fresh);
    }
    return previous ? *previous : PrinterSink();
}

}  // namespace Base
}  // namespace Public
