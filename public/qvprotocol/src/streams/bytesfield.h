#pragma once

#include <cstdint>

#include <google/protobuf/io/coded_stream.h>

#include "Base/SharedBuffer.h"

namespace Quorvel {
namespace Protocol {

// Writes the buffer's size as a varint and then its bytes.
inline uint8_t* writeBytesFieldToArray(const Public::Base::SharedBuffer& buffer, uint8_t* target) {
    const uint32_t size = static_cast<uint32_t>(buffer.size());
    target = google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(size, target);
    if (size == 0) return target;
    return google::protobuf::io::CodedOutputStream::WriteRawToArray(buffer.buf(), static_cast<int>(size), target);
}

}  // namespace Protocol
}  // namespace Quorvel
