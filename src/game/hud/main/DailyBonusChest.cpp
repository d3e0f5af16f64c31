/*
 * Shows one reward chest, from its resting state to its opening animation. Initialisation looks up
 * the clips of the art, hides the bonus, fills it from the reward in scope and sets the lock and
 * the chest's resting frame. showReward then starts the chest clip and an enter-frame listener,
 * which reveals and scales the bonus until the clip reaches its last frame. Cleanup drops the
 * listener too, for a chest that goes away in mid-animation.
 */
#include "game/hud/main/DailyBonusChest.h"

#include "engine/defs/loot/RewardTag.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/RewardImage.h"
#include "game/hud/common/HudText.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/text/TextField.h"

#include <functional>
#include <string>

namespace game::hud {

namespace {

// The text element over a field somewhere below the element, or null.
std::shared_ptr<HudText> dailyBonusChestTextOf(const HudElement& element, const rt::DisplayObject* field) {
    // Searches depth first and compares display pointers, so an element is matched by identity and
    // not by name; an element is tested before its own children.
    for (const auto& child : element.children()) {
        if (auto text = std::dynamic_pointer_cast<HudText>(child); text && text->getDisplay().get() == field)
            return text;
        if (auto found = dailyBonusChestTextOf(*child, field))
            return found;
    }
    return nullptr;
}

std::shared_ptr<rt::DisplayObject> dailyBonusChestChild(const rt::DisplayObject* parent,
                                                        std::string_view name) {
    // The cast of a null pointer gives null, so a missing parent yields null like one that is not
    // a container, and lookups can be chained unchecked.
    const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(parent);
    return container ? container->getChildByName(name) : nullptr;
}

} // namespace

RT_DEFINE_CLASS(DailyBonusChest, "com.vexmoor.game.hud.main", HudElement,
                [](rt::ClassBuilder<DailyBonusChest>&) {})

DailyBonusChest::DailyBonusChest(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

DailyBonusChest::~DailyBonusChest() = default;

void DailyBonusChest::initVariablesInternal() {
    HudElement::initVariablesInternal();
    initBehaviour();
}

void DailyBonusChest::initBehaviour() {
    // The whole chest takes the tap.
    if (auto* container = getDisplayAsContainer())
        container->setMouseChildren(false);
    // The bonus must be found before updateDailyBonusDisplay runs below, as that looks for its
    // picture and text inside it.
    m_DailyBonus = dailyBonusChestChild(m_Display.get(), "theBonus");
    if (m_DailyBonus) {
        m_DailyBonus->setVisible(false);
        m_DailyBonus->setScaleX(0);
        m_DailyBonus->setScaleY(0);
    }
    m_Goodies = getValue(HudVariableManager::kValueReward).as<engine::RewardTag>();
    if (m_Goodies)
        updateDailyBonusDisplay();
    m_DailyChest = std::dynamic_pointer_cast<rt::MovieClip>(dailyBonusChestChild(m_Display.get(), "chest"));
    if (!m_DailyChest)
        throw rt::ReferenceError("DailyBonusChest: the art has no clip \"chest\"", 1009);
    m_DailyChest->gotoAndStop(1);
    auto lock = getChildElementByName("lock");
    if (!lock)
        throw rt::ReferenceError("DailyBonusChest: the art has no element \"lock\"", 1009);
    // m_DoesShowLock is read during this setup, so a later showLock call does not change the
    // display by itself.
    lock->getDisplay()->setVisible(m_DoesShowLock);
    // Already opened: the chest rests open.
    if (!m_DoesShowLock && !m_Goodies)
        m_DailyChest->gotoAndStop(m_DailyChest->totalFrames());
}

void DailyBonusChest::updateDailyBonusDisplay() {
    auto image =
        std::dynamic_pointer_cast<rt::MovieClip>(dailyBonusChestChild(m_DailyBonus.get(), "rewardImage"));
    switch (m_Goodies->m_Type) {
    case engine::RewardTag::kRewardTypeGameVar: {
        if (image)
            RewardImage::showRewardFrame(*image, m_Goodies->m_GameVar);
        const auto field = dailyBonusChestChild(m_DailyBonus.get(), "rewardText");
        const std::string value = std::to_string(m_Goodies->getValue());
        // A text element over the field takes precedence; a bare text field is written to
        // directly, and with neither the value is not written.
        if (auto text = dailyBonusChestTextOf(*this, field.get()))
            text->setText(value);
        else if (auto* plain = dynamic_cast<rt::TextField*>(field.get()))
            plain->setText(value);
        break;
    }
    default:
        // Eggs, crystals, talismans, runes and items: the generic picture, the
        // reward bound for whatever in the art shows it.
        if (image)
            RewardImage::showRewardFrame(*image, RewardImage::kFallbackFrame);
        addVariable(rt::Value(m_Goodies), HudVariableManager::kValueReward);
        break;
    }
}

void DailyBonusChest::showReward() {
    // Needs the clip that initBehaviour found. The listener is removed with a newly made binding,
    // so removal relies on bindings of the same object and method comparing equal.
    m_DailyChest->gotoAndPlay(1);
    m_DailyChest->addEventListener(rt::Event::kEnterFrame,
                                   rt::bind(this, &DailyBonusChest::showDailyBonusAnimation));
}

void DailyBonusChest::showDailyBonusAnimation(rt::Event&) {
    const int frame = m_DailyChest->currentFrame();
    if (frame == m_DailyChest->totalFrames()) {
        m_DailyChest->stop();
        m_DailyChest->removeEventListener(rt::Event::kEnterFrame,
                                          rt::bind(this, &DailyBonusChest::showDailyBonusAnimation));
        return;
    }
    if (frame < kAnimationSwitch || !m_DailyBonus)
        return;
    m_DailyBonus->setVisible(true);
    // The scale climbs by fifths: frame 5 gives (0 + 1) / 5 = 0.2 and frame 9 gives (4 + 1) / 5 =
    // 1.0; the sequence repeats every five frames.
    const double scale = static_cast<double>(frame % 5 + 1) / 5;
    m_DailyBonus->setScaleX(scale);
    m_DailyBonus->setScaleY(scale);
    // Centred on the chest after scaling, from the size the bonus has at this frame.
    m_DailyBonus->setX(m_DailyChest->x() + m_DailyChest->width() / 2 - m_DailyBonus->width() / 2);
    m_DailyBonus->setY(m_DailyChest->y() + m_DailyChest->height() / 2 - m_DailyBonus->height() / 2);
}

void DailyBonusChest::cleanupInternal() {
    removeVariable(HudVariableManager::kValueReward);
    if (m_DailyChest)
        m_DailyChest->removeEventListener(rt::Event::kEnterFrame,
                                          rt::bind(this, &DailyBonusChest::showDailyBonusAnimation));
    HudElement::cleanupInternal();
}

} // namespace game::hud
