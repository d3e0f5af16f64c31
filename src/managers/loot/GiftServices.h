#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class RewardTag;
}
namespace gpu2d::events {
class EventDispatcher;
}
namespace io2 {
class SpecialEventSaveData;
}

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

    // ---- special events ----
    using SpecialEventRecord = std::shared_ptr<io2::SpecialEventSaveData>;
    // The dispatcher of the player's events; null without a player.
    virtual std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() { return nullptr; }
    // A reward in the gift inbox; `giver` names who it is from.
    virtual void addRewardGift(int32_t giftSource, const engine::RewardTag& reward, std::string_view giver);
    // The player's record of an event run; null when there is none.
    virtual SpecialEventRecord getSpecialEventSaveData(int32_t eventId) { return nullptr; }
    // The record of the run, made when there is none; null without a player.
    virtual SpecialEventRecord addSpecialEventSaveData(int32_t eventId) { return nullptr; }
    virtual void removeSpecialEventSaveData(int32_t eventId) {}
    // Every record, in the list's order.
    virtual std::vector<SpecialEventRecord> specialEventSaveDatas() { return {}; }
};

} // namespace managers
