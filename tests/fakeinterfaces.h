#pragma once

// A fixed list of local interfaces for the lifetime of the guard.

#include <initializer_list>
#include <string>

#include "Base/Host.h"

struct FakeInterface {
    std::string name;
    bool up;
    std::string ip;
    std::string mask;
};

class FakeInterfaces {
public:
    explicit FakeInterfaces(std::initializer_list<FakeInterface> list) {
        Public::Base::Host::NetworkInfos infos;
        for (const FakeInterface& f : list) {
            Public::Base::NetworkInfo& info = infos[f.name];
            info.up = f.up;
            if (!f.ip.empty()) info.ipAddrs[f.ip] = Public::Base::IPInfo{f.ip, f.mask, ""};
        }
        old_ = Public::Base::Host::setNetworkInfoSource([infos] { return infos; });
    }
    ~FakeInterfaces() { Public::Base::Host::setNetworkInfoSource(old_); }
    FakeInterfaces(const FakeInterfaces&) = delete;
    FakeInterfaces& operator=(const FakeInterfaces&) = delete;

private:
    Public::Base::Host::NetworkInfoSource old_;
};
