#pragma once

#include <map>
#include <optional>
#include <string>

#include "Base/BaseDefs.h"

namespace Public {
namespace Base {

// A URL split into its parts: scheme://[user[:password]@]host[:port]path[?query][#fragment].
// The user name and the password are held decoded and written percent-encoded by href, so any
// bytes may be carried in them. Host, path and query are kept as written.
class BASE_API URL {
public:
    struct AuthenInfo {
        std::string Username;
        std::string Password;
        AuthenInfo() = default;
        AuthenInfo(const std::string& user, const std::string& pass) : Username(user), Password(pass) {}
    };

    URL() = default;
    // `pathOnly` true reads the text as a path with an optional query and fragment only.
    explicit URL(const std::string& text, bool pathOnly = false);

    void setAuthen(const AuthenInfo& authen) { authen_ = authen; }
    const AuthenInfo& getAuthen() const { return authen_; }

    // The whole URL; the credentials only when `withAuthen` is set and a user or password is held.
    std::string href(bool withAuthen = false) const;
    // The scheme; with "://" appended when `withSeparator` is set.
    std::string getProtocol(bool withSeparator = false) const;
    const std::string& getHostname() const { return host_; }
    // The port text as written; empty when there is none.
    const std::string& getPort() const { return port_; }
    // The path, beginning with "/" when there is one.
    const std::string& getPathName() const { return path_; }
    // The query text without its "?".
    const std::string& getSearch() const { return query_; }
    // The value of a query key ("" for a key without "="); none when the key is absent.
    std::optional<std::string> getQuery(const std::string& key) const;

    // Percent-encoding of every byte outside RFC 3986's unreserved set, and its inverse (a "%" not
    // followed by two hex digits stays as it is).
    static std::string encode(const std::string& text);
    static std::string decode(const std::string& text);

private:
    std::string protocol_;
    AuthenInfo authen_;
    std::string host_;
    std::string port_;
    std::string path_;
    std::string query_;
    std::string fragment_;
    bool hasAuthority_ = false;
};

}  // namespace Base
}  // namespace Public
