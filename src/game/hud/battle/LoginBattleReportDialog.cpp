/*
 * Collects a set of battle records into one dialog, binding each under its own numbered name and
 * adding up their medal changes. initVariablesInternal binds the dialog itself first, then
 * populateRecentRecords binds the records, stores the sum and refreshes the display, and the log
 * button is hooked up last. cleanupInternal undoes these steps and relies on the record list
 * having kept its length. The star date is separate from the records: it is put together from a
 * clock and random picks.
 */
#include "game/hud/battle/LoginBattleReportDialog.h"

#include "engine/util/MathUtils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatBindings.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"
#include <algorithm>

#include <limits>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kReportArt = "LoginBattleReportDialogMC";
constexpr std::string_view kReportLogButton = "BattleLogButtonMC";
constexpr std::string_view kReportDoneButton = "DoneButtonMC";
constexpr std::string_view kReportRecord = "player";

std::tm deviceLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Empty until setLocalClock fills it, in which case starDate asks it instead of the device. The
// clock is shared by all dialogs and outlives them, so one put in stays until it is replaced; an
// empty function brings back the device time.
LoginBattleReportDialog::LocalClock& localClock() {
    static LoginBattleReportDialog::LocalClock clock;
    return clock;
}

// Gives "player0", "player1" and so on. Binding and removal both build the names here, so they
// cannot drift apart.
std::string recordName(size_t index) {
    return std::string(kReportRecord) + std::to_string(index);
}

} // namespace

RT_DEFINE_CLASS(LoginBattleReportDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<LoginBattleReportDialog>& c) {
                    // Makes the sum readable by name through the "info" binding made in
                    // initVariablesInternal.
                    c.reader("totalMedals", &LoginBattleReportDialog::totalMedals);
                    c.reader("starDate", &LoginBattleReportDialog::starDate);
                })

const std::array<std::string, 13> LoginBattleReportDialog::kAllPossibleStarDateValues = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};

LoginBattleReportDialog::LoginBattleReportDialog(std::vector<RecordPtr> records)
    : Dialog(createArt(kReportArt), nullptr), m_MostRecentRecords(std::move(records)) {}

LoginBattleReportDialog::~LoginBattleReportDialog() = default;

// Keeps the order of the list. A value that is neither kind of list gives an empty result.
std::vector<LoginBattleReportDialog::RecordPtr> LoginBattleReportDialog::recordsOf(const rt::Value& records) {
    std::vector<RecordPtr> found;
    const auto take = [&found](const rt::Value& item) {
        if (auto record = BattleLogRecordBinding::record(item))
            found.push_back(std::move(record));
    };
    // A list, or the typed list tools build from JSON.
    if (const auto list = records.as<rt::Array>()) {
        for (uint32_t index = 0; index < list->length(); ++index)
            take(list->at(index));
    } else if (const auto vector = records.as<rt::VectorObject>()) {
        for (const rt::Value& item : vector->items())
            take(item);
    }
    return found;
}

void LoginBattleReportDialog::setLocalClock(LocalClock clock) {
    localClock() = std::move(clock);
}

std::string LoginBattleReportDialog::starDate() const {
    const auto& values = kAllPossibleStarDateValues;
    const int32_t last = static_cast<int32_t>(values.size()) - 1;
    const std::tm now = localClock() ? localClock()() : deviceLocalTime();
    // Clamps the index to 0..12, so a clock with odd fields or a random pick at the edge cannot
    // read outside the table.
    const auto at = [&values, last](double index) {
        return values[static_cast<size_t>(engine::MathUtils::clamp(index, 0, last))];
    };
    std::string text = at(engine::MathUtils::clamp(now.tm_mon + 1, 1, 12));
    // 13 * 0.5 is 6.5, cut to 6, so the two extra groups come from the upper part of the table, 6
    // to 12.
    const int32_t middle = static_cast<int32_t>(values.size() * 0.5);
    for (int32_t group = 0; group < kExtraStarDateValues; ++group)
        text += at(engine::MathUtils::randInRangeInt(middle, last));
    // The month is counted from 0 in std::tm, hence the + 1 above, while 12 and 0 o'clock both
    // give "0" here. In March at 15:00, with random picks 7, 10 and 4, the text is "3", "7", "10",
    // "3", ".", "4", which reads "37103.4".
    text += at(engine::MathUtils::clamp(now.tm_hour % 12, 0, 11));
    text += ".";
    text += at(engine::MathUtils::randInRangeInt(0, last));
    return text;
}

void LoginBattleReportDialog::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    populateRecentRecords();
    m_BattleLogButton = findButton(kReportLogButton);
    if (m_BattleLogButton)
        m_BattleLogButton->addClickFunction([this](rt::MouseEvent&) { onBattleLogClick(); });
    Dialog::initVariablesInternal();
}

void LoginBattleReportDialog::populateRecentRecords() {
    int64_t total = 0;
    for (size_t index = 0; index < m_MostRecentRecords.size(); ++index) {
        const auto& record = m_MostRecentRecords[index];
        // A null record still takes its numbered name, so the index in the name matches the place
        // in the list, but it adds nothing to the sum.
        addVariable(BattleLogRecordBinding::of(record), kReportRecord, recordName(index));
        if (record)
            total += managers::PvpManager::getMedalsDeltaFromRecord(*record, managers::PvpManager::kOffensiveCheck);
    }
    // Records come from the server: a sum past the int range stays at its edge.
    m_TotalMedalDelta = static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                                  std::numeric_limits<int32_t>::max()));
    // Comes after the sum is stored, so that a refresh reading totalMedals gets the new value and
    // not the initial 0.
    updateDisplay();
}

void LoginBattleReportDialog::initClose() {
    initCloseWith(kReportDoneButton);
}

void LoginBattleReportDialog::onBattleLogClick() {
    // A further click while the dialog is already closed must not open a second inbox.
    if (isClosed())
        return;
    HudCreationManager::inboxDialog(nullptr, -1);
    close();
}

void LoginBattleReportDialog::cleanupInternal() {
    // The click function captures this without owning it, so it is taken off the button before the
    // dialog goes.
    if (m_BattleLogButton)
        m_BattleLogButton->removeClickFunction();
    removeVariable(HudVariableManager::kValueInfo);
    for (size_t index = 0; index < m_MostRecentRecords.size(); ++index)
        removeVariable(kReportRecord, recordName(index));
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
