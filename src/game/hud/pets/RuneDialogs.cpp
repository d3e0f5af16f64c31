/*
 * Shows the runes a player owns and sells the ones a pet still needs for its next evolution. The
 * inventory binds a quantity and a rune to each art cell and remembers the cell names, so cleanup
 * can unbind the same set. The purchase dialog works out its missing runes, missing lunar and
 * star-gem price once, in initVariablesInternal, and later steps reuse those stored figures. A
 * click on the purchase button checks that the evolution can follow, asks for consent, then checks
 * again before it pays, grants, evolves the pet and closes.
 */
#include "game/hud/pets/RuneDialogs.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/player/Player.h"
#include "managers/loot/LootManager.h"
#include "managers/store/StoreManager.h"
#include "rt/app/Log.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace game::hud::dialog {

namespace {

using managers::LocalizationManager;

constexpr const char* kRuneDialogsLog = "RuneDialogs";
constexpr std::string_view kRunesCancelTarget = "cancel confirmation";
// One purchase passes three separate reasons: this one for the star-gem payment, the next for each
// rune grant, the last for the lunar top-up.
constexpr std::string_view kRunesPayReason = "bought remaining runes with star gems";
constexpr std::string_view kRunesGrantReason = "bought remaining runes";
constexpr std::string_view kRunesLunarReason = "finish lunar purchase with star gems";

// Takes a 64-bit value so that callers can add or subtract two 32-bit amounts without overflow,
// then limits the result to 0 up to the int32 maximum. A cost of 500 against a holding of 800
// gives -300, which becomes 0: a surplus never turns into a negative need.
int32_t runeDialogsClamp(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace

RT_DEFINE_CLASS(RunesInventoryDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<RunesInventoryDialog>&) {})
RT_DEFINE_CLASS(PurchaseRemainingRunesDialog, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<PurchaseRemainingRunesDialog>& c) {
                    // Exposes the price under a name, so that it can be read from the dialog
                    // object bound as the cost variable.
                    c.reader("remainingRunesToStargems", &PurchaseRemainingRunesDialog::remainingRunesToStargems);
                })

// ---- the inventory ----------------------------------------------------------------------------------

RunesInventoryDialog::RunesInventoryDialog() : Dialog(createArt("EvolveInventoryMC"), nullptr) {}

RunesInventoryDialog::~RunesInventoryDialog() = default;

void RunesInventoryDialog::constructed() {
    Dialog::constructed();
    // The button is optional: art without it leaves the pointer null, and cleanupInternal tests
    // for that as well.
    m_InfoButton = findButton("InfoDialogButtonMC");
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent& event) { onInfoClick(event); });
}

void RunesInventoryDialog::initVariablesInternal() {
    const auto& player = Player::player();
    // Starts from an empty list, so that a repeated run does not keep names from the run before.
    m_Cells.clear();
    for (const auto& rune : managers::LootManager::getAllEvoRunesItems()) {
        if (!rune)
            continue;
        // Element and rarity order name the cell ("flame0"); a rune the art has no cell for shows nowhere.
        const std::string cell =
            managers::ElementManager::idToName(rune->m_ItemElementId) +
            std::to_string(managers::MonsterRarityManager::getRarityOrder(rt::Value(rune->m_ItemRarityId)));
        // Without a player the cell still gets its rune, with a quantity of 0.
        const int32_t quantity = player ? player->getEvoItemCount(rune->id) : 0;
        // Count and rune share the cell name as their key, and cleanupInternal must remove both
        // kinds for every name stored in m_Cells.
        addVariable(rt::Value(quantity), HudVariableManager::kValueIndex, cell);
        addVariable(rt::Value(rune), HudVariableManager::kValueLoot, cell);
        m_Cells.push_back(cell);
    }
    Dialog::initVariablesInternal();
}

void RunesInventoryDialog::onInfoClick(rt::MouseEvent&) {
    HudCreationManager::infoDialog(LocalizationManager::msg("runes_info_title"),
                                   LocalizationManager::msg("runes_info_info"));
}

void RunesInventoryDialog::cleanupInternal() {
    // Goes by the stored names rather than the catalogue, so exactly the cells bound at opening
    // are released.
    for (const auto& cell : m_Cells) {
        removeVariable(HudVariableManager::kValueIndex, cell);
        removeVariable(HudVariableManager::kValueLoot, cell);
    }
    m_Cells.clear();
    if (m_InfoButton)
        m_InfoButton->removeClickFunction();
    Dialog::cleanupInternal();
}

// ---- the missing-rune purchase ----------------------------------------------------------------------

PurchaseRemainingRunesDialog::PurchaseRemainingRunesDialog(PetPtr pet, Callback callback)
    : ConfirmationDialog(createArt("PurchaseMissingRunesDialogMC"), nullptr, std::move(callback),
                         rt::Value::null()),
      m_PetInfo(std::move(pet)) {
    m_InfoTitle = LocalizationManager::msg("infodialog_15_title");
    m_InfoText = LocalizationManager::msg("infodialog_18_info");
}

PurchaseRemainingRunesDialog::~PurchaseRemainingRunesDialog() = default;

void PurchaseRemainingRunesDialog::initVariablesInternal() {
    // The dialog itself is the cost value. This happens here and not in the constructor because
    // shared_from_this needs a shared_ptr that already owns the object.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueCost);
    addVariable(MonsterBinding::of(m_PetInfo), HudVariableManager::kValuePet);
    // The three results are reset first, so without a pet, a tag or a player the dialog shows no
    // missing runes and a price of 0.
    m_RunesNeededToEvolve.clear();
    m_TotalStargemCost = 0;
    m_LunarNeeded = 0;
    // Binds all the cells "EvoItem0" to "EvoItem4" to their own index, however many runes the
    // evolution asks for; cleanupInternal runs the same loop to unbind them.
    for (int32_t index = 0; index < kRequirementCells; ++index)
        addVariable(rt::Value(index), HudVariableManager::kValueIndex, "EvoItem" + std::to_string(index));
    const auto& player = Player::player();
    if (m_PetInfo && m_PetInfo->tag() && player) {
        std::vector<int32_t> ids;
        if (const auto evolution = m_PetInfo->getEvolution(-1); evolution && evolution->m_RequiredLootIds) {
            // The smaller of list size and cell count bounds the copy, so the end iterator stays
            // inside the list: three required ids copy three, seven copy the first five.
            const auto& all = evolution->m_RequiredLootIds->items();
            ids.assign(all.begin(), all.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(all.size()),
                                                                            kRequirementCells));
        }
        m_RunesNeededToEvolve = missingRunes(ids, *player);
        // A rune the catalogue lacks can be neither priced nor granted.
        for (auto it = m_RunesNeededToEvolve.begin(); it != m_RunesNeededToEvolve.end();) {
            // The iterator moves on only when the entry stays; after an erase, the returned
            // iterator already points to the next entry.
            if (managers::LootManager::getTagById(it->first)) {
                ++it;
                continue;
            }
            rt::Log::error(kRuneDialogsLog, "no rune " + std::to_string(it->first) + " in the loot catalogue");
            it = m_RunesNeededToEvolve.erase(it);
        }
        // Priced after the loop above, so the sum covers only runes that can also be granted.
        const int32_t runePrice = Macro::totalRunesToStarGems(m_RunesNeededToEvolve);
        // A pet without an owner counts as holding no lunar, which makes the full evolution cost
        // the missing amount.
        const auto* owner = m_PetInfo->getOwner();
        const int64_t holding = owner ? owner->currency() : 0;
        // Only the shortfall is bought: a cost of 1000 with 400 held leaves 600, and 1200 held
        // leaves 0.
        m_LunarNeeded =
            runeDialogsClamp(int64_t{m_PetInfo->tag()->monsterEvoCost(m_PetInfo->getEvolutionStage())} - holding);
        // One price covers both parts. Runes worth 30 gems and lunar worth 12 show as 42.
        m_TotalStargemCost = runeDialogsClamp(int64_t{runePrice} +
                                              Macro::lunarToStarGems(m_LunarNeeded, player->getLevel()));
    }
    ConfirmationDialog::initVariablesInternal();
}

void PurchaseRemainingRunesDialog::initButtons() {
    // Done declines; the base's OK is not used.
    if (const auto done = findButton("DoneButtonMC")) {
        m_DeclineButton = done;
        // A click on Done goes to the decline handler, so no payment step runs.
        m_DeclineButton->addClickFunction([this](rt::MouseEvent& event) { onDeclineClick(event); });
        HudServices::get().addTutorialTarget(kRunesCancelTarget, m_DeclineButton->getDisplay());
        m_DeclineTarget = true;
    }
    m_PurchaseRunesButton = findButton("PurchaseRemainingRunesButtonMC");
    if (m_PurchaseRunesButton) {
        // The purchase button also becomes the base's accept button, and its click leads to the
        // overridden onAcceptClick.
        m_PurchaseRunesButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
        m_AcceptButton = m_PurchaseRunesButton;
    }
}

// Both onAcceptClick and onConfirmPurchase call this before going on. A pet that cannot evolve is
// only logged, while too little lunar storage also opens an info dialog for the player.
bool PurchaseRemainingRunesDialog::evolutionCanFollow() const {
    if (!m_PetInfo || !m_PetInfo->tag() || !m_PetInfo->canEvolveWithoutRunes()) {
        rt::Log::info(kRuneDialogsLog, "the pet cannot evolve now: nothing is bought");
        return false;
    }
    const auto& player = Player::player();
    // Compares the storage limit, not the current holding, with the cost: the missing lunar can be
    // bought, but a limit of 800 could never hold a cost of 1000.
    if (!player || player->getMaxCurrency() < m_PetInfo->tag()->monsterEvoCost(m_PetInfo->getEvolutionStage())) {
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_13_title"),
                                       LocalizationManager::msg("infodialog_61_info"));
        return false;
    }
    return true;
}

void PurchaseRemainingRunesDialog::onAcceptClick(rt::MouseEvent&) {
    if (!evolutionCanFollow())
        return;
    auto options = rt::Object::create();
    options->set("stargems", rt::Value(m_TotalStargemCost));
    options->set("info", rt::Value("infodialog_44_info_runes"));
    // The consent callback holds only a weak pointer, so it does not keep this dialog alive. An
    // answer that comes after the dialog is gone or closed is dropped.
    const std::weak_ptr<PurchaseRemainingRunesDialog> self = sharedAs<PurchaseRemainingRunesDialog>();
    HudCreationManager::confirmationDialogUseStarGems(
        [self](const std::vector<rt::Value>& answer) {
            // An empty answer counts as a refusal, which onConfirmPurchase ignores.
            if (const auto alive = self.lock(); alive && !alive->isClosed())
                alive->onConfirmPurchase(answer.empty() ? kReturnTypeFalse : answer[0].toInt32());
        },
        rt::Value(options));
}

void PurchaseRemainingRunesDialog::onConfirmPurchase(int32_t result) {
    // Any result other than the star-gem one leaves the dialog open and unchanged; the closed
    // check keeps a late call from buying.
    if (result != kReturnTypeStarGems || isClosed())
        return;
    // Checked again: the pet or the storage may have changed while the consent was open.
    if (!evolutionCanFollow())
        return;
    using managers::StoreManager;
    const StoreManager::CostList costs{
        std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeCurrency2, m_TotalStargemCost, -1)};
    // Funds are tested before anything changes. On a shortage the dialog stays open with nothing
    // paid or granted.
    if (!StoreManager::hasCosts(costs, false, -1)) {
        HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg("infodialog_48_info"));
        return;
    }
    StoreManager::payCosts(costs, kRunesPayReason);
    // The counts date from the same calculation as the price just paid, so the grant matches the
    // payment. Keep both on the stored figures if either is changed.
    for (const auto& [id, count] : m_RunesNeededToEvolve) {
        if (const auto rune = managers::LootManager::getTagById(id))
            managers::LootManager::giveLoot(*rune, rt::num::toInt32(count), kRunesGrantReason);
    }
    // The lunar has to arrive before doEvolution below, since it makes up the shortfall in the
    // evolution's cost.
    if (const auto& player = Player::player())
        player->adjustGameVar("currency", m_LunarNeeded, kRunesLunarReason, rt::Value::null());
    // The result of the evolution is read by comparing the stage before and after, so the old
    // stage has to be saved first.
    const int32_t stage = m_PetInfo->getEvolutionStage();
    m_PetInfo->doEvolution();
    if (m_PetInfo->getEvolutionStage() == stage)
        rt::Log::error(kRuneDialogsLog, "the pet did not evolve after its runes and lunar were bought");
    // Set before close, so that the closing dialog already carries the accepting answer.
    m_ReturnValue = kReturnTypeTrue;
    close();
}

void PurchaseRemainingRunesDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValuePet);
    removeVariable(HudVariableManager::kValueCost);
    for (int32_t index = 0; index < kRequirementCells; ++index)
        removeVariable(HudVariableManager::kValueIndex, "EvoItem" + std::to_string(index));
    if (m_PurchaseRunesButton)
        m_PurchaseRunesButton->removeClickFunction();
    // The base lets go of the done button's click and its tutorial target.
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
