// The pet card's evolution and training to the maximum level: the evolve
// button with its plain confirmation or the purchase of what is missing, and
// the train-to-maximum button with its preview, its price, the payment and the
// training loop through every evolution on the way.

#include "game/hud/pets/PetInfoDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/pets/PetSkillsDialog.h"
#include "game/player/Player.h"
#include "managers/loot/LootManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace game::hud::dialog {

namespace {

using managers::LocalizationManager;

constexpr const char* kEvolveSound = "monster_evolve";
// The kEvolve reasons go with a single evolution, the kToMax reasons with the training to the
// maximum level; each is handed over with the payment or the grant it names.
constexpr std::string_view kEvolvePayReason = "bought remaining runes with star gems";
constexpr std::string_view kEvolveGrantReason = "bought remaining runes";
constexpr std::string_view kEvolveLunarReason = "finish lunar purchase with star gems";
constexpr std::string_view kToMaxPayReason = "bought remaining runes with star gems for maximum";
constexpr std::string_view kToMaxGrantReason = "bought remaining runes for maximum";
constexpr std::string_view kToMaxLunarReason = "bought lunar for maximum level";
constexpr std::string_view kToMaxXpReason = "pet training";

std::string petEvolutionMsg(const char* tag) {
    return LocalizationManager::msg(tag);
}

// Differences are computed in 64 bits and brought back here. A surplus becomes 0, not a negative
// amount to buy: a cost of 300 with 500 in the purse gives -200 and so 0. A sum beyond the int32_t
// range stops at its maximum.
int32_t petEvolutionClamp(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

managers::StoreManager::CostList petEvolutionStarGems(int32_t amount) {
    return {std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeCurrency2, amount, -1)};
}

void petEvolutionGrant(const RuneDictionary& runes, std::string_view reason) {
    // In ascending loot id, the dictionary's order.
    for (const auto& [id, count] : runes) {
        // An id without a tag is skipped. The callers run dropUnknownRunes before pricing, so that
        // runes which cannot be given are not charged.
        if (const auto rune = managers::LootManager::getTagById(id))
            managers::LootManager::giveLoot(*rune, rt::num::toInt32(count), reason);
    }
}

} // namespace

// Wraps a handler of the card as a dialog callback. The card is held weakly, so an answer that
// comes after its destruction or clean-up is ignored, and an empty answer counts as a refusal.
std::function<void(const std::vector<rt::Value>&)> PetInfoDialog::answerTo(void (PetInfoDialog::*handler)(int32_t)) {
    const std::weak_ptr<PetInfoDialog> card = sharedAs<PetInfoDialog>();
    return [card, handler](const std::vector<rt::Value>& answer) {
        const auto alive = card.lock();
        if (alive && !alive->isCleanedUp())
            ((*alive).*handler)(answer.empty() ? ConfirmationDialog::kReturnTypeFalse : answer[0].toInt32());
    };
}

void PetInfoDialog::openSkillChoiceAfterEvolution(const PetPtr& pet) {
    // The choice has no way out when nothing is left to choose: then the card only redraws.
    if (pet && pet->hasUndeterminedEvolutionSkillOption(-1)) {
        // The card listens to the dialog it opens here and skips its own redraw on this path.
        listenToSkillChoice(HudCreationManager::createPetSkillsDialog(pet));
        return;
    }
    updateDisplay();
}

// ---- evolving --------------------------------------------------------------------------------------

void PetInfoDialog::onEvolveClick() {
    // m_WaitForEvolveResponse lets one evolution dialog be open at a time. It is set below once
    // the pet and the player are known, and each way out of the two answer handlers must clear it,
    // or the button would stay dead.
    if (!m_PetInfo || !m_PetInfo->canEvolveWithoutRunes() || m_WaitForEvolveResponse)
        return;
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    const auto& player = Player::player();
    if (!pet || !pet->tag() || !player)
        return;
    m_WaitForEvolveResponse = true;
    // Nothing has to be bought here, so a plain yes or no is enough and evolveBeastCallback does
    // the rest.
    if (pet->canEvolve()) {
        auto options = rt::Object::create();
        options->set("title", rt::Value(petEvolutionMsg("evo_pet_title")));
        options->set("info", rt::Value(petEvolutionMsg("evo_pet_info")));
        HudCreationManager::confirmationDialogSimple(answerTo(&PetInfoDialog::evolveBeastCallback),
                                                     rt::Value(options));
        return;
    }
    m_RunesNeededToEvolve.clear();
    m_TotalStargemCost = 0;
    std::vector<int32_t> ids;
    // Without an evolution or a list of required loot, ids stays empty and only lunar can be
    // missing. A longer list is cut at kEvoItemCount.
    if (const auto evolution = pet->getEvolution(-1); evolution && evolution->m_RequiredLootIds) {
        const auto& all = evolution->m_RequiredLootIds->items();
        ids.assign(all.begin(), all.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(all.size()),
                                                                        kEvoItemCount));
    }
    m_RunesNeededToEvolve = missingRunes(ids, *player);
    // Must come before the pricing: the dictionary that is priced here is the one shown in the
    // dialog and granted after the payment.
    dropUnknownRunes(m_RunesNeededToEvolve);
    const int32_t runePrice = Macro::totalRunesToStarGems(m_RunesNeededToEvolve);
    const int32_t cost = pet->tag()->monsterEvoCost(pet->getEvolutionStage());
    // A player whose purse cannot hold the cost could not pay it even after a purchase, so no
    // offer is made. The flag is cleared because no answer will follow.
    if (player->getMaxCurrency() < cost) {
        m_WaitForEvolveResponse = false;
        HudCreationManager::infoDialog(petEvolutionMsg("infodialog_13_title"), petEvolutionMsg("infodialog_61_info"));
        return;
    }
    const auto* owner = pet->getOwner();
    // Only the shortfall is sold: a cost of 1000 with 400 in the purse leaves 600, with 1500 it
    // leaves 0. Without an owner the whole cost counts as missing.
    m_LunarNeeded = petEvolutionClamp(int64_t{cost} - (owner ? owner->currency() : 0));
    // The owner is the signed-in player: its level prices the lunar.
    m_TotalStargemCost =
        petEvolutionClamp(int64_t{runePrice} + Macro::lunarToStarGems(m_LunarNeeded, player->getLevel()));
    // The runes, the lunar and the price stay in members, from which onPetRunesDialogClose charges
    // and grants exactly what was shown.
    HudCreationManager::purchaseTrainToMaxDialog(m_RunesNeededToEvolve, m_LunarNeeded, m_TotalStargemCost,
                                                 answerTo(&PetInfoDialog::onPetRunesDialogClose),
                                                 rt::Value(petEvolutionMsg("infodialog_15_title")),
                                                 rt::Value(petEvolutionMsg("infodialog_18_info")));
}

void PetInfoDialog::evolveBeastCallback(int32_t result) {
    if (result != ConfirmationDialog::kReturnTypeTrue) {
        m_WaitForEvolveResponse = false;
        return;
    }
    // The pet is read anew, since it may have gone while the question was open; then only the flag
    // is cleared.
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    if (pet) {
        pet->doEvolution();
        managers::SoundManager::play(kEvolveSound, 0, rt::Value::null());
        openSkillChoiceAfterEvolution(pet);
    }
    m_WaitForEvolveResponse = false;
}

void PetInfoDialog::onPetRunesDialogClose(int32_t result) {
    if (result != ConfirmationDialog::kReturnTypeTrue) {
        m_WaitForEvolveResponse = false;
        return;
    }
    using managers::StoreManager;
    // Charges the stored price and does not calculate it again, so the player pays the amount that
    // was confirmed.
    const auto costs = petEvolutionStarGems(m_TotalStargemCost);
    if (!StoreManager::hasCosts(costs, false, -1)) {
        HudCreationManager::insufficientFundsStargemsDialog(petEvolutionMsg("infodialog_48_info"));
        m_WaitForEvolveResponse = false;
        return;
    }
    // The order matters: the funds were checked above, the payment comes first, then the runes and
    // the lunar are granted, and doEvolution runs last, when the player already holds what was
    // bought.
    StoreManager::payCosts(costs, kEvolvePayReason, rt::Value(true));
    petEvolutionGrant(m_RunesNeededToEvolve, kEvolveGrantReason);
    if (m_LunarNeeded > 0) {
        if (const auto& player = Player::player())
            player->adjustGameVar("currency", m_LunarNeeded, kEvolveLunarReason, rt::Value(true));
    }
    if (m_PetInfo) {
        m_PetInfo->doEvolution();
        managers::SoundManager::play(kEvolveSound, 0, rt::Value::null());
        openSkillChoiceAfterEvolution(m_PetInfo);
    }
    m_WaitForEvolveResponse = false;
}

// ---- training to the maximum level -------------------------------------------------------------------

void PetInfoDialog::preLevelToMax() {
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    // A pet at the maximum level gets no preview and no message; levelToMax is the one that
    // explains it.
    if (!pet || pet->canTrain() == engine::Pet::kPetStatusMaxLevel)
        return;
    m_TotalLunarCostToMax = lunarToMaxLevel(*pet);
    HudCreationManager::prepurchaseTrainToMaxDialog(pet, m_TotalLunarCostToMax,
                                                    answerTo(&PetInfoDialog::onConfirmPreTrainToMax));
}

void PetInfoDialog::onConfirmPreTrainToMax(int32_t result) {
    // The preview charges nothing. Accepting it starts levelToMax, which works out the costs
    // again.
    if (result == ConfirmationDialog::kReturnTypeTrue)
        levelToMax();
}

void PetInfoDialog::levelToMax() {
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    const auto& player = Player::player();
    if (!pet || !player)
        return;
    if (pet->canTrain() == engine::Pet::kPetStatusMaxLevel) {
        HudCreationManager::infoDialog(petEvolutionMsg("infodialog_14_title"), petEvolutionMsg("infodialog_16_info"));
        return;
    }
    // Calculated afresh, because levels, runes or purse may differ from what the preview saw.
    m_TotalLunarCostToMax = lunarToMaxLevel(*pet);
    m_RunesNeededToEvolve = missingRunesToMaxLevel(*pet, *player);
    dropUnknownRunes(m_RunesNeededToEvolve);
    m_TotalStargemCostToMax = 0;
    // Has to compare the full cost, so it must stay ahead of the step below that turns
    // m_TotalLunarCostToMax into the shortfall.
    if (player->getMaxCurrency() < m_TotalLunarCostToMax) {
        HudCreationManager::infoDialog(petEvolutionMsg("infodialog_13_title"), petEvolutionMsg("infodialog_61_info"));
        return;
    }
    m_TotalStargemCostToMax = Macro::totalRunesToStarGems(m_RunesNeededToEvolve);
    // From here on the member holds only what is missing: a cost of 5000 with 3000 in the purse
    // becomes 2000. m_TotalStargemCostToMax holds the price of the runes alone; trainToMaxPrice
    // adds the lunar to it.
    m_TotalLunarCostToMax = petEvolutionClamp(int64_t{m_TotalLunarCostToMax} - player->currency());
    // With nothing to buy the purchase dialog is skipped and the training goes on as if it had
    // been accepted.
    if (m_TotalStargemCostToMax == 0 && m_TotalLunarCostToMax == 0) {
        onConfirmTrainToMax(ConfirmationDialog::kReturnTypeTrue);
        return;
    }
    const int32_t price = trainToMaxPrice(m_TotalStargemCostToMax, m_TotalLunarCostToMax, player->getLevel());
    HudCreationManager::purchaseTrainToMaxDialog(m_RunesNeededToEvolve, m_TotalLunarCostToMax, price,
                                                 answerTo(&PetInfoDialog::onConfirmTrainToMax), rt::Value::null(),
                                                 rt::Value::null());
}

void PetInfoDialog::onConfirmTrainToMax(int32_t result) {
    if (result != ConfirmationDialog::kReturnTypeTrue || !m_PetInfo || !m_PetInfo->tag())
        return;
    const auto& player = Player::player();
    if (!player)
        return;
    // The pet may have left training since the price was shown (breeding, cryo): nothing is charged then.
    if (const int32_t code = m_PetInfo->canTrain();
        code != engine::Pet::kPetStatusOk && code != engine::Pet::kPetStatusMustEvolve) {
        // A pet that must evolve is let through, because the training loop carries out the
        // evolutions itself.
        HudCreationManager::infoDialog(petEvolutionMsg("infodialog_14_title"), petEvolutionMsg("infodialog_17_info"));
        return;
    }
    managers::SoundManager::play(kEvolveSound, 0, rt::Value::null());
    using managers::StoreManager;
    // Built from the same two members as the price in the dialog, with the player's level at this
    // moment.
    const int32_t price = trainToMaxPrice(m_TotalStargemCostToMax, m_TotalLunarCostToMax, player->getLevel());
    if (price != 0) {
        const auto costs = petEvolutionStarGems(price);
        if (!StoreManager::hasCosts(costs, false, -1)) {
            HudCreationManager::insufficientFundsStargemsDialog(petEvolutionMsg("infodialog_48_info"));
            return;
        }
        StoreManager::payCosts(costs, kToMaxPayReason, rt::Value(true));
        // Runes are granted only when they were part of the price; a purchase of lunar alone skips
        // this.
        if (m_TotalStargemCostToMax != 0)
            petEvolutionGrant(m_RunesNeededToEvolve, kToMaxGrantReason);
    }
    const auto& tag = *m_PetInfo->tag();
    int64_t sum = 0;
    double xp = 0;
    // A pet with an evolution due starts one level higher: at level 10 the first step counted is
    // 11, otherwise it is 10. The last step counted is the one from kMaxPetLevel - 1.
    for (int32_t level = m_PetInfo->level() + (m_PetInfo->mustEvolve() ? 1 : 0); level < kMaxPetLevel; ++level) {
        const int32_t step = tag.monsterLevelCost(level);
        // The fraction is cut after each step, not once at the end: two gains of 1.6 give 1 and
        // then 2, where a single cut of 3.2 would give 3.
        xp = std::trunc(xp + Macro::getXpForLunarSpent(step));
        sum += step;
    }
    const int64_t evolutions = tag.monsterTotalEvoCost(m_PetInfo->level());
    const int64_t held = player->currency();
    // Never takes more than the purse holds, since bought lunar is not added to it. With steps of
    // 900, evolutions of 300 and a purse of 1000, all 1000 are taken and 300 are then given back;
    // with a purse of 2000, 1200 are taken, 800 remain and 1100 stand ready for the loop.
    const int64_t taken = sum + evolutions < held ? sum + evolutions : held;
    // The minus stands outside the clamp, which would turn a negative amount into 0.
    player->adjustCurrencyByType("currency", -petEvolutionClamp(taken), kToMaxLunarReason);
    if (xp > 0)
        player->incXP(petEvolutionClamp(static_cast<int64_t>(xp)), kToMaxXpReason, rt::Value(true));
    // Given back for the evolutions of the loop to pay from.
    player->setCurrency(petEvolutionClamp(int64_t{player->currency()} + evolutions));
    toTheMaximum();
}

void PetInfoDialog::toTheMaximum() {
    if (!m_PetInfo)
        return;
    // A copy of the pointer, also held by the callback, keeps the pet alive even if the card lets
    // go of m_PetInfo meanwhile.
    const PetPtr pet = m_PetInfo;
    if (trainPetToMax(*pet, [this, pet] { openSkillChoiceAfterEvolution(pet); }) != TrainToMaxOutcome::Maximum)
        return;
    // The same value that stopTrainAnimation gives a pet at the maximum level, so both ways of
    // getting there leave the card in one state. Any other outcome leaves the progress as it was.
    m_TrainAnimationProgress = 4;
    updateDisplay();
}

} // namespace game::hud::dialog
