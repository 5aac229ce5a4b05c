#pragma once

// Text pieces shared by the event and action interpreters.

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Base/Function.h"
#include "Base/Value.h"
#include "qvprotocol/qvpacket.h"
#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotoeventdetail.pb.h"
#include "qvprotocol/qvprotopublic.pb.h"

namespace Quorvel {
namespace Protocol {

using TranslateFunction = Public::Base::Function<std::string(const std::string&)>;

// The template with "%1", "%2", ... replaced by the texts of the values in one pass over the
// template: the inserted texts are never scanned again. Where keys overlap ("%1" and "%12") the
// lower-numbered key wins. A placeholder without a value stays as written.
QVPROTOCOL_API std::string replacePlaceholders(const std::string& text, const std::vector<Public::Base::Value>& values);

// The translator's text for a fixed text, or the text itself when no translator is set.
QVPROTOCOL_API std::string translateText(const TranslateFunction& translate, const std::string& text);

inline std::string inParentheses(const std::string& text) { return "(" + text + ")"; }
inline std::string inBrackets(const std::string& text) { return "[" + text + "]"; }
inline std::string withHashPrefix(const std::string& text) { return "#" + text; }
// Decimal text of an unsigned 32-bit number.
inline std::string numberText(uint32_t n) { return Public::Base::Value(n).toString(); }
inline std::string speedText(uint32_t n) { return numberText(n) + "km/h"; }
// Items joined by a separator, nothing before the first or after the last.
QVPROTOCOL_API std::string joinTexts(const std::vector<std::string>& items, const std::string& separator);

// The copy that `copy` makes of a held detail record (none for none). An interpreter's copy throws
// std::bad_alloc when there is no memory for it, rather than be one without its detail.
template <class Copy>
std::shared_ptr<QVPacket> copiedDetail(const std::shared_ptr<QVPacket>& held, Copy copy) {
    if (!held) return nullptr;
    std::shared_ptr<QVPacket> copied = copy();
    if (!copied) throw std::bad_alloc();
    return copied;
}

// Name, then address in parentheses.
inline std::string sourceTextOfUser(const QVProtoEventUserDetail& user) {
    return user.userName + inParentheses(user.clientAddr);
}
inline std::string sourceTextOfUser(const QVProtoEventServerDetail& server) {
    return server.serverName + inParentheses(server.serverAddr);
}
inline std::string sourceTextOfCamera(const QVProtoCameraInfo& info) { return info.name + inParentheses(info.addr); }
inline std::string sourceTextOfSensor(const QVProtoSensorInfo& info) {
    return info.name + inParentheses(info.sensorId.euiId);
}
inline std::string sourceTextOfVolume(const QVProtoEventVolumeDetail& volume) {
    return sourceTextOfUser(volume.serverDetail) + inBrackets(volume.volumeName);
}

}  // namespace Protocol
}  // namespace Quorvel
