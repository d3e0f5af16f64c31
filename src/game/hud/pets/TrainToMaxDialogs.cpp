/*
 * Fills two confirmation dialogs about training a pet to its top level: a preview of the coming
 * evolutions and an offer for what is still missing. Values are bound by name during set-up, and
 * the art gets pictures, counts and costs through the readers registered with the class macros.
 * Some readers also change the art: they hide or move children when there is nothing to show, with
 * mutable flags so that repeated reads do not move them again. Clean-up unbinds by name, so the
 * names it uses must match those used while binding.
 */
#include "game/hud/pets/TrainToMaxDialogs.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/pets/SelectFirstPetDialog.h"
#include "game/player/Player.h"
#include "managers/loot/LootManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/MouseEvent.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kTrainToMaxLog = "TrainToMaxDialogs";

// The art's child of that instance name; null when the art lacks it.
std::shared_ptr<rt::DisplayObject> trainToMaxChild(const HudElement& dialog, std::string_view name) {
    // A display that is no container gives null as well, so one null check covers both cases.
    auto* container = dialog.getDisplayAsContainer();
    return container ? container->getChildByName(name) : nullptr;
}

void trainToMaxHide(const HudElement& dialog, std::string_view name) {
    if (const auto child = trainToMaxChild(dialog, name))
        child->setVisible(false);
}

} // namespace

RT_DEFINE_CLASS(PrepurchaseTrainToMaxDialog, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<PrepurchaseTrainToMaxDialog>& c) {
                    // These names reappear after the dollar sign in child names such as
                    // info$selectedPetEvoOne, which evolutionPicture looks up, so the two must
                    // change together.
                    c.reader("selectedPet", &PrepurchaseTrainToMaxDialog::selectedPet)
                        .reader("selectedPetEvoOne", &PrepurchaseTrainToMaxDialog::selectedPetEvoOne)
                        .reader("selectedPetEvoTwo", &PrepurchaseTrainToMaxDialog::selectedPetEvoTwo)
                        .reader("lunarCost", &PrepurchaseTrainToMaxDialog::lunarCost);
                })
RT_DEFINE_CLASS(PurchaseTrainToMaxDialog, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<PurchaseTrainToMaxDialog>& c) {
                    c.reader("remainingRunesToStargems", &PurchaseTrainToMaxDialog::remainingRunesToStargems)
                        .reader("runeTypeOne", &PurchaseTrainToMaxDialog::runeTypeOne)
                        .reader("runeTypeTwo", &PurchaseTrainToMaxDialog::runeTypeTwo)
                        .reader("totalLunarCost", &PurchaseTrainToMaxDialog::totalLunarCost);
                })

// ---- the preview ------------------------------------------------------------------------------------

PrepurchaseTrainToMaxDialog::PrepurchaseTrainToMaxDialog(PetPtr pet, int32_t totalLunarCost, Callback callback)
    : ConfirmationDialog(createArt("ConfirmationDialogPreTrainToMaxMC"), nullptr, std::move(callback),
                         rt::Value::null()),
      m_SelectedPet(std::move(pet)), m_TotalLunarCost(totalLunarCost) {}

PrepurchaseTrainToMaxDialog::~PrepurchaseTrainToMaxDialog() = default;

// Without a pet or its tag the file name is empty; otherwise the tag builds it from the current
// stage and skin index.
std::string PrepurchaseTrainToMaxDialog::selectedPet() const {
    if (!m_SelectedPet || !m_SelectedPet->tag())
        return {};
    return m_SelectedPet->tag()->getHudFilenameFullBody(m_SelectedPet->getEvolutionStage(),
                                                         m_SelectedPet->skinIndex());
}

std::string PrepurchaseTrainToMaxDialog::selectedPetEvoOne() const { return evolutionPicture(1); }

std::string PrepurchaseTrainToMaxDialog::selectedPetEvoTwo() const { return evolutionPicture(2); }

// Adds to the current x, so a second call would move the children further; evolutionPicture holds
// the guard against that. Names the art lacks are skipped.
void PrepurchaseTrainToMaxDialog::shiftRight(const std::vector<const char*>& names, double amount) const {
    for (const char* name : names) {
        if (const auto child = trainToMaxChild(*this, name))
            child->setX(child->x() + amount);
    }
}

// Reading a picture has side effects although the method is const: it hides, shifts or filters
// children. For a pet at stage 1 with a maximum of 2, ahead 1 returns the file of stage 2, while
// ahead 2 asks for stage 3, hides that picture and its arrow, and returns an empty name.
std::string PrepurchaseTrainToMaxDialog::evolutionPicture(int32_t ahead) const {
    if (!m_SelectedPet || !m_SelectedPet->tag())
        return {};
    const char* pictureName = ahead == 1 ? "info$selectedPetEvoOne" : "info$selectedPetEvoTwo";
    const auto picture = getChildElementByName(pictureName);
    const int32_t stage = m_SelectedPet->getEvolutionStage() + ahead;
    if (stage > m_SelectedPet->getMaxEvolutionStage()) {
        trainToMaxHide(*this, pictureName);
        trainToMaxHide(*this, ahead == 1 ? "arrowOne" : "arrowTwo");
        // A reference, so setting it marks the array itself: later reads still hide the children
        // but no longer move the rest.
        bool& shifted = m_Shifted[static_cast<size_t>(ahead - 1)];
        if (!shifted) {
            shifted = true;
            const auto* image = dynamic_cast<const HudImage*>(picture.get());
            // A missing element counts as width 0 and so shifts nothing. With a width of 170, a
            // missing first stage shifts by 170 / 1.7 = 100 and a missing second by 85. A pet at
            // its last stage lacks both, so its own picture moves 185 once both readers have run.
            const double width = image ? image->m_Width : (picture ? picture->getDisplay()->width() : 0);
            // Centres what is left: the pictures move by part of one picture's width.
            if (ahead == 1)
                shiftRight({"info$selectedPet", "picture0"}, std::trunc(width / 1.7));
            else
                shiftRight({"info$selectedPetEvoOne", "info$selectedPet", "arrowOne", "picture0", "picture1"},
                           std::trunc(width * 0.5));
        }
        return {};
    }
    const auto& player = Player::player();
    // Without a player or a picture element the file name is still returned, just with no filter
    // set.
    if (picture && player && !player->hasOwnedMonsterByIdAndEvolution(m_SelectedPet->id(), stage)) {
        // Seen but never owned: dimmed; never seen: a black silhouette.
        if (player->hasSeenMonsterByIdAndEvolution(m_SelectedPet->id(), stage))
            picture->getDisplay()->setFilters({SelectFirstPetDialog::s_DesaturateFilterTwo()});
        else
            picture->getDisplay()->setFilters({SelectFirstPetDialog::s_DarkenFilter()});
    }
    return m_SelectedPet->tag()->getHudFilenameFullBody(stage, m_SelectedPet->skinIndex());
}

void PrepurchaseTrainToMaxDialog::initVariablesInternal() {
    const auto& player = Player::player();
    if (m_SelectedPet && player) {
        // Counted across the stages: a rune both evolutions ask for is missing in the second unless
        // the player owns two.
        std::map<int32_t, int32_t> need;
        const int32_t stage = m_SelectedPet->getEvolutionStage();
        // The top stage itself is left out. A pet at stage 1 with a maximum of 3 walks s = 1 and
        // 2, which give the rows picture1 and picture2.
        for (int32_t s = stage; s < m_SelectedPet->getMaxEvolutionStage(); ++s) {
            const std::string row = "picture" + std::to_string(s - stage + 1);
            const auto evolution = m_SelectedPet->getEvolution(s);
            if (!evolution || !evolution->m_RequiredLootIds)
                continue;
            const auto& ids = evolution->m_RequiredLootIds->items();
            const auto rowElement = getChildElementByName(row);
            const size_t count = std::min<size_t>(ids.size(), engine::vo::MonsterEvoVO::kMaxEvoItems);
            for (size_t j = 0; j < count; ++j) {
                // Negative ids are empty slots.
                if (ids[j] < 0)
                    continue;
                // An unknown id is skipped before it is counted or bound, and the remaining slots
                // go on.
                const auto rune = managers::LootManager::getTagById(ids[j]);
                if (!rune) {
                    rt::Log::error(kTrainToMaxLog, "no rune " + std::to_string(ids[j]) + " in the loot catalogue");
                    continue;
                }
                // Counted up before the comparison. With one rune owned and both stages asking for
                // it, the first use tests 1 < 1 and stays bright, the second tests 1 < 2 and is
                // dimmed.
                const int32_t needed = ++need[ids[j]];
                // j is the position in the id list, so skipped entries leave gaps: ids 5, -1, 9
                // use RuneEvo0 and RuneEvo2.
                const std::string slot = "RuneEvo" + std::to_string(j);
                if (player->getEvoItemCount(ids[j]) < needed) {
                    if (const auto slotElement = rowElement ? rowElement->getChildElementByName(slot) : nullptr)
                        slotElement->getDisplay()->setFilters({SelectFirstPetDialog::s_DesaturateFilterTwo()});
                }
                // The full name, such as picture1.RuneEvo0, is kept because cleanupInternal must
                // unbind under the same one. A missing row element prevents only the dimming, not
                // the binding.
                m_RuneSlots.push_back(row + "." + slot);
                addVariable(rt::Value(rune), HudVariableManager::kValueLoot, m_RuneSlots.back());
            }
        }
    }
    ConfirmationDialog::initVariablesInternal();
}

void PrepurchaseTrainToMaxDialog::initButtons() {
    ConfirmationDialog::initButtons();
    m_ConfirmButton = findButton("ConfirmButtonMC");
    if (m_ConfirmButton) {
        m_ConfirmButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
        // The base has already run, so its accept button is kept if it has one; the confirm button
        // only fills an empty place.
        if (!m_AcceptButton)
            m_AcceptButton = m_ConfirmButton;
    }
}

void PrepurchaseTrainToMaxDialog::cleanupInternal() {
    // Removes exactly the names noted while binding; with the list cleared, a second run has none
    // left to remove.
    for (const auto& slot : m_RuneSlots)
        removeVariable(HudVariableManager::kValueLoot, slot);
    m_RuneSlots.clear();
    if (m_ConfirmButton)
        m_ConfirmButton->removeClickFunction();
    ConfirmationDialog::cleanupInternal();
}

// ---- the purchase -----------------------------------------------------------------------------------

PurchaseTrainToMaxDialog::PurchaseTrainToMaxDialog(RuneDictionary runes, int32_t totalCost, int32_t totalStargemCost,
                                                   Callback callback, const rt::Value& infoTitle,
                                                   const rt::Value& infoText)
    : ConfirmationDialog(createArt("ConfirmationDialogTrainToMaxMC"), nullptr, std::move(callback),
                         rt::Value::null()),
      m_RuneDictionary(std::move(runes)), m_TotalCost(totalCost), m_TotalStargemCost(totalStargemCost) {
    // Title and text are inherited members, so they are set in the body and not in the initialiser
    // list. Each falls back to its default on its own.
    m_InfoTitle = infoTitle.isNullish() ? managers::LocalizationManager::msg("Not_Enough_For_Max_Level")
                                        : infoTitle.toString();
    m_InfoText = infoText.isNullish() ? managers::LocalizationManager::msg("Following_Materials_For_Max_Level")
                                      : infoText.toString();
}

PurchaseTrainToMaxDialog::~PurchaseTrainToMaxDialog() = default;

// Returns the count, not the kind: the second half of the entry at position kind, in the
// dictionary's own order. With a single entry whose count is 3, kind 0 gives "3", while kind 1
// hides EvoItem2 and returns an empty string.
std::string PurchaseTrainToMaxDialog::runeType(size_t kind, const char* picture) const {
    if (m_RuneDictionary.size() <= kind) {
        trainToMaxHide(*this, picture);
        return {};
    }
    return rt::Value(std::next(m_RuneDictionary.begin(), static_cast<std::ptrdiff_t>(kind))->second).toString();
}

// Positions start at 0, the picture names at 1.
std::string PurchaseTrainToMaxDialog::runeTypeOne() const { return runeType(0, "EvoItem1"); }

std::string PurchaseTrainToMaxDialog::runeTypeTwo() const { return runeType(1, "EvoItem2"); }

// With a cost of 0 the text is empty on every read, but the art is rearranged only on the first.
std::string PurchaseTrainToMaxDialog::totalLunarCost() const {
    if (m_TotalCost != 0)
        return engine::Utils::numberWithCommas(m_TotalCost);
    if (m_ChangedPositions)
        return {};
    // No lunar is missing: the rune rows move up into the lunar row, once.
    trainToMaxHide(*this, "coin");
    // Copies only y, and leaves the target alone when either child is missing.
    const auto moveY = [this](const char* to, const char* from) {
        const auto target = trainToMaxChild(*this, to);
        const auto source = trainToMaxChild(*this, from);
        if (target && source)
            target->setY(source->y());
    };
    // The order matters: the second row must take the first row's place before the first row moves
    // away. With the coin at y 10 and the rows at 40 and 70, the rows end at 10 and 40; the other
    // way round both would land on 10.
    moveY("EvoItem2", "EvoItem1");
    moveY("info$runeTypeTwo", "info$runeTypeOne");
    moveY("EvoItem1", "coin");
    moveY("info$runeTypeOne", "info$totalLunarCost");
    m_ChangedPositions = true;
    return {};
}

void PurchaseTrainToMaxDialog::initVariablesInternal() {
    // shared_from_this needs a shared_ptr that already owns the dialog, so this binding cannot
    // move into the constructor.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueCost);
    // Every kind is bound; the art shows the first two.
    m_BoundKinds = 0;
    for (const auto& [id, count] : m_RuneDictionary) {
        ++m_BoundKinds;
        const auto rune = managers::LootManager::getTagById(id);
        if (!rune)
            rt::Log::error(kTrainToMaxLog, "no rune " + std::to_string(id) + " in the loot catalogue");
        // An unknown rune is still bound, as null, so the slot numbers run without a gap and
        // cleanupInternal can rebuild them from the count alone: three kinds give EvoItem1 to
        // EvoItem3.
        addVariable(rune ? rt::Value(rune) : rt::Value::null(), HudVariableManager::kValueLoot,
                    "EvoItem" + std::to_string(m_BoundKinds));
    }
    ConfirmationDialog::initVariablesInternal();
}

void PurchaseTrainToMaxDialog::initButtons() {
    ConfirmationDialog::initButtons();
    m_PurchaseRunesButton = findButton("PurchaseRemainingRunesButtonMC");
    if (m_PurchaseRunesButton) {
        m_PurchaseRunesButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
        // The purchase button stands in as accept button only when the base left none.
        if (!m_AcceptButton)
            m_AcceptButton = m_PurchaseRunesButton;
    }
}

void PurchaseTrainToMaxDialog::cleanupInternal() {
    // Runs from 1 up to and including m_BoundKinds, matching the names built while binding; the
    // reset to 0 leaves a repeated clean-up no slot to remove.
    for (size_t kind = 1; kind <= m_BoundKinds; ++kind)
        removeVariable(HudVariableManager::kValueLoot, "EvoItem" + std::to_string(kind));
    m_BoundKinds = 0;
    if (m_PurchaseRunesButton)
        m_PurchaseRunesButton->removeClickFunction();
    removeVariable(HudVariableManager::kValueCost);
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
