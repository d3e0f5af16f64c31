#include "game/hud/buttons/AttackButton.h"

#include "engine/app/LocalizationManager.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "game/hud/HudServices.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/combat/CampaignManager.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/text/TextField.h"

namespace game::hud {

namespace {

constexpr std::string_view kAttackButtonTarget = "campaign button";

// The art's timeline stands still before the button is built on it.
HudElement::DisplayPtr attackButtonStopped(HudElement::DisplayPtr display) {
    engine::Utils::stop(display.get());
    return display;
}

} // namespace

RT_DEFINE_CLASS(AttackButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<AttackButton>&) {})

AttackButton::AttackButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(attackButtonStopped(std::move(display)), parent) {}

AttackButton::~AttackButton() = default;

void AttackButton::constructed() {
    ButtonElement::constructed();
    addClickFunction([this](rt::MouseEvent& event) { onClick(event); });
    HudServices::get().addTutorialTarget(kAttackButtonTarget, m_Display);
}

void AttackButton::onClick(rt::MouseEvent&) {
    const auto& player = Player::player();
    if (player && player->checkBattleEggQueue())
        return;
    if (player && player->checkBattleCrystalQueue())
        return;
    managers::CampaignManager::showMap(nullptr, nullptr, true, false);
}

void AttackButton::updateDisplayInternal() {
    const auto& player = Player::player();
    const bool cargo = player && (player->checkBattleEggQueueWithoutWindow() || player->hasBattleCrystal());
    const std::string_view face = cargo ? kFaceViewCargo : kFaceAttack;
    auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get());
    const int before = clip ? clip->currentFrame() : 0;
    if (clip)
        clip->gotoAndStop(face);
    const bool entered = clip && clip->currentFrame() != before;
    auto* container = getDisplayAsContainer();
    auto field = container ? std::dynamic_pointer_cast<rt::TextField>(container->getChildByName("toggleText"))
                           : nullptr;
    if (field) {
        auto element = std::dynamic_pointer_cast<HudText>(getChildElementByDisplay(field.get()));
        // The field holds the face's tag only as the timeline enters the face;
        // after that it shows the localised text (its element localises the
        // tag it starts with), which is no tag to look up again.
        auto tag = m_FaceTags.find(face);
        if (tag == m_FaceTags.end()) {
            const std::string authored = entered || !element ? field->text() : element->getStartText();
            tag = m_FaceTags.emplace(std::string(face), authored).first;
        }
        const std::string text = managers::LocalizationManager::msg(tag->second);
        if (element) {
            element->setText(text);
        } else {
            field->setText(text);
            engine::TextUtils::selectWhichTextFormatForTextField(text, *field, false);
            engine::TextUtils::resizeTextToTextfield(*field);
        }
    }
    ButtonElement::updateDisplayInternal();
}

// The tutorials must not point at a button that is gone.
void AttackButton::cleanupInternal() {
    ButtonElement::cleanupInternal();
    HudServices::get().removeTutorialTarget(kAttackButtonTarget, nullptr);
}

} // namespace game::hud
