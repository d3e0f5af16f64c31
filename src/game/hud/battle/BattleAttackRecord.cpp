/*
 * Draws one row of the battle log and runs its three buttons. Each redraw takes the bound record
 * into m_BattleLog, works out whether the local player attacked, and from that picks the opponent,
 * the result text, the medal count and the side whose pets are built. The decoded replay and its
 * pets are kept until a record with another id or text arrives, and the row unbinds and cleans up
 * the pets it holds. Button callbacks hold the row weakly, so an answer that comes after clean-up
 * does nothing.
 */
#include "game/hud/battle/BattleAttackRecord.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/util/TextUtils.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/battle/InboxDialog.h"
#include "game/player/Player.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/TimeManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Object.h"
#include "rt/text/TextField.h"

#include <cmath>
#include <utility>

namespace game::hud {

namespace {

// The index is the bit of m_StarRating that the clip stands for, so the order matters.
constexpr const char* kStarNames[] = {"star0", "star1", "star2"};
// The inbox's tabs: the defence log and the offence log.
constexpr int32_t kInboxStateDefense = 1;
constexpr int32_t kInboxStateOffense = 2;

// Without a local player this is false, and the row is then drawn as a defence.
bool isAttackerOf(const managers::vo::BattleLogRecordVO& record) {
    const auto& player = Player::player();
    // The server's ids arrive as numbers of either kind: compared as numbers.
    return player && static_cast<double>(record.m_AttackerId) == player->playerID;
}

} // namespace

RT_DEFINE_CLASS(BattleAttackRecord, "com.vexmoor.game.hud.battle", HudElement,
                [](rt::ClassBuilder<BattleAttackRecord>&) {})

rt::Value BattleAttackRecord::kMonsterOptions() {
    // A new object for each call, so no two callers share one they could change.
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    return rt::Value(options);
}

BattleAttackRecord::BattleAttackRecord(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

BattleAttackRecord::~BattleAttackRecord() = default;

// Answers for the record of the last redraw, not for the one bound now; false before the first
// redraw.
bool BattleAttackRecord::viewerIsAttacker() const {
    return m_BattleLog && isAttackerOf(*m_BattleLog);
}

BattleAttackRecord::RecordPtr BattleAttackRecord::boundRecord() const {
    return BattleLogRecordBinding::record(getValue("attackRecord"));
}

// A button the art lacks stays null, and every later use checks for that. The handlers need
// weak_from_this, which yields nothing until a shared_ptr owns the row, so they are made here and
// not in the constructor.
void BattleAttackRecord::initVariablesInternal() {
    m_ReplayButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("replayButton"));
    m_ShareButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("shareButton"));
    m_RevengeButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("revengeButton"));
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    // Turns a member function into a click handler that drops the mouse event and calls the member
    // only while the row is alive and not cleaned up.
    const auto handler = [weak](void (BattleAttackRecord::*member)()) {
        return [weak, member](rt::MouseEvent&) {
            if (const auto self = std::static_pointer_cast<BattleAttackRecord>(weak.lock()); self && !self->isCleanedUp())
                ((*self).*member)();
        };
    };
    if (m_ReplayButton)
        m_ReplayButton->addClickFunction(handler(&BattleAttackRecord::onReplayClick));
    if (m_ShareButton)
        m_ShareButton->addClickFunction(handler(&BattleAttackRecord::onShareClick));
    if (m_RevengeButton)
        m_RevengeButton->addClickFunction(handler(&BattleAttackRecord::onRevengeClick));
    HudElement::initVariablesInternal();
}

// ---- redraw ----

void BattleAttackRecord::setText(const char* name, const std::string& text, bool fitFont, bool resize) const {
    // A name the art lacks, or one that is not a HudText, is skipped without error. The text is
    // set first because both the font choice and the resize work on the text field that holds it.
    const auto field = std::dynamic_pointer_cast<HudText>(getChildElementByName(name));
    if (!field)
        return;
    field->setText(text);
    if (!field->textField())
        return;
    if (fitFont)
        engine::TextUtils::selectWhichTextFormatForTextField(text, *field->textField(), false);
    if (resize)
        engine::TextUtils::resizeTextToTextfield(*field->textField());
}

// Works on the raw display child, so it also reaches clips and fields that have no HUD element of
// their own.
void BattleAttackRecord::showChild(const char* name, bool shown) const {
    const auto* container = getDisplayAsContainer();
    if (const auto child = container ? container->getChildByName(name) : nullptr)
        child->setVisible(shown);
}

// The medals come from the record itself and are written even without a summary. The name and
// alliance need the summary; when it is null they keep what they last showed.
void BattleAttackRecord::showOpponent(const managers::PlayerInfoVO* opponent, int32_t medals, bool named) const {
    if (named && opponent)
        setText("playerName", opponent->m_Name);
    setText("playerMedals", std::to_string(medals));
    if (!opponent)
        return;
    // The field is hidden for a player in no alliance, so the name from an earlier record cannot
    // stay on view.
    if (opponent->m_AllianceName.empty()) {
        showChild("allianceName", false);
    } else {
        showChild("allianceName", true);
        setText("allianceName", opponent->m_AllianceName);
    }
}

void BattleAttackRecord::updateDisplayInternal() {
    m_BattleLog = boundRecord();
    if (!m_BattleLog)
        return;
    const auto& record = *m_BattleLog;
    const bool isAttacker = isAttackerOf(record);
    const auto& player = Player::player();

    if (m_RevengeButton) {
        // Only a plain raid on the player can be avenged.
        const bool avengeable = !isAttacker && record.m_Type == managers::PvpManager::kBattleTypePvp;
        // The enabled state is set only while the button shows. A battle already avenged keeps the
        // button in view but greyed.
        m_RevengeButton->getDisplay()->setVisible(avengeable);
        if (avengeable)
            m_RevengeButton->setEnabled(!(player && player->isReplayRevenged(record.m_Id)));
    }

    if (isAttacker) {
        // Without the defender's summary the row keeps what it shows.
        if (record.m_DefenderPlayerInfo)
            showOpponent(record.m_DefenderPlayerInfo.get(), record.m_DefenderMedals, true);
    } else {
        // The summary may be null here: the attacker's medals are still written, while the attack
        // branch above writes nothing in that case.
        showOpponent(record.m_AttackerPlayerInfo.get(), record.m_AttackerMedals, true);
    }

    setText("lunarStolen", std::to_string(record.m_LunarStolen));
    // True when the local player's side won. With 0 stars the attacker gets false == true, a loss,
    // and the defender false == false, a win; with any star the two swap.
    const bool won = (record.m_StarRating != 0) == isAttacker;
    setText("winText",
            managers::LocalizationManager::msg(won ? "battle_record_defense_won" : "battle_record_defense_lost"), true);

    // The rating is read as a bit mask, not as a count: a value of 5 (binary 101) sends star0 and
    // star2 to frame 2 and leaves star1 where it stopped.
    if (const auto* container = getDisplayAsContainer()) {
        for (int bit = 0; bit < 3; ++bit) {
            const auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container->getChildByName(kStarNames[bit]));
            if (!clip)
                continue;
            clip->stop();
            if (record.m_StarRating & (1u << bit))
                clip->gotoAndStop(2);
        }
    }

    // The side the row shows is the one the medals are counted for.
    setText("medalsStolen", std::to_string(managers::PvpManager::getMedalsDeltaFromRecord(
                                record, isAttacker ? managers::PvpManager::kOffensiveOffensive
                                                   : managers::PvpManager::kOffensiveDefensive)));
    // Whole seconds, with the fraction cut off, before the age is turned into text.
    const double since = std::trunc(managers::TimeManager::timeSinceSTS(record.m_AttackTime));
    // A battle without a time shows no age.
    setText("timeAgo", record.m_AttackTime > 0 ? managers::TimeManager::secsToString(since, 2, 0) : std::string(),
            true, true);

    // The notice and the six pet clips exclude each other: a record not yet finalized shows the
    // notice alone.
    showChild("noReplayText", !record.m_Finalized);
    for (int32_t i = 0; i < kPetCount; ++i)
        showChild(("pet" + std::to_string(i)).c_str(), record.m_Finalized);

    // Must come before the buttons are set, because it decides m_BattleRecord, which they depend
    // on.
    loadReplay();
    const auto showButton = [](const std::shared_ptr<ButtonElement>& button, bool shown, bool enabled) {
        if (!button)
            return;
        button->getDisplay()->setVisible(shown);
        if (shown)
            button->setEnabled(enabled);
    };
    // A replay that decodes but is of another version leaves the buttons visible and disabled;
    // with no decoded replay they are hidden.
    const bool current = m_BattleRecord && m_BattleRecord->validVersion();
    showButton(m_ReplayButton, m_BattleRecord != nullptr, current);
    showButton(m_ShareButton, m_BattleRecord != nullptr, current);
    // Sharing goes to alliance chat.
    if (m_ShareButton && !managers::AllianceManager::isInAlliance())
        m_ShareButton->setEnabled(false);

    HudElement::updateDisplayInternal();
}

// Needs m_BattleLog to be set, which the redraw checks before it calls this. The id and the text
// must both match for the earlier result to be kept, so a record whose replay text arrives later
// under the same id is decoded then.
void BattleAttackRecord::loadReplay() {
    const auto& record = *m_BattleLog;
    // A redraw of the same battle keeps its decoded record and pets.
    if (m_ReplayLoaded && m_LoadedId == record.m_Id && m_LoadedText == record.m_AttackRecord)
        return;
    releasePets();
    // Set after releasePets, which clears it, and before the decoding result is known: an empty or
    // undecodable text also counts as loaded and is not tried again on each redraw.
    m_ReplayLoaded = true;
    m_LoadedId = record.m_Id;
    m_LoadedText = record.m_AttackRecord;
    m_BattleRecord = record.m_AttackRecord.empty() ? nullptr : battle::BattleRecordData::toRecord(record.m_AttackRecord);
    if (!m_BattleRecord)
        return;
    // The opponent's side: the defender's beasts for an attack, the attacker's for a defence.
    const auto monsters = isAttackerOf(record) ? m_BattleRecord->getEnemyMonsters(kMonsterOptions())
                                               : m_BattleRecord->getPlayerMonsters(kMonsterOptions());
    // Slots keep their positions: if the third entry is null, "pet2" stays unbound and the fourth
    // is still bound as "pet3". Entries past the six slots are not bound.
    for (size_t i = 0; i < monsters.size() && i < m_Pets.size(); ++i) {
        if (!monsters[i])
            continue;
        m_Pets[i] = monsters[i];
        addVariable(MonsterBinding::of(monsters[i]), kPetValue, "pet" + std::to_string(i));
    }
}

// Also makes the next loadReplay decode afresh, since it clears the loaded flag. Calling it with
// no pets is harmless.
void BattleAttackRecord::releasePets() {
    for (size_t i = 0; i < m_Pets.size(); ++i) {
        if (!m_Pets[i])
            continue;
        // The variable goes before the monster is cleaned up, so nothing stays bound to a monster
        // that is already torn down. The exchange empties the slot first, so pets() no longer
        // offers it either.
        removeVariable(kPetValue, "pet" + std::to_string(i));
        std::exchange(m_Pets[i], nullptr)->cleanup();
    }
    m_BattleRecord = nullptr;
    m_ReplayLoaded = false;
}

// ---- buttons ----

void BattleAttackRecord::onReplayClick() {
    // The replay starts from the transition's callback, and the row may have been cleaned up by
    // then.
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudManager::onTransitionHudElements([weak] {
        if (const auto self = std::static_pointer_cast<BattleAttackRecord>(weak.lock()); self && !self->isCleanedUp())
            self->initReplay();
    });
}

// The log record is handed over before the close event is sent, because clean-up of the row drops
// m_BattleLog. The end callback captures just the tab number, so it works without the row and
// reopens the inbox on the log the battle came from.
void BattleAttackRecord::initReplay() {
    if (!m_BattleLog)
        return;
    // The row goes with the inbox; the end of the replay needs only the record.
    const int32_t tab = isAttackerOf(*m_BattleLog) ? kInboxStateOffense : kInboxStateDefense;
    HudServices::get().startBattleReplayFromLog(m_BattleLog, [tab] { HudCreationManager::inboxDialog(nullptr, tab); });
    rt::Event close(std::string(dialog::Dialog::kEventTypeChildClose), true, false);
    getDisplay()->dispatchEvent(close);
}

// Takes the record as bound at the moment of the click, not the one the last redraw kept.
void BattleAttackRecord::onShareClick() {
    const auto record = boundRecord();
    if (!record)
        return;
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::shareReplayMessageDialog(
        BattleLogRecordBinding::of(record), [weak](const std::vector<rt::Value>& arguments) {
            // The dialog may answer after the row is gone. An answer without arguments counts as
            // 0, which changes nothing.
            const auto self = std::static_pointer_cast<BattleAttackRecord>(weak.lock());
            if (self && !self->isCleanedUp())
                self->onRecordShare(arguments.empty() ? 0 : arguments[0].toInt32());
        });
}

// Only a result of 1 greys the button; any other leaves it ready for another try.
void BattleAttackRecord::onRecordShare(int32_t result) {
    if (result == 1 && m_ShareButton)
        m_ShareButton->setEnabled(false);
}

void BattleAttackRecord::onRevengeClick() {
    const auto record = boundRecord();
    if (!record)
        return;
    // The inbox carries out the revenge, so the click does nothing when the dialog found above the
    // row is of another kind.
    auto* inbox = dynamic_cast<dialog::InboxDialog*>(getParentByType<dialog::Dialog>());
    if (inbox)
        inbox->startRevenge(record->m_Id, record->m_AttackerId);
}

// ---- clean-up ----

void BattleAttackRecord::cleanupInternal() {
    // Pets go first, while the row can still remove their variables; the base clean-up comes last.
    releasePets();
    for (const auto* button : {&m_ReplayButton, &m_ShareButton, &m_RevengeButton}) {
        if (*button)
            (*button)->removeClickFunction();
    }
    m_ReplayButton = nullptr;
    m_ShareButton = nullptr;
    m_RevengeButton = nullptr;
    m_BattleLog = nullptr;
    HudElement::cleanupInternal();
}

} // namespace game::hud
