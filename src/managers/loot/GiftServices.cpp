/*
 * Keeps the one services object the gift code reaches the player through, and gives the base
 * class's changing calls a body that logs one info line and alters nothing. get() lends a
 * reference to whatever object sits in the slot, and install() exchanges that object. A reference
 * taken from get() must not be used after the next install() unless someone still owns the
 * replaced object.
 */
#include "managers/loot/GiftServices.h"

#include "rt/app/Log.h"

#include <string>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kGiftServicesLog = "GiftServices";

// Built on first use holding the default services, so get() works before anything is installed.
std::shared_ptr<GiftServices>& giftServicesSlot() {
    static std::shared_ptr<GiftServices> services = std::make_shared<GiftServices>();
    return services;
}

void giftServicesUnanswered(std::string_view what) {
    rt::Log::info(kGiftServicesLog, "no player for " + std::string(what));
}

} // namespace

GiftServices& GiftServices::get() {
    return *giftServicesSlot();
}

std::shared_ptr<GiftServices> GiftServices::install(std::shared_ptr<GiftServices> services) {
    // Moving the old object out leaves the slot null until the next line fills it; a null argument
    // gets a fresh default there, so get() can dereference the slot unchecked.
    auto previous = std::move(giftServicesSlot());
    giftServicesSlot() = services ? std::move(services) : std::make_shared<GiftServices>();
    return previous;
}

GiftServices::~GiftServices() = default;

void GiftServices::addGivenGiftToPlayer(int32_t playerId) {
    giftServicesUnanswered("addGivenGiftToPlayer " + std::to_string(playerId));
}

void GiftServices::removeGivenGiftToPlayer(int32_t playerId) {
    giftServicesUnanswered("removeGivenGiftToPlayer " + std::to_string(playerId));
}

void GiftServices::unboxOneGift() {
    giftServicesUnanswered("unboxOneGift");
}

void GiftServices::addReceivedStargemsFromGiftsCount(int32_t amount) {
    giftServicesUnanswered("addReceivedStargemsFromGiftsCount " + std::to_string(amount));
}

void GiftServices::adjustGameVar(std::string_view name, int32_t amount, std::string_view) {
    giftServicesUnanswered("adjustGameVar " + std::string(name) + " " + std::to_string(amount));
}

void GiftServices::giftsToClaimCounted(const rt::ArrayPtr&) {
    giftServicesUnanswered("giftsToClaimCounted");
}

void GiftServices::infoDialog(std::string_view title, std::string_view text) {
    giftServicesUnanswered("infoDialog " + std::string(title) + " / " + std::string(text));
}

void GiftServices::addRewardGift(int32_t giftSource, const engine::RewardTag&, std::string_view giver) {
    giftServicesUnanswered("addRewardGift " + std::to_string(giftSource) + " " + std::string(giver));
}

} // namespace managers
