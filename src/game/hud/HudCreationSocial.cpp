/*
 * Builds the alliance, social and administrator dialogs and places them in the dialog queue
 * through push or unshift, both of which report to HudCreationManager::handedOver before the
 * dialog manager gets the dialog. Most creators here only forward their arguments and return the
 * new dialog. The alliance creator also reuses a queued dialog and depends on the alliances being
 * unlocked, while the two administrator creators depend on isAdmin. These three can return null,
 * so their callers must test the result.
 */
#include "game/hud/HudCreationManager.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/HudCreationVariants.h"
#include "game/hud/HudServices.h"
#include "game/hud/alliance/AllianceDialog.h"
#include "game/hud/alliance/AllianceInfoDialog.h"
#include "game/hud/alliance/BrowseMascotsDialog.h"
#include "game/hud/alliance/CreateJoinMessageDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/social/FriendsDialog.h"
#include "game/hud/social/LeaderboardsDialog.h"
#include "game/hud/social/PetShareCompleteDialog.h"
#include "game/hud/social/PlayerInfoDialog.h"
#include "game/hud/chat/AdminGiftDialog.h"
#include "game/hud/chat/AdminPlayerTitleDialog.h"
#include "game/hud/chat/ShareReplayMessageDialog.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"

// The alliance, social and account creators.

namespace game::hud {

using namespace creation;

// Returns the queued or new dialog once alliances are unlocked. While they are locked it returns
// null, although an info dialog has been opened in its place.
std::shared_ptr<dialog::AllianceDialog> HudCreationManager::allianceDialog(int32_t allianceId) {
    auto& services = HudServices::get();
    if (services.getAlliancesUnlocked()) {
        // An alliance dialog already in the queue, or one of a subclass, is switched to the
        // requested alliance and redrawn, so a second one is not stacked up.
        if (auto open = queuedOfType<dialog::AllianceDialog>()) {
            open->viewAllianceById(allianceId);
            open->updateDisplay();
            return open;
        }
        return push(HudElement::create<dialog::AllianceDialog>(allianceId));
    }
    // Still locked: with nothing else open, the comm tower to upgrade is shown first.
    if (!managers::DialogManager::hasDialog()) {
        // A null tower means there is nothing to point at; the info dialog below still appears.
        if (auto tower = services.getBuildingToUpgrade(managers::BuildingManager::kBuildingTypeCommTower, 1))
            services.targetTile(tower);
    }
    // This dialog is opened after the hasDialog test above. In the other order the queue would no
    // longer be empty and the tower would not be targeted.
    infoDialog(managers::LocalizationManager::msg("alliance"),
               managers::LocalizationManager::msg("alliances_locked"));
    return nullptr;
}

std::shared_ptr<dialog::AllianceInfoDialog> HudCreationManager::allianceInfoDialog(const std::string& title,
                                                                                   const std::string& text) {
    return unshift(HudElement::create<dialog::AllianceInfoDialog>(title, text));
}

std::shared_ptr<dialog::CreateJoinMessageDialog> HudCreationManager::createJoinMessage(Callback callback) {
    return push(HudElement::create<dialog::CreateJoinMessageDialog>(callback));
}

std::shared_ptr<dialog::BrowseMascotsDialog> HudCreationManager::mascotSelectionDialog() {
    return unshift(HudElement::create<dialog::BrowseMascotsDialog>());
}

std::shared_ptr<dialog::FriendsDialog> HudCreationManager::friendsDialog() {
    auto created = push(HudElement::create<dialog::FriendsDialog>());
    // The mark is shown after the dialog is queued, and on each such call, since tutorialShowMark
    // does not look at whether the id was viewed. Without daily bonus data it is skipped.
    if (!HudServices::get().getDailyBonus().isNullish())
        tutorialShowMark(188);
    return created;
}

std::shared_ptr<dialog::LeaderboardsDialog> HudCreationManager::leaderboardsDialog() {
    return push(HudElement::create<dialog::LeaderboardsDialog>());
}

std::shared_ptr<dialog::PlayerInfoDialog>
HudCreationManager::playerInfoDialog(const std::shared_ptr<Player>& player, const rt::Value& info,
                                     bool cleanup) {
    // The three arguments go to the dialog unchanged; nothing is checked here, so a null player or
    // info is the dialog's to deal with.
    return push(HudElement::create<dialog::PlayerInfoDialog>(player, info, cleanup));
}

std::shared_ptr<dialog::ShareReplayMessageDialog>
HudCreationManager::shareReplayMessageDialog(const rt::Value& record, Callback callback) {
    return unshift(HudElement::create<dialog::ShareReplayMessageDialog>(record, callback));
}

std::shared_ptr<dialog::PetShareCompleteDialog>
HudCreationManager::petShareCompleteDialog(const std::string& link, const std::string& creatureLink) {
    return push(HudElement::create<dialog::PetShareCompleteDialog>(link, creatureLink));
}

std::shared_ptr<dialog::AdminGiftDialog> HudCreationManager::adminGiftDialog(int32_t playerId,
                                                                             Callback onClose) {
    // Only the tools are hidden here; the server checks what an administrator may do.
    if (!HudServices::get().isAdmin())
        return nullptr;
    return push(HudElement::create<dialog::AdminGiftDialog>(playerId, onClose));
}

std::shared_ptr<dialog::AdminPlayerTitleDialog> HudCreationManager::adminTitleDialog(int32_t playerId,
                                                                                     Callback onClose) {
    // Same gate as for the gift dialog: for anyone else nothing is queued, null comes back and
    // onClose is dropped without being called.
    if (!HudServices::get().isAdmin())
        return nullptr;
    return push(HudElement::create<dialog::AdminPlayerTitleDialog>(playerId, onClose));
}

} // namespace game::hud
