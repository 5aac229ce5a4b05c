#pragma once

#include <cstdint>

#include <google/protobuf/io/zero_copy_stream.h>

#include "Base/SharedBufferArray.h"

namespace google {
namespace protobuf {
namespace io {

// Zero-copy input over a range of a buffer array: hands out the array's own buffers piece by piece.
class ByteArrayInputStream : public ZeroCopyInputStream {
public:
    ByteArrayInputStream(const Public::Base::SharedBufferArray* array, uint64_t offset, uint64_t length);
    ~ByteArrayInputStream() override;

    bool Next(const void** data, int* size) override;
    void BackUp(int count) override;
    bool Skip(int count) override;
    int64_t ByteCount() const override;

private:
    const Public::Base::SharedBufferArray* array;
    uint64_t offset;
    uint64_t len;
    uint64_t position = 0;
};

}  // namespace io
}  // namespace protobuf
}  // namespace google
