// Messages read one after another into one structure (the README's snippet of ParseMode::Replace).
#include <cstdio>
#include <string>
#include <vector>

#include "qvprotocol/qvprotopublic.pb.h"

using namespace Quorvel::Protocol;

int main() {
    std::vector<std::string> messages;  // as a server receives them
    for (uint32_t n = 1; n <= 3; ++n) {
        QVProtoCameraIds ids;
        ids.ids.resize(4 - n);
        for (QVProtoCameraId& id : ids.ids) {
            id.deviceId = 1000 * n;
            id.channelId = n;
        }
        messages.push_back(QVPacket::serializeAsString(ids));
    }

    QVProtoCameraIds ids;  // reused: its list keeps its elements' room from one message to the next
    for (const std::string& message : messages) {
        if (!QVPacket::parseFromString(message, ids, true, ParseMode::Replace)) continue;
        std::printf("%zu cameras, the first %llu/%u\n", ids.ids.size(),
                    static_cast<unsigned long long>(ids.ids[0].deviceId), ids.ids[0].channelId);
    }
    // 3 cameras, the first 1000/1
    // 2 cameras, the first 2000/2
    // 1 cameras, the first 3000/3
    return ids.ids.size() == 1 ? 0 : 1;
}
