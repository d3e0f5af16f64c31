#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

namespace standin {

class Database;
class ServiceRegistry;

// Free gifts between players. The giver's client draws the gift; the server
// bounds what it stores and confirms each gift once. Rows of `gifts`: giver,
// recipient, type (1 rune, 2 star gems, 3 lunar, 4 crystal), value, the time
// given as decimal text, status (1 waiting, 2 received, 3 dropped, 4 sent by
// the staff).
//
// "queueThisGift" [recipient, type, value] answers "okay", or "refused" with
// the recipient id as the entry's second result when the recipient is
// unknown or the giver, the type is not 1 to 4, the value not a positive
// whole number (a crystal's element index above 5), the giver already gave
// the recipient in the giver's current period (kGiftPeriodSeconds from the
// period's first gift), or the period already has "standinGiftsPerPeriod"
// recipients.
// "getGiftsForPlayerId" [own id] answers the caller's waiting gifts (status
// 1 and 4), oldest first: {"giftStatus", "giftType", "giftValue",
// "timeGiven", "givingPlayerInfo": [the giver's player object]}; another
// id gets an empty list.
// "nullifyGiftsReceived" [[gift records]] drops the caller's matching
// waiting gifts (status 3).
// "verifyGiftReceived" [giver, own id, time, type, value] answers "okay"
// once for a matching waiting gift of the caller (it becomes 2), else
// "refused".
void registerGiftServices(ServiceRegistry& services);

// The seconds one giver's period of gifts lasts from its first gift.
inline constexpr int64_t kGiftPeriodSeconds = 72000;

// `standin admin send-gift --from <operator> --to <player> --type <t>
// --value <v>`: a staff gift (status 4). Options by name; prints what was
// done; returns 0, 1 when the file or player is missing, 2 on a usage error.
int sendAdminGift(const std::string& dbPath, const std::map<std::string, std::string, std::less<>>& options,
                  std::ostream& out, std::ostream& errors, int64_t now);

} // namespace standin
