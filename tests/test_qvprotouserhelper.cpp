// Role and permission tests over a user's role memberships.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "qvprotocol/qvprotouserhelper.h"

using Quorvel::Protocol::QVProtoRoleInfo;
using Quorvel::Protocol::QVProtoUserRoleType;

namespace {

QVProtoRoleInfo role(const std::string& id, int type, uint64_t mask = 0, const std::string& name = "") {
    QVProtoRoleInfo r;
    r.userRoleId = id;
    r.userRoleType = static_cast<QVProtoUserRoleType>(type);
    r.userPermission = mask;
    r.userRoleName = name;
    return r;
}

TEST(UserRoles, TypeAndRepresentative) {
    struct Case {
        QVProtoUser::Roles roles;
        int type;
        std::string repId;
        std::string repName;
    } cases[] = {
        {{}, 0, "", ""},
        {{role("r5", 5), role("r2", 2)}, 2, "r2", ""},
        {{role("r3", 3)}, 0, "", ""},
        {{role("b", 1), role("a", 1)}, 1, "a", ""},
        {{role("ab", 5), role("a", 5)}, 5, "a", ""},
        {{role("a", 2, 0, "first"), role("a", 2, 0, "second")}, 2, "a", "second"},  // the later one replaces
        {{role("z", 7), role("y", 5)}, 5, "y", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(QVProtoUser::userRoleType(c.roles)), c.type);
        const QVProtoRoleInfo rep = QVProtoUser::userRoleInfo(c.roles);
        EXPECT_EQ(rep.userRoleId, c.repId);
        EXPECT_EQ(rep.userRoleName, c.repName);
        if (c.repId.empty()) {
            EXPECT_EQ(static_cast<int>(rep.userRoleType), 0);
            EXPECT_EQ(rep.userPermission, 0u);
        }
    }
}

TEST(UserRoles, Tests) {
    const uint64_t cams = QVProtoUser::kAllCameras, iot = QVProtoUser::kAllIotSensors;
    struct Case {
        QVProtoUser::Roles roles;
        bool ownerOrAdmin, allCamsWith, allCamsWithout, allIot;
        uint64_t mask;
    } cases[] = {
        {{}, false, false, false, false, 0},
        {{role("a", 3)}, false, true, true, true, 0},  // other types count as all-device roles
        {{role("a", 5, cams)}, false, true, false, false, cams},
        {{role("a", 5, iot)}, false, false, false, true, iot},
        {{role("a", 5, 1), role("b", 5, iot)}, false, false, false, true, 1 | iot},
        {{role("a", 1)}, true, true, true, true, 0},
        {{role("a", 2), role("b", 5)}, true, true, true, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QVProtoUser::isOwnerOrAdmin(c.roles), c.ownerOrAdmin);
        EXPECT_EQ(QVProtoUser::needAllCameraDevice(c.roles, true), c.allCamsWith);
        EXPECT_EQ(QVProtoUser::needAllCameraDevice(c.roles, false), c.allCamsWithout);
        EXPECT_EQ(QVProtoUser::needAllIotDevice(c.roles), c.allIot);
        EXPECT_EQ(QVProtoUser::userPermission(c.roles), c.mask);
    }
    const QVProtoUser::Roles roles = {role("b", 5), role("a", 3), role("b", 2)};
    EXPECT_TRUE(QVProtoUser::checkIsMyUserRole(roles, "a"));
    EXPECT_FALSE(QVProtoUser::checkIsMyUserRole(roles, "A"));
    EXPECT_TRUE(QVProtoUser::userRoleIsContainRole(roles, static_cast<QVProtoUserRoleType>(3)));
    EXPECT_FALSE(QVProtoUser::userRoleIsContainRole(roles, static_cast<QVProtoUserRoleType>(1)));
    EXPECT_EQ(QVProtoUser::userRoleIdSet(roles), (std::set<std::string>{"a", "b"}));
}

TEST(UserRoles, SameRolesCompareBothWays) {
    struct Case {
        QVProtoUser::Roles a, b;
        bool same;
    } cases[] = {
        {{}, {}, true},
        {{role("a", 1)}, {}, false},
        {{role("a", 1), role("b", 2)}, {role("b", 5), role("a", 3)}, true},  // types are not compared
        {{role("a", 1), role("a", 1)}, {role("a", 1), role("b", 1)}, false},
        {{role("a", 1), role("b", 1)}, {role("a", 1), role("a", 1)}, false},
        {{role("a", 1)}, {role("a", 1), role("a", 1)}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QVProtoUser::isSameRoleInfo(c.a, c.b), c.same);
        EXPECT_EQ(QVProtoUser::isSameRoleInfo(c.b, c.a), c.same);
    }
}

TEST(UserRoles, PermissionFlagList) {
    std::set<uint64_t> seen;
    for (uint64_t flag : permissionFlagOrder) {
        EXPECT_EQ(flag & (flag - 1), 0u);  // one bit each
        seen.insert(flag);
    }
    EXPECT_EQ(seen.size(), 52u);
    for (unsigned missing : {1u, 37u, 53u, 59u, 61u, 63u}) EXPECT_EQ(seen.count(1ull << missing), 0u) << missing;
    EXPECT_EQ(permissionFlagOrder[4], 1ull << 48);
    EXPECT_EQ(permissionFlagOrder[51], 1ull << 16);
}

}  // namespace
