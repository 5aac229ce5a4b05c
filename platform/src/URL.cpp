#include "Base/URL.h"

#include "Base/StringEx.h"

namespace Public {
namespace Base {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

URL::URL(const std::string& text, bool pathOnly) {
    std::string rest = text;
    const size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        fragment_ = rest.substr(hash + 1);
        rest.resize(hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string::npos) {
        query_ = rest.substr(question + 1);
        rest.resize(question);
    }
    if (!pathOnly) {
        const size_t scheme = rest.find("://");
        if (scheme != std::string::npos) {
            protocol_ = rest.substr(0, scheme);
            rest.erase(0, scheme + 3);
            hasAuthority_ = true;
            const size_t slash = rest.find('/');
            std::string authority = rest.substr(0, slash);
            rest = slash == std::string::npos ? std::string() : rest.substr(slash);
            const size_t at = authority.rfind('@');
            if (at != std::string::npos) {
                const std::string userinfo = authority.substr(0, at);
                authority.erase(0, at + 1);
                const size_t colon = userinfo.find(':');
                authen_.Username = decode(userinfo.substr(0, colon));
                if (colon != std::string::npos) authen_.Password = decode(userinfo.substr(colon + 1));
            }
            // A port follows the last ':' unless it sits inside an IPv6 literal.
            const size_t colon = authority.rfind(':');
            const size_t bracket = authority.rfind(']');
            if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
                port_ = authority.substr(colon + 1);
                authority.resize(colon);
            }
            host_ = authority;
        }
    }
    path_ = rest;
}

std::string URL::href(bool withAuthen) const {
    std::string out;
    if (hasAuthority_) {
        out += protocol_;
        out += "://";
        if (withAuthen && (!authen_.Username.empty() || !authen_.Password.empty())) {
            out += encode(authen_.Username);
            if (!authen_.Password.empty()) {
                out += ':';
                out += encode(authen_.Password);
            }
            out += '@';
        }
        out += host_;
        if (!port_.empty()) {
            out += ':';
            out += port_;
        }
    }
    out += path_;
    if (!query_.empty()) {
        out += '?';
        out += query_;
    }
    if (!fragment_.empty()) {
        out += '#';
        out += fragment_;
    }
    return out;
}

std::string URL::getProtocol(bool withSeparator) const { return withSeparator ? protocol_ + "://" : protocol_; }

std::optional<std::string> URL::getQuery(const std::string& key) const {
    for (const std::string& item : StringEx::split(query_, "&")) {
        const size_t eq = item.find('=');
        if (item.compare(0, eq, key) == 0 && (eq == std::string::npos ? item.size() : eq) == key.size())
            return eq == std::string::npos ? std::string() : decode(item.substr(eq + 1));
    }
    return std::nullopt;
}

std::string URL::encode(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string URL::decode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        int hi, lo;
        if (text[i] == '%' && i + 2 < text.size() && (hi = hexValue(text[i + 1])) >= 0 &&
            (lo = hexValue(text[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace Base
}  // namespace Public
