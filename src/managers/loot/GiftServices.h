#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace managers {

// What the gift and special-event managers ask of the current player: its
// gift slots and counters, its game variables, its reward-gift inbox and its
// special-event records, and the information dialog. The player model
// installs its own at start-up (game::installGiftBindings); the default is
// a game without a player: no id, nothing may be given, and each change is
// logged and dropped.
class GiftServices {
public:
    static GiftServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<GiftServices> install(std::shared_ptr<GiftServices> services);

    virtual ~GiftServices();

    // ---- gifts between players ----
    virtual double playerId() { return -1; }
    virtual int32_t level() { return 0; }
    // Whether a slot is free for `playerId` (clears the slots of a past period).
    virtual bool canGiveGift(int32_t playerId) { return false; }
    virtual bool hasSentGiftToPlayer(int32_t playerId) { return false; }
    virtual void addGivenGiftToPlayer(int32_t playerId);
    virtual void removeGivenGiftToPlayer(int32_t playerId);
    virtual void unboxOneGift();
    virtual bool hasReceivedMaxStargemsFromGifts() { return false; }
    virtual void addReceivedStargemsFromGiftsCount(int32_t amount);
    virtual void adjustGameVar(std::string_view name, int32_t amount, std::string_view source);
    // How many waiting gifts the player keeps for claiming.
    virtual int32_t giftsToReceiveCount() { return 0; }
    // The fetched list that the poll hands on (the player counts it).
    virtual void giftsToClaimCounted(const rt::ArrayPtr& gifts);
    // The information dialog with two localised texts.
    virtual void infoDialog(std::string_view title, std::string_view text);
};

} // namespace managers
