#include "qvprotocol/qvprotouserhelper.h"

#include <algorithm>
#include <map>

using Quorvel::Protocol::QVProtoRoleInfo;
using Quorvel::Protocol::QVProtoUserRoleType;

namespace {

// The role types that can stand for a user, highest first.
constexpr int kRankedTypes[] = {1, 2, 5};
constexpr int kPermissionType = 5;

template <typename Pred>
bool anyRole(const QVProtoUser::Roles& roles, Pred pred) {
    return std::any_of(roles.begin(), roles.end(), pred);
}

bool hasType(const QVProtoUser::Roles& roles, int type) {
    return anyRole(roles, [type](const QVProtoRoleInfo& r) { return static_cast<int>(r.userRoleType) == type; });
}

}  // namespace

QVProtoUserRoleType QVProtoUser::userRoleType(const Roles& roles) {
    for (int type : kRankedTypes)
        if (hasType(roles, type)) return static_cast<QVProtoUserRoleType>(type);
    return static_cast<QVProtoUserRoleType>(0);
}

QVProtoRoleInfo QVProtoUser::userRoleInfo(const Roles& roles) {
    for (int type : kRankedTypes) {
        // Within a type by id; a later role with the same id replaces an earlier one.
        std::map<std::string, const QVProtoRoleInfo*> byId;
        for (const QVProtoRoleInfo& r : roles)
            if (static_cast<int>(r.userRoleType) == type) byId[r.userRoleId] = &r;
        if (!byId.empty()) return *byId.begin()->second;
    }
    return QVProtoRoleInfo();
}

uint64_t QVProtoUser::userPermission(const Roles& roles) {
    uint64_t mask = 0;
    for (const QVProtoRoleInfo& r : roles) mask |= r.userPermission;
    return mask;
}

bool QVProtoUser::checkIsMyUserRole(const Roles& roles, const std::string& roleId) {
    return anyRole(roles, [&roleId](const QVProtoRoleInfo& r) { return r.userRoleId == roleId; });
}

bool QVProtoUser::needAllCameraDevice(const Roles& roles, bool withPermission) {
    return anyRole(roles, [withPermission](const QVProtoRoleInfo& r) {
        return static_cast<int>(r.userRoleType) != kPermissionType || (withPermission && (r.userPermission & kAllCameras) != 0);
    });
}

bool QVProtoUser::needAllIotDevice(const Roles& roles) {
    return anyRole(roles, [](const QVProtoRoleInfo& r) {
        return static_cast<int>(r.userRoleType) != kPermissionType || (r.userPermission & kAllIotSensors) != 0;
    });
}

bool QVProtoUser::userRoleIsContainRole(const Roles& roles, QVProtoUserRoleType type) {
    return hasType(roles, static_cast<int>(type));
}

bool QVProtoUser::isOwnerOrAdmin(const Roles& roles) { return hasType(roles, 1) || hasType(roles, 2); }

bool QVProtoUser::isSameRoleInfo(const Roles& a, const Roles& b) {
    return a.size() == b.size() && userRoleIdSet(a) == userRoleIdSet(b);
}

std::set<std::string> QVProtoUser::userRoleIdSet(const Roles& roles) {
    std::set<std::string> ids;
    for (const QVProtoRoleInfo& r : roles) ids.insert(r.userRoleId);
    return ids;
}
