/*
 * Decides whether one rank change is on offer for the member bound as "friend" and words the
 * button to match. The rank is derived from the art class, so one class serves three buttons and
 * stores no rank of its own. The label is looked up once during construction; each display update
 * then reads the member afresh, asks AllianceManager whether the change is allowed, and sets
 * visibility, enabling and text from the answer.
 */
#include "game/hud/alliance/AllianceRankButton.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/common/HudText.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"

#include <functional>

namespace game::hud {

RT_DEFINE_CLASS(AllianceRankButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<AllianceRankButton>&) {})

AllianceRankButton::AllianceRankButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

AllianceRankButton::~AllianceRankButton() = default;

int32_t AllianceRankButton::targetRankOf(std::string_view artClass) {
    if (artClass == "PromoteToLeaderButtonMC")
        return managers::AllianceManager::kAllianceRankLeader;
    if (artClass == "PromoteToCaptainButtonMC")
        return managers::AllianceManager::kAllianceRankCaptain;
    if (artClass == "PromoteToLieutenantButtonMC")
        return managers::AllianceManager::kAllianceRankLieutenant;
    // updateDisplayInternal takes any negative rank as "not a rank button" and leaves such a
    // button untouched.
    return -1;
}

int32_t AllianceRankButton::targetRank() const {
    return targetRankOf(m_Display->qualifiedClassName());
}

void AllianceRankButton::constructed() {
    ButtonElement::constructed();
    // The first text anywhere below the button.
    std::function<std::shared_ptr<HudText>(const HudElement&)> findText =
        [&findText](const HudElement& element) -> std::shared_ptr<HudText> {
        // Depth first: a child is tested before what lies below it, and its whole branch before
        // the next child.
        for (const auto& child : element.children()) {
            if (auto text = std::dynamic_pointer_cast<HudText>(child))
                return text;
            if (auto below = findText(*child))
                return below;
        }
        return nullptr;
    };
    m_Label = findText(*this);
}

void AllianceRankButton::updateDisplayInternal() {
    using managers::AllianceManager;
    const auto member = FriendsInfoBinding::member(getValue("friend"));
    // Without a member the button is only disabled; its visibility and label stay as the last
    // update left them.
    if (!member) {
        setEnabled(false);
        return;
    }
    const int32_t rank = targetRank();
    if (rank < 0)
        return;
    const bool shown = member->allianceId == AllianceManager::playerAllianceId() &&
                       AllianceManager::rankIsMember(member->allianceRank) &&
                       AllianceManager::canChangeMemberRank(*member, rank);
    m_Display->setVisible(shown);
    setEnabled(shown);
    if (!m_Label)
        return;
    const std::string name = AllianceManager::rankNameFromRank(rank);
    // A negative result picks the promotion text and a positive one the demotion text; an equal
    // rank shows the bare rank name.
    const int32_t direction = AllianceManager::rankCompare(member->allianceRank, rank);
    if (direction == 0) {
        m_Label->setText(name);
        return;
    }
    auto arguments = rt::Array::create();
    arguments->push(rt::Value(name));
    m_Label->setText(managers::LocalizationManager::msg(direction < 0 ? "alliance_promote" : "alliance_demote",
                                                        rt::Value(arguments)));
}

} // namespace game::hud
