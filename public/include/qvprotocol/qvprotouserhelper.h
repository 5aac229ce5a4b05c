#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "qvprotocol/qvprotocoldefs.h"
#include "qvprotocol/qvprotouser.pb.h"

// Every permission flag of the current numbering (single bits), in display order (one constant
// table for the whole program).
inline constexpr uint64_t permissionFlagOrder[] = {
    1ull << 0,  1ull << 3,  1ull << 2,  1ull << 4,  1ull << 48, 1ull << 5,  1ull << 6,  1ull << 7,  1ull << 8,
    1ull << 9,  1ull << 10, 1ull << 11, 1ull << 13, 1ull << 14, 1ull << 49, 1ull << 52, 1ull << 12, 1ull << 25,
    1ull << 26, 1ull << 27, 1ull << 28, 1ull << 29, 1ull << 30, 1ull << 33, 1ull << 31, 1ull << 32, 1ull << 17,
    1ull << 15, 1ull << 18, 1ull << 24, 1ull << 34, 1ull << 35, 1ull << 45, 1ull << 47, 1ull << 40, 1ull << 41,
    1ull << 42, 1ull << 43, 1ull << 44, 1ull << 46, 1ull << 39, 1ull << 19, 1ull << 21, 1ull << 36, 1ull << 38,
    1ull << 50, 1ull << 51, 1ull << 20, 1ull << 22, 1ull << 23, 1ull << 60, 1ull << 16,
};

// Tests over a user's role memberships.
struct QVPROTOCOL_API QVProtoUser {
    using Roles = std::vector<Quorvel::Protocol::QVProtoRoleInfo>;

    // Permission bits with a meaning of their own.
    static constexpr uint64_t kAllCameras = 1ull << 31;
    static constexpr uint64_t kAllIotSensors = 1ull << 32;

    QVProtoUser& operator=(const QVProtoUser&) { return *this; }
    QVProtoUser& operator=(QVProtoUser&&) noexcept { return *this; }

    // 1, else 2, else 5 when some role has that type; otherwise 0.
    static Quorvel::Protocol::QVProtoUserRoleType userRoleType(const Roles& roles);
    // The role with the smallest id among those of the type userRoleType gives; a default record
    // when there is none.
    static Quorvel::Protocol::QVProtoRoleInfo userRoleInfo(const Roles& roles);
    static uint64_t userPermission(const Roles& roles);
    static bool checkIsMyUserRole(const Roles& roles, const std::string& roleId);
    static bool needAllCameraDevice(const Roles& roles, bool withPermission);
    static bool needAllIotDevice(const Roles& roles);
    static bool userRoleIsContainRole(const Roles& roles, Quorvel::Protocol::QVProtoUserRoleType type);
    static bool isOwnerOrAdmin(const Roles& roles);
    // Same number of entries and the same set of role ids.
    static bool isSameRoleInfo(const Roles& a, const Roles& b);
    static std::set<std::string> userRoleIdSet(const Roles& roles);
};
