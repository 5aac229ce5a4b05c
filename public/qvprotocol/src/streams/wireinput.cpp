#include "streams/wireinput.h"

namespace Quorvel {
namespace Protocol {

WireInput::WireInput(const Public::Base::SharedBufferArray& array, uint64_t offset, int length, int budget)
    : bufferEnd_(nullptr), recordEnd_(static_cast<uintptr_t>(length)), bufferEndOffset_(0), budget_(budget),
      data_(nullptr), length_(length), array_(&array), arrayOffset_(offset), piece_(0), pieceStart_(0) {
    if (length > 0) piece_ = array.indexOf(offset, pieceStart_);
    settle(0);
}

std::pair<const uint8_t*, bool> WireInput::moreSlow(const uint8_t* ptr) {
    // Not at the record's end (more() tells that): past it, or past the region's end within it.
    if (address(ptr) > recordEnd_) return {nullptr, false};
    return {settle(offsetOf(ptr)), true};
}

const uint8_t* WireInput::settle(int64_t at) {
    const int64_t recordEnd = bufferEndOffset_ + static_cast<int64_t>(recordEnd_ - address(bufferEnd_));
    const uint8_t* p;
    int64_t count = 0;
    if (array_ == nullptr) {
        count = length_ - at;
        p = data_ + at;
    } else {
        p = at < length_ ? locate(at, count) : nullptr;
    }
    if (count > kSlop) {  // the region lies in the piece itself, its slop too
        bufferEnd_ = p + count - kSlop;
        bufferEndOffset_ = at + count - kSlop;
    } else if (array_ == nullptr && length_ >= kSlop) {
        // The input's last bytes: a copy of its last kSlop bytes, zeros after them.
        memcpy(patch_, data_ + length_ - kSlop, kSlop);
        memset(patch_ + kSlop, 0, kSlop);
        bufferEnd_ = patch_ + kSlop;
        bufferEndOffset_ = length_;
        p = bufferEnd_ - count;
    } else {
        // Near a piece's end: a copy of what follows, up to two slops of it, zeros past the input.
        const int64_t rest = length_ - at;
        const int64_t n = rest < 2 * kSlop ? rest : 2 * kSlop;
        memset(patch_, 0, sizeof patch_);
        copyOut(at, n, reinterpret_cast<char*>(patch_));
        const int64_t region = n < kSlop ? n : kSlop;
        bufferEnd_ = patch_ + region;
        bufferEndOffset_ = at + region;
        p = patch_;
    }
    recordEnd_ = address(bufferEnd_) + static_cast<uintptr_t>(recordEnd - bufferEndOffset_);
    updateLimitEnd();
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
    if (array_ == nullptr) {
        memcpy(out, data_ + at, static_cast<size_t>(length));
        return;
    }
    while (length > 0) {
        int64_t count;
        const uint8_t* p = locate(at, count);
        const int64_t n = count < length ? count : length;
        memcpy(out, p, static_cast<size_t>(n));
        at += n;
        out += n;
        length -= n;
    }
}

}  // namespace Protocol
}  // namespace Quorvel
