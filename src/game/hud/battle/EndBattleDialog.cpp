/*
 * Presents the result of a battle and turns the player's way out into a return value. The
 * constructor closes queued egg and crystal dialogs, holds what they were about, and keeps a
 * queued loot dialog, so that Done and Try again can bring these up one at a time before the
 * dialog closes. A victory also runs a frame-driven sequence: first the stars with their rewards,
 * then the counting lunar and experience totals. The egg, crystal and fuel answers come back
 * through weak pointers, and m_ReturnValue carries the final answer: done, try again or exit.
 */
#include "game/hud/battle/EndBattleDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/playfield/Playfield.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Utils.h"
#include "game/battle/Battle.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudEvent.h"
#include "game/hud/breeding/BattleEggDialogs.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/TipsManager.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/text/TextField.h"

// The crystal dialog may still be its stand-in, which keeps the crystal as its first argument.
#if __has_include("game/hud/breeding/NewCrystalDialog.h")
#include "game/hud/breeding/NewCrystalDialog.h"
// Tells endBattleCrystalOf which dialog class it is compiled against, as the two differ in how
// they give out the crystal.
#define VEX_END_BATTLE_CRYSTAL_DIALOG_BUILT 1
#else
#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"
#endif

#include <cmath>
#include <limits>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kEndBattleLog = "EndBattleDialog";
constexpr std::string_view kEndBattleArt = "EndOfBattleDialogMC";
constexpr std::string_view kEndBattleEggSource = "wild battle victory";
// Serves as the variable's name and as the stem of its indexed name: the first two rewards bound
// become reward0 and reward1.
constexpr std::string_view kEndBattleReward = "reward";
// The order is a contract: the index is the bit position in m_Outcome.stars and the slot in
// m_StarRewards. Index 2 thus ties timeStar to the bit of value 4 and to a reward whose
// getStarReward() is 2.
constexpr const char* kEndBattleStars[] = {"winStar", "lunarStar", "timeStar"};
// NewCrystalDialog's answers.
constexpr int32_t kCrystalSell = 801;
constexpr int32_t kCrystalDone = 802;
constexpr int32_t kCrystalCrystalizer = 803;
constexpr int32_t kCrystalCargo = 804;

// Lunar totals from outside records: an overflow holds at the limit.
int32_t endBattleAddLunar(int32_t total, int32_t more) {
    // The builtin adds without signed overflow, which would be undefined behaviour. An overflow
    // needs two operands of the same sign, so the sign of the second alone picks the limit:
    // 2147483000 plus 1000 gives 2147483647.
    int32_t sum = 0;
    if (__builtin_add_overflow(total, more, &sum))
        return more > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    return sum;
}

// Typed pointers convert to rt::Object here, so one helper serves eggs, crystals, rewards and
// dialogs. An empty pointer becomes the null value and not a value wrapped around an empty
// pointer.
rt::Value endBattleValue(const std::shared_ptr<rt::Object>& object) {
    return object ? rt::Value(object) : rt::Value::null();
}

std::shared_ptr<tracked::CrystalDataVO> endBattleCrystalOf(const NewCrystalDialog& dialog) {
#ifdef VEX_END_BATTLE_CRYSTAL_DIALOG_BUILT
    return dialog.getCrystal();
#else
    // The empty check guards the index: a dialog without arguments reads as having no crystal.
    return dialog.arguments().empty() ? nullptr : dialog.arguments()[0].as<tracked::CrystalDataVO>();
#endif
}

// Finds the first queued dialog whose dynamic type is T or derives from it, or null. The result
// shares ownership, so the dialog stays alive while the constructor reads and closes it.
template <typename T> std::shared_ptr<T> endBattleQueued() {
    for (const auto& queued : managers::DialogManager::queueSnapshot()) {
        if (auto typed = std::dynamic_pointer_cast<T>(queued))
            return typed;
    }
    return nullptr;
}

} // namespace

// Registers the tip under a name, to be read from the object that initVariablesInternal binds as
// "info", which is this dialog.
RT_DEFINE_CLASS(EndBattleDialog, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<EndBattleDialog>& c) { c.reader("getBattleTip", &EndBattleDialog::getBattleTip); })

EndBattleDialog::EndBattleDialog(Callback callback, const battle::Battle& battle, ItemsPtr items, PlanetPtr planet,
                                 BattleTagPtr battleTag)
    : EndBattleDialog(std::move(callback), battle.outcome(), std::move(items), std::move(planet),
                      std::move(battleTag)) {}

// The gained items are made non-null first, because the lunar total and several later methods read
// them without a check. Nothing here may call shared_from_this(), which has no owner during
// construction; the steps that need it sit in initVariablesInternal and in the click handling.
EndBattleDialog::EndBattleDialog(Callback callback, const battle::BattleOutcome& outcome, ItemsPtr items,
                                 PlanetPtr planet, BattleTagPtr battleTag)
    : ConfirmationDialog(createArt(kEndBattleArt), nullptr, std::move(callback), rt::Value::null()),
      m_Outcome(outcome), m_GainedItems(std::move(items)), m_PlanetTag(std::move(planet)),
      m_CampaignBattleTag(std::move(battleTag)) {
    // The record is read throughout; a missing one reads as nothing gained.
    if (!m_GainedItems)
        m_GainedItems = std::make_shared<battle::EndBattleItemsVO>();
    m_BattleTag = endBattleValue(m_CampaignBattleTag);
    // Only the dialog is closed: the egg itself is read from the player below, and the Done and
    // Try again handlers open a dialog for it again.
    if (const auto egg = endBattleQueued<NewBattleEggDialog>())
        egg->close();
    if (const auto& player = Player::player())
        m_EggHold = endBattleValue(player->getFirstEggData());
    // The crystal is taken out of the dialog before close(), so the hold does not depend on what
    // closing leaves behind.
    if (const auto crystal = endBattleQueued<NewCrystalDialog>()) {
        m_CrystalHold = endBattleValue(endBattleCrystalOf(*crystal));
        crystal->close();
    }
    // The flag lookup gives a bare pointer, so the queue is searched for the same address to
    // obtain a shared owner. Unlike the egg and crystal dialogs this one is not closed, since
    // pushLootDialog shows this very object later.
    if (auto* flagged = managers::DialogManager::getDialogByFlag(kDialogFlagEndBattleItem)) {
        for (const auto& queued : managers::DialogManager::queueSnapshot()) {
            if (queued.get() == flagged)
                m_CallBackDialog = endBattleValue(std::dynamic_pointer_cast<Dialog>(queued));
        }
    }

    auto* root = dynamic_cast<rt::MovieClip*>(m_Display.get());
    // Lunar taken in the fight and lunar awarded for it form one total, to which
    // initVariablesInternal may still add currency rewards.
    m_EndLunarJacked = endBattleAddLunar(m_Outcome.lunarTaken, m_GainedItems->m_LunarAwarded);
    if (m_Outcome.victory) {
        if (root) {
            // The frame is chosen before the children are looked up, because a movie clip can hold
            // different children on different frames.
            root->gotoAndStop("victory");
            // A star the art lacks is stored as null instead of being skipped, so positions stay
            // in step with the star bits.
            for (const char* name : kEndBattleStars)
                m_SpecificStars.push_back(std::dynamic_pointer_cast<rt::MovieClip>(root->getChildByName(name)));
            // The share is a fraction, scaled and then rounded to a whole percentage: 0.456 shows
            // as 46%.
            if (auto captured = std::dynamic_pointer_cast<rt::TextField>(root->getChildByName("lunarCaptured")))
                captured->setText(std::to_string(static_cast<int64_t>(std::round(100 * m_Outcome.lunarShare))) +
                                  "%");
        }
        m_SpecificStarPosition = 0;
        m_EndXpGained = m_GainedItems->m_XpGained;
        // Only a victory enters this state; constructed() tests it to decide whether to listen to
        // frames.
        m_CurrentAnimationState = kShowSpecificStars;
        campaign::CampaignPlanetsScrollMap::reloadSelectedPlanet(m_PlanetTag);
    } else if (root) {
        root->gotoAndStop("defeat");
    }
}

EndBattleDialog::~EndBattleDialog() = default;

void EndBattleDialog::constructed() {
    ConfirmationDialog::constructed();
    // The flag records that the listener is attached, so stopListeningToFrames can be called from
    // more than one place. After a defeat there is nothing to animate and no listener is added.
    if (m_CurrentAnimationState == kShowSpecificStars) {
        addEventListener(rt::Event::kEnterFrame, rt::bind(this, &EndBattleDialog::showAnimationStateMachine));
        m_ListeningToFrames = true;
    }
    displayMedals();
}

// ---- set-up ----

void EndBattleDialog::initVariablesInternal() {
    ConfirmationDialog::initVariablesInternal();
    addVariable(rt::Value(shared_from_this()), "info");
    // Both texts start at 0. On a victory showValuesIncreasing raises them; on a defeat
    // updateDisplayInternal writes the lunar total directly.
    m_EndLunarText = std::dynamic_pointer_cast<HudText>(getChildElementByName("lunarThatGotJacked"));
    if (m_EndLunarText) {
        m_EndLunarText->setAbbrieviatedText(kAbbreviateFrom);
        m_EndLunarText->setText("0");
    }
    m_ExpGainedText = std::dynamic_pointer_cast<HudText>(getChildElementByName("xpGained"));
    if (m_ExpGainedText)
        m_ExpGainedText->setText("0");
    if (!m_GainedItems->m_Rewards)
        return;
    // Rewards part ways here: those of stars 0 to 2 wait in m_StarRewards until their star is
    // shown, while the others are bound at once and take the lowest indexes. With rewards of star
    // -1, 1 and -1, the two starless ones become reward0 and reward1, and the star's reward
    // becomes reward2 if that star was won.
    m_RewardIndex = 0;
    for (const auto& reward : *m_GainedItems->m_Rewards) {
        if (!reward)
            continue;
        const int32_t star = reward->getStarReward();
        if (star > 2)
            rt::Log::error(kEndBattleLog, "EndBattleDialog: reward of star " + std::to_string(star) +
                                              " past the three stars; shown as a reward of no star");
        // A negative star counts as starless without being logged. Both bounds are needed, as the
        // value is cast to an unsigned index into three slots.
        if (star >= 0 && star <= 2) {
            // A later reward of the same star replaces an earlier one.
            m_StarRewards[static_cast<size_t>(star)] = reward;
            continue;
        }
        bindReward(reward);
        // A currency reward is shown as a reward and also counts towards the lunar total: 500 with
        // a reward of 200 makes 700.
        if (reward->m_Type == engine::RewardTag::kRewardTypeGameVar && reward->m_GameVar == "currency")
            m_EndLunarJacked = endBattleAddLunar(m_EndLunarJacked, reward->getValue());
    }
    if (auto threeStar = std::dynamic_pointer_cast<HudText>(getChildElementByName("threeStarText"))) {
        std::vector<std::shared_ptr<managers::vo::SpawnInfoVO>> spawns;
        if (m_CampaignBattleTag) {
            for (const auto& spawn : engine::TagListFields::records<managers::vo::SpawnInfoVO>(
                     m_CampaignBattleTag->m_SpawnInfo, "m_SpawnInfo", kEndBattleLog))
                spawns.push_back(spawn);
        }
        // Without a battle tag the call gets a null pointer, which keeps that case apart from a
        // battle with an empty spawn list. The time is in milliseconds and the text takes whole
        // seconds, rounded down: 90500 becomes 90.
        const int32_t milliseconds = battle::Battle::thirdStarTime(m_CampaignBattleTag ? &spawns : nullptr);
        auto parameters = rt::Array::create();
        parameters->push(rt::Value(static_cast<int32_t>(std::floor(milliseconds / 1000.0))));
        threeStar->setText(managers::LocalizationManager::msg("battle_three_star", rt::Value(parameters)));
    }
}

// Set-up and the star animation both bind through here, so m_RewardIndex is at once the next free
// index and the number of rewards bound, which cleanupInternal relies on.
void EndBattleDialog::bindReward(const std::shared_ptr<engine::RewardTag>& reward) {
    addVariable(endBattleValue(reward), kEndBattleReward, std::string(kEndBattleReward) + std::to_string(m_RewardIndex));
    ++m_RewardIndex;
}

void EndBattleDialog::updateDisplayInternal() {
    ConfirmationDialog::updateDisplayInternal();
    // A defeat shows its final lunar at once.
    if (!m_Outcome.victory && m_EndLunarText)
        m_EndLunarText->setText(engine::Utils::numberWithCommas(m_EndLunarJacked));
}

void EndBattleDialog::displayMedals() {
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    // Names the art does not hold are skipped, so the lists may name more children than a given
    // frame has.
    const auto hide = [container](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (const auto child = container->getChildByName(name))
                child->setVisible(false);
        }
    };
    if (m_GainedItems->m_IsPvpBattle) {
        const auto medals =
            std::dynamic_pointer_cast<HudText>(getChildElementByName(m_Outcome.victory ? "medalsWon" : "medalsLost"));
        if (medals)
            medals->setText(std::to_string(m_GainedItems->m_MedalsDifference));
        // The art holds both medal groups in one place: the other result's goes.
        if (m_Outcome.victory)
            hide({"medalsLost", "medalsSymbolLost", "medalsBgFail"});
        else
            hide({"medalsWon", "medalsPlus", "medalsSymbol", "medalsText"});
    } else {
        // A campaign battle has no medals: neither group shows.
        hide({"medalsWon", "medalsPlus", "medalsSymbol", "medalsText", "medalsBg"});
        hide({"medalsLost", "medalsSymbolLost", "medalsBgFail"});
    }
}

// ---- buttons ----

void EndBattleDialog::initClose() {
    // Done, Exit and Try again are the only ways out.
}

void EndBattleDialog::initButtons() {
    m_AcceptButton = findButton("DoneButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
    m_ExitButton = findButton("ExitBattleButtonMC");
    if (m_ExitButton)
        m_ExitButton->addClickFunction([this](rt::MouseEvent& event) { onExitClick(event); });
    if (m_GainedItems->m_IsPvpBattle)
        layOutPvpButtons();
    // Try again can be absent from the art, disabled when canReBattle() refuses, hidden for a PvP
    // battle or without a planet, or live. Only a live button gets a click function, and choose()
    // tests for exactly that.
    m_DeclineButton = findButton("TryAgainDialogButtonMC");
    if (!m_DeclineButton)
        return;
    if (!managers::TutorialManager::canReBattle()) {
        m_DeclineButton->setEnabled(false);
        return;
    }
    if (m_GainedItems->m_IsPvpBattle || !m_PlanetTag) {
        m_DeclineButton->getDisplay()->setVisible(false);
        return;
    }
    m_DeclineButton->addClickFunction([this](rt::MouseEvent& event) { onDeclineClick(event); });
}

// Places the buttons by the medal background. For a background at x 100 with width 80 the middle
// is 140, so after a defeat a button 60 wide gets x 110. After a victory only the accept button
// moves, here to 100 - 30 - 5 = 65.
void EndBattleDialog::layOutPvpButtons() {
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    auto bg = container->getChildByName("medalsBg");
    if (!bg)
        bg = container->getChildByName("medalsBgFail");
    if (!bg)
        return;
    const double middle = bg->x() + bg->width() * 0.5;
    if (m_Outcome.victory) {
        if (m_AcceptButton)
            m_AcceptButton->getDisplay()->setX(bg->x() - m_AcceptButton->getDisplay()->width() * 0.5 - 5);
        return;
    }
    if (m_AcceptButton)
        m_AcceptButton->getDisplay()->setX(middle - m_AcceptButton->getDisplay()->width() * 0.5);
    if (m_ExitButton)
        m_ExitButton->getDisplay()->setX(middle - m_ExitButton->getDisplay()->width() * 0.5);
}

// Runs the click handlers themselves, so a choice made in code passes through the same egg,
// crystal, fuel and loot steps as a click. Try again without a live button falls through to
// accept, as does an unknown value.
void EndBattleDialog::choose(int32_t returnType) {
    if (returnType == kReturnTypeExit)
        withBackKeyEvent([this](rt::MouseEvent& event) { onExitClick(event); });
    else if (returnType == kReturnTypeFalse && m_DeclineButton && m_DeclineButton->getClickFunction())
        withBackKeyEvent([this](rt::MouseEvent& event) { onDeclineClick(event); });
    else
        withBackKeyEvent([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

// Back prefers exit and acts as Done when the art has no exit button; with neither button it does
// nothing.
void EndBattleDialog::onAndroidBackButton() {
    if (m_ExitButton)
        withBackKeyEvent([this](rt::MouseEvent& event) { onExitClick(event); });
    else if (m_AcceptButton)
        withBackKeyEvent([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

// Exit goes straight to close() and skips the egg, crystal and loot steps of the other two
// buttons.
void EndBattleDialog::onExitClick(rt::MouseEvent&) {
    m_ReturnValue = kReturnTypeExit;
    close();
}

// Done.
void EndBattleDialog::onAcceptClick(rt::MouseEvent&) {
    // One click starts one step: a waiting egg comes first, then a held crystal, then the loot
    // dialog, and a plain close when none of them applies. The egg and crystal steps return at
    // once because their follow-ups decide how the dialog ends.
    if (const auto& player = Player::player(); player && player->checkBattleEggQueueWithoutWindow()) {
        HudCreationManager::dealWithBattleEggDialog(m_EggHold.as<managers::vo::EggDataVO>(),
                                                    std::string(kEndBattleEggSource),
                                                    followUp(&EndBattleDialog::onDealWithBattleEggAccept));
        return;
    }
    if (const auto crystal = m_CrystalHold.as<tracked::CrystalDataVO>()) {
        HudCreationManager::newCrystalDialog(crystal, followUp(&EndBattleDialog::onDealWithBattleCrystalAccept));
        return;
    }
    if (!m_CallBackDialog.as<Dialog>()) {
        m_ReturnValue = kReturnTypeTrue;
        close();
        return;
    }
    pushLootDialog(false);
}

// Try again.
void EndBattleDialog::onDeclineClick(rt::MouseEvent&) {
    if (const auto& player = Player::player(); player && player->checkBattleEggQueueWithoutWindow()) {
        HudCreationManager::dealWithBattleEggDialog(m_EggHold.as<managers::vo::EggDataVO>(),
                                                    std::string(kEndBattleEggSource),
                                                    followUp(&EndBattleDialog::onDealWithBattleEgg));
        return;
    }
    if (const auto crystal = m_CrystalHold.as<tracked::CrystalDataVO>()) {
        HudCreationManager::newCrystalDialog(crystal, followUp(&EndBattleDialog::onDealWithBattleCrystal));
        return;
    }
    // Fuel is checked ahead of the loot dialog, because once that dialog closes, onLootDialogClose
    // ends this one without looking at fuel.
    if (!canPayPlanetFuel()) {
        openFuelPurchase();
        return;
    }
    if (!m_CallBackDialog.as<Dialog>()) {
        m_ReturnValue = kReturnTypeFalse;
        close();
        return;
    }
    pushLootDialog(true);
}

bool EndBattleDialog::canPayPlanetFuel() const {
    // Without a player the answer is no; without a planet the cost asked for is 0.
    const auto& player = Player::player();
    return player && player->canPayFuel(m_PlanetTag ? m_PlanetTag->getBattleFuelCost() : 0);
}

void EndBattleDialog::openFuelPurchase() {
    auto options = rt::Object::create();
    options->set("planet", endBattleValue(m_PlanetTag));
    // The weak pointer keeps the purchase callback from holding this dialog alive, and isClosed()
    // covers a dialog that still exists but has already ended.
    const std::weak_ptr<EndBattleDialog> weak = std::static_pointer_cast<EndBattleDialog>(shared_from_this());
    HudCreationManager::purchaseFuelFromBattleDialog(
        [weak](const std::vector<rt::Value>& arguments) {
            const auto self = weak.lock();
            if (!self || self->isClosed())
                return;
            self->onReturnFromPurchaseFuel(arguments.empty() || !arguments[0].isNumber() ? kReturnTypeFalse
                                                                                          : arguments[0].toInt32());
        },
        rt::Value(options));
}

void EndBattleDialog::pushLootDialog(bool rebattle) {
    const auto loot = m_CallBackDialog.as<Dialog>();
    if (!loot)
        return;
    // While the listener is attached, a further push adds no second one, and the choice stored
    // with the first push stands.
    if (!m_ListeningToLootDialog) {
        m_LootRebattle = rebattle;
        loot->addEventListener(kEventTypeClose, rt::bind(this, &EndBattleDialog::onLootDialogClose));
        m_ListeningToLootDialog = true;
    }
    managers::DialogManager::pushDialog(loot);
}

// ---- follow-ups ----

EndBattleDialog::Callback EndBattleDialog::followUp(void (EndBattleDialog::*handler)(int32_t)) {
    // Turns a member function into a dialog callback. A strong pointer here would keep this dialog
    // alive for as long as the other dialog holds the callback; with a weak one, an answer that
    // comes too late is dropped.
    const std::weak_ptr<EndBattleDialog> weak = std::static_pointer_cast<EndBattleDialog>(shared_from_this());
    return [weak, handler](const std::vector<rt::Value>& arguments) {
        const auto self = weak.lock();
        if (!self || self->isClosed())
            return;
        // A stand-in's answer without a result is none this dialog handles.
        ((*self).*handler)(arguments.empty() || !arguments[0].isNumber() ? -1 : arguments[0].toInt32());
    };
}

void EndBattleDialog::onLootDialogClose(rt::Event& event) {
    // A close event that is not a HudEvent, or whose data has no "exit" entry, counts as not
    // exiting.
    const auto* data = dynamic_cast<HudEvent*>(&event);
    const bool exit = data && engine::Utils::getObjectVal(data->m_Data, "exit", rt::Value(false)).toBoolean();
    if (const auto loot = m_CallBackDialog.as<Dialog>())
        loot->removeEventListener(kEventTypeClose, rt::bind(this, &EndBattleDialog::onLootDialogClose));
    // The flag and the hold are reset even when this dialog is already closed, so cleanupInternal
    // does not try to remove the listener again.
    m_ListeningToLootDialog = false;
    m_CallBackDialog = rt::Value::null();
    if (isClosed())
        return;
    // An exit from the loot dialog outranks the button that led to it. Otherwise m_LootRebattle
    // brings back that button's answer: false for Try again, true for Done.
    m_ReturnValue = exit ? kReturnTypeExit : (m_LootRebattle ? kReturnTypeFalse : kReturnTypeTrue);
    close();
}

void EndBattleDialog::onReturnFromPurchaseFuel(int32_t) {
    // The purchase dialog has bought the fuel: buying here would pay twice.
    if (m_CallBackDialog.as<Dialog>()) {
        // The loot dialog still has to be shown, and its close event then ends this dialog with
        // the try-again answer.
        pushLootDialog(true);
        return;
    }
    close();
}

// Callers set m_ReturnValue before the call, because a busy incubator replaces it with exit;
// setting it afterwards would undo that. When no incubator is found the answer stays as it was.
// Closing is left to the callers.
void EndBattleDialog::placeEgg(const std::shared_ptr<rt::Object>& eggObject) {
    const auto egg = std::dynamic_pointer_cast<managers::vo::EggDataVO>(eggObject);
    managers::AppointmentOptions options;
    options.eggData = egg;
    const auto tile = managers::BuildingManager::getBestIncubator(options);
    if (!tile)
        return;
    if (managers::BuildingManager::canScheduleAppointment(tile, managers::BuildingManager::kAppointmentTypeIncubate,
                                                          managers::BuildingManager::kAppointmentSlotIdle,
                                                          options) != 0) {
        // A busy incubator: out of the battle, with the camera on it and its dialog open.
        m_ReturnValue = kReturnTypeExit;
        if (const auto playfield = engine::Playfield::getInstance())
            playfield->panToIsoPos(tile->pos, 1.5);
        managers::BuildingManager::handleBuildingClick(tile);
        return;
    }
    const auto held = m_EggHold.as<managers::vo::EggDataVO>();
    // The callback captures the egg and not this dialog, as the callers close the dialog right
    // after. The player is looked up again when the callback runs, since there may be none by
    // then.
    managers::BuildingManager::startEggPlacement(
        held, kEndBattleEggSource,
        [held] {
            if (const auto& player = Player::player())
                player->removeEggFromBattleEggQueue(held);
        },
        true);
}

// The egg dialog's answer after Try again.
void EndBattleDialog::onDealWithBattleEgg(int32_t result) {
    // An answer of 0 places the egg and 1 goes on without placing it; with anything else the
    // dialog stays open for another click.
    if (result == 0) {
        m_ReturnValue = kReturnTypeFalse;
        placeEgg(m_EggHold.asObject());
        close();
    } else if (result == 1) {
        m_ReturnValue = kReturnTypeFalse;
        if (canPayPlanetFuel())
            close();
        else
            openFuelPurchase();
    }
}

// The egg dialog's answer after Done.
void EndBattleDialog::onDealWithBattleEggAccept(int32_t result) {
    if (result == 1) {
        m_ReturnValue = kReturnTypeTrue;
        close();
    } else if (result == 0) {
        // Nothing placed (no incubator) still continues: 0 would fight again.
        m_ReturnValue = kReturnTypeTrue;
        const auto& player = Player::player();
        if (const auto egg = player ? player->getFirstEggData() : nullptr)
            placeEgg(egg);
        // The test follows placeEgg so that an unfinished tutorial leads to exit whatever the
        // placement decided.
        if (!managers::TutorialManager::tutorialComplete(managers::TutorialManager::kTutorialBuyBreeder))
            m_ReturnValue = kReturnTypeExit;
        close();
    }
}

// The crystal dialog's answer after Try again.
void EndBattleDialog::onDealWithBattleCrystal(int32_t result) {
    // A sold crystal is dropped from the hold, so another click on Try again does not offer it a
    // second time. The answer is set ahead of the fuel check, so it is already in place when the
    // purchase's follow-up closes the dialog.
    if (result == kCrystalSell || result == kCrystalDone) {
        if (result == kCrystalSell)
            m_CrystalHold = rt::Value::null();
        m_ReturnValue = kReturnTypeFalse;
        if (canPayPlanetFuel())
            close();
        else
            openFuelPurchase();
    } else if (result == kCrystalCrystalizer || result == kCrystalCargo) {
        m_ReturnValue = kReturnTypeExit;
        close();
    }
}

// The crystal dialog's answer after Done.
void EndBattleDialog::onDealWithBattleCrystalAccept(int32_t result) {
    // No fuel is checked here, unlike after Try again, because Done does not lead to another
    // battle.
    if (result == kCrystalSell || result == kCrystalDone) {
        m_ReturnValue = kReturnTypeTrue;
        close();
    } else if (result == kCrystalCrystalizer || result == kCrystalCargo) {
        m_ReturnValue = kReturnTypeTrue;
        if (m_CrystalHold.as<tracked::CrystalDataVO>() ||
            !managers::TutorialManager::tutorialComplete(managers::TutorialManager::kTutorialBuyBreeder))
            m_ReturnValue = kReturnTypeExit;
        close();
    }
}

// ---- the animation ----

void EndBattleDialog::showAnimationStateMachine(rt::Event&) {
    // Each frame runs one step of the current state. A step changes the state itself, so the next
    // state starts on the following frame, and the listener comes off one frame after the last
    // count.
    switch (m_CurrentAnimationState) {
    case kShowSpecificStars:
        showSpecificStars();
        break;
    case kShowValuesIncreasing:
        showValuesIncreasing();
        break;
    case kFinishedAnimations:
        stopListeningToFrames();
        break;
    default:
        break;
    }
}

void EndBattleDialog::showSpecificStars() {
    if (m_FrameCounter >= kWaitForFrameSpecificStars) {
        const auto position = static_cast<size_t>(m_SpecificStarPosition);
        // One bit stands for one star: a value of 5 plays winStar and timeStar and passes over
        // lunarStar.
        if ((m_Outcome.stars & (1u << m_SpecificStarPosition)) != 0) {
            if (position < m_SpecificStars.size() && m_SpecificStars[position])
                m_SpecificStars[position]->gotoAndPlay(2);
            // The reward is bound just before updateDisplay(), so it appears together with its
            // star. The reward of a star that was not won is never bound.
            if (const auto reward = m_StarRewards[position]) {
                bindReward(reward);
                managers::SoundManager::playIgnoreSoundCheck("reward_loot");
            }
            updateDisplay();
        }
        m_FrameCounter = 0;
        if (++m_SpecificStarPosition >= 3)
            m_CurrentAnimationState = kShowValuesIncreasing;
    }
    // This also runs after the reset, which leaves the counter at 1. With a wait of 10, a star
    // handled on frame n is followed by the next on frame n + 10, and a star not won still takes
    // its turn.
    ++m_FrameCounter;
}

void EndBattleDialog::showValuesIncreasing() {
    ++m_FrameCounter;
    // The counter goes on from the 1 left by the star phase. Both totals grow by the same share
    // and are rounded down, so 1501 shows as 750 at half way; on the last frame the share is
    // exactly 1 and the full totals stand.
    const double share = static_cast<double>(m_FrameCounter) / kFramesToShowTextIncrease;
    if (m_EndLunarText)
        m_EndLunarText->setText(engine::Utils::numberWithCommas(std::floor(m_EndLunarJacked * share)));
    if (m_ExpGainedText)
        m_ExpGainedText->setText(engine::Utils::numberWithCommas(std::floor(m_EndXpGained * share)));
    if (m_FrameCounter % kLunarPostBattleFrames == 0)
        managers::SoundManager::playIgnoreSoundCheck("lunar_postbattle");
    if (m_FrameCounter >= kFramesToShowTextIncrease)
        m_CurrentAnimationState = kFinishedAnimations;
}

void EndBattleDialog::stopListeningToFrames() {
    // Both the finished animation and clean-up come here, and the flag turns the second call into
    // a no-op.
    if (!m_ListeningToFrames)
        return;
    removeEventListener(rt::Event::kEnterFrame, rt::bind(this, &EndBattleDialog::showAnimationStateMachine));
    m_ListeningToFrames = false;
}

// ---- the tip ----

std::string EndBattleDialog::getBattleTip() const {
    // Picks the first tip whose flag bit is clear and which the player has not seen. With flags 1
    // and nothing seen, the first test fails on its bit and the second gives the tip on higher
    // level beasts. Without a player no tip counts as seen.
    const uint32_t flags = m_GainedItems ? m_GainedItems->m_ConditionalTipFlag : 0;
    const auto& player = Player::player();
    const auto seen = [&player](uint32_t bit) { return player && player->hasSeenAdvanceTip(bit); };
    if ((flags & 1u) == 0 && !seen(1))
        return managers::LocalizationManager::msg("conditionaltip_execute_strong_element_attack");
    if ((flags & 2u) == 0 && !seen(2))
        return managers::LocalizationManager::msg("conditionaltip_higher_level_beasts");
    if ((flags & 4u) == 0 && !seen(4))
        return managers::LocalizationManager::msg("conditionaltip_party_efficient");
    // This test is the reverse of the three above: when it holds, all four conditional tips are
    // used up, as with flags 15, and a general combat tip takes over. If there is none, the text
    // is empty.
    if ((flags & 8u) != 0 || seen(8)) {
        const auto tip = managers::TipsManager::getTipFromCategoryCombat();
        return tip ? tip->getTipText() : std::string();
    }
    return managers::LocalizationManager::msg("conditionaltip_beast_assigned_target");
}

// ---- clean-up ----

void EndBattleDialog::cleanupInternal() {
    removeVariable("info");
    // The frame listener goes before the star clips and star rewards are cleared, because its
    // handler reads both.
    stopListeningToFrames();
    // The loot dialog is a separate object that can outlive this one, so a listener still attached
    // to it is taken off here.
    if (m_ListeningToLootDialog) {
        if (const auto loot = m_CallBackDialog.as<Dialog>())
            loot->removeEventListener(kEventTypeClose, rt::bind(this, &EndBattleDialog::onLootDialogClose));
        m_ListeningToLootDialog = false;
    }
    if (m_ExitButton)
        m_ExitButton->removeClickFunction();
    // The index counts starless and star rewards alike: after three were bound, reward0 to reward2
    // are removed, and with none bound the loop does not run.
    for (int32_t index = 0; index < m_RewardIndex; ++index)
        removeVariable(kEndBattleReward, std::string(kEndBattleReward) + std::to_string(index));
    m_SpecificStars.clear();
    m_StarRewards = {};
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
