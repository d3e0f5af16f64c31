#include "game/Player.h"

#include "managers/CombatPlayer.h"
#include "managers/CreaturePlayer.h"
#include "managers/LocalPlayerFacts.h"
#include "managers/TalismanPlayer.h"

#include <memory>
#include <utility>

namespace game {

namespace {

// The platform managers' facts of the main player.
class PlayerCoreFactsAdapter final : public managers::LocalPlayerFacts {
public:
    explicit PlayerCoreFactsAdapter(std::weak_ptr<Player> player) : m_Player(std::move(player)) {}
    int32_t level() const override {
        auto player = m_Player.lock();
        return player ? player->level() : LocalPlayerFacts::level();
    }
    bool isFirstTimePlayer() const override {
        auto player = m_Player.lock();
        return player ? player->m_FirstSession : LocalPlayerFacts::isFirstTimePlayer();
    }

private:
    std::weak_ptr<Player> m_Player;
};

// The talisman rules' view of the main player.
class PlayerCoreTalismanAdapter final : public managers::TalismanPlayer {
public:
    explicit PlayerCoreTalismanAdapter(std::weak_ptr<Player> player) : m_Player(std::move(player)) {}

private:
    std::weak_ptr<Player> m_Player;
};

// Which player the managers were given, so that only that player's
// clean-up takes it back.
std::weak_ptr<Player>& playerCoreInstalled() {
    static std::weak_ptr<Player> s_Installed;
    return s_Installed;
}

} // namespace

void Player::installManagersPlayerCore(const PlayerPtr& player) {
    if (!player)
        return;
    managers::CreaturePlayer::install(player);
    managers::CombatPlayer::install(player);
    managers::TalismanPlayer::install(std::make_shared<PlayerCoreTalismanAdapter>(player));
    managers::LocalPlayerFacts::install(std::make_shared<PlayerCoreFactsAdapter>(player));
    playerCoreInstalled() = player;
}

// The creature and combat managers hold the player itself, so an installed
// player lives until it is taken back here.
void Player::uninstallManagersPlayerCore() {
    std::weak_ptr<Player>& installed = playerCoreInstalled();
    if (installed.lock().get() != this)
        return;
    managers::CreaturePlayer::install(nullptr);
    managers::CombatPlayer::install(nullptr);
    managers::TalismanPlayer::install(nullptr);
    managers::LocalPlayerFacts::install(nullptr);
    installed.reset();
}

} // namespace game
