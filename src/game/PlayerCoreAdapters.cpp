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

// The talisman rules' view of the main player; once the player is gone it
// answers as no player does (the base class).
class PlayerCoreTalismanAdapter final : public managers::TalismanPlayer {
public:
    explicit PlayerCoreTalismanAdapter(std::weak_ptr<Player> player) : m_Player(std::move(player)) {}

    std::shared_ptr<io2::ItemRecipeSaveData> getItemRecipeProgress(int32_t recipeId) override {
        auto player = m_Player.lock();
        return player ? player->getItemRecipeProgress(recipeId)
                      : TalismanPlayer::getItemRecipeProgress(recipeId);
    }
    void addItemRecipeProgress(int32_t recipeId) override {
        if (auto player = m_Player.lock())
            player->addItemRecipeProgress(recipeId);
    }
    std::shared_ptr<io2::TalismanSaveData> addNewTalismanData() override {
        auto player = m_Player.lock();
        return player ? player->addNewTalismanData() : TalismanPlayer::addNewTalismanData();
    }
    void addTalismanData(const std::shared_ptr<tracked::TalismanDataVO>& talisman) override {
        if (auto player = m_Player.lock())
            player->addTalismanData(talisman);
    }
    TalismanList& getTalismansList() override {
        auto player = m_Player.lock();
        return player ? player->getTalismansList() : TalismanPlayer::getTalismansList();
    }
    void deleteTalismanDataByData(const std::shared_ptr<tracked::TalismanDataVO>& talisman) override {
        if (auto player = m_Player.lock())
            player->deleteTalismanDataByData(talisman);
    }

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
