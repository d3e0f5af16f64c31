// The defaults of the home screen's neighbours: no store items, every
// tutorial finished, no alliance challenge ahead.
#include "game/hud/HudServices.h"

#include "rt/lang/Value.h"

namespace game::hud {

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
