#include "game/hud/HudServices.h"

#include "managers/InputManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"

#include <string>
#include <utility>

namespace game::hud {

namespace {

constexpr std::string_view kHudServicesLog = "HudServices";

std::shared_ptr<HudServices>& installedHudServices() {
    static std::shared_ptr<HudServices> s_Services = std::make_shared<HudServices>();
    return s_Services;
}

} // namespace

HudServices& HudServices::get() {
    return *installedHudServices();
}

std::shared_ptr<HudServices> HudServices::install(std::shared_ptr<HudServices> services) {
    std::shared_ptr<HudServices> previous = std::move(installedHudServices());
    installedHudServices() = services ? std::move(services) : std::make_shared<HudServices>();
    return previous;
}

HudServices::~HudServices() = default;

void HudServices::logUnanswered(std::string_view what) {
    rt::Log::info(kHudServicesLog, what);
}

void HudServices::initHudCreationManager() {
    logUnanswered("initHudCreationManager");
}

void HudServices::initBattleElementWheel() {
    logUnanswered("initBattleElementWheel");
}

rt::Value HudServices::gameInstance() {
    return rt::Value::null();
}

uint32_t HudServices::storeItemCostType(const rt::Value&) {
    logUnanswered("storeItemCostType");
    return 0;
}

void HudServices::resetLastInputTime() {
    managers::InputManager::resetLastEventTime();
}

} // namespace game::hud
