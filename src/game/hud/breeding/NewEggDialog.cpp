/*
 * Offers a new egg for incubation or sale, and supplies the confirmation dialog for the sale.
 * While NewEggDialog is open the egg lives in its HUD variable, which egg() reads; its m_EggHold
 * only carries the egg from the constructor to initVariablesInternal. Construction then wires the
 * buttons and hides one of the two incubate buttons, depending on incubatorCanTakeEgg. Incubation
 * passes the callback on to the egg placement, while a confirmed sale runs it directly; both first
 * mark the egg's element for the breeder's parents.
 */
#include "game/hud/breeding/NewEggDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/playfield/Playfield.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/session/StatsManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <utility>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using managers::LocalizationManager;

// The key for both registering and withdrawing the tutorial target, so the two calls must share
// it.
constexpr std::string_view kIncubateTarget = "incubate button";
constexpr double kPanSeconds = 1.5;

// A missing egg and an unknown loot id both give a null value, so callers can bind the result
// without a test.
rt::Value eggLoot(const NewEggDialog::EggPtr& egg) {
    const auto loot = egg ? managers::LootManager::getTagById(egg->getLootId()) : nullptr;
    return loot ? rt::Value(std::static_pointer_cast<rt::Object>(loot)) : rt::Value::null();
}


// The rarity name of the egg's creature as stored; empty when unknown.
std::string eggRarityName(const NewEggDialog::EggPtr& egg) {
    const auto definition = egg ? managers::MonsterManager::getTagByID(egg->getMonsterId()) : nullptr;
    const auto rarity = definition ? definition->rarity() : nullptr;
    return rarity ? rarity->m_Name : std::string();
}

// Does nothing when the art has no text element of that name.
void eggSetRarityText(const HudElement& dialog, const std::string& text) {
    if (const auto field = std::dynamic_pointer_cast<HudText>(dialog.getChildElementByName("eggRarity")))
        field->setText(text);
}

} // namespace

RT_DEFINE_CLASS(NewEggDialog, "com.vexmoor.game.hud.breeding", Dialog, [](rt::ClassBuilder<NewEggDialog>&) {})
RT_DEFINE_CLASS(ConfirmationDialogSellEgg, "com.vexmoor.game.hud.breeding", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogSellEgg>&) {})

NewEggDialog::NewEggDialog(EggPtr egg, std::string source, Callback callback, TilePtr breeder)
    : Dialog(createArt("NewEggDialogMC"), nullptr), m_FromBreeder(std::move(breeder)), m_EggHold(std::move(egg)),
      m_Callback(std::move(callback)), m_Source(std::move(source)) {}

// After clean-up the binding is gone, so the variable is not asked at all. Callers must be ready
// for null, also when the dialog was opened without an egg.
NewEggDialog::EggPtr NewEggDialog::egg() const {
    if (isCleanedUp())
        return nullptr;
    return getValue(HudVariableManager::kValueEggData).as<managers::vo::EggDataVO>();
}

void NewEggDialog::initVariablesInternal() {
    addVariable(m_EggHold ? rt::Value(std::static_pointer_cast<rt::Object>(m_EggHold)) : rt::Value::null(),
                HudVariableManager::kValueEggData);
    addVariable(eggLoot(m_EggHold), HudVariableManager::kValueLoot);
    const std::string rarity = eggRarityName(m_EggHold);
    // An empty name is passed through as it is, so no message is looked up for an empty key.
    eggSetRarityText(*this, rarity.empty() ? rarity : LocalizationManager::msg(rarity));
    // From here on the dialog reaches the egg only through the bound variable, and clean-up
    // releases it by removing that variable.
    m_EggHold = nullptr;
    Dialog::initVariablesInternal();
}

// The order matters: checkIncubator reads the bound egg and hides a button that initButtons must
// have found already. Run earlier, it would find null buttons and leave both visible.
void NewEggDialog::constructed() {
    Dialog::constructed();
    initButtons();
    checkIncubator();
}

void NewEggDialog::initButtons() {
    m_SellButton = findButton("SellEggDialogButtonMC");
    if (m_SellButton) {
        const auto& player = Player::player();
        // Without a player the sale is disabled too, since there is nobody to pay.
        if (!player || !player->canSellEgg())
            m_SellButton->disable();
        m_SellButton->addClickFunction([this](rt::MouseEvent& event) { onSellClick(event); });
    }
    m_IncubateButton = findButton("IncubateDialogButtonMC");
    if (m_IncubateButton) {
        m_IncubateButton->addClickFunction([this](rt::MouseEvent& event) { onIncubateClick(event); });
        HudServices::get().addTutorialTarget(kIncubateTarget, m_IncubateButton->getDisplay());
        // Remembered so that cleanupInternal withdraws the target only if it was registered here.
        m_IncubateTarget = true;
    }
    m_IncubateFullButton = findButton("IncubatorFullDialogButtonMC");
    if (m_IncubateFullButton)
        m_IncubateFullButton->addClickFunction([this](rt::MouseEvent& event) { onIncubateFullClick(event); });
}

bool incubatorCanTakeEgg(const std::shared_ptr<managers::vo::EggDataVO>& egg) {
    managers::AppointmentOptions options;
    options.eggData = egg;
    // The best incubator is chosen for this very egg, but it may still be unable to take it, so
    // scheduling is tested separately. A result of 0 means it can; any other code, or no incubator
    // at all, gives false.
    const auto incubator = BM::getBestIncubator(options);
    return incubator && BM::canScheduleAppointment(incubator, BM::kAppointmentTypeIncubate,
                                                   BM::kAppointmentSlotIdle, options) == 0;
}

// Runs once, during construction: an incubator that frees up while the dialog is open does not
// switch the buttons. When the egg fits, the incubator-full button is hidden, otherwise the
// incubate button.
void NewEggDialog::checkIncubator() {
    if (incubatorCanTakeEgg(egg())) {
        if (m_IncubateFullButton)
            m_IncubateFullButton->getDisplay()->setVisible(false);
    } else if (m_IncubateButton) {
        m_IncubateButton->getDisplay()->setVisible(false);
    }
}

std::function<void()> NewEggDialog::completion() const {
    if (!m_Callback)
        return nullptr;
    // Captures a copy, because cleanupInternal clears m_Callback when the dialog closes and the
    // placement may finish later. Without a callback an empty function is returned.
    return [callback = m_Callback] { callback({}); };
}

void NewEggDialog::onIncubateClick(rt::MouseEvent&) {
    const EggPtr held = egg();
    // Marked before the placement starts, because the parents are read from the breeding job and
    // the placement's completion may end that job.
    markEggTypeAsSeen(held);
    if (held)
        BM::startEggPlacement(held, m_Source, completion(), true);
    close();
}

void NewEggDialog::onIncubateFullClick(rt::MouseEvent&) {
    // Read before the close: its clean-up withdraws the egg's binding.
    managers::AppointmentOptions options;
    options.eggData = egg();
    close();
    // Only locals are used after the close, and options keeps the egg alive. The callback does not
    // run on this way out, so the egg stays where it was. The building is clicked even when there
    // is no playfield to pan.
    const auto incubator = BM::getBestIncubator(options);
    if (!incubator)
        return;
    if (const auto playfield = engine::Playfield::getInstance())
        playfield->panToIsoPos(incubator->pos, kPanSeconds);
    BM::handleBuildingClick(incubator);
}

void NewEggDialog::onSellClick(rt::MouseEvent&) {
    const EggPtr held = egg();
    auto values = rt::Array::create();
    values->push(rt::Value(held ? held->calcSellValue() : 1));
    auto options = rt::Object::create();
    options->set("title", rt::Value(LocalizationManager::msg("confirmation_dialog_confirm")));
    options->set("info", rt::Value(LocalizationManager::msg("sell_egg_for_lunar", rt::Value(values))));
    options->set("fromDialog", rt::Value(shared_from_this()));
    options->set("eggData", held ? rt::Value(std::static_pointer_cast<rt::Object>(held)) : rt::Value::null());
    // Held weakly: the confirmation may answer after this dialog closed.
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::confirmationDialogSellEgg(
        [weak](const std::vector<rt::Value>& arguments) {
            // An answer that arrives after clean-up is dropped, and one without arguments counts
            // as a no.
            const auto alive = std::static_pointer_cast<NewEggDialog>(weak.lock());
            if (alive && !alive->isCleanedUp())
                alive->onSellComplete(arguments.empty() ? ConfirmationDialog::kReturnTypeFalse
                                                        : arguments.front().toInt32());
        },
        rt::Value(options));
}

void NewEggDialog::onSellComplete(int32_t answer) {
    if (answer != ConfirmationDialog::kReturnTypeTrue)
        return;
    const EggPtr held = egg();
    // Kind and price first: the breeding job's completion empties its egg.
    const int32_t monsterId = held ? held->getMonsterId() : -1;
    const int32_t price = held ? held->calcSellValue() : 0;
    // Must come before the callback, which completes the breeding job from which the parents are
    // read.
    markEggTypeAsSeen(held);
    auto data = rt::Object::create();
    data->set("funnel", rt::Value("sell"));
    data->set("source", rt::Value(m_Source));
    data->set("monster", rt::Value(monsterId));
    managers::StatsManager::event("new_egg", data);
    if (m_Callback) {
        // A local copy is called because the callback may lead to this dialog's clean-up, which
        // clears m_Callback; the running function must not be destroyed under itself.
        const Callback callback = m_Callback;
        callback({});
    }
    // The price the confirmation showed.
    const auto& player = Player::player();
    if (held && player)
        player->adjustGameVar("currency", price, "egg");
    close();
}

// Applies only to eggs that came with a breeder. The job in breed slot 0 names the parents by pet
// index; if the job, the player, either parent or the egg's definition is missing, nothing is
// marked.
void NewEggDialog::markEggTypeAsSeen(const EggPtr& held) {
    if (!m_FromBreeder || !held)
        return;
    const auto job = BM::getAppointmentData(m_FromBreeder, BM::kAppointmentTypeBreed, 0);
    const auto& player = Player::player();
    if (!job || !player)
        return;
    const auto parentOne = player->getPetByPetIndex(job->getParentOnePetIndex());
    const auto parentTwo = player->getPetByPetIndex(job->getParentTwoPetIndex());
    const auto definition = managers::MonsterManager::getTagByID(held->getMonsterId());
    if (!parentOne || !parentTwo || !definition)
        return;
    // The egg's own element goes first, then those of parent one and parent two.
    player->markElementAsSeenInBreeding(definition->getElementId(), parentOne->getElementId(),
                                        parentTwo->getElementId());
}

void NewEggDialog::cleanupInternal() {
    if (m_SellButton)
        m_SellButton->removeClickFunction();
    if (m_IncubateButton) {
        m_IncubateButton->removeClickFunction();
        if (m_IncubateTarget)
            HudServices::get().removeTutorialTarget(kIncubateTarget, nullptr);
    }
    if (m_IncubateFullButton)
        m_IncubateFullButton->removeClickFunction();
    removeVariable(HudVariableManager::kValueLoot);
    // No binding outlives the dialog: the incubator-full action reads the egg before the close.
    removeVariable(HudVariableManager::kValueEggData);
    // Releases whatever the callback holds on to. Copies handed out by completion() are
    // unaffected.
    m_Callback = nullptr;
    Dialog::cleanupInternal();
}

// ---- the sale confirmation ------------------------------------------------------------------

ConfirmationDialogSellEgg::ConfirmationDialogSellEgg(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmSellEggDialogMC"), nullptr, std::move(callback), options) {
    takeTexts(options);
    // Both options default to null, so the dialog also opens when a caller leaves them out.
    m_CallBackDialog = engine::Utils::getObjectVal(options, "fromDialog", rt::Value::null());
    m_EggHold = engine::Utils::getObjectVal(options, "eggData", rt::Value::null());
}

// Replaces the base version without calling it, as initClose does: this art has its own accept and
// decline buttons, while the click handling stays with the base class.
void ConfirmationDialogSellEgg::initButtons() {
    m_AcceptButton = findButton("SellEggDialogButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

void ConfirmationDialogSellEgg::initClose() {
    m_DeclineButton = findButton("NoThanksDialogButtonMC");
    if (m_DeclineButton)
        m_DeclineButton->addClickFunction([this](rt::MouseEvent& event) { onDeclineClick(event); });
}

void ConfirmationDialogSellEgg::initVariablesInternal() {
    // Null when no egg was passed; the loot and rarity helpers both accept that.
    const auto held = m_EggHold.as<managers::vo::EggDataVO>();
    addVariable(m_EggHold, HudVariableManager::kValueEggData);
    addVariable(eggLoot(held), HudVariableManager::kValueLoot);
    eggSetRarityText(*this, eggRarityName(held));
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogSellEgg::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    // Cleared before the call so the answer goes out once at most. The result is the single
    // argument, which onSellClick's lambda reads as the front element.
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    callback({rt::Value(m_ReturnValue)});
}

void ConfirmationDialogSellEgg::cleanupInternal() {
    removeVariable(HudVariableManager::kValueEggData);
    removeVariable(HudVariableManager::kValueLoot);
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
