#include "streams/wireinput.h"

#include <climits>

#include <google/protobuf/io/coded_stream.h>

namespace Quorvel {
namespace Protocol {

WireInput::WireInput(const Public::Base::SharedBufferArray& array, uint64_t offset, int length, int budget)
    : bufferEnd_(nullptr), recordEnd_(static_cast<uintptr_t>(length)), bufferEndOffset_(0), budget_(budget),
      data_(nullptr), length_(length), array_(&array), arrayOffset_(offset), piece_(0), pieceStart_(0) {
    if (length > 0) piece_ = array.indexOf(offset, pieceStart_);
    settle(0);
}

WireInput::WireInput(Stream& stream)
    : bufferEnd_(nullptr), bufferEndOffset_(0), budget_(budgetOf(*stream.input)), data_(nullptr),
      length_(0), array_(nullptr), arrayOffset_(0), piece_(0), pieceStart_(0), stream_(&stream) {
    const int limit = stream.input->BytesUntilLimit();
    length_ = limit < 0 ? kUnbounded : limit;  // without a limit, the stream's end ends the input
    recordEnd_ = static_cast<uintptr_t>(length_);
    stream.topBudget = budget_;
    const void* data = nullptr;
    int size = 0;
    stream.input->GetDirectBufferPointerInline(&data, &size);  // an empty one is taken by nextBuffer
    stream.buffer = static_cast<const uint8_t*>(data);
    stream.size = size;
    settle(0);
}

std::pair<const uint8_t*, bool> WireInput::moreSlow(const uint8_t* ptr) {
    // Not at the record's end (more() tells that): past it, or past the region's end within it.
    if (address(ptr) > recordEnd_) return {corrupt(ptr), false};
    if (stream_ != nullptr && stream_->cut) return {corruptAtEnd(), false};
    const uint8_t* p = settle(offsetOf(ptr), true);
    if (p == nullptr) return {nullptr, false};
    return {p, address(p) != recordEnd_};  // a stream's end can end the structure read first
}

void WireInput::setRegion(const uint8_t* p, int64_t at, int64_t count, int64_t valid, int64_t recordEnd) {
    bufferEnd_ = p + count;
    bufferEndOffset_ = at + count;
    validEnd_ = p + valid;
    recordEnd_ = address(bufferEnd_) + static_cast<uintptr_t>(recordEnd - bufferEndOffset_);
    updateLimitEnd();
}

const uint8_t* WireInput::settle(int64_t at, bool field) {
    const int64_t recordEnd = recordEndOffset();
    if (stream_ != nullptr) return settleStream(at, recordEnd, field);
    const uint8_t* p;
    int64_t count = 0;
    if (array_ == nullptr) {
        count = length_ - at;
        p = data_ + at;
    } else {
        p = at < length_ ? locate(at, count) : nullptr;
    }
    if (count > kSlop) {  // the region lies in the piece itself, its slop too
        setRegion(p, at, count - kSlop, count, recordEnd);
    } else if (array_ == nullptr && length_ >= kSlop) {
        // The input's last bytes: a copy of its last kSlop bytes, zeros after them.
        memcpy(patch_, data_ + length_ - kSlop, kSlop);
        memset(patch_ + kSlop, 0, kSlop);
        p = patch_ + kSlop - count;
        setRegion(p, at, count, count + kSlop, recordEnd);
    } else {
        // Near a piece's end: a copy of what follows, up to two slops of it, zeros past the input.
        const int64_t rest = length_ - at;
        const int64_t n = rest < 2 * kSlop ? rest : 2 * kSlop;
        memset(patch_, 0, sizeof patch_);
        copyOut(at, n, reinterpret_cast<char*>(patch_));
        p = patch_;
        const int64_t region = n < kSlop ? n : kSlop;
        setRegion(p, at, region, region + kSlop, recordEnd);
    }
    return p;
}

const uint8_t* WireInput::locate(int64_t at, int64_t& count) {
    // Pieces are walked from the one located last, so that each is passed a bounded number of times.
    const uint64_t position = arrayOffset_ + static_cast<uint64_t>(at);
    while (position < pieceStart_) {
        --piece_;
        pieceStart_ -= array_->at(piece_).size();
    }
    while (position >= pieceStart_ + array_->at(piece_).size()) {
        pieceStart_ += array_->at(piece_).size();
        ++piece_;
    }
    const Public::Base::SharedBuffer& piece = array_->at(piece_);
    const uint64_t end = arrayOffset_ + static_cast<uint64_t>(length_);
    const uint64_t pieceEnd = pieceStart_ + piece.size();
    count = static_cast<int64_t>((pieceEnd < end ? pieceEnd : end) - position);
    return reinterpret_cast<const uint8_t*>(piece.buf()) + (position - pieceStart_);
}

void WireInput::copyOut(int64_t at, int64_t length, char* out) {
    gather(at, length, [&out](const uint8_t* bytes, int64_t n) {
        memcpy(out, bytes, static_cast<size_t>(n));
        out += n;
    });
}

void WireInput::copyBeforeSlow(int64_t at, int length, char* out) {
    if (stream_ == nullptr) {
        copyOut(at, length, out);
        return;
    }
    // A stream: the bytes it gave up are those kept from stream_->keptFrom on, the rest lie in its buffer.
    if (at < stream_->at) {
        const int64_t n = stream_->at - at < length ? stream_->at - at : length;
        memcpy(out, stream_->kept.data() + (at - stream_->keptFrom), static_cast<size_t>(n));
        out += n;
        at += n;
        length -= static_cast<int>(n);
    }
    if (length > 0) memcpy(out, stream_->buffer + (at - stream_->at), static_cast<size_t>(length));
}

void WireInput::noteCorrupt(const uint8_t* ptr) const {
    if (corruptAt_ >= 0) return;
    if (ptr == nullptr) {
        corruptAt_ = length_;
        return;
    }
    noteCorruptAt(offsetOf(ptr));
}

void WireInput::notePastRecord(const uint8_t* ptr) const {
    const int64_t at = offsetOf(ptr), end = recordEndOffset();
    noteCorruptAt(at > end ? at : end);
}

void WireInput::noteCorruptAt(int64_t at) const {
    if (corruptAt_ >= 0) return;
    const int64_t end = recordEndOffset();
    corruptAt_ = at < end ? at : end;
    if (corruptAt_ > length_) corruptAt_ = length_;
}

// ---- coded streams -------------------------------------------------------------------------------

namespace {

// Whether `input` stands at its total-bytes limit.
bool atTotalBytesLimit(const google::protobuf::io::CodedInputStream& input) {
    const int toTotal = input.BytesUntilTotalBytesLimit();  // -1 for the default, INT_MAX
    return toTotal < 0 ? input.CurrentPosition() == INT_MAX : toTotal == 0;
}

// The room for `needed` bytes of a value of `length` bytes that has room for `room` (see gatherInto).
size_t gatherRoom(size_t room, size_t needed, size_t length) {
    size_t next = room < kGatherReserve ? kGatherReserve : 2 * room;
    if (next > length) next = length;
    return next > needed ? next : needed;
}

}  // namespace

void growGathered(std::string& value, size_t needed, size_t length) {
    // A string of its own with exactly that room: reserve grows a string by doubling at least, and
    // one that holds its bytes inline to twice its inline room.
    const size_t room = gatherRoom(value.capacity(), needed, length);
    std::string grown;
    if (room < 2 * grown.capacity()) {
        std::string(room, '\0').swap(grown);
        grown.clear();
    } else {
        grown.reserve(room);
    }
    grown.append(value);
    value.swap(grown);
}

void growGathered(Public::Base::SharedBuffer& value, size_t needed, size_t length) {
    value.__reserve(gatherRoom(value.capacity(), needed, length), "Quorvel::Protocol::readBytesField", __LINE__);
}

void WireInput::keepPassed() {
    const int64_t from = stream_->keptFrom > stream_->at ? stream_->keptFrom : stream_->at;
    gatherInto(stream_->kept, stream_->buffer + (from - stream_->at),
               static_cast<size_t>(stream_->at + stream_->size - from), static_cast<size_t>(stream_->keptLength));
}

bool WireInput::nextBuffer() {
    if (stream_->size > 0) {
        if (stream_->keptFrom >= 0) keepPassed();
        stream_->input->Skip(static_cast<int>(stream_->size));
        stream_->at += stream_->size;
        stream_->size = 0;
    }
    // The total-bytes limit is read where the stream stands, since the stream's own reads may move
    // it. At that limit the stream has no more to hand out, and asking for more there makes protobuf
    // log that a message was too big: on some buffers, not on others. Not asking keeps the parse
    // silent whatever the buffers.
    google::protobuf::io::CodedInputStream* input = stream_->input;
    const void* data = nullptr;
    int size = 0;
    if (!stream_->ended && !atTotalBytesLimit(*input) && input->GetDirectBufferPointer(&data, &size) && size > 0) {
        stream_->buffer = static_cast<const uint8_t*>(data);
        stream_->size = size;
        return true;
    }
    // Cut by its total-bytes limit rather than ended by its own limit or its bytes.
    stream_->overTotal = atTotalBytesLimit(*input) && input->BytesUntilLimit() != 0;
    stream_->ended = true;
    length_ = stream_->at;
    return false;
}

bool WireInput::passTo(int64_t to) {
    while (to >= stream_->at + stream_->size)
        if (!nextBuffer()) return false;
    return true;
}

const uint8_t* WireInput::endOfStream(int64_t at, int64_t recordEnd, bool field) {
    // The stream's bytes end at or before `at`. At their end, the record that ends there ends, and
    // so does the structure read first, when no other record is open; any other is cut short.
    if (at > length_) return corruptAtEnd();
    if (recordEnd != at && budget_ != stream_->topBudget) return field ? corruptAtEnd() : cutHere(at, recordEnd);
    return emptyRegion(at, at);
}

const uint8_t* WireInput::cutHere(int64_t at, int64_t recordEnd) {
    stream_->cut = true;
    return emptyRegion(at, recordEnd);
}

const uint8_t* WireInput::emptyRegion(int64_t at, int64_t recordEnd) {
    memset(patch_, 0, kSlop);
    setRegion(patch_, at, 0, 0, recordEnd);
    return patch_;
}

const uint8_t* WireInput::settleStream(int64_t at, int64_t recordEnd, bool field) {
    if (!passTo(at)) return endOfStream(at, recordEnd, field);
    const uint8_t* p = stream_->buffer + (at - stream_->at);
    const int64_t count = stream_->at + stream_->size - at;
    if (count > kSlop) {  // the region lies in the buffer itself, its slop too
        setRegion(p, at, count - kSlop, count, recordEnd);
        return p;
    }
    // The buffer's last bytes, from a copy. A record that ends among them is read there.
    memcpy(patch_, p, static_cast<size_t>(count));
    memset(patch_ + count, 0, kSlop);
    if (recordEnd <= at + count) {
        setRegion(patch_, at, recordEnd - at, count, recordEnd);
        return patch_;
    }
    // Otherwise the next field's tag and value (or length) are read from the copy, which takes the
    // stream's next buffers only while they do not lie in it.
    int64_t n = count, head;
    while ((head = fieldHead(patch_, n)) == 0) {
        if (!nextBuffer()) {  // the input ends inside them
            if (budget_ != stream_->topBudget) return field ? corruptAtEnd() : cutHere(at, recordEnd);
            recordEnd = length_;  // the structure read first ends with the stream's bytes
            break;
        }
        const int64_t m = stream_->size < 2 * kSlop - n ? stream_->size : 2 * kSlop - n;
        memcpy(patch_ + n, stream_->buffer, static_cast<size_t>(m));
        n += m;
        memset(patch_ + n, 0, kSlop);
        if (recordEnd <= at + n) break;  // the record ends among them
    }
    if (head == 0) head = recordEnd - at < n ? recordEnd - at : n;
    setRegion(patch_, at, head, n, recordEnd);
    return patch_;
}

bool WireInput::leaveStream(const uint8_t* end) {
    int64_t at = stoppedAt(end);
    // No byte past those read was given up, so the place lies in the stream's current buffer or
    // after it, at the end of a record that a length ran past, which the stream passes over up to
    // its limit or its end. The parse has ended: what an element kept of its bytes is not needed.
    stopKeeping();
    std::string().swap(stream_->kept);
    if (at < stream_->at) at = stream_->at;
    while (at > stream_->at + stream_->size)
        if (!nextBuffer()) {  // the stream ends first
            at = stream_->at;
            break;
        }
    if (at > stream_->at) stream_->input->Skip(static_cast<int>(at - stream_->at));
    return !stream_->overTotal;
}

}  // namespace Protocol
}  // namespace Quorvel
