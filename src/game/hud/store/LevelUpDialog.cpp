/*
 * Presents a newly reached level and what it unlocks, working from the player's level and that
 * level's store items, both read once during construction. The variable step publishes the dialog,
 * the player and one picture name per item to the art, and the completion step hides the picture
 * slots left over. Cleanup withdraws the same names, counting them by the item list, which
 * therefore has to live until then.
 */
#include "game/hud/store/LevelUpDialog.h"

#include "engine/app/LocalizationManager.h"
#include "game/player/Player.h"
#include "managers/combat/PvpManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"

#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kLevelUpPictureRoot = "filename";
constexpr std::size_t kLevelUpPictureSlots = 5;

std::string levelUpPictureSlot(std::size_t index) {
    return "unlock" + std::to_string(index);
}

} // namespace

RT_DEFINE_CLASS(LevelUpDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<LevelUpDialog>& c) {
    c.reader("newPlayerLevel", &LevelUpDialog::newPlayerLevel).reader("newStuff", &LevelUpDialog::newStuff);
})

namespace {

// The level and its items are read before the art is walked: the bindings need them.
int32_t levelUpCurrentLevel() {
    const auto& player = Player::player();
    return player ? player->getLevel() : 0;
}

// Entries that are not store items are dropped by the cast, so the users of the list index it
// without null checks. Without a player the list is empty.
std::vector<std::shared_ptr<managers::vo::StoreItemVO>> levelUpItemsAt(int32_t level) {
    std::vector<std::shared_ptr<managers::vo::StoreItemVO>> items;
    const auto& player = Player::player();
    if (!player)
        return items;
    for (const rt::ObjectPtr& object : player->getStoreItemsByLevel(level)) {
        if (auto item = std::dynamic_pointer_cast<managers::vo::StoreItemVO>(object))
            items.push_back(std::move(item));
    }
    return items;
}

} // namespace

// The header declares the level before the items, so it is initialised first; swapping the two
// members would look up items with an unset level.
LevelUpDialog::LevelUpDialog()
    : Dialog(createArt("LevelUpDialogMC"), nullptr), m_PlayerLevel(levelUpCurrentLevel()),
      m_UnlockedTags(levelUpItemsAt(m_PlayerLevel)) {}

std::string LevelUpDialog::newPlayerLevel() const {
    return std::to_string(m_PlayerLevel) + "!";
}

std::string LevelUpDialog::newStuff() const {
    std::string text = managers::LocalizationManager::msg("level_up_unlock") + " ";
    for (std::size_t index = 0; index < m_UnlockedTags.size(); ++index) {
        text += m_UnlockedTags[index]->getLocName();
        // Two items give "A, B." and a line break; with no items the loop adds nothing.
        text += index + 1 < m_UnlockedTags.size() ? ", " : ".\n";
    }
    // True just at the level where these battles open: if that is 8, level 8 passes (7 no, 8 yes)
    // and level 9 does not, since 8 already allows them.
    if (!managers::PvpManager::canPvpAtLevel(m_PlayerLevel - 1) && managers::PvpManager::canPvpAtLevel(m_PlayerLevel))
        text += managers::LocalizationManager::msg("unlocked_pvp_at_level");
    return text;
}

void LevelUpDialog::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), "info");
    addVariable(rt::Value(Player::player()), "player");
    for (std::size_t index = 0; index < m_UnlockedTags.size(); ++index)
        addVariable(rt::Value(m_UnlockedTags[index]->getFilename()), kLevelUpPictureRoot, levelUpPictureSlot(index));
    Dialog::initVariablesInternal();
}

void LevelUpDialog::initCompletedInternal() {
    // Slots beyond the unlocked items show nothing rather than an empty frame.
    for (std::size_t index = m_UnlockedTags.size(); index < kLevelUpPictureSlots; ++index) {
        // With 2 items, slots 2 to 4 are hidden; with 5 or more the loop does not run.
        if (auto slot = getChildElementByName(levelUpPictureSlot(index)))
            slot->getDisplay()->setVisible(false);
    }
    Dialog::initCompletedInternal();
}

void LevelUpDialog::initClose() {
    initCloseWith("DoneButtonMC");
}

void LevelUpDialog::cleanupInternal() {
    removeVariable("player");
    removeVariable("info");
    for (std::size_t index = 0; index < m_UnlockedTags.size(); ++index)
        removeVariable(kLevelUpPictureRoot, levelUpPictureSlot(index));
    // Cleared after the loop, which needs the size to name the slots it removes.
    m_UnlockedTags.clear();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
