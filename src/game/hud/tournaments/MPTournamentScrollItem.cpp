/*
 * Turns one pool player's row into a button that fetches the full player record and opens the
 * opponent card on it. The bound player and pool are read during initialisation, which also hooks
 * up the click and later passes the pool's rarity to the row's images. A click starts m_Loader;
 * its callback keeps the record and stores the new card in the static s_CurrentDialog, which the
 * rows share. Cleanup cancels the load and decides whether that card may stay open.
 */
#include "game/hud/tournaments/MPTournamentScrollItem.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/hud/tournaments/TournamentMultiplayerInfoDialog.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"

#include <string>
#include <utility>

namespace game::hud {

namespace {

// The row needs no summary of its player: the entry says what the card shows.
void scrollItemSummary(int32_t playerId, std::function<void(const OtherPlayerLoader::InfoPtr&)> answer) {
    // Answers at once with an info object built from the id alone, so the loader has no summary to
    // wait for.
    answer(std::make_shared<managers::PlayerInfoVO>(playerId));
}

rt::Value scrollItemValue(const std::shared_ptr<rt::Object>& object) {
    return object ? rt::Value(object) : rt::Value::null();
}

} // namespace

RT_DEFINE_CLASS(MPTournamentScrollItem, "com.vexmoor.game.hud.tournaments", ButtonElement,
                [](rt::ClassBuilder<MPTournamentScrollItem>&) {})

MPTournamentScrollItem::MPTournamentScrollItem(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent), m_Loader(&scrollItemSummary) {
    setScaleWithClick(false);
}

MPTournamentScrollItem::~MPTournamentScrollItem() = default;

std::shared_ptr<TournamentPlayer> MPTournamentScrollItem::boundPlayer() const {
    return getValue("player").as<TournamentPlayer>();
}

void MPTournamentScrollItem::initVariablesInternal() {
    const auto player = boundPlayer();
    const auto& local = Player::player();
    if (player && local && static_cast<double>(player->m_PlayerId) == local->playerID)
        setEnabled(false);
    // Kept in the row because three later steps need it: the images' rarity, the card opened by a
    // tap, and the check in cleanupInternal.
    m_Pool = getValue("tournamentPool").as<TournamentPool>();
    addClickFunction([this](rt::MouseEvent&) { selectThisPlayer(); });
    ButtonElement::initVariablesInternal();
}

void MPTournamentScrollItem::initCompletedInternal() {
    ButtonElement::initCompletedInternal();
    if (!m_Pool)
        return;
    for (const auto& child : children()) {
        if (auto image = std::dynamic_pointer_cast<TournamentImages>(child))
            image->setRarity(m_Pool->m_RarityId);
    }
}

void MPTournamentScrollItem::selectThisPlayer() {
    const auto player = boundPlayer();
    // A tap while this row's record is still on its way is the same request.
    if (!player || m_Loader.isPending())
        return;
    // The answer can come after the row is gone, so the callback holds the row weakly. The player
    // is captured as a shared pointer, which keeps the entry alive until then.
    const std::weak_ptr<MPTournamentScrollItem> weak =
        std::static_pointer_cast<MPTournamentScrollItem>(shared_from_this());
    m_Loader.load(player->m_PlayerId, std::string(kLoadingKey),
                  [weak, player](const OtherPlayerLoader::PlayerPtr& record, const OtherPlayerLoader::InfoPtr&) {
                      const auto row = weak.lock();
                      // A row can still be referenced after its cleanup, when m_Pool is already
                      // dropped; it must not open a card either.
                      if (!row || row->isCleanedUp())
                          return;
                      row->m_PlayerInstance = record;
                      s_CurrentDialog = HudCreationManager::tournamentPlayerInfoDialog(
                          scrollItemValue(player), record, scrollItemValue(row->m_Pool));
                  });
}

void MPTournamentScrollItem::setPlayerInfo(const std::shared_ptr<TournamentPlayer>& player) {
    addVariable(scrollItemValue(player), "friend");
    m_FriendBound = true;
    updateDisplay();
}

void MPTournamentScrollItem::cleanupInternal() {
    ButtonElement::cleanupInternal();
    m_Loader.cancel();
    // The flag limits the removal to a "friend" that setPlayerInfo really bound, and clearing it
    // keeps a second cleanup from removing it again.
    if (m_FriendBound) {
        removeVariable("friend");
        m_FriendBound = false;
    }
    // A rebuild keeps the open card only while the pool runs and its opponent has a token.
    if (const auto card = s_CurrentDialog.lock(); card && card->isActive()) {
        const auto& enemy = card->getEnemyInfo();
        // An opponent with 1 token keeps the card open; 0 tokens, no opponent or an inactive pool
        // closes it. m_Pool is read here, so it may be reset only afterwards.
        if (!MPTournamentManager::isActive(m_Pool.get()) || !enemy || enemy->getTokens() < 1) {
            card->close();
            s_CurrentDialog.reset();
        }
    }
    m_PlayerInstance.reset();
    m_Pool.reset();
}

} // namespace game::hud
