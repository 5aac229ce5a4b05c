#include "Network/NetAddr.h"

namespace Public {
namespace Network {

NetAddr::NetAddr(const std::string& ip, int port) : ip_(ip), port_(static_cast<uint16_t>(port)) {}

}  // namespace Network
}  // namespace Public
