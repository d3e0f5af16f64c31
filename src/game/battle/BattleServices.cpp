#include "game/battle/BattleServices.h"

#include "managers/SoundManager.h"

namespace game::battle {

namespace {

std::shared_ptr<BattleServices>& installedBattleServices() {
    static std::shared_ptr<BattleServices> s_Services = std::make_shared<BattleServices>();
    return s_Services;
}

} // namespace

BattleServices& BattleServices::get() {
    return *installedBattleServices();
}

std::shared_ptr<BattleServices> BattleServices::install(std::shared_ptr<BattleServices> services) {
    std::shared_ptr<BattleServices> previous = std::move(installedBattleServices());
    installedBattleServices() = services ? std::move(services) : std::make_shared<BattleServices>();
    return previous;
}

BattleServices::~BattleServices() = default;

bool BattleServices::isAppActive() {
    return true;
}

void BattleServices::playSound(std::string_view name) {
    managers::SoundManager::play(name);
}

} // namespace game::battle
