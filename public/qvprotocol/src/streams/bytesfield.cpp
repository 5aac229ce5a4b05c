#include "streams/bytesfield.h"

#include <climits>

namespace google {
namespace protobuf {
namespace io {

bool InternalReadBytesInline(CodedInputStream* input, Public::Base::SharedBuffer& buffer, int size) {
    if (size < 0) return false;
    const void* data = nullptr;
    int available = 0;
    input->GetDirectBufferPointerInline(&data, &available);
    if (available < size) return ReadBytesFallback(input, buffer, size);
    buffer.__reserve(static_cast<size_t>(size), "google::protobuf::io::CodedInputStream::InternalReadBytesInline",
                     __LINE__);
    buffer.__resize(static_cast<size_t>(size), "google::protobuf::BytesResizeUninitialized", __LINE__);
    if (size > 0) memcpy(buffer.buf(), data, static_cast<size_t>(size));
    return input->Skip(size);
}

bool ReadBytesFallback(CodedInputStream* input, Public::Base::SharedBuffer& buffer, int size) {
    if (!buffer.empty()) buffer.clear();
    const int left = input->BytesUntilLimit();
    if (left > 0 && size > 0 && size <= left)
        buffer.__reserve(static_cast<size_t>(size), "google::protobuf::io::CodedInputStream::ReadBytesFallback",
                         __LINE__);
    while (size > 0) {
        const void* data = nullptr;
        int available = 0;
        if (!input->GetDirectBufferPointer(&data, &available)) return false;
        const int n = available < size ? available : size;
        buffer.__push_back(data, static_cast<size_t>(n), "google::protobuf::io::bytesappend", __LINE__);
        input->Skip(n);
        size -= n;
    }
    return true;
}

}  // namespace io
}  // namespace protobuf
}  // namespace google

namespace Quorvel {
namespace Protocol {

bool readBytesField(google::protobuf::io::CodedInputStream* input, Public::Base::SharedBuffer& buffer) {
    int length = 0;
    if (!input->ReadVarintSizeAsInt(&length)) return false;
    int left = input->BytesUntilLimit();
    if (left < 0) left = INT_MAX;
    if (length > left) return false;
    // The bytes are all there: read them aside only if the stream could still fall short.
    const void* data = nullptr;
    int available = 0;
    input->GetDirectBufferPointerInline(&data, &available);
    if (available >= length) return google::protobuf::io::InternalReadBytesInline(input, buffer, length);
    Public::Base::SharedBuffer fresh;
    if (!google::protobuf::io::ReadBytesFallback(input, fresh, length)) return false;
    buffer = fresh;
    return true;
}

}  // namespace Protocol
}  // namespace Quorvel
