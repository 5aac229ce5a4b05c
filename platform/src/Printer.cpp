#include "Base/Printer.h"

#include "FormatWalk.h"
#include "ValueAccess.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace Public {
namespace Base {

namespace {

// Never destroyed, so that lines written while the process exits still find it; in static storage,
// so that the first line takes no memory either.
struct SinkState {
    std::mutex mutex;
    std::shared_ptr<const PrinterSink> sink;
};
SinkState& sinkState() {
    alignas(SinkState) static unsigned char storage[sizeof(SinkState)];
    static SinkState* state = new (storage) SinkState;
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

// The text of one line, in place up to kInPlace bytes so that making it takes no memory; a longer
// line moves to the heap.
class LineText {
public:
    static constexpr size_t kInPlace = 1024;

    void append(const char* text, size_t n) {
        if (!onHeap_ && n <= kInPlace - size_) {
            std::memcpy(inPlace_ + size_, text, n);
            size_ += n;
            return;
        }
        if (!onHeap_) {
            heap_.reserve(size_ + n);
            heap_.assign(inPlace_, size_);
            onHeap_ = true;
        }
        heap_.append(text, n);
    }
    LineText& operator+=(char c) {
        append(&c, 1);
        return *this;
    }
    const char* data() const { return onHeap_ ? heap_.data() : inPlace_; }
    size_t size() const { return onHeap_ ? heap_.size() : size_; }
    std::string take() { return onHeap_ ? std::move(heap_) : std::string(inPlace_, size_); }

private:
    char inPlace_[kInPlace];
    size_t size_ = 0;
    bool onHeap_ = false;
    std::string heap_;
};

// "[LEVEL] file:line function: text", in one write while it fits the buffer on the stack, else in
// pieces under the stream's lock; either way without allocating.
void writeToStderr(LOG_Level level, const char* file, const char* function, int line, const char* text,
                   size_t length) {
    char number[16];
    const std::to_chars_result r = std::to_chars(number, number + sizeof number, line);
    const char* const name = levelName(level);
    struct Piece {
        const char* data;
        size_t size;
    };
    const Piece pieces[] = {
        {"[", 1}, {name, strlen(name)}, {"] ", 2}, {file, strlen(file)}, {":", 1},
        {number, static_cast<size_t>(r.ptr - number)}, {" ", 1}, {function, strlen(function)},
        {": ", 2}, {text, length}, {"\n", 1},
    };
    char joined[2048];
    size_t total = 0;
    for (const auto& piece : pieces) {
        if (piece.size > sizeof joined - total) {
            total = 0;
            break;
        }
        std::memcpy(joined + total, piece.data, piece.size);
        total += piece.size;
    }
    if (total != 0) {
        fwrite(joined, 1, total, stderr);
        return;
    }
    flockfile(stderr);
    for (const auto& piece : pieces) fwrite(piece.data, 1, piece.size, stderr);
    funlockfile(stderr);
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

// Fills the placeholders with what `next(out)` appends, in order; it gives false when no value is
// left, and the placeholder then stays as written. Hands the line to the sink.
template <class Next>
void emit(LOG_Level level, const char* file, const char* function, int line, const char* format, Next next) {
    LineText text;
    walkFormat(format, text, [&](const char* p, LineText& out) -> size_t {
        const size_t n = placeholderLength(p);
        if (n == 0) {
            out += '%';
            return 1;
        }
        if (!next(out)) out.append(p, n);
        return n;
    });
    if (file == nullptr) file = "";
    if (function == nullptr) function = "";
    std::shared_ptr<const PrinterSink> sink;
    {
        SinkState& state = sinkState();
        std::lock_guard<std::mutex> lock(state.mutex);
        sink = state.sink;
    }
    if (sink)
        (*sink)(level, file, function, line, text.take());
    else
        writeToStderr(level, file, function, line, text.data(), text.size());
}

void emitValues(LOG_Level level, const char* file, const char* function, int line, const char* format,
                const Value* values, size_t count) {
    size_t used = 0;
    emit(level, file, function, line, format, [&](LineText& out) {
        if (used == count) return false;
        char digits[40];
        const std::string_view text = ValueAccess::text(values[used++], digits);
        out.append(text.data(), text.size());
        return true;
    });
}

}  // namespace

void printer(LOG_Level level, const char* file, const char* function, int line, const char* format,
             const std::vector<Value>& values) {
    emitValues(level, file, function, line, format, values.data(), values.size());
}

void printer(LOG_Level level, const char* file, const char* function, int line, const char* format,
             std::initializer_list<Value> values) {
    emitValues(level, file, function, line, format, values.begin(), values.size());
}

void printer(LOG_Level level, const char* file, const char* function, int line, const char* format,
             const char* const* texts, size_t count) {
    size_t used = 0;
    emit(level, file, function, line, format, [&](LineText& out) {
        if (used == count) return false;
        const char* text = texts[used++];
        if (text != nullptr) out.append(text, strlen(text));
        return true;
    });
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
