#include "streams/bytesfield.h"

#include "qvpacketbasecpp.h"

namespace Quorvel {
namespace Protocol {

bool readBytesField(google::protobuf::io::CodedInputStream* input, Public::Base::SharedBuffer& buffer) {
    const auto read = [](void* target, WireInput& in) {
        return ReadEnd{readBytesField(in.begin(), in, *static_cast<Public::Base::SharedBuffer*>(target)), ParseStatus::Ok};
    };
    return readCodedStream(input, read, &buffer) == ParseStatus::Ok;
}

}  // namespace Protocol
}  // namespace Quorvel
