#include "streams/bytesfield.h"

#include <cstring>

namespace Quorvel {
namespace Protocol {

bool readBytesField(google::protobuf::io::CodedInputStream* input, Public::Base::SharedBuffer& buffer) {
    int length = 0;
    if (!input->ReadVarintSizeAsInt(&length)) return false;
    const int left = input->BytesUntilLimit();  // -1: no limit
    if (left >= 0 && length > left) return false;
    const void* data = nullptr;
    int available = 0;
    input->GetDirectBufferPointerInline(&data, &available);
    if (available >= length) {  // in the stream's buffer: into the room the field has
        buffer.__resize(static_cast<size_t>(length), "Quorvel::Protocol::readBytesField", __LINE__);
        if (length > 0) memcpy(buffer.buf(), data, static_cast<size_t>(length));
        return input->Skip(length);
    }
    // Across the stream's buffers, aside, so that a stream that ends first leaves the field as it
    // was. Room for the whole length only when a limit vouches for it.
    Public::Base::SharedBuffer gathered;
    if (left >= 0) gathered.__reserve(static_cast<size_t>(length), "Quorvel::Protocol::readBytesField", __LINE__);
    while (length > 0) {
        if (!input->GetDirectBufferPointer(&data, &available)) return false;
        const int n = available < length ? available : length;
        gathered.__push_back(data, static_cast<size_t>(n), "Quorvel::Protocol::readBytesField", __LINE__);
        input->Skip(n);
        length -= n;
    }
    buffer = gathered;
    return true;
}

}  // namespace Protocol
}  // namespace Quorvel
