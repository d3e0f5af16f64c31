// The pet card's training step: the checks, the payment, the four-step
// animation and the floating gains of attack, defense and lunar production.

#include "game/hud/pets/PetInfoDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/util/TextUtils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/common/HudText.h"
#include "managers/sound/SoundManager.h"
#include "managers/store/StoreManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/filters/GlowFilter.h"
#include "rt/lang/Object.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <cmath>
#include <optional>
#include <string>

namespace game::hud::dialog {

namespace {

// Indexed by the animation step from 0 to 3, so the level-up sound belongs to the last step.
// updateTrainAnimation checks the range before it reads.
constexpr const char* kTrainingSounds[] = {"monster_gain_xp_tier_one", "monster_gain_xp_tier_two",
                                           "monster_gain_xp_tier_three", "monster_level_up"};

// The format and the filters below live in function statics shared by all cards: built at the
// first use, emptied by reset.
std::optional<rt::TextFormat>& floatingFormatSlot() {
    static std::optional<rt::TextFormat> format;
    return format;
}

std::vector<std::shared_ptr<rt::BitmapFilter>>& floatingFiltersSlot() {
    static std::vector<std::shared_ptr<rt::BitmapFilter>> filters;
    return filters;
}

// Math.round: halves go up.
double petInfoRound(double value) {
    // Differs from std::round for negative halves: -2.5 becomes -2 here, where std::round gives
    // -3.
    return std::floor(value + 0.5);
}

std::string petInfoGain(double now, double before) {
    // Rounds both values before subtracting, so that the gain is the difference of the two rounded
    // numbers: from 10.4 to 12.6 it shows +3, not the +2 of the rounded difference 2.2.
    const double gain = petInfoRound(now) - petInfoRound(before);
    return "+" + std::to_string(static_cast<long long>(gain));
}

} // namespace

const rt::TextFormat& PetInfoDialog::floatingTextFormat() {
    auto& format = floatingFormatSlot();
    if (!format)
        format = rt::TextFormat(engine::TextUtils::kTextFormatGameFont().font, 30, 0xFFFF00);
    return *format;
}

const std::vector<std::shared_ptr<rt::BitmapFilter>>& PetInfoDialog::floatingTextFilters() {
    auto& filters = floatingFiltersSlot();
    if (filters.empty())
        filters.push_back(rt::GlowFilter::create(0x000000, 1.0, 4, 4, 2, 1, false, false));
    return filters;
}

void PetInfoDialog::reset() {
    // References handed out earlier by floatingTextFormat are invalid after this; the next call
    // builds a new format.
    floatingFormatSlot().reset();
    floatingFiltersSlot().clear();
}

void PetInfoDialog::onTrainClick() {
    // A click during the animation is ignored, so that a second step cannot be paid before the
    // first has finished and m_PrevStats is not overwritten.
    if (m_TrainAnimationRunning || !m_PetInfo)
        return;
    using managers::LocalizationManager;
    if (m_PetInfo->inBreeding()) {
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_8_title"),
                                       LocalizationManager::msg("infodialog_9_info"));
        return;
    }
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    if (!pet)
        return;
    const int32_t code = pet->canTrain();
    // These two states end the click without a message, while the states below explain why the pet
    // cannot train.
    if (code == engine::Pet::kPetStatusMaxLevel || code == engine::Pet::kPetStatusMustEvolve)
        return;
    if (code == engine::Pet::kPetStatusInCryo || code == engine::Pet::kPetStatusInBreeding ||
        code == engine::Pet::kPetStatusInIncubation || code == engine::Pet::kPetStatusInFusion) {
        HudCreationManager::infoDialog(LocalizationManager::msg("infodialog_14_title"),
                                       LocalizationManager::msg("infodialog_17_info"));
        return;
    }
    const auto costs = pet->getTrainingCosts();
    if (managers::StoreManager::hasCosts(costs, false, -1)) {
        // The values must be taken before train() changes the pet; showChangeInLevel subtracts
        // them once the animation ends.
        m_PrevStats = game::vo::PreviousPetStatsVO(pet->attack(), pet->defense(), pet->maxHealth(), pet->speed(),
                                                   pet->lunarProductionPerHour(), 0);
        managers::StoreManager::payCosts(costs, "pet training", rt::Value(true));
        pet->train();
        startTrainAnimation();
        return;
    }
    auto data = rt::Object::create();
    // Only the first cost is shown in the dialog; an empty list or a null entry counts as 0.
    data->set("lunarAmount", rt::Value(costs.empty() || !costs[0] ? 0.0 : costs[0]->value()));
    data->set("modifier", rt::Value(Macro::getVal("Train_To_Max_Discount", 0, 0)));
    // Held weakly, so that the dialog may outlive the card and a late answer finds nothing to
    // call.
    const std::weak_ptr<PetInfoDialog> card = sharedAs<PetInfoDialog>();
    HudCreationManager::insufficientFundsLunarDialog(
        [card](const std::vector<rt::Value>& answer) {
            const auto alive = card.lock();
            if (alive && !alive->isCleanedUp())
                alive->onTrainRetry(answer.empty() ? 0 : answer[0].toInt32());
        },
        rt::Value(data));
}

void PetInfoDialog::onTrainRetry(int32_t result) {
    // Runs the whole click again, not just the payment, so the pet's state and the funds are
    // checked anew after the dialog.
    if (result == ConfirmationDialog::kReturnTypeTrue)
        onTrainClick();
}

void PetInfoDialog::startTrainAnimation() {
    if (m_TrainAnimationRunning)
        return;
    m_TrainAnimationRunning = true;
    m_TrainAnimationCounter = 0;
    m_TrainAnimationProgress = 0;
    // The flag is set together with the listener, and stopTrainAnimation removes the listener only
    // while the flag is set. Both must name the same object and method.
    addEventListener(rt::Event::kEnterFrame, rt::bind(this, &PetInfoDialog::onEnterFrame));
    m_ListeningToEnterFrame = true;
    if (m_TrainButton)
        m_TrainButton->disable();
    if (m_LevelToMaxButton)
        m_LevelToMaxButton->disable();
}

void PetInfoDialog::stopTrainAnimation() {
    m_TrainAnimationRunning = false;
    m_TrainAnimationCounter = 0;
    // A pet at the maximum level keeps the progress at 4; any other starts its next training from
    // 0. The value is set before the redraw that follows.
    m_TrainAnimationProgress = m_PetInfo && m_PetInfo->level() == kMaxPetLevel ? 4 : 0;
    updateDisplay();
    if (m_ListeningToEnterFrame) {
        removeEventListener(rt::Event::kEnterFrame, rt::bind(this, &PetInfoDialog::onEnterFrame));
        m_ListeningToEnterFrame = false;
    }
}

void PetInfoDialog::updateTrainAnimation() {
    m_TrainAnimationCounter += 1;
    // The counter must exceed kSingleTrainTime, so a step lasts one frame more than that number:
    // with 10, the step comes on the 11th frame.
    if (m_TrainAnimationCounter <= kSingleTrainTime)
        return;
    m_TrainAnimationCounter = 0;
    // Taken before the increment, so the first step plays sound 0 and the fourth plays sound 3,
    // after which the progress is 4.
    const int32_t step = m_TrainAnimationProgress;
    m_TrainAnimationProgress += 1;
    if (step >= 0 && step <= 3)
        managers::SoundManager::play(kTrainingSounds[step], 0, rt::Value::null());
    if (m_ExperienceFillBar)
        m_ExperienceFillBar->updateDisplay();
}

void PetInfoDialog::onEnterFrame(rt::Event&) {
    updateTrainAnimation();
    // Progress 4 means that all four steps are done; until then a frame only advances the
    // animation.
    if (m_TrainAnimationProgress <= 3)
        return;
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    // A pet that now has to evolve gets no floating gains, but the animation is stopped all the
    // same.
    if (pet && !pet->mustEvolve())
        showChangeInLevel(m_PrevStats);
    stopTrainAnimation();
}

void PetInfoDialog::showChangeInLevel(const game::vo::PreviousPetStatsVO& prev) {
    // Ends a display that is still running, so that the frame listener is not added twice and the
    // texts start from a clean state.
    cleanupFloatingText();
    auto* container = getDisplayAsContainer();
    const auto pet = MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
    if (!container || !pet)
        return;
    for (const auto& text : m_FloatingText) {
        if (text)
            container->addChild(text);
    }
    const auto& format = floatingTextFormat();
    // Writes one gain and puts it over the stat it belongs to. A missing text is skipped; a
    // missing stat leaves the gain where it was.
    const auto place = [&](const std::shared_ptr<rt::TextField>& text, const std::string& shown,
                           const std::shared_ptr<HudText>& over, bool halfWidth) {
        if (!text)
            return;
        text->setText(shown);
        text->setTextFormat(format, -1, -1);
        text->setFilters(floatingTextFilters());
        if (!over)
            return;
        const auto& anchor = over->getDisplay();
        const auto* field = dynamic_cast<const rt::TextField*>(anchor.get());
        // Only a text field has a text width; any other display counts as 0.
        const double textWidth = field ? field->textWidth() : 0;
        // With an anchor at x 100, 80 wide, and a text width of 30, the gain lands at 100 + 40 +
        // 15 = 155 with halfWidth and at 115 without it.
        text->setX(anchor->x() + (halfWidth ? anchor->width() * 0.5 : 0) + textWidth * 0.5);
        text->setY(anchor->y());
    };
    // The slots are fixed: 0 for attack, 1 for defense, 2 for lunar production, whose earlier
    // value is kept in m_Coinage.
    place(m_FloatingText[0], petInfoGain(pet->attack(), prev.m_Attack), m_PetAttack, true);
    place(m_FloatingText[1], petInfoGain(pet->defense(), prev.m_Defense), m_PetDefense, true);
    place(m_FloatingText[2], petInfoGain(pet->lunarProductionPerHour(), prev.m_Coinage), m_PetLunarGain, false);
    m_FrameCounter = 0;
    addEventListener(rt::Event::kEnterFrame, rt::bind(this, &PetInfoDialog::showChangeInLevelAnimation));
    m_ListeningToFloating = true;
}

void PetInfoDialog::showChangeInLevelAnimation(rt::Event&) {
    for (const auto& text : m_FloatingText) {
        if (!text)
            continue;
        text->setY(text->y() - kFloatingGravity);
        // Fades in step with the counter: at half of kFramesForAnimation the alpha is 0.5. The
        // cast keeps the division from being done in whole numbers.
        text->setAlpha(1.0 - static_cast<double>(m_FrameCounter) / kFramesForAnimation);
    }
    // Tested after the fade, so the texts are removed on the frame where the counter equals
    // kFramesForAnimation and the alpha has reached 0.
    if (m_FrameCounter > kFramesForAnimation - 1)
        cleanupFloatingText();
    m_FrameCounter += 1;
}

void PetInfoDialog::cleanupFloatingText() {
    // The flag makes repeated calls harmless, such as the one at the start of showChangeInLevel
    // when nothing is floating.
    if (m_ListeningToFloating) {
        removeEventListener(rt::Event::kEnterFrame, rt::bind(this, &PetInfoDialog::showChangeInLevelAnimation));
        m_ListeningToFloating = false;
    }
    auto* container = getDisplayAsContainer();
    for (auto text = m_FloatingText.rbegin(); text != m_FloatingText.rend(); ++text) {
        // Takes off only texts that are on display. They stay in m_FloatingText and are added
        // again for the next gain.
        if (*text && (*text)->parent() && container)
            container->removeChild(text->get());
    }
}

} // namespace game::hud::dialog
