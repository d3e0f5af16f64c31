/*
 * Shows a battle shared in the alliance chat: its stars, spoils, opponent and a button that
 * replays it. Each redraw starts with setInfo, which takes the record and opponent from the bound
 * message, decodes the attack text and binds both for the child elements. While they are missing,
 * the row shows blanks and listens to the second timer, which tries again until they are there and
 * then redraws. Figures and wording are told from the sharer's side, which sharerAttacked derives
 * from the record.
 */
#include "game/hud/chat/ReplayShare.h"

#include "engine/app/LocalizationManager.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/TimeManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud {

namespace {

constexpr const char* kAttackRecordValue = "attackRecord";
constexpr const char* kFriendValue = "friend";
// An opponent outside any alliance.
constexpr int32_t kNoAlliance = -1;

} // namespace

// The two figures can be read by name on the row itself, which initVariablesInternal binds as a
// variable.
RT_DEFINE_CLASS(ReplayShare, "com.vexmoor.game.hud.chat", HudElement, [](rt::ClassBuilder<ReplayShare>& c) {
    c.reader("lunarStolen", &ReplayShare::lunarStolen);
    c.reader("medalDelta", &ReplayShare::medalDelta);
})

ReplayShare::ReplayShare(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

// Only the removing half of listenToTimer runs here; the adding half needs weak_from_this, which
// is of no use during destruction.
ReplayShare::~ReplayShare() {
    listenToTimer(false);
}

// The opponent is the other party, so the sharer attacked exactly when the opponent defended. With
// opponent 7, a record whose defender is 7 is the sharer's attack, and one whose defender is 3 is
// the sharer's defence.
bool ReplayShare::sharerAttacked() const {
    return hasInfo() && m_Record->m_DefenderId == m_Opponent->m_Id;
}

int32_t ReplayShare::lunarStolen() const {
    return hasInfo() ? m_Record->m_LunarStolen : 0;
}

int32_t ReplayShare::medalDelta() const {
    if (!hasInfo())
        return 0;
    // The same record gives a different change for each side, so the side the sharer fought on
    // picks the mode.
    return managers::PvpManager::getMedalsDeltaFromRecord(*m_Record, sharerAttacked()
                                                                          ? managers::PvpManager::kOffensiveOffensive
                                                                          : managers::PvpManager::kOffensiveDefensive);
}

std::shared_ptr<rt::MovieClip> ReplayShare::clip(const char* name) const {
    const auto* container = getDisplayAsContainer();
    return container ? std::dynamic_pointer_cast<rt::MovieClip>(container->getChildByName(name)) : nullptr;
}

// A child missing from the art is passed over.
void ReplayShare::showChild(const char* name, bool shown) const {
    const auto* container = getDisplayAsContainer();
    if (const auto child = container ? container->getChildByName(name) : nullptr)
        child->setVisible(shown);
}

void ReplayShare::initVariablesInternal() {
    m_StarOneDisplay = clip("star1");
    m_StarTwoDisplay = clip("star2");
    m_StarThreeDisplay = clip("star3");
    if (const auto* container = getDisplayAsContainer()) {
        m_LunarsLogo = container->getChildByName("lunarLogo");
        m_MedalsLogo = container->getChildByName("medalLogo");
    }
    m_ReplayTypeText = std::dynamic_pointer_cast<HudText>(getChildElementByName("opponentType"));
    m_ReplayButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("replayButton"));
    m_LunarInfo = std::dynamic_pointer_cast<HudText>(getChildElementByName("info$lunarStolen"));
    m_MedalInfo = std::dynamic_pointer_cast<HudText>(getChildElementByName("info$medalDelta"));
    m_Sign = std::dynamic_pointer_cast<HudText>(getChildElementByName("sign"));
    if (m_ReplayButton) {
        // The button may outlive the row or be pressed after its clean-up, so the handler holds
        // the row weakly and checks both.
        const std::weak_ptr<rt::Object> weak = weak_from_this();
        m_ReplayButton->addClickFunction([weak](rt::MouseEvent&) {
            if (const auto self = std::static_pointer_cast<ReplayShare>(weak.lock()); self && !self->isCleanedUp())
                self->onReplayClick();
        });
    }
    // Bound before the base initialises, so the row's figures are already there for whatever the
    // base sets up.
    addVariable(rt::Value(std::static_pointer_cast<rt::Object>(shared_from_this())), HudVariableManager::kValueInfo);
    HudElement::initVariablesInternal();
}

// ---- the message's record and opponent ----

void ReplayShare::setInfo() {
    m_Message = AllianceMessageBinding::message(getValue("chatMessage"));
    m_Record = m_Message ? m_Message->m_ReplayRecord : nullptr;
    m_Opponent = m_Message ? m_Message->m_ReplayOpponent : nullptr;
    // Off until proven playable: it comes back on only below, once a record has decoded and its
    // version is valid. A missing record, empty text or failed decoding leaves it off.
    if (m_ReplayButton)
        m_ReplayButton->setEnabled(false);
    if (!hasInfo()) {
        // Nothing else here waits for the data, so the timer brings setInfo back each time it
        // fires.
        listenToTimer(true);
        return;
    }
    // Records come from other members: decoded once per text, bounded by the decoder.
    if (!m_Decoded || m_DecodedText != m_Record->m_AttackRecord) {
        // Marks the attempt, not its success. Text that yields no data is not decoded again on
        // every redraw, only when the text changes.
        m_Decoded = true;
        m_DecodedText = m_Record->m_AttackRecord;
        m_ReplayData = m_DecodedText.empty() ? nullptr : battle::BattleRecordData::toRecord(m_DecodedText);
    }
    if (m_ReplayButton && m_ReplayData)
        m_ReplayButton->setEnabled(m_ReplayData->validVersion());
    // Bound under fixed names, which cleanupInternal uses to remove them.
    addVariable(BattleLogRecordBinding::of(m_Record), kAttackRecordValue);
    addVariable(PlayerInfoBinding::of(m_Opponent), kFriendValue);
    listenToTimer(false);
}

void ReplayShare::listenToTimer(bool on) {
    const auto& timer = managers::TimeManager::secondTimer();
    // A held listener id means listening. Asking for the state already in force does nothing, so
    // setInfo can call this on every pass without adding a second listener.
    if (!timer || on == (m_TimerListener != rt::kNoListener))
        return;
    if (!on) {
        timer->removeEventListener(m_TimerListener);
        m_TimerListener = rt::kNoListener;
        return;
    }
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    m_TimerListener = timer->addEventListener(rt::Event::kTimer, [weak](rt::Event&) {
        if (const auto self = std::static_pointer_cast<ReplayShare>(weak.lock()); self && !self->isCleanedUp())
            self->onTimer();
    });
}

void ReplayShare::onTimer() {
    // Once the data is there, setInfo has already stopped the timer, so this redraw follows the
    // wait once. The redraw runs setInfo again, but the decoded text is kept and not decoded
    // twice.
    setInfo();
    if (hasInfo())
        updateDisplay();
}

// ---- redraw ----

void ReplayShare::updateStars(uint32_t stars) const {
    const std::shared_ptr<rt::MovieClip>* clips[] = {&m_StarOneDisplay, &m_StarTwoDisplay, &m_StarThreeDisplay};
    // The rating is a set of bits, not a count: bit 0 is the first star, bit 1 the second and bit
    // 2 the third. A value of 3 lights the first two, 5 lights the first and third, and 0 clears
    // them all.
    for (int bit = 0; bit < 3; ++bit) {
        const auto& star = *clips[bit];
        if (!star)
            continue;
        star->gotoAndStop((stars & (1u << bit)) ? "star" : "none");
    }
}

void ReplayShare::updateAlliance() const {
    // Reads the opponent without a check, so it may run only while hasInfo() holds;
    // updateDisplayInternal returns before this call otherwise.
    setAllianceVisibility(m_Opponent->m_AllianceId != kNoAlliance);
}

void ReplayShare::setAllianceVisibility(bool shown) const {
    // The icon does not follow the argument: with a record it is shown even for an opponent
    // outside any alliance, and only the name is hidden.
    if (hasInfo())
        showChild("allianceIcon", true);
    showChild("friend$m_AllianceName", shown);
}

void ReplayShare::setPlayerVisibility(bool shown) const {
    showChild("friend$m_Name", shown);
}

void ReplayShare::updateReplayTypeText() const {
    if (!m_ReplayTypeText || !hasInfo())
        return;
    const bool attacked = sharerAttacked();
    std::string key;
    // The battle type picks the pair of texts and the sharer's side picks one of them. A challenge
    // whose defender is the opponent reads "planet_taken_from"; one the opponent attacked reads
    // "planet_lost_to".
    switch (m_Record->m_Type) {
    case managers::PvpManager::kBattleTypePvp:
    case managers::PvpManager::kBattleTypeRevenge:
        key = attacked ? "offense_against" : "defense_against";
        break;
    case managers::PvpManager::kBattleTypeChallenge:
        key = attacked ? "planet_taken_from" : "planet_lost_to";
        break;
    default:
        break;
    }
    // Other battle types have no key; the text is then cleared rather than looked up, so no
    // earlier wording stays.
    m_ReplayTypeText->setText(key.empty() ? std::string() : managers::LocalizationManager::msg(key));
}

void ReplayShare::updateDisplayInternal() {
    // Comes before the base redraw, so that it works with the bindings of the current message.
    setInfo();
    HudElement::updateDisplayInternal();
    if (!hasInfo()) {
        // Blanks the row while it waits, and returns before the calls below that read the record
        // and opponent directly.
        updateStars(0);
        setAllianceVisibility(false);
        setPlayerVisibility(false);
        return;
    }
    updateStars(m_Record->m_StarRating);
    updateAlliance();
    setPlayerVisibility(true);
    updateReplayTypeText();
    if (m_Record->m_Type == managers::PvpManager::kBattleTypeChallenge) {
        // A planet's capture moves no stars, lunar or medals.
        for (const auto& star : {m_StarOneDisplay, m_StarTwoDisplay, m_StarThreeDisplay}) {
            if (star)
                star->setVisible(false);
        }
        for (const auto& logo : {m_MedalsLogo, m_LunarsLogo}) {
            if (logo)
                logo->setVisible(false);
        }
        for (const auto& text : {m_LunarInfo, m_MedalInfo, m_Sign}) {
            if (text)
                text->getDisplay()->setVisible(false);
        }
    } else if (m_Sign) {
        // The sign tells the direction of the spoils for the sharer: plus after an attack, minus
        // after a defence.
        m_Sign->setText(sharerAttacked() ? "+" : "-");
    }
}

void ReplayShare::onReplayClick() {
    // The record is dropped at clean-up, so a call after that starts nothing.
    if (m_Record)
        HudServices::get().startBattleReplayFromLog(m_Record, nullptr);
}

// ---- clean-up ----

void ReplayShare::cleanupInternal() {
    m_Message = nullptr;
    m_Record = nullptr;
    m_Opponent = nullptr;
    m_ReplayData = nullptr;
    removeVariable(kAttackRecordValue);
    removeVariable(kFriendValue);
    removeVariable(HudVariableManager::kValueInfo);
    // Stops a wait that is still running, as a row can be cleaned up before its data ever came.
    listenToTimer(false);
    // The handler has to come off while the button pointer is still held.
    if (m_ReplayButton)
        m_ReplayButton->removeClickFunction();
    m_ReplayButton = nullptr;
    HudElement::cleanupInternal();
}

} // namespace game::hud
