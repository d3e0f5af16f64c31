/*
 * Runs a text script of tutorial steps against a loaded player and prints what each step did. An
 * adapter that forwards tutorial progress to the player is installed as the tutorial services
 * while the script runs, so the manager's reads and writes land on that player. Each usable line
 * becomes one manager call, player event or override, followed by a position line. Listeners on
 * the player print tutorial events through a shared on/off flag. Normal and failing exits both
 * mute the listeners, reset the manager and put the previous services back, in that order.
 */
#include "playerload/PlayerLoadTutorials.h"

#include "contentc/ContentError.h"
#include "engine/events/CustomEvent.h"
#include "game/player/Player.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "playerload/PlayerLoadTool.h"
#include "rt/lang/Value.h"

#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

namespace playerload {

namespace {

using managers::TutorialManager;

// The loaded player's progress; the dialogs are printed, the wins may be set.
class PlayerLoadTutorialServices final : public managers::TutorialServices {
public:
    PlayerLoadTutorialServices(game::Player& player, std::ostream& output)
        : m_Player(player), m_Output(output) {}

    int32_t getTutorialIndex() override { return m_Player.getTutorialIndex(); }
    void setTutorialIndex(int32_t index) override { m_Player.setTutorialIndex(index); }
    int32_t getTutorialId() override { return m_Player.getTutorialId(); }
    void setTutorialId(int32_t id) override { m_Player.setTutorialId(id); }
    int32_t getTutorialLastId() override { return m_Player.getTutorialLastId(); }
    void setTutorialLastId(int32_t id) override { m_Player.setTutorialLastId(id); }
    uint32_t getTutorialDialogs() override { return m_Player.getTutorialDialogs(); }
    void setTutorialDialogs(uint32_t dialogs) override { m_Player.setTutorialDialogs(dialogs); }
    void returnTutorialStargems() override { m_Player.returnTutorialStargems(); }
    int32_t getTotalCampaignBattlesWon() override {
        // Presence decides, not the value: after "set-wins 0" this returns 0, while without any
        // set-wins step it returns the player's own count.
        return m_Wins ? *m_Wins : m_Player.getTotalCampaignBattlesWon();
    }
    int32_t getLevel() override { return m_Player.getLevel(); }
    void tutorialDialog(const std::shared_ptr<managers::vo::TutorialDialogTag>& tag) override {
        // A null tag is printed as dialog 0 instead of being dereferenced.
        m_Output << "dialog " << (tag ? tag->m_Id : 0) << " shown\n";
    }

    std::optional<int32_t> m_Wins;

private:
    // Both are borrowed, so the player and the stream must outlive any use of the adapter;
    // playerLoadTutorials swaps it out before it returns.
    game::Player& m_Player;
    std::ostream& m_Output;
};

struct PlayerLoadGate {
    const char* name;
    bool (*gate)();
};

// The "gates" line prints in table order, so moving a row changes the output. Each entry must be a
// static query without arguments.
constexpr PlayerLoadGate kPlayerLoadGates[] = {
    {"showDailyBonus", &TutorialManager::showDailyBonus},
    {"canLevelToMax", &TutorialManager::canLevelToMax},
    {"canEditTeam", &TutorialManager::canEditTeam},
    {"showGlobalChat", &TutorialManager::showGlobalChat},
    {"canViewTournamentAnnouncementDialogs", &TutorialManager::canViewTournamentAnnouncementDialogs},
    {"canAccessArena", &TutorialManager::canAccessArena},
    {"canFilterBreeder", &TutorialManager::canFilterBreeder},
    {"canReBattle", &TutorialManager::canReBattle},
    {"canUpgradeBuilding", &TutorialManager::canUpgradeBuilding},
    {"showSocialButton", &TutorialManager::showSocialButton},
    {"canBreed", &TutorialManager::canBreed},
    {"canCancelBreeding", &TutorialManager::canCancelBreeding},
    {"canTrain", &TutorialManager::canTrain},
    {"showLunarCollect", &TutorialManager::showLunarCollect},
    {"canSeeAttackButton", &TutorialManager::canSeeAttackButton},
    {"showShopButton", &TutorialManager::showShopButton},
    {"showShipFilter", &TutorialManager::showShipFilter},
    {"showBattleButton", &TutorialManager::showBattleButton},
    {"showAutoBattleButton", &TutorialManager::showAutoBattleButton},
    {"allowClickTarget", &TutorialManager::allowClickTarget},
    {"showFirstBattleTutorial", &TutorialManager::showFirstBattleTutorial},
    {"showSecondBattleTutorial", &TutorialManager::showSecondBattleTutorial},
    {"showThirdBattleTutorial", &TutorialManager::showThirdBattleTutorial},
};

std::optional<int32_t> playerLoadTutorialsInt(const std::string& text) {
    // The int32 limits passed here make the narrowing cast below lossless: 2147483647 is accepted,
    // 2147483648 gives none.
    const auto value =
        playerLoadInteger(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return value ? std::optional<int32_t>(static_cast<int32_t>(*value)) : std::nullopt;
}

// Runs one script line. Words are checked before the manager, player or services are touched, so a
// bad line throws without having had a partial effect, and without a position line.
void playerLoadTutorialsStep(game::Player& player, PlayerLoadTutorialServices& services,
                             const std::string& line, std::ostream& output) {
    std::istringstream words(line);
    std::string step;
    words >> step;
    std::vector<std::string> rest;
    for (std::string word; words >> word;)
        rest.push_back(word);
    // Only builds the exception; the call sites throw it. It holds the line by reference, which is
    // fine because it is used only within this call.
    const auto bad = [&line] { return contentc::ContentError("tutorials: bad line " + line); };
    // These steps take no operands, so a stray word is an error; the other steps check their own
    // word counts below.
    if ((step == "load" || step == "activate" || step == "skip" || step == "gates") && !rest.empty())
        throw bad();
    if (step == "load" || step == "activate") {
        TutorialManager::onGameLoadComplete();
    } else if (step == "skip") {
        TutorialManager::debugCompleteTutorial();
    } else if (step == "event") {
        if (rest.empty() || rest.size() > 2)
            throw bad();
        // The default is a filled optional, so a missing id differs from an unreadable one: "event
        // foo" sends -1, "event foo 7" sends 7, "event foo x" is rejected.
        const auto id = rest.size() == 2 ? playerLoadTutorialsInt(rest[1]) : std::optional<int32_t>(-1);
        if (!id)
            throw bad();
        game::CustomEvent event{rest[0], rt::Value(*id)};
        player.dispatchEvent(event);
    } else if (step == "dialog") {
        // A wrong word count also ends up as no id, and the test below checks the id first, so
        // rest[0] is read only when two words exist.
        const auto id = rest.size() == 2 ? playerLoadTutorialsInt(rest[1]) : std::nullopt;
        if (!id || (rest[0] != "show" && rest[0] != "mark"))
            throw bad();
        if (rest[0] == "show")
            TutorialManager::showTutorialDialog(*id);
        else
            TutorialManager::setTutorialDialogViewed(*id);
    } else if (step == "set-wins") {
        const auto wins = rest.size() == 1 ? playerLoadTutorialsInt(rest[0]) : std::nullopt;
        if (!wins || *wins < 0)
            throw bad();
        // Stays in force for the remaining lines; no step clears it.
        services.m_Wins = *wins;
    } else if (step == "gates") {
        output << "gates";
        for (const PlayerLoadGate& gate : kPlayerLoadGates)
            output << " " << gate.name << "=" << (gate.gate() ? 1 : 0);
        output << "\n";
    } else {
        throw bad();
    }
    output << "position " << TutorialManager::getTutorialIndex() << " id " << TutorialManager::getTutorialId()
           << " last " << TutorialManager::getTutorialLastId() << " finished "
           << (TutorialManager::finishedTutorial() ? 1 : 0) << "\n";
}

} // namespace

void playerLoadTutorials(game::Player& player, const std::vector<std::string>& arguments,
                         std::ostream& output) {
    // The first argument is the command word itself, hence three entries. This check and the file
    // opening come before anything is installed, so their exceptions need no cleanup.
    if (arguments.size() != 3 || arguments[1] != "--script")
        throw contentc::ContentError("tutorials: usage tutorials --script <file>");
    std::ifstream file(arguments[2]);
    if (!file)
        throw contentc::ContentError("tutorials: cannot read " + arguments[2]);
    auto services = std::make_shared<PlayerLoadTutorialServices>(player, output);
    const auto previous = managers::TutorialServices::install(services);
    // The listeners stay registered on the player after this function returns. Each holds a share
    // of this flag, and once it is false they no longer touch the stream they captured by
    // reference.
    const auto events = std::make_shared<bool>(true);
    const auto print = [&output, events](const char* what) {
        // The cast relies on these three event types being dispatched as CustomEvent.
        return [&output, events, what](gpu2d::events::Event& event) {
            if (*events)
                output << what << " " << static_cast<game::CustomEvent&>(event).id << "\n";
        };
    };
    player.addEventListener(TutorialManager::kEventStartTutorial, print("start"));
    player.addEventListener(TutorialManager::kEventFinishTutorial, print("finish"));
    player.addEventListener(TutorialManager::kEventUnstartTutorial, print("unstart"));
    try {
        // Runs inside the try block, so a failure here also restores the previous services.
        TutorialManager::init();
        for (std::string line; std::getline(file, line);) {
            // Counting the carriage return as blank lets empty lines of a CRLF file be skipped.
            // Indentation is dropped too, so an indented "#" still starts a comment.
            const size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string::npos || line[first] == '#')
                continue;
            playerLoadTutorialsStep(player, *services, line.substr(first), output);
        }
    } catch (...) {
        *events = false;
        // The flag is already off, so events raised by the reset are not printed, and the adapter
        // is still installed while the manager resets.
        TutorialManager::reset();
        managers::TutorialServices::install(previous);
        throw;
    }
    *events = false;
    TutorialManager::reset();
    managers::TutorialServices::install(previous);
}

} // namespace playerload
