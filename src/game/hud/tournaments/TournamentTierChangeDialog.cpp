/*
 * Shows what a pool's tier pays, filling the dialog in two steps. The variables step hooks up the
 * button, sets the three place rows and binds the texts as "info"; the completion step then sets
 * the rarity and cup badges. Without a pool only the description is bound, and the rows and badges
 * are left alone. m_InfoBound tells the clean-up whether there is a binding to remove.
 */
#include "game/hud/tournaments/TournamentTierChangeDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/TournamentRestrictionTag.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/hud/tournaments/TournamentReward.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPool.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Object.h"

#include <string>
#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(TournamentTierChangeDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<TournamentTierChangeDialog>&) {})

TournamentTierChangeDialog::TournamentTierChangeDialog(PoolPtr pool)
    : Dialog(createArt("MPTournamentTierChangeMC"), nullptr), m_Pool(std::move(pool)) {}

TournamentTierChangeDialog::~TournamentTierChangeDialog() = default;

void TournamentTierChangeDialog::initVariablesInternal() {
    using managers::LocalizationManager;
    m_DoneButton = findButton("DoneButtonMC");
    // The handler captures a bare this and is taken off again in cleanupInternal.
    if (m_DoneButton)
        m_DoneButton->addClickFunction([this](rt::MouseEvent& event) { onDoneClick(event); });
    auto info = rt::Object::create();
    if (m_Pool) {
        static constexpr const char* kPlaces[] = {"first", "second", "third"};
        for (int32_t place = 1; place <= 3; ++place) {
            // Places count from 1 and the names from 0, so place 1 uses kPlaces[0], "first". A row
            // the art lacks is skipped.
            if (auto row = std::dynamic_pointer_cast<TournamentReward>(getChildElementByName(kPlaces[place - 1])))
                row->setPlace(place, m_Pool->m_Tier, m_Pool->m_Cup);
        }
        // A restriction lends its own name as the title; the rarity text is used only when the
        // pool has none.
        const auto restriction = MPTournamentManager::getTournamentRestriction(m_Pool.get());
        // A rarity that is no string counts as empty, which leaves the bare key
        // "tournament_rarity_".
        const std::string rarity = m_Pool->m_Rarity.isString() ? m_Pool->m_Rarity.toString() : std::string();
        info->set("infoTitle", rt::Value(restriction ? LocalizationManager::msg(restriction->m_Name)
                                                     : LocalizationManager::msg("tournament_rarity_" + rarity)));
        // The tier number is part of the key: tier 2 reads "tournaments_tier_2".
        info->set("tier", rt::Value(LocalizationManager::msg("tournaments_tier_" + std::to_string(m_Pool->m_Tier))));
    }
    // Stands outside the pool test, so that the description is there even for a dialog without a
    // pool.
    info->set("infoDesc", rt::Value(LocalizationManager::msg("tournament_tier_change")));
    addVariable(rt::Value(info), "info");
    m_InfoBound = true;
    Dialog::initVariablesInternal();
}

void TournamentTierChangeDialog::initCompletedInternal() {
    // The base completes first and the badges are set afterwards, so their own set-up cannot
    // replace the images chosen here.
    Dialog::initCompletedInternal();
    if (!m_Pool)
        return;
    for (const char* name : {"leftSymbol", "rightSymbol"}) {
        if (auto symbol = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName(name)))
            symbol->setRarity(m_Pool->m_RarityId);
    }
    if (auto cup = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName("cup")))
        cup->setCupImage(m_Pool->m_Cup);
}

void TournamentTierChangeDialog::onDoneClick(rt::MouseEvent&) {
    close();
}

void TournamentTierChangeDialog::cleanupInternal() {
    if (m_DoneButton)
        m_DoneButton->removeClickFunction();
    // The flag makes the removal happen once, and not at all if "info" was never bound.
    if (m_InfoBound) {
        removeVariable("info");
        m_InfoBound = false;
    }
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
