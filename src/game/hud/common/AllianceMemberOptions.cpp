/*
 * Shows the actions open to the player on one alliance member and carries out the one pressed.
 * Buttons are matched to child art once at construction; each redraw then reads the member bound
 * as "friend", decides button by button what is allowed, stacks the allowed ones and fits the
 * background. A press works on the member bound at that moment, asks for confirmation before a
 * kick or a rank change, and ends by dispatching "complete" from the panel's display.
 */
#include "game/hud/common/AllianceMemberOptions.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/player/Player.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/loot/GiftManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/sound/SoundManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <optional>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(AllianceMemberOptions, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<AllianceMemberOptions>&) {})

namespace {

using managers::AllianceManager;
using managers::FriendsInfoVO;

// The values index both m_Buttons and s_ButtonDisplayTypes, so their order must match that array.
// For example, kOptionsKick is 3 and entry 3 is "KickOutButtonMC".
enum MemberOptionsButton : size_t { kOptionsVisit, kOptionsGift, kOptionsProfile, kOptionsKick, kOptionsLieutenant, kOptionsCaptain, kOptionsLeader };

// The order the redraw treats (and stacks) the buttons in.
constexpr std::array<size_t, 7> kMemberOptionsShowOrder = {kOptionsVisit, kOptionsProfile, kOptionsGift, kOptionsKick,
                                                          kOptionsLieutenant, kOptionsCaptain, kOptionsLeader};

// Empty means the gap has not been taken yet. Keeping it in a function-local static creates it on
// first use, whatever order other statics are set up in.
std::optional<double>& memberOptionsBufferSize() {
    static std::optional<double> size;
    return size;
}

AllianceMemberOptions::RedrawObserver& memberOptionsObserver() {
    static AllianceMemberOptions::RedrawObserver observer;
    return observer;
}

// An unset or broken UI scale counts as 1.
double memberOptionsScale() {
    const double scale = Globals::s_GlobalScale;
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// Only the last three buttons stand for a rank. The others give -1, so callers should come here
// only from the rank cases.
int32_t memberOptionsRank(size_t index) {
    switch (index) {
    case kOptionsLieutenant:
        return AllianceManager::kAllianceRankLieutenant;
    case kOptionsCaptain:
        return AllianceManager::kAllianceRankCaptain;
    case kOptionsLeader:
        return AllianceManager::kAllianceRankLeader;
    default:
        return -1;
    }
}

rt::Value memberOptionsArguments(std::initializer_list<rt::Value> values) {
    auto list = rt::Array::create();
    for (const rt::Value& value : values)
        list->push(value);
    return rt::Value(list);
}

// Packs the title, text and callback parameters under the keys handed to the simple confirmation
// dialog. The callbacks in onButtonClick don't rely on callbackParams; they capture the member
// themselves.
rt::Value memberOptionsConfirmation(const std::string& info, rt::Value callbackParams) {
    auto options = rt::Object::create();
    options->set("title", rt::Value(managers::LocalizationManager::msg("Alliance")));
    options->set("info", rt::Value(info));
    options->set("callbackParams", std::move(callbackParams));
    return rt::Value(options);
}

// Only a first argument that is a number equal to 1 counts as consent. An empty list, a null or a
// boolean is taken as a refusal.
bool memberOptionsAccepted(const std::vector<rt::Value>& arguments) {
    return !arguments.empty() && arguments[0].isNumber() && arguments[0].toInt32() == 1;
}

} // namespace

double AllianceMemberOptions::s_BufferSize() {
    auto& size = memberOptionsBufferSize();
    // Once taken, the gap stays fixed even if the UI scale changes, until resetBufferSize clears
    // it. At scale 2 it is 5 / 2 = 2.5 units.
    if (!size)
        size = 5 / memberOptionsScale();
    return *size;
}

void AllianceMemberOptions::resetBufferSize() {
    memberOptionsBufferSize().reset();
}

void AllianceMemberOptions::setRedrawObserver(RedrawObserver observer) {
    memberOptionsObserver() = std::move(observer);
}

bool AllianceMemberOptions::hasValidOptionsForMember(const FriendsInfoVO& member) {
    return member.friendID != Globals::playerID && member.friendID != 0;
}

AllianceMemberOptions::AllianceMemberOptions(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

AllianceMemberOptions::~AllianceMemberOptions() = default;

void AllianceMemberOptions::constructed() {
    HudElement::constructed();
    initButtons();
}

void AllianceMemberOptions::initButtons() {
    // Matches children by the class name of their art. The first match keeps its slot, and a child
    // that isn't a ButtonElement leaves the slot null, which the rest of the class has to allow
    // for.
    for (const auto& child : m_Children) {
        const std::string type = child->getDisplay()->qualifiedClassName();
        if (!m_Background && type == kBackgroundClass)
            m_Background = child;
        for (size_t index = 0; index < s_ButtonDisplayTypes.size(); ++index) {
            if (m_Buttons[index] || type != s_ButtonDisplayTypes[index])
                continue;
            m_Buttons[index] = std::dynamic_pointer_cast<ButtonElement>(child);
            // The index is captured by value because the loop variable is gone by the time of a
            // click. The handler also holds a raw this, which is why cleanupInternal removes it.
            if (m_Buttons[index])
                m_Buttons[index]->addClickFunction([this, index](rt::MouseEvent&) { onButtonClick(index); });
        }
    }
}

void AllianceMemberOptions::cleanupInternal() {
    for (auto& button : m_Buttons) {
        if (button)
            button->removeClickFunction();
    }
    m_Shown.clear();
    // A profile still loading ends its wait with the panel.
    m_ProfileLoader.cancel();
    HudElement::cleanupInternal();
}

std::shared_ptr<FriendsInfoVO> AllianceMemberOptions::member() const {
    return FriendsInfoBinding::member(getValue("friend"));
}

std::shared_ptr<ButtonElement> AllianceMemberOptions::button(std::string_view artClass) const {
    for (size_t index = 0; index < s_ButtonDisplayTypes.size(); ++index) {
        if (s_ButtonDisplayTypes[index] == artClass)
            return m_Buttons[index];
    }
    return nullptr;
}

AllianceMemberOptions::Host* AllianceMemberOptions::host() const {
    // Walks up from the direct parent, so the nearest ancestor that implements Host wins. Null
    // means the panel is used without a host.
    for (HudElement* parent = m_Parent; parent; parent = parent->m_Parent) {
        if (auto* found = dynamic_cast<Host*>(parent))
            return found;
    }
    return nullptr;
}

void AllianceMemberOptions::updateDisplayInternal() {
    const auto bound = member();
    m_Display->setVisible(static_cast<bool>(bound));
    // Cleared even when no member is bound, so shownButtons() never reports buttons from an
    // earlier member.
    m_Shown.clear();
    if (bound) {
        // Gifts, kicks and rank changes need a member of the player's own alliance who holds a
        // member rank. The profile button doesn't depend on this.
        const bool mine = bound->allianceId == AllianceManager::playerAllianceId() &&
                          AllianceManager::rankIsMember(bound->allianceRank);
        const auto& local = Player::player();
        for (const size_t index : kMemberOptionsShowOrder) {
            bool shown = false;
            switch (index) {
            // The visit button is never offered: shown stays false, so it is disabled and hidden
            // on each redraw.
            case kOptionsVisit:
                break;
            case kOptionsProfile:
                // Without a local player there is no one to compare with, so the profile is
                // offered for any bound member.
                shown = !local || bound->friendID != local->playerID;
                break;
            case kOptionsGift:
                shown = mine && local && local->canGiveGift(rt::num::toInt32(bound->friendID));
                break;
            case kOptionsKick:
                shown = mine && AllianceManager::canRemoveMember(*bound);
                break;
            default:
                shown = mine && AllianceManager::canChangeMemberRank(*bound, memberOptionsRank(index));
                break;
            }
            const auto& button = m_Buttons[index];
            if (!button)
                continue;
            // Set in both directions, since the same buttons are reused from member to member.
            // This also undoes the disabling that follows a queued gift if another gift is
            // allowed.
            button->setEnabled(shown);
            button->getDisplay()->setVisible(shown);
            if (shown)
                m_Shown.push_back(button);
        }
        reOrganizeWindow(m_Background, m_Shown);
    }
    // Called last and also when nothing is bound, so the observer sees the finished state of the
    // redraw.
    if (const auto& observer = memberOptionsObserver())
        observer(*this);
}

void AllianceMemberOptions::reOrganizeWindow(const std::shared_ptr<HudElement>& background,
                                             const std::vector<std::shared_ptr<ButtonElement>>& buttons) {
    // With no buttons there is no starting place to stack from, so the background keeps its height
    // and the host isn't called.
    if (buttons.empty())
        return;
    const double gap = s_BufferSize();
    const double start = buttons.front()->getDisplay()->y();
    // The first button stays where it is and sets the top of the stack. With a gap of 5, a start
    // of 10 and two buttons 30 high, the second goes to 10 + 30 + 5 = 45 and next ends at 80.
    double next = start + buttons.front()->getDisplay()->height() + gap;
    for (size_t index = 1; index < buttons.size(); ++index) {
        const auto& display = buttons[index]->getDisplay();
        display->setY(next);
        next += display->height() + gap;
    }
    // The span from start to next already includes the gap after the last button. In the example
    // at scale 1, the height is 10 + (80 - 10) = 80.
    if (background)
        background->getDisplay()->setHeight(10 / memberOptionsScale() + (next - start));
    if (Host* placement = host())
        placement->repositionMemberOptions(*this);
}

void AllianceMemberOptions::onButtonClick(size_t index) {
    const auto bound = member();
    if (!bound)
        return;
    // The host may drop the panel when it hears "complete".
    const auto self = std::static_pointer_cast<AllianceMemberOptions>(shared_from_this());
    const Host* placement = host();
    // Read now and passed to the dialog callbacks as a plain bool, so they don't need the panel or
    // its host when the answer comes later.
    const bool fromAllianceWindow = placement && placement->isAllianceWindowMemberList();
    switch (index) {
    case kOptionsVisit:
        updateDisplay();
        break;
    case kOptionsGift:
        // The button is disabled only if the gift was queued, which blocks a second press until a
        // redraw decides again.
        if (managers::GiftManager::queueGiveGiftToPlayer(bound->level, rt::num::toInt32(bound->friendID),
                                                        kGiftSource) &&
            m_Buttons[kOptionsGift])
            m_Buttons[kOptionsGift]->setEnabled(false);
        break;
    case kOptionsProfile:
        showProfile(*bound);
        break;
    case kOptionsKick: {
        const std::string info = managers::LocalizationManager::msg(
            "alliance_kick_confirm_prompt", memberOptionsArguments({rt::Value(bound->name)}));
        HudCreationManager::confirmationDialogSimple(
            [bound, fromAllianceWindow](const std::vector<rt::Value>& arguments) {
                // The callback shares ownership of the member, so the answer applies to the one
                // that was pressed even if the panel has since been bound to another.
                if (memberOptionsAccepted(arguments))
                    AllianceManager::removeMember(*bound, fromAllianceWindow);
            },
            memberOptionsConfirmation(info, memberOptionsArguments({FriendsInfoBinding::of(bound)})));
        break;
    }
    default: {
        const int32_t rank = memberOptionsRank(index);
        const std::string info = managers::LocalizationManager::msg(
            "alliance_change_rank_confirm_prompt",
            memberOptionsArguments({rt::Value(bound->name), rt::Value(AllianceManager::rankNameFromRank(rank))}));
        HudCreationManager::confirmationDialogSimple(
            [bound, rank, fromAllianceWindow](const std::vector<rt::Value>& arguments) {
                if (!memberOptionsAccepted(arguments))
                    return;
                // The sound follows the direction of the change: a new rank that compares at least
                // 1 above the member's present one plays the promotion sound. The comparison comes
                // before changeMemberRank so that it uses the rank held until then.
                managers::SoundManager::play(AllianceManager::rankCompare(rank, bound->allianceRank) >= 1
                                                 ? "alliance_promote_member"
                                                 : "alliance_demote_member",
                                             0, rt::Value::null());
                AllianceManager::changeMemberRank(*bound, rank, fromAllianceWindow);
            },
            memberOptionsConfirmation(info, memberOptionsArguments({FriendsInfoBinding::of(bound),
                                                                    rt::Value(rank)})));
        break;
    }
    }
    // Reached after every case, without waiting for a confirmation or a profile to finish.
    rt::Event complete(std::string(kEventComplete), false, false);
    m_Display->dispatchEvent(complete);
}

void AllianceMemberOptions::showProfile(const FriendsInfoVO& member) {
    // One request at a time: a press while one waits adds no second wait.
    if (m_ProfileLoader.isPending())
        return;
    HudServices::get().chatKeepExtended(true);
    // The load callback captures nothing from the panel. cleanupInternal cancels a pending load,
    // so closing the panel also gives up the profile dialog.
    m_ProfileLoader.load(rt::num::toInt32(member.friendID), std::string(kLoadingKey),
                         [](const OtherPlayerLoader::PlayerPtr& record, const OtherPlayerLoader::InfoPtr& info) {
                             HudServices::get().chatKeepExtended(true);
                             HudCreationManager::playerInfoDialog(record, PlayerInfoBinding::of(info), true);
                         });
}

} // namespace game::hud
