#pragma once

#include <cstdint>

namespace standin {

class Database;
class ServiceRegistry;

// The staff tools of the global chat, decided by the caller's stored role
// (player_roles): only an administrator (role 2) may use them; any other
// caller changes nothing.
//
// "adminGift" [receiver, 4, type, value, reason] stores a staff gift (status
// 4, from the caller) in the gift rows and a row of admin_gift_log (giver,
// receiver, type, value, reason, time) when the receiver is stored, the type
// is 1 to 4 (rune, star gems, lunar, crystal; no talisman gift exists), the
// value is above 0 (star gems and lunar at most "standinAdminGiftMax",
// 1 000 000; a crystal decodes to an element index 0-5 and an attack and a
// defence of 1 to 99) and the reason has 1 to 200 characters and no control
// characters: {"success": true}, else {"success": false, "errorMsg":
// "admin_gift_refused"}. A re-send carrying the same request id (last
// parameter) gets the first answer and gives nothing more.
//
// "dubPlayerTitle" [player, index] (index 1 to "standinMaxTitleIndex", 99;
// the title catalogue is the client's) and "stripPlayerTitle" [player] set or
// clear a stored player's title in player_titles: true, else false.
void registerAdminToolServices(ServiceRegistry& services);

// The player's stored title index; 0 when none.
int32_t storedPlayerTitle(Database& database, int64_t playerId);

} // namespace standin
