// The defaults of the home screen's neighbours: no store items, every
// tutorial finished, no alliance challenge ahead.
#include "game/hud/HudServices.h"

#include "rt/lang/Value.h"

namespace game::hud {

// A null item stands for nothing on offer, so callers need to test the result before they use it
// as an item.
rt::Value HudServices::getBuyLunarItem() {
    return rt::Value::null();
}

rt::Value HudServices::getBuyDustItem() {
    return rt::Value::null();
}

rt::Value HudServices::getBuyStarGemsItem() {
    return rt::Value::null();
}

rt::Value HudServices::getBuyFuelRefillItem() {
    return rt::Value::null();
}

// Calls back before it returns, on the caller's own stack, so whatever the callback touches must
// be ready before this is called. The callback gets the same item back with the code 1.
void HudServices::startPurchaseAsync(const rt::Value& storeItem, StorePurchaseCallback callback,
                                     const rt::Value&) {
    logUnanswered("startPurchaseAsync");
    // The callback may be empty, in which case the request is only logged.
    if (callback)
        callback(storeItem, 1);
}

// The false result tells the caller that no currency was exchanged.
bool HudServices::buyRemainingLunarFromStargems(int32_t, const rt::Value&) {
    logUnanswered("buyRemainingLunarFromStargems");
    return false;
}

bool HudServices::buyRemainingDustFromStargems(int32_t, const rt::Value&) {
    logUnanswered("buyRemainingDustFromStargems");
    return false;
}

bool HudServices::canBuyFuelRefill(double) {
    logUnanswered("canBuyFuelRefill");
    return false;
}

bool HudServices::buyFuelRefill(double) {
    logUnanswered("buyFuelRefill");
    return false;
}

bool HudServices::showSocialButton() {
    return true;
}

bool HudServices::showShopButton() {
    return true;
}

double HudServices::getTimeToNextChallenge() {
    return 0;
}

} // namespace game::hud
