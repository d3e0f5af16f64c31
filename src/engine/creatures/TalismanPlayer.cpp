#include "engine/creatures/TalismanPlayer.h"

#include "engine/records/TalismanDataVO.h"
#include "generated/io2/ItemRecipeSaveData.h"
#include "generated/io2/TalismanSaveData.h"

namespace managers {

namespace {

// Function-local static, so the default exists from first use, whatever the static initialisation
// order.
std::shared_ptr<TalismanPlayer>& installedTalismanPlayer() {
    static std::shared_ptr<TalismanPlayer> player = std::make_shared<TalismanPlayer>();
    return player;
}

} // namespace

// The reference does not share ownership: after install() it stays valid only while someone still
// holds the previous player.
TalismanPlayer& TalismanPlayer::current() {
    return *installedTalismanPlayer();
}

std::shared_ptr<TalismanPlayer> TalismanPlayer::install(std::shared_ptr<TalismanPlayer> player) {
    // The move leaves the slot null until the next statement fills it, so nothing may call
    // current() in between. The first install hands back the default player, not null.
    auto previous = std::move(installedTalismanPlayer());
    installedTalismanPlayer() = player ? std::move(player) : std::make_shared<TalismanPlayer>();
    return previous;
}

std::shared_ptr<io2::ItemRecipeSaveData> TalismanPlayer::getItemRecipeProgress(int32_t) {
    return nullptr;
}

void TalismanPlayer::addItemRecipeProgress(int32_t) {}

std::shared_ptr<io2::TalismanSaveData> TalismanPlayer::addNewTalismanData() {
    return nullptr;
}

void TalismanPlayer::addTalismanData(const std::shared_ptr<game::tracked::TalismanDataVO>&) {}

// Clearing on each call drops whatever a caller pushed into the list earlier, which also
// invalidates iterators from the previous call.
TalismanPlayer::TalismanList& TalismanPlayer::getTalismansList() {
    // Nothing is kept without a player.
    m_NoTalismans.clear();
    return m_NoTalismans;
}

} // namespace managers
