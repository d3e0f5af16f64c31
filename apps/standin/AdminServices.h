#pragma once

#include <cstdint>
#include <string>

namespace standin {

class Database;
class ServiceRegistry;

// What an operator holds for a player: admin actions for the client to carry
// out, the player's role and the special offers granted to them.
//
// "getAdminActions" answers [info, the session player's unapplied actions,
// their role]; each action is {"id", "function", "function_sub", "amount",
// "level", "luid", "state", "reason"}. "applyAdminActions" [ids] marks those
// of the ids that are the session player's own actions applied, so they are
// never handed out again. "getSpecialOffers" answers [info, the offer ids the
// player holds].
//
// Actions, roles and offers come from the operator (`standin admin`, see
// AdminCommand.h) or from "createCrmAction", which is accepted only under
// the rule of "setPlayerID" (developer tools offered, a developer account or
// a session one handed over).
void registerAdminServices(ServiceRegistry& services);

// The operator's writes, shared by the admin command and "createCrmAction".
class AdminTable {
public:
    AdminTable() = delete;

    // The roles the client knows; any other stored value reads as 0.
    static constexpr int32_t kRoleNone = 0;
    static constexpr int32_t kRoleAdmin = 2;
    static constexpr int32_t kRoleModerator = 3;

    struct Action {
        // Id of the client's action definition.
        int32_t function = 0;
        // The definition's argument: a loot or monster id.
        int32_t functionSub = 0;
        // Quantity, level or game-variable amount.
        double amount = 0;
        std::string reason;
    };

    static bool isRole(int64_t role) {
        return role == kRoleNone || role == kRoleAdmin || role == kRoleModerator;
    }

    // The new action's id.
    static int64_t queueAction(Database& database, int64_t playerId, const Action& action, int64_t now);
    static void setRole(Database& database, int64_t playerId, int32_t role, int64_t now);
    static int32_t role(Database& database, int64_t playerId);
    static void grantOffer(Database& database, int64_t playerId, uint32_t offerId, int64_t now);
};

} // namespace standin
