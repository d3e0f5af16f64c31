#include "hud_probe/HudProbe.h"
#include "hud_probe/HudProbeLists.h"
#include "hud_probe/HudProbeParty.h"
#include "hud_probe/HudProbeLeaderboard.h"
#include "hud_probe/HudProbeFriends.h"
#include "hud_probe/HudProbeCampaign.h"
#include "hud_probe/HudProbeTalismans.h"
#include "hud_probe/HudProbeNews.h"
#include "hud_probe/HudProbePets.h"
#include "hud_probe/HudProbeArt.h"
#include "hud_probe/HudProbeChat.h"
#include "hud_probe/HudProbeSocial.h"
#include "hud_probe/HudProbeTournaments.h"
#include "hud_probe/HudProbeSpaceship.h"
#include "hud_probe/HudProbeCreators.h"
#include "hud_probe/HudProbeJournal.h"
#include "hud_probe/HudProbeNames.h"
#include "hud_probe/HudProbePlayer.h"
#include "hud_probe/HudProbeTree.h"
#include "hud_probe/HudProbeInbox.h"

#include "econ_sim/EconSim.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/util/MathUtils.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/GlobalData.h"
#include "rt/lang/Error.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/display/NativeDisplay.h"
#include "engine/events/MouseEvent.h"
#include "engine/util/Utils.h"
#include "formats/json/JSON.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/HudArtTable.h"
#include "game/hud/HudElementFactory.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/battle/InboxDialog.h"
#include "game/session/GamePvpPlayers.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/hud/common/ScrollCollectionDragable.h"
#include "game/hud/common/UpgradeStar.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/EnterReferralCodeDialog.h"
#include "game/hud/dialog/FilterPetListDialog.h"
#include "game/hud/dialog/GameOptionsDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/RateThisAppDialog.h"
#include "game/hud/dialog/SetPlayerNameDialog.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/main/DailyBonusChest.h"
#include "game/player/Player.h"
#include "managers/combat/CampaignManager.h"
#include "game/session/TutorialBindings.h"
#include "managers/events/TutorialServices.h"
#include "generated/io2/ItemSaveData.h"
#include "game/hud/tournaments/TournamentChallengeListButton.h"
#include "game/hud/tournaments/TournamentChallengeTypeScrollCollection.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/hud/tournaments/TournamentListScrollColleciton.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/combat/vo/TournamentTag.h"
#include "rt/display/DisplayObjectContainer.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/EventDispatcher.h"
#include "gpu2d/events/KeyboardEvent.h"
#include "hud_probe/HudProbeLoading.h"
#include "client/PlayScreen.h"
#include "hud_probe/HudProbeDialogs.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/loot/LootManager.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Num.h"
#include "rt/net/HttpTransport.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace hudprobe {

namespace {

// The player the probe binds: its values are dynamic members read by name,
// and it dispatches the player's events like the real one.
class ProbePlayer : public gpu2d::events::EventDispatcher {
    // The class is registered as dynamic further down, and that is what lets --player set members
    // under whatever names its JSON brings.
    RT_DECLARE_CLASS(ProbePlayer)
public:
    ProbePlayer() = default;
};

// Time moves only by the probe's frames.
class ProbeClock final : public rt::Clock {
public:
    // Elapsed and wall time read the same counter, so a frame moves both by the same amount and
    // two runs with the same input see the same times.
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    // Nothing really waits: a sleep jumps the counter forward, and a target in the past leaves it
    // alone. At 10033 a sleep until 10100 makes it 10100, while a sleep until 10000 keeps 10033.
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    void advance(double milliseconds) { m_Now += milliseconds; }
    // Unlike sleepUntil this can also move time back. The frame loop sets each frame's time from
    // the frame number, so a jump made by a sleep in one frame does not carry into the next.
    void setTime(double milliseconds) { m_Now = milliseconds; }

private:
    double m_Now = 0;
};

// Filled by parseProbeOptions and read by run. JSON and file paths are kept as text here, so a bad
// document shows up only when run decodes it, after the globals are in place and where the
// clean-up covers it.
struct ProbeOptions {
    std::vector<std::string> libraries;
    int stageWidth = 1024;
    int stageHeight = 768;
    std::string symbol;
    // Optional so that a run without --player registers no player variable at all, which differs
    // from one given an empty object.
    std::optional<std::string> player;
    std::vector<std::pair<std::string, std::string>> bindings;
    // 0 stands for "as long as the script": run raises it to the largest frame a script line
    // names. Without a script a run at 0 shows only the state before the first frame.
    int frames = 0;
    bool tree = false;
    bool geometry = false;
    // --print-events: the event types printed when the stage or the root dispatches them.
    std::vector<std::string> printEvents;
    std::string screenshot;
    // --screen-check: the client's screen check over the last frame (texts allowed by the file).
    bool screenCheck = false;
    std::string screenAllowed;
    bool artTable = false;
    std::string script;
    bool input = false;
    bool clicks = false;
    std::string widget;
    // How many copies of ListItemTestMC are put into the list of --widget; without that option the
    // number has no effect.
    int items = 0;
    bool traceScroll = false;
    // Handed on as it is to ProbeHudServices, which answers it whenever the HUD asks for the game
    // mode.
    int mode = 15;
    bool printDialogs = false;
    bool traceCurtain = false;
    // The bundled English texts, as a player sees them.
    std::string texts = std::string(VEX_HUD_PROBE_CONTENT) + "/texts/en.json";
    // The home screen's parts: a stored player, its values and the clock; a chest's reward.
    std::string playerData;
    std::vector<std::pair<std::string, std::string>> sets;
    // The server time the run starts from. With --player-data it goes to the player session, with
    // --economy it replaces the time where the scenario's steps ended, and with neither the run is
    // refused.
    std::optional<double> clock;
    // --seed: the general random source made repeatable.
    std::optional<uint32_t> seed;
    // Store records of the stored player: item id and the server second of its last purchase.
    std::vector<std::pair<int32_t, int32_t>> purchases;
    std::string chest;
    bool showReward = false;
    ProbeListOptions lists;
    // --economy: the scenario whose home world and player the run shows; --item-level: loot id, level.
    std::string economy;
    std::vector<std::pair<int32_t, int32_t>> itemLevels;
    ProbeJournalOptions journal;
    ProbePartyOptions party;
    // The campaign screen's: the stored player's ratings, its state printed.
    std::vector<ProbeRating> ratings;
    bool printCampaign = false;
    bool printPlanets = false;
    // The pictures the screens load arrive from the build's delivery folder.
    bool downloads = false;
    bool printTrials = false;
    bool printBattles = false;
    ProbeTalismanOptions talismans;
    // The run's wallet, pets, statistics and sounds.
    ProbePetOptions pets;
    // The addresses given to the URL opener.
    ProbeNewsOptions news;
    // A leaderboard reply handed to the leaderboards.
    std::string leaderboardReply;
    // The platforms' friends of --friends.
    std::string friends;
    // --trace-art: the root's and the queued dialogs' texts and clips as they change.
    bool traceArt = false;
    ProbeSocialOptions social;
    ProbeChatOptions chat;
    ProbeSpaceshipOptions spaceship;
    // The tournament replies of --tournaments.
    std::string tournaments;
    // --name and --print-hub.
    ProbeHubOptions hub;
    // The defence log of --battle-log and --trace-inbox.
    ProbeInboxOptions inbox;
};

// "<loot id>=<level>" of --item-level.
std::pair<int32_t, int32_t> parseProbeItemLevel(const std::string& text) {
    // The first equals sign splits the text: 12=3 becomes {12, 3}, while 12=3=4 hands "3=4" to the
    // number check as the level. Each half goes through the same check, and the error quotes the
    // whole argument.
    const auto equals = text.find('=');
    const auto whole = [&text](const std::string& part) {
        const auto number = probeWholeNumber(part);
        if (!number)
            throw std::runtime_error("--item-level wants <loot id>=<level>, not " + text);
        return *number;
    };
    if (equals == std::string::npos)
        throw std::runtime_error("--item-level wants <loot id>=<level>, not " + text);
    return {whole(text.substr(0, equals)), whole(text.substr(equals + 1))};
}

// The run's player's upgrade record of each item at its level.
void applyProbeItemLevels(const std::vector<std::pair<int32_t, int32_t>>& levels) {
    // The empty list has to leave before the player is looked up, since most runs bring no player
    // and would otherwise be refused for an option they did not use.
    if (levels.empty())
        return;
    const auto& player = game::Player::player();
    if (!player)
        throw std::runtime_error("--item-level wants --player-data or --economy");
    for (const auto& [lootId, level] : levels) {
        // An id without a definition stops the run before a record is touched for it. The items
        // listed before it have their levels by then, which does no lasting harm as the run ends
        // there.
        if (!managers::LootManager::getTagById(lootId))
            throw std::runtime_error("--item-level: no loot definition " + std::to_string(lootId));
        if (auto record = player->getItemUpgradeData(lootId))
            record->setUpgradeLevel(level);
        else
            player->createItemUpgradeData(lootId, level);
    }
}

// One line of an input script: at the start of `frame`.
struct ProbeStep {
    int frame = 0;
    std::string op;
    // The numbers of a numeric step, in the order of the line. For a tap with a point they are its
    // x and y, and an empty list means a tap without a point.
    std::vector<double> values;
    // The words of the dialog and curtain steps.
    std::vector<std::string> words;
};

// These steps take words and share one branch of readProbeScript. run picks its action by name and
// its last branch, the key press, reads a third number, so a step added here needs a branch of its
// own there.
bool isProbeDialogStep(const std::string& op) {
    return op == "open" || op == "close-active" || op == "curtain" || op == "unlock" || op == "answer" ||
           op == "tap" || op == "type" || op == "reply" || op == "revenge";
}

// The clock value of frame 1. Frame n stands at 10000 + 33 * (n - 1), so frame 4 is at 10099.
constexpr double kProbeFirstFrameMs = 10000;
// One frame's length, used for the clock and also passed as the elapsed time to the asset manager.
constexpr double kProbeFrameMs = 33;

// Turns the script into steps in file order. The steps are not sorted: run goes through the whole
// list in each frame, so lines of one frame play from top to bottom and a line for an earlier
// frame may stand further down. Steps that take words are tried first and return; whatever remains
// must be a step of numbers.
std::vector<ProbeStep> readProbeScript(const std::string& path) {
    std::vector<ProbeStep> steps;
    forEachProbeScriptLine(path, [&steps](ProbeScriptLine& line) {
        ProbeStep step;
        step.frame = line.frame;
        step.op = line.op;
        // Frames are counted from 1, so a line for frame 0 could never play; this check and the
        // ones below refuse it while the file and line are still known.
        if (ProbePartyTrace::isStep(step.op)) {
            step.words = probeStepWords(line.rest, step.op);
            if (step.frame < 1 || step.words.size() != 1 || (step.words[0] != "in" && step.words[0] != "out"))
                throw std::runtime_error(line.where + ": party wants a frame and in or out");
            steps.push_back(std::move(step));
            return;
        }
        if (isProbeDialogStep(step.op)) {
            step.words = probeStepWords(line.rest, step.op);
            // The fewest words a step needs. open gets by with 1 because its JSON is optional, and
            // curtain because its key is; type, reply and revenge need both of theirs.
            const size_t least = step.op == "close-active"                                              ? 0
                                 : step.op == "type" || step.op == "reply" || step.op == "revenge" ? 2
                                                                                                   : 1;
            // unlock and answer take exactly one word, and tap takes one or four. "5 tap okButton
            // at 10 20" has the four words okButton, at, 10 and 20 and passes, while "5 tap
            // okButton 10" has two and is refused.
            if (step.words.size() < least || step.frame < 1 ||
                ((step.op == "unlock" || step.op == "answer") && step.words.size() != 1) ||
                (step.op == "tap" && step.words.size() != 1 && (step.words.size() != 4 || step.words[1] != "at")))
                throw std::runtime_error(line.where + ": " + step.op + " wants a frame and its words");
            // The coordinates become numbers here, so a bad one fails while reading and run can
            // tell the two forms of tap apart by the size of values alone.
            if (step.op == "tap" && step.words.size() == 4) {
                // "tap <name> at <x> <y>": the point, in the target's own coordinates.
                for (size_t index : {size_t{2}, size_t{3}}) {
                    size_t used = 0;
                    double value = 0;
                    try {
                        value = std::stod(step.words[index], &used);
                    } catch (const std::exception&) {
                        // A word read from the line is never empty, so a used length of 0 cannot
                        // equal its size and the check below refuses it together with half-read
                        // words.
                        used = 0;
                    }
                    // std::stod stops at the first character it cannot use: "12px" reads as 12
                    // with 2 of 4 characters used and is refused. It also reads "inf" and "nan" in
                    // full, hence the test for a finite value.
                    if (used != step.words[index].size() || !std::isfinite(value))
                        throw std::runtime_error(line.where + ": tap at wants two numbers");
                    step.values.push_back(value);
                }
            }
            steps.push_back(std::move(step));
            return;
        }
        if (ProbeChat::isStep(step.op)) {
            step.words = probeStepWords(line.rest, step.op);
            if (step.frame < 1)
                throw std::runtime_error(line.where + ": chat wants a frame of 1 or more");
            // The words are checked at reading time with the line's place at hand, not when the
            // step comes up in its frame.
            ProbeChat::checkStep(step.words, line.where);
            steps.push_back(std::move(step));
            return;
        }
        if (ProbeSocialTrace::isStep(step.op) || ProbeTournaments::isStep(step.op)) {
            step.words = probeStepWords(line.rest, step.op);
            // "members" takes no word.
            if (step.words.size() != (step.op == "members" ? 0u : 1u) || step.frame < 1)
                throw std::runtime_error(line.where + ": " + step.op + " wants a frame and one word");
            steps.push_back(std::move(step));
            return;
        }
        if (step.op == "player") {
            // Only two of the player's checks can be asked for by name; the script may not name
            // other members.
            step.words = probeStepWords(line.rest, step.op);
            if (step.words.size() != 1 || step.frame < 1 ||
                (step.words[0] != "checkBattleEggQueue" && step.words[0] != "checkBattleCrystalQueue"))
                throw std::runtime_error(line.where +
                                         ": player wants a frame and checkBattleEggQueue or checkBattleCrystalQueue");
            steps.push_back(std::move(step));
            return;
        }
        if (step.op == "tourny") {
            // The word is kept as text. Whether it is a number and a known tournament is settled
            // by probeTrials when the step plays.
            step.words = probeStepWords(line.rest, step.op);
            if (step.words.size() != 1 || step.frame < 1)
                throw std::runtime_error(line.where + ": tourny wants a frame and a tournament id or null");
            steps.push_back(std::move(step));
            return;
        }
        // The default of 2 is the x and y of down, move and up, which the last condition lets
        // through without touching it. A new step of numbers needs a branch in this chain, or it
        // ends as an unknown step.
        size_t wanted = 2;
        if (ProbeListTrace::isStep(step.op))
            wanted = ProbeListTrace::stepNumbers(step.op);
        else if (step.op == "star" || step.op == "mission" || step.op == "events")
            wanted = 1;
        else if (step.op == "tick")
            wanted = 0;
        else if (ProbeJournalTrace::isStep(step.op))
            wanted = ProbeJournalTrace::stepNumbers();
        else if (ProbeFriends::isStep(step.op))
            wanted = 1;
        else if (step.op == "wheel" || step.op == "key")
            wanted = 3;
        else if (step.op == "pinch")
            wanted = 4;
        else if (ProbeSpaceshipTrace::isStep(step.op))
            wanted = ProbeSpaceshipTrace::stepNumbers();
        else if (step.op == "end-time")
            wanted = 1;
        else if (step.op != "down" && step.op != "move" && step.op != "up" && step.op != "tick" &&
                 !ProbeListTrace::isStep(step.op) && !ProbeJournalTrace::isStep(step.op) &&
                 !ProbeFriends::isStep(step.op))
            throw unknownProbeStep(line);
        // Checks the count and the frame together, so run can index values without looking at its
        // size.
        step.values = probeStepNumbers(line, wanted);
        steps.push_back(std::move(step));
    });
    return steps;
}

ProbeOptions parseProbeOptions(const std::vector<std::string>& arguments) {
    ProbeOptions options;
    // Reads the option's value and moves the loop's index onto it. With --art at index 3 the value
    // is argument 4, index becomes 4, and the loop goes on at 5, so a value is never taken for an
    // option. The reference points into arguments.
    auto value = [&](std::size_t& index) -> const std::string& { return probeOptionValue(arguments, index); };
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--art") {
            options.libraries.push_back(value(index));
        } else if (argument == "--stage") {
            // The largest side here is 8192, twice what takeRunOption allows the modes that use
            // it.
            parseStageSize(value(index), 1, 8192, options.stageWidth, options.stageHeight);
        } else if (argument == "--symbol") {
            options.symbol = value(index);
        } else if (argument == "--player") {
            options.player = value(index);
        } else if (argument == "--bind") {
            const std::string& binding = value(index);
            // The first equals sign splits key and JSON, so the JSON may hold more of them: a=b=c
            // binds a to the text b=c. A missing sign or an empty key is refused.
            const auto equals = binding.find('=');
            if (equals == std::string::npos || equals == 0)
                throw std::runtime_error("--bind wants <key>=<json>, not " + binding);
            options.bindings.emplace_back(binding.substr(0, equals), binding.substr(equals + 1));
        } else if (argument == "--frames") {
            options.frames = std::stoi(value(index));
            if (options.frames < 0 || options.frames > 100000)
                throw std::runtime_error("--frames wants 0 to 100000");
        } else if (argument == "--tree") {
            options.tree = true;
        } else if (argument == "--geometry") {
            options.geometry = true;
        } else if (argument == "--print-events") {
            // Empty pieces are dropped: "a,,b" watches two types. A value made of nothing but
            // commas leaves the list empty and is refused below.
            std::istringstream types(value(index));
            std::string type;
            while (std::getline(types, type, ','))
                if (!type.empty())
                    options.printEvents.push_back(type);
            if (options.printEvents.empty())
                throw std::runtime_error("--print-events wants <type>[,<type>...]");
        } else if (argument == "--screenshot") {
            options.screenshot = value(index);
        } else if (argument == "--screen-check") {
            options.screenCheck = true;
        } else if (argument == "--screen-allowed") {
            options.screenAllowed = value(index);
        } else if (argument == "--art-table") {
            options.artTable = true;
        } else if (argument == "--script") {
            options.script = value(index);
        } else if (argument == "--input") {
            options.input = true;
        } else if (argument == "--clicks") {
            options.clicks = true;
        } else if (argument == "--widget") {
            options.widget = value(index);
            // The name is checked here because run tests only for ScrollCollection and takes
            // whatever else is set as the dragable list.
            if (options.widget != "ScrollCollection" && options.widget != "ScrollCollectionDragable")
                throw std::runtime_error("--widget wants ScrollCollection or ScrollCollectionDragable");
        } else if (argument == "--items") {
            options.items = std::stoi(value(index));
            if (options.items < 0 || options.items > 10000)
                throw std::runtime_error("--items wants 0 to 10000");
        } else if (argument == "--trace-scroll") {
            options.traceScroll = true;
        } else if (argument == "--mode") {
            options.mode = std::stoi(value(index));
        } else if (argument == "--print-dialogs") {
            options.printDialogs = true;
        } else if (argument == "--texts") {
            options.texts = value(index);
        } else if (argument == "--trace-curtain") {
            options.traceCurtain = true;
        } else if (argument == "--player-data") {
            options.playerData = value(index);
        } else if (argument == "--set") {
            const std::string& setting = value(index);
            const auto equals = setting.find('=');
            if (equals == std::string::npos || equals == 0)
                throw std::runtime_error("--set wants <game var>=<value>, not " + setting);
            options.sets.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        } else if (argument == "--clock") {
            options.clock = std::stod(value(index));
        } else if (argument == "--seed") {
            // Digits only, so no minus sign gets through to std::stoul, which would accept one and
            // wrap. Nine digits at most keep the value at or below 999999999, which fits the
            // 32-bit seed.
            const std::string& seed = value(index);
            if (seed.empty() || seed.find_first_not_of("0123456789") != std::string::npos || seed.size() > 9)
                throw std::runtime_error("--seed wants a whole number below 10^9, not " + seed);
            options.seed = static_cast<uint32_t>(std::stoul(seed));
        } else if (argument == "--purchased") {
            options.purchases.push_back(parseProbePurchase(value(index)));
        } else if (argument == "--chest") {
            options.chest = value(index);
        } else if (argument == "--show-reward") {
            options.showReward = true;
        } else if (argument == "--economy") {
            options.economy = value(index);
        } else if (argument == "--item-level") {
            options.itemLevels.push_back(parseProbeItemLevel(value(index)));
        } else if (argument == "--ratings") {
            options.ratings = parseProbeRatings(value(index));
        } else if (argument == "--print-campaign") {
            options.printCampaign = true;
        } else if (argument == "--print-planets") {
            options.printPlanets = true;
        } else if (argument == "--downloads") {
            options.downloads = true;
        } else if (ProbeTalismanTrace::takeOption(arguments, index, options.talismans)) {
        } else if (ProbeListTrace::takeOption(arguments, index, options.lists)) {
        } else if (ProbeJournalTrace::takeOption(arguments, index, options.journal)) {
        } else if (ProbePartyTrace::takeOption(arguments, index, options.party)) {
        } else if (argument == "--print-trials") {
            options.printTrials = true;
        } else if (argument == "--print-battles") {
            options.printBattles = true;
        } else if (ProbeUrlTrace::takeOption(arguments, index, options.news)) {
        } else if (ProbePetTrace::takeOption(argument, options.pets)) {
        } else if (ProbeLeaderboardReply::takeOption(arguments, index, options.leaderboardReply)) {
        } else if (ProbeFriends::takeOption(arguments, index, options.friends)) {
        } else if (ProbeArtTrace::takeOption(argument, options.traceArt)) {
        } else if (ProbeSocialTrace::takeOption(arguments, index, options.social)) {
        } else if (ProbeChat::takeOption(arguments, index, options.chat)) {
        } else if (ProbeTournaments::takeOption(arguments, index, options.tournaments)) {
        } else if (ProbeHubTrace::takeOption(arguments, index, options.hub)) {
        } else if (ProbeSpaceshipTrace::takeOption(arguments, index, options.spaceship)) {
        } else if (ProbeInboxTrace::takeOption(arguments, index, options.inbox)) {
        } else {
            // Reached only when none of the helpers' takeOption calls above took the argument.
            // Helpers whose options may have a value get index by reference, so they can step past
            // it as value does.
            throw std::runtime_error("unknown argument " + argument);
        }
    }
    // Checked after the loop, so the two options may come in either order.
    if (options.geometry && !options.tree)
        throw std::runtime_error("--geometry wants --tree");
    return options;
}

// "<frame> star <part>": the root's upgrade star, the root itself or the first below it.
game::hud::UpgradeStar* findProbeUpgradeStar(game::hud::HudElement& element) {
    // Looks at the element itself before its children and goes depth first, so with several stars
    // the first in child order is found. The pointer belongs to the element tree and must not
    // outlive it.
    if (auto* star = dynamic_cast<game::hud::UpgradeStar*>(&element))
        return star;
    for (const auto& child : element.children()) {
        if (auto* star = findProbeUpgradeStar(*child))
            return star;
    }
    return nullptr;
}

game::hud::UpgradeStar& probeUpgradeStar(game::hud::HudElement* root) {
    // A run without a symbol has no root and gets the same error as a symbol without a star.
    game::hud::UpgradeStar* star = root ? findProbeUpgradeStar(*root) : nullptr;
    if (!star)
        throw std::runtime_error("star wants an UpgradeStar in the symbol");
    return *star;
}

game::hud::TournamentChallengeTypeScrollCollection& probeTypeList(game::hud::HudElement* root) {
    // Only the root itself counts, children are not searched as they are for a star. The cast of a
    // null root gives null, so a run without a symbol ends in the error below.
    auto* list = dynamic_cast<game::hud::TournamentChallengeTypeScrollCollection*>(root);
    if (!list)
        throw std::runtime_error("events wants a TournamentChallengeTypeScrollCollectionMC symbol");
    return *list;
}

// "tourny <id|null>": the content's tournament on the root trial list; with
// --print-trials the difficulty and one line per entry.
void probeTrials(const std::string& word, game::hud::HudElement* root, bool print, std::ostream& out) {
    auto* list = dynamic_cast<game::hud::TournamentListScrollColleciton*>(root);
    if (!list)
        throw std::runtime_error("tourny wants a TournamentListScrollMC symbol");
    std::shared_ptr<managers::vo::TournamentTag> tournament;
    // The word null empties the list on purpose. A word that parses to NaN ends in the same error
    // as an unknown id, so a mistyped id cannot pass for an empty list.
    if (word != "null") {
        const double id = rt::num::parseFloat(word);
        tournament = std::isnan(id) ? nullptr : managers::ChallengeManager::getTournament(rt::num::toInt32(id));
        if (!tournament)
            throw std::runtime_error("tourny: no tournament " + word);
    }
    list->setTourny(tournament);
    // The HUD gets an update with the new tournament before the lines are written, so they show
    // the list after that update.
    game::hud::HudManager::update();
    if (!print)
        return;
    out << "difficulty " << list->difficulty() << '\n';
    // Without entries the difficulty line stands alone.
    if (!list->entries())
        return;
    // Three answers for a medal: none without a badge, hidden for a badge that is not visible,
    // else its label in quotes. The quotes keep a label that happens to read hidden apart from the
    // state.
    const auto medal = [](const std::shared_ptr<game::hud::TournamentImages>& badge) -> std::string {
        if (!badge)
            return "none";
        if (!badge->getDisplay()->visible())
            return "hidden";
        return '"' + badge->shownLabel() + '"';
    };
    int32_t index = 0;
    for (const auto& entry : *list->entries()) {
        // Raised before printing, so the first trial is number 1.
        ++index;
        const auto challenge = entry->getValue("challenge").as<managers::vo::ChallengeTag>();
        const auto* container = entry->getDisplayAsContainer();
        // An entry without a clip named claimed prints 0, the same as one whose clip is hidden. In
        // the same way an entry without a challenge prints id 0.
        const auto claimed = container ? container->getChildByName("claimed") : nullptr;
        out << "trial " << index << " challenge " << (challenge ? challenge->id : 0) << " y "
            << rt::num::toString(entry->getDisplay()->y()) << " locked " << (entry->isLocked() ? 1 : 0)
            << " normal " << medal(entry->m_NormalMedal) << " heroic " << medal(entry->m_HeroicMedal)
            << " claimed " << (claimed && claimed->visible() ? 1 : 0) << '\n';
    }
}

// Puts a printing click function on each button of the tree, including buttons inside other
// buttons, as the walk goes on below a button. It sees the children present at the call, so
// buttons made later stay silent. The functions keep references to frame and out, which therefore
// have to outlive the buttons; the name is copied.
void watchProbeClicks(game::hud::HudElement& element, const int& frame, std::ostream& out) {
    if (auto* button = dynamic_cast<game::hud::ButtonElement*>(&element)) {
        const std::string name = button->getRootName();
        button->addClickFunction(
            [&frame, &out, name](rt::MouseEvent&) { out << frame << " click " << name << '\n'; });
    }
    for (const auto& child : element.children())
        watchProbeClicks(*child, frame, out);
}

// "frame <n> pos <p> hidden <i,j,...|->".
void traceProbeScroll(const game::hud::ScrollCollection& list, int frame, std::ostream& out) {
    // Positions in the list, counted from 0. With the first and the last of five items hidden the
    // line ends in "hidden 0,4"; with none hidden it ends in a dash.
    std::string hidden;
    const auto& items = list.scrollObjects();
    for (size_t index = 0; index < items.size(); ++index) {
        if (!items[index]->visible())
            hidden += (hidden.empty() ? "" : ",") + std::to_string(index);
    }
    out << "frame " << frame << " pos " << rt::num::toString(list.scrollPosition()) << " hidden "
        << (hidden.empty() ? std::string("-") : hidden) << '\n';
}

// The game around the probe's dialogs: the game mode it was given, the main
// HUD's cover as the manager asked for it, and the sounds and exits printed.
class ProbeHudServices final : public game::hud::HudServices {
public:
    // The mode is copied, while frame and the stream are kept as references: the loop moves the
    // counter and each line printed from here shows its current value.
    ProbeHudServices(int mode, const int& frame, std::ostream& out) : m_Mode(mode), m_Frame(frame), m_Out(out) {}
    int32_t gameMode() override { return m_Mode; }
    // Only the latest request is remembered. probeDialogState prints it as cover on or off, and no
    // cover is drawn here.
    void addBackdropOnMultipleDialogs() override { m_Cover = true; }
    void removeBackdropOnMultipleDialogs() override { m_Cover = false; }
    void playSound(int32_t soundId) override { m_Out << m_Frame << " sound " << soundId << '\n'; }
    // The flag of every chat window, as the game binds it.
    void chatKeepExtended(bool keep) override { game::hud::ChatWindow::keepExtended(keep); }
    // The request to exit is printed and ignored, so the frames that follow still play and the
    // clean-up at the end of the run takes place.
    void exitApplication(int32_t code) override { m_Out << m_Frame << " exit " << code << '\n'; }
    void statEvent(std::string_view name, std::string_view key, std::string_view value) override {
        m_Out << m_Frame << " stat " << name << ' ' << key << '=' << value << '\n';
    }
    // The probe's player has not answered the rating question until a rate or feedback press.
    bool canViewRateAppDialog() override { return !m_RateAnswered; }
    // The alliance window opens whatever the player's comm tower: the window is what a run examines.
    bool getAlliancesUnlocked() override { return true; }
    void setNewRateAppLastVersion(const std::string&) override { m_RateAnswered = true; }
    // The name is printed and not stored, and the second argument, a completion function, is not
    // called.
    void setPlayerName(const std::string& name, std::function<void()>) override {
        m_Out << m_Frame << " callback setPlayerName " << name << '\n';
    }
    // The game-mode section's battle members: "<frame> battle <member> <arguments as JSON>" with
    // --print-battles; the enemies are the campaign's for the battle, a start is taken.
    std::shared_ptr<engine::RewardTag>
    rollRandomLootBeforePveBattle(const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        // The line comes out before the answer, which is always null: a battle started in the
        // probe has no loot rolled for it.
        battleLine("rollRandomLootBeforePveBattle", "[" + battleName(battle) + "]");
        return nullptr;
    }
    std::vector<std::shared_ptr<engine::Monster>>
    createMonstersWithBattleTagBeforeBattle(const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        battleLine("createMonstersWithBattleTagBeforeBattle", "[" + battleName(battle) + "]");
        if (!battle)
            return {};
        // A battle whose enemies cannot be made prints a line and counts as one without enemies,
        // so a run can go on to other battles. Only rt::Error is taken here; other exceptions pass
        // through to the caller.
        try {
            return managers::CampaignManager::createMonstersFromCampaignBattleTag(*battle, game::Player::player().get(),
                                                                                 false);
        } catch (const rt::Error& error) {
            m_Out << m_Frame << " battle: no enemies for battle " << battle->id << ": " << error.message() << '\n';
            return {};
        }
    }
    bool startBattleWithBattleTag(const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                                  const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        // Content objects print as a marker with their id. Planet 3 and battle 7 in frame 5 give:
        // 5 battle startBattleWithBattleTag [{"$planet": 3}, {"$battle": 7}]. A missing one prints
        // null.
        const std::string planetText = planet ? "{\"$planet\": " + std::to_string(planet->id) + "}" : "null";
        battleLine("startBattleWithBattleTag", "[" + planetText + ", " + battleName(battle) + "]");
        // True tells the HUD that the battle was taken, so it goes on as after a real start
        // although no battle begins.
        return true;
    }
    void setBattleStyle(int32_t style) override { battleLine("setBattleStyle", "[" + std::to_string(style) + "]"); }
    // The enemies as their count; the start is taken.
    bool startBattleWithSinglePlayerChallenge(const std::shared_ptr<managers::vo::ChallengeTag>& challenge,
                                              int32_t difficulty,
                                              const std::vector<std::shared_ptr<engine::Monster>>& monsters) override {
        const std::string trial = challenge ? "{\"$challenge\": " + std::to_string(challenge->id) + "}" : "null";
        battleLine("startBattleWithSinglePlayerChallenge",
                   "[" + trial + ", " + std::to_string(difficulty) + ", " + std::to_string(monsters.size()) + "]");
        return true;
    }

    // Public because both sides use it: the dialog manager's calls above set it and
    // probeDialogState reads it.
    bool m_Cover = false;
    bool m_RateAnswered = false;
    // Set by run after construction. It silences the battle lines only; the answers of the battle
    // members are the same either way.
    bool m_PrintBattles = false;

private:
    static std::string battleName(const std::shared_ptr<engine::CampaignBattleTag>& battle) {
        return battle ? "{\"$battle\": " + std::to_string(battle->id) + "}" : "null";
    }
    void battleLine(std::string_view member, const std::string& arguments) {
        if (m_PrintBattles)
            m_Out << m_Frame << " battle " << member << ' ' << arguments << '\n';
    }

    int m_Mode;
    // Refers to run's own counter, which is declared before this object is made and so is still
    // there when the object goes.
    const int& m_Frame;
    std::ostream& m_Out;
};

// "layer <Class[*] | backdrop …|-> cover <on|off> held <Class …|->".
std::string probeDialogState(const ProbeHudServices& services) {
    std::string layerText;
    if (auto layer = managers::DialogManager::dialogLayer()) {
        // Children are listed in display order, from back to front. A child that belongs to no
        // dialog can only be named as a backdrop, and the star marks the dialog the manager holds
        // as active.
        for (int index = 0; index < layer->numChildren(); ++index) {
            auto* owner = managers::DialogManager::getDialogByDisplayObject(layer->getChildAt(index).get());
            std::string name = owner ? owner->dialogClassName() : std::string("backdrop");
            if (owner && managers::DialogManager::isActive(owner))
                name += '*';
            layerText += (layerText.empty() ? "" : " ") + name;
        }
    }
    // A queued dialog whose display has no parent is waiting its turn and is not on the layer, so
    // it is listed separately.
    std::string held;
    for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
        if (!dialog->dialogDisplay()->parent())
            held += (held.empty() ? "" : " ") + dialog->dialogClassName();
    }
    // With First active over a backdrop and Second waiting the text is "layer backdrop First*
    // cover off held Second". An empty list prints as a dash, which keeps the number of parts the
    // same. run compares these texts to find changes, so whatever is added here also decides when
    // a line is printed.
    return "layer " + (layerText.empty() ? std::string("-") : layerText) + " cover " +
           (services.m_Cover ? "on" : "off") + " held " + (held.empty() ? std::string("-") : held);
}

// "revenge <battle id> <attacker id>": the queued battle log's revenge, as its row asks for it.
void probeRevenge(const std::string& battle, const std::string& attacker) {
    const auto inbox = managers::DialogManager::getDialogByType<game::hud::dialog::InboxDialog>();
    if (!inbox)
        throw std::runtime_error("revenge wants a queued inboxDialog");
    // std::stoi throws on a word that does not start with a number, and run reports that like its
    // other errors.
    inbox->startRevenge(std::stoi(battle), std::stoi(attacker));
}

// Opens a dialog by its creator's name; confirmations print their callbacks.
void openProbeDialog(const ProbeStep& step, const int& frame, std::ostream& out) {
    // readProbeScript and openProbeDialogNamed both make sure of this first word; the second is
    // there only when JSON was given.
    const std::string& creator = step.words[0];
    const rt::Value options =
        step.words.size() > 1 ? formats::json::JSON::decode(step.words[1]) : rt::Value::null();
    // The dialog calls this long after the step has played. The counter is captured by reference,
    // so the line shows the frame of the answer and not that of the opening.
    auto callback = [&frame, &out](const std::vector<rt::Value>& arguments) {
        out << frame << " callback";
        for (const auto& argument : arguments)
            out << ' ' << argument.toString();
        out << '\n';
    };
    using game::hud::HudCreationManager;
    // A JSON array: the creator's arguments in order.
    if (const auto list = options.as<rt::Array>()) {
        // An array goes this way even for a creator named in the chain below, so the same name can
        // be opened with named options or with its plain list of arguments.
        if (!openProbeCreator(creator, list->items(), callback))
            throw std::runtime_error("no dialog creator " + creator);
        return;
    }
    if (creator == "confirmationDialogSimple")
        HudCreationManager::confirmationDialogSimple(callback, options);
    else if (creator == "confirmationDialogExitAndroid")
        HudCreationManager::confirmationDialogExitAndroid(callback, options);
    else if (creator == "confirmationDialogSelectWhichGameCenterSave")
        HudCreationManager::confirmationDialogSelectWhichGameCenterSave(callback, options);
    else if (creator == "infoDialog")
        HudCreationManager::infoDialog(engine::Utils::getObjectVal(options, "title", rt::Value("")).toString(),
                                       engine::Utils::getObjectVal(options, "info", rt::Value("")).toString());
    else if (creator == "gameOptionsDialog")
        HudCreationManager::gameOptionsDialog();
    else if (creator == "rateThisAppDialog")
        HudCreationManager::rateThisAppDialog();
    else if (creator == "setPlayerNameDialog")
        HudCreationManager::setPlayerNameDialog(nullptr);
    else if (creator == "enterReferralCodeDialog")
        HudCreationManager::enterReferralCodeDialog(nullptr);
    else if (creator == "filterPetListDialog")
        HudCreationManager::filterPetListDialog(
            [&frame, &out](uint32_t elements, uint32_t rarity) {
                // This dialog answers with two numbers in place of a list of values, so it has its
                // own callback with the same form of line.
                out << frame << " callback " << elements << ' ' << rarity << '\n';
            },
            static_cast<uint32_t>(engine::Utils::getObjectVal(options, "elements", rt::Value(0)).toInt32()),
            static_cast<uint32_t>(engine::Utils::getObjectVal(options, "rarity", rt::Value(0)).toInt32()),
            engine::Utils::getObjectVal(options, "forPets", rt::Value(true)).toBoolean());
    else if (creator == "tutorialDialog") {
        // The tutorial dialog takes a tag instead of texts, so one is made from title and info,
        // with empty text for whichever is not given.
        auto tag = std::make_shared<managers::vo::TutorialDialogTag>();
        tag->m_TitleTag = engine::Utils::getObjectVal(options, "title", rt::Value("")).toString();
        tag->m_MessageTag = engine::Utils::getObjectVal(options, "info", rt::Value("")).toString();
        HudCreationManager::tutorialDialog(tag);
    } else if (creator == "courtesyLoadingDialog")
        HudCreationManager::courtesyLoadingDialog();
    else if (creator == "showLostConnectionDialog")
        HudCreationManager::showLostConnectionDialog(
            engine::Utils::getObjectVal(options, "title", rt::Value("lost_connection_title")).toString(),
            engine::Utils::getObjectVal(options, "info", rt::Value("lost_connection_info")).toString());
    else if (!openProbeCreator(creator, {}, callback))
        throw std::runtime_error("no dialog creator " + creator);
}

// "answer <n>": the active stand-in confirmation closes with that answer; a built confirmation
// takes a press of its decline button for 0 and of its accept button for any other n (so it
// answers what its accept answers: 2 for the star-gem consent); another active stand-in that keeps
// a callback among its arguments calls the first with n and closes.
void answerProbeDialog(const ProbeStep& step) {
    const int32_t answer = rt::num::toInt32(rt::num::toNumber(step.words[0]));
    auto* active = managers::DialogManager::getActive();
    if (auto* confirmation = dynamic_cast<game::hud::dialog::PendingConfirmationDialog*>(active)) {
        confirmation->answer(answer);
        return;
    }
    // A built confirmation is answered as a player would: 0 presses its decline button, any other n its
    // accept, whose own answer the callback gets.
    if (auto* confirmation = dynamic_cast<game::hud::dialog::ConfirmationDialog*>(active)) {
        // A confirmation may be built with one of its two buttons missing; asking for that one
        // stops the run instead of pressing the other.
        const auto& button = answer == 0 ? confirmation->declineButton() : confirmation->acceptButton();
        if (!button)
            throw std::runtime_error(std::string("answer: the active confirmation has no ") +
                                     (answer == 0 ? "decline" : "accept") + " button");
        // The click lock is shared by the buttons, so it is cleared first: an earlier press in the
        // run must not swallow this one.
        game::hud::ButtonElement::resetClickLock();
        const auto press = button->pressAsPlayer();
        // A press the button did not take ends the run with the reason as a word, so a script
        // cannot go on as if its answer had counted.
        if (press != game::hud::ButtonElement::PlayerPress::Pressed)
            throw std::runtime_error(std::string("answer: the button was ") +
                                     game::hud::ButtonElement::playerPressWord(press));
        return;
    }
    auto* pending = dynamic_cast<game::hud::dialog::PendingDialog*>(active);
    if (!pending)
        throw std::runtime_error("answer: the active dialog is no pending confirmation nor another stand-in");
    std::shared_ptr<rt::Function> callback;
    // The first function among the stored arguments is taken as the callback, so for a creator
    // with several functions only the first can be answered.
    for (const rt::Value& argument : pending->arguments()) {
        if ((callback = argument.as<rt::Function>()))
            break;
    }
    if (!callback)
        throw std::runtime_error("answer: the active dialog is no pending confirmation, and its stand-in " +
                                 pending->symbol() + " keeps no callback");
    // The callback may close or replace the dialog.
    const auto held = pending->shared_from_this();
    // The callback runs before the close, and the reference held above keeps the dialog alive
    // through both calls, even when the callback takes it out of the queue.
    callback->call({rt::Value(answer)});
    pending->close();
}

// The queue's dialogs, front first.
std::vector<const managers::ManagedDialog*> probeQueue() {
    // These bare pointers serve only to compare one frame's queue with the last. A dialog may be
    // gone by the next frame, so an old pointer must be compared and not followed.
    std::vector<const managers::ManagedDialog*> queue;
    for (const auto& dialog : managers::DialogManager::queueSnapshot())
        queue.push_back(dialog.get());
    return queue;
}

// A texts file of the content ({"messages": {tag: text}}) as the English texts.
void loadProbeTexts(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const rt::Value messages = formats::json::JSON::decode(text).get("messages");
    // A bare pointer to the object that messages holds, so messages has to stay in scope until the
    // loop is done.
    const rt::Object* object = messages.asObject().get();
    if (!object)
        throw std::runtime_error(path + " has no \"messages\"");
    // Each tag gets a row of seven texts, one per language. "ok" with the text "OK" becomes "OK"
    // and six empty strings, stored under the cleaned form of the tag.
    auto table = rt::Dictionary::create();
    for (const auto& [tag, value] : object->dynamicMembers()) {
        // One text per language, English first.
        auto entry = rt::Array::create();
        entry->push(rt::Value(value.toString()));
        for (int language = 1; language < 7; ++language)
            entry->push(rt::Value(""));
        table->set(managers::LocalizationManager::getCleanArrayKey(tag), rt::Value(entry));
    }
    auto data = rt::Object::create();
    data->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(table));
    data->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
    // The data is put in place before the manager's init, so that init has these texts to work on.
    // The end of run takes both away again, but only when a texts file was asked for.
    engine::GlobalData::install(data);
    managers::LocalizationManager::init();
}

// Reports a failure on the error stream and returns false instead of throwing. run turns that into
// its own error, so a bad --art prints the reason first and then "no library".
bool loadProbeLibrary(const std::string& path, std::ostream& err) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << "hud_probe: cannot read " << path << '\n';
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!art::ArtLibrary::load(bytes, path)) {
        err << "hud_probe: " << path << " is no art library\n";
        return false;
    }
    return true;
}

// The general random source made repeatable for one run, then given back.
class ProbeSeededRandom {
public:
    // Without a seed nothing is replaced and the destructor has nothing to give back.
    explicit ProbeSeededRandom(std::optional<uint32_t> seed) {
        if (!seed)
            return;
        // The generator sits behind a shared pointer so that copies of the function below go on
        // with one sequence instead of each starting it again from the seed.
        auto source = std::make_shared<std::mt19937>(*seed);
        // The generator gives whole numbers from 0 to 4294967295. Divided by 2^32 they lie from 0
        // up to just below 1, so a caller that scales the result by a count never gets the count
        // itself.
        m_Previous = engine::MathUtils::setRandomSource(
            [source] { return static_cast<double>((*source)()) / 4294967296.0; });
        // A flag of its own tells the destructor what to do, so an earlier source that was empty
        // is given back as well.
        m_Installed = true;
    }
    ~ProbeSeededRandom() {
        if (m_Installed)
            engine::MathUtils::setRandomSource(std::move(m_Previous));
    }
    // Copying is ruled out because a second object would put the earlier source back a second
    // time, perhaps over one installed since.
    ProbeSeededRandom(const ProbeSeededRandom&) = delete;
    ProbeSeededRandom& operator=(const ProbeSeededRandom&) = delete;

private:
    engine::MathUtils::RandomSource m_Previous;
    bool m_Installed = false;
};

} // namespace

// Makes the loader of the unnamed namespace available to the other probe modes; it throws when the
// file cannot be read or holds no messages.
void loadProbeTextsFile(const std::string& path) {
    loadProbeTexts(path);
}

bool loadProbeArt(const std::string& path, std::ostream& err) {
    // As with the loader behind it, failure is a line on err and false, and the caller decides
    // whether to go on.
    return loadProbeLibrary(path, err);
}

void openProbeDialogNamed(const std::string& creator, const std::string& json, const int& frame,
                          std::ostream& out) {
    // Builds the step that the script line "open" would give, so both ways of opening a dialog
    // share one path. The frame number in the step stays 0, as only the shared counter is read
    // there.
    ProbeStep step;
    step.op = "open";
    step.words.push_back(creator);
    // Empty text must not become a second word: openProbeDialog would decode it as JSON, while a
    // single word means no options.
    if (!json.empty())
        step.words.push_back(json);
    openProbeDialog(step, frame, out);
}

// dynamic() lets members be added by name at run time, which the loop over the --player values
// relies on.
RT_DEFINE_CLASS(ProbePlayer, "com.vexmoor.hudprobe", rt::Object,
                [](rt::ClassBuilder<ProbePlayer>& c) { c.dynamic(); })

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Other modes are found by one flag anywhere among the arguments and get the whole list, as
    // they read their own options. The first match in this order wins: with both --dialogs and
    // --map the dialogs run.
    if (std::find(arguments.begin(), arguments.end(), "--dialogs") != arguments.end())
        return runProbeDialogs(arguments, out, err);
    if (std::find(arguments.begin(), arguments.end(), "--map") != arguments.end())
        return runMap(arguments, out, err);
    if (std::find(arguments.begin(), arguments.end(), "--main-hud") != arguments.end())
        return runMainHud(arguments, out, err);
    // --economy runs the action bar with --bar, else the symbol and dialog modes over its world.
    if (std::find(arguments.begin(), arguments.end(), "--economy") != arguments.end() &&
        std::find(arguments.begin(), arguments.end(), "--bar") != arguments.end())
        return runBar(arguments, out, err);
    if (std::find(arguments.begin(), arguments.end(), "--onboarding") != arguments.end())
        return runOnboarding(arguments, out, err);
    ProbeOptions options;
    LoadingProbe loading;
    try {
        // The loading probe takes its own options out first, since parseProbeOptions refuses
        // arguments it does not know. Nothing global has been touched yet, so an error may return
        // at once without any clean-up.
        options = parseProbeOptions(loading.takeOptions(arguments));
    } catch (const std::exception& error) {
        err << "hud_probe: " << error.what() << '\n';
        return 1;
    }
    if (options.artTable) {
        // The table comes before the test for something to run, so --art-table alone prints it and
        // ends, while together with --symbol it comes ahead of the run's own lines.
        for (const auto& row : game::hud::HudArtTable::rows())
            out << row.key << ' ' << (row.className.empty() ? std::string_view("-") : row.className) << ' '
                << game::hud::HudArtTable::formName(row.form) << '\n';
    }
    // The options that give a run something to do without a symbol. A run with none of them, no
    // symbol and no loading probe ends with 0 before any global is replaced.
    const bool dialogRun = options.printDialogs || options.traceCurtain || options.printCampaign ||
                           !options.script.empty() || !options.economy.empty() ||
                           options.pets.any() || options.news.printUrls || !options.news.newsFile.empty() ||
                           options.traceArt;
    if (options.symbol.empty() && !dialogRun && !loading.active())
        return 0;

    // Declared before the other state, so it is destroyed after it and the seeded source lasts
    // through the whole clean-up.
    const ProbeSeededRandom seeded(options.seed);
    auto clock = std::make_shared<ProbeClock>();
    // The clock is in place and moved to its first frame before the stage and the managers are
    // made, so that times they read at creation already belong to the run.
    auto previousClock = rt::setClock(clock);
    clock->advance(kProbeFirstFrameMs);
    auto stage = rt::NativeStage::create(options.stageWidth, options.stageHeight);
    auto world = std::make_shared<gpu2d::display::Stage>(options.stageWidth, options.stageHeight);
    // The globals keep bare pointers while stage and world own the objects; both are set back to
    // null at the end, before the owners go out of scope.
    game::Globals::nativeStage = stage.get();
    game::Globals::stage = world.get();
    game::Globals::setGlobalStageScale(options.stageWidth, options.stageHeight);
    // Starts at 1 already, so lines printed by callbacks during the set-up carry 1. The services
    // and the traces hold references to it, which is why it is declared ahead of them.
    int frame = 1;
    // The native layers, the dialog manager and the probe's game.
    engine::NativeDisplay::reset();
    auto nativeDisplay = engine::NativeDisplay::create();
    for (const char* name : {"hud", "dialogs", "loadingUi"})
        nativeDisplay->addLayer(rt::Sprite::create(), name);
    stage->addChild(nativeDisplay);
    // Dialogs left by an earlier run in this process are dropped before this run's services are
    // installed and can be asked for anything.
    managers::DialogManager::reset();
    auto probeServices = std::make_shared<ProbeHudServices>(options.mode, frame, out);
    probeServices->m_PrintBattles = options.printBattles;
    auto previousServices = game::hud::HudServices::install(probeServices);
    game::hud::HudServices::installDialogServices();
    rt::EventListener onFinishTransition;
    // The player session and the economy's home are declared outside the try block, so that the
    // clean-up below can release them at the right point after a failure too.
    std::unique_ptr<ProbePlayerSession> playerSession;
    std::unique_ptr<econsim::EconSimHome> home;
    ProbeJournalTrace journalTrace(options.journal, out);
    // The bestiary's portraits and the planets' art are downloads: a traced journal and
    // the planet list get them from the built delivery folder, cached in a folder of this run.
    const bool servesDownloads = options.journal.print || options.printPlanets || options.downloads;
    // Takes the errors of the file system calls that must not stop a run: finding the temporary
    // folder here and removing the downloads at the end.
    std::error_code ignored;
    // The process id in the name keeps runs at the same time from sharing, and deleting, one cache
    // folder.
    const std::filesystem::path downloads =
        std::filesystem::temp_directory_path(ignored) / ("hud_probe_journal_" + std::to_string(::getpid()));
    // Both settings are read before the download service is set up, so the end of the run can put
    // the earlier values back.
    const std::string previousCdn = rt::Config::instance().getString("cdnUrl");
    const std::string previousStorage = rt::Config::instance().getString("storageDir");
    if (servesDownloads) {
        serveProbeCdnDownloads(downloads.string());
        // An earlier run of this process without downloads left its failed loads behind.
        managers::MovieClipAssetManager::reset();
        managers::AssetManager::reset();
        managers::AssetManager::init();
        managers::MovieClipAssetManager::init();
    }
    // 0 for a good run, kScreenFaultStatus when the screen check finds something, 1 for an
    // exception. An exception after a finding, such as a screenshot that cannot be written, leaves
    // 1.
    int status = 0;
    // Each run starts without a press of an earlier one.
    game::hud::ButtonElement::resetClickLock();
    try {
        // The script is read before any art or player is loaded, so a malformed line stops the run
        // early.
        const std::vector<ProbeStep> steps = options.script.empty() ? std::vector<ProbeStep>()
                                                                     : readProbeScript(options.script);
        // Without --frames a script runs to its last line's frame.
        if (options.frames == 0) {
            // A script whose latest line is for frame 40 runs 40 frames. A --frames below that
            // leaves the later steps unplayed.
            for (const ProbeStep& step : steps)
                options.frames = std::max(options.frames, step.frame);
        }
        art::ArtLibrary::loadBundled();
        // Libraries given by --art come after the bundled one, in the order of the command line.
        for (const auto& library : options.libraries) {
            if (!loadProbeLibrary(library, err))
                throw std::runtime_error("no library");
        }
        if (!options.texts.empty())
            loadProbeTexts(options.texts);
        if (!options.economy.empty() && !options.playerData.empty())
            throw std::runtime_error("--economy and --player-data each bring a player: give one");
        if (!options.playerData.empty()) {
            playerSession = std::make_unique<ProbePlayerSession>(options.playerData, options.sets, options.clock,
                                                                 options.purchases);
            // Raid records and medal sums see the loaded player as the game's own.
            game::installPvpPlayerServices();
        } else if (!options.economy.empty()) {
            // These options change or extend a stored player, while here the scenario itself
            // brings the player and its state.
            if (!options.sets.empty() || !options.purchases.empty() || !options.ratings.empty())
                throw std::runtime_error("--set, --purchased and --ratings want --player-data");
            // The scenario's steps run on econ_sim's stopped clock; then the frames' clock
            // takes over with the server time where the steps left it (or --clock).
            home = std::make_unique<econsim::EconSimHome>(options.economy);
            // The frames' shortages open their dialogs, as the game's do (the steps' did not).
            home->showShortfallDialogs();
            // Read while the scenario's own clock still runs. After the switch to the frames'
            // clock the time its steps reached could not be asked for any more, so it is kept here
            // and set again below.
            const double serverNow = managers::TimeManager::getServerTime();
            rt::setClock(clock);
            if (!managers::TimeManager::secondTimer())
                managers::TimeManager::init();
            managers::TimeManager::postInit();
            managers::TimeManager::setServerTime(options.clock.value_or(serverNow));
            // The steps' clock is gone: the frames' ticks count from frame 1.
            managers::TimeManager::restartTicks();
            // Lets the steps find the scenario's buildings by their names. The list is emptied at
            // the end before the home goes.
            setProbeScenarioBuildings(home->buildings());
        } else if (!options.sets.empty() || options.clock || !options.purchases.empty() || !options.ratings.empty()) {
            throw std::runtime_error("--set, --clock, --purchased and --ratings want --player-data");
        }
        // Has to wait until the session or the scenario above has made the player whose records it
        // changes.
        applyProbeItemLevels(options.itemLevels);
        // The tutorials read the run's player, as in the game ("tutorials": "complete").
        struct ProbeTutorialProgress {
            // The services that stood before, put back by the destructor. As a local of the try
            // block it acts on failure too, and before the player it reads through is released.
            std::shared_ptr<managers::TutorialServices> previous;
            bool installed = false;
            ~ProbeTutorialProgress() {
                if (installed)
                    managers::TutorialServices::install(previous);
            }
        } tutorialProgress;
        if (home || playerSession) {
            tutorialProgress.previous = managers::TutorialServices::install(game::playerTutorialServices());
            tutorialProgress.installed = true;
        }
        // Follows the player set-up above and comes ahead of the symbol, so a journal built below
        // already finds its encounters.
        journalTrace.applyEncounters();
        if (!options.ratings.empty())
            applyProbeRatings(options.ratings);
        ProbeLeaderboardReply leaderboard;
        leaderboard.apply(options.leaderboardReply, playerSession || home);
        ProbeFriends friends;
        friends.apply(options.friends);
        ProbeTournaments tournaments;
        // Only a stored player counts here, while the leaderboard reply above also accepts the
        // economy's player.
        tournaments.apply(options.tournaments, playerSession != nullptr);
        ProbeHubTrace hubTrace(options.hub, out);
        hubTrace.applyName();
        // The no-fuel dialog's texts are read once at start-up, as the game does: after the texts.
        game::hud::HudCreationManager::init();
        ProbeTalismanTrace talismanTrace(options.talismans, out);
        // The crystals and sockets belong to a stored player, so the options are refused before
        // setUp would need one.
        if (options.talismans.any() && !playerSession)
            throw std::runtime_error("--crystals, --sockets and --print-crystals want --player-data");
        talismanTrace.setUp();
        ProbePetTrace petTrace(options.pets, frame, out);
        petTrace.start();
        ProbeUrlTrace urlTrace(options.news, frame, out);
        urlTrace.start();
        ProbeArtTrace artTrace(options.traceArt, out);
        // A copy, so that the list trace's switch can turn on the chat rows without changing the
        // parsed options.
        ProbeSocialOptions socialOptions = options.social;
        socialOptions.traceChatRows = options.lists.trace;
        ProbeSocialTrace socialTrace(std::move(socialOptions), frame, out);
        socialTrace.setUp();
        ProbeChat chat(options.chat, frame, out);
        ProbeInboxTrace inboxTrace(options.inbox, out);
        inboxTrace.setUp();
        // The variables are set up and filled before the symbol is created, so elements find
        // --player and --bind values while they are being built.
        game::hud::HudVariableManager::init();
        if (options.player) {
            auto player = std::make_shared<ProbePlayer>();
            const rt::Value values = formats::json::JSON::decode(*options.player);
            // JSON that is no object, such as a number, registers a player without members instead
            // of failing.
            if (const rt::Object* object = values.asObject().get()) {
                for (const auto& [name, value] : object->dynamicMembers())
                    player->set(name, value);
            }
            game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValuePlayer,
                                                     rt::Value(player));
        }
        for (const auto& [key, json] : options.bindings)
            game::hud::HudVariableManager::addToHash(key, resolveProbeNames(formats::json::JSON::decode(json)));

        std::shared_ptr<rt::DisplayObject> instance;
        if (!options.symbol.empty()) {
            instance = art::ArtLibrary::create(options.symbol);
            if (!instance)
                throw std::runtime_error("no symbol " + options.symbol);
            // The display carries the symbol's name because HUD variables are addressed by it: the
            // chest's reward below is registered under this name, a dot and the reward key.
            instance->setName(options.symbol);
            // Index 0 puts the symbol behind the native layers already on the stage, so dialogs
            // and the loading screen cover it as they should.
            stage->addChildAt(instance, 0);
        }
        if (options.input) {
            managers::InputManager::init(world.get());
            managers::InputManager::registerHandler(
                [&](gpu2d::events::Event& event) {
                    const auto* wrapped = dynamic_cast<const engine::MouseEvent*>(&event);
                    // A press counts as the HUD's when its native target is something other than
                    // the bare stage. An event without a native one behind it prints as stage.
                    const bool onHud = wrapped && wrapped->nativeEvent() &&
                                       wrapped->nativeEvent()->target() != stage.get();
                    out << frame << " chain " << event.type() << ' ' << (onHud ? "hud" : "stage") << '\n';
                    // Reports the event as handled normally, so watching the chain does not change
                    // what later handlers get.
                    return managers::InputManager::STATUS_OK;
                },
                "hud_probe");
        }
        // Art reports come only after the loads returned, so watching from here misses none.
        if (options.printPlanets)
            watchProbePlanets(frame, out);
        std::shared_ptr<game::hud::HudElement> root;
        std::shared_ptr<game::hud::ScrollCollection> list;
        // Made before the root, so that beforeLifeCycle can hook the trace to an element whose
        // variables are not set up yet.
        ProbeListTrace listTrace(options.lists, out);
        ProbePartyTrace partyTrace(options.party, out);
        ProbeSpaceshipTrace spaceshipTrace(options.spaceship, out);
        // A nameless holder keeps the root from starting its life cycle at once (the names stay).
        std::shared_ptr<game::hud::HudElement> lifeCycleHolder;
        // A chest's reward is its own variable, registered before the chest is built.
        if (!options.chest.empty())
            game::hud::HudVariableManager::addToHash(options.symbol + "." + game::hud::HudVariableManager::kValueReward,
                                                     rt::Value(probeReward(options.chest)));
        // The symbol is built as the class of its art row (a list widget is the probe's own).
        const game::hud::HudArtRow* ownRow =
            instance && options.widget.empty() ? game::hud::HudArtTable::find(options.symbol) : nullptr;
        rt::EventListener onFinishScroll;
        if (!instance) {
        } else if (ownRow && game::hud::HudElementFactory::isRegistered(ownRow->className)) {
            // The usual case: the symbol's row names a class the factory can build, and the
            // element goes through its life cycle as part of that.
            root = game::hud::HudElementFactory::make(*ownRow, instance, nullptr);
        } else if (options.widget.empty() && options.lists.holdsLifeCycle()) {
            auto holder = rt::Sprite::create();
            holder->setName("");
            lifeCycleHolder = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
            root = game::hud::HudElement::create<game::hud::HudElement>(instance, lifeCycleHolder.get());
            // The trace gets the element first and only then do the three life-cycle calls follow,
            // in the order given here, so it also sees what they do.
            listTrace.beforeLifeCycle(*root);
            root->initVariables();
            root->updateDisplay();
            root->initCompleted();
        } else if (options.widget.empty()) {
            // A symbol whose class is not registered still works as a plain element, so its tree
            // and texts can be examined.
            root = game::hud::HudElement::create<game::hud::HudElement>(instance, nullptr);
        } else {
            // The list's parent hears its "kEventFinishScroll".
            root = game::hud::HudElement::create<game::hud::HudElement>(rt::Sprite::create(), nullptr);
            if (options.widget == "ScrollCollection")
                list = game::hud::HudElement::create<game::hud::ScrollCollection>(
                    instance, root.get(), game::hud::ScrollCollection::kDirectionY, false, true);
            else
                list = game::hud::HudElement::create<game::hud::ScrollCollectionDragable>(
                    instance, root.get(), game::hud::HudDragable::kDragDirLeft);
            // The list has to be in the tree before items are added, since the root is what gets
            // updated and cleaned up.
            root->addChildElement(list);
            for (int index = 0; index < options.items; ++index) {
                auto item = art::ArtLibrary::create("ListItemTestMC");
                if (!item)
                    throw std::runtime_error("no symbol ListItemTestMC");
                // Items stand 60 apart from 0 on, so the third one, index 2, is at 120.
                item->setY(60.0 * index);
                list->addScrollableObject(item);
            }
            if (options.traceScroll) {
                onFinishScroll = [&](rt::Event&) { out << frame << " finishScroll\n"; };
                root->addEventListener(game::hud::ScrollCollection::kEventFinishScroll, onFinishScroll);
                list->addDropCallback([&](double x, double y) {
                    out << frame << " drop " << rt::num::toString(x) << ' ' << rt::num::toString(y) << '\n';
                });
            }
        }
        // --print-events: "<frame> event <type> <root name|stage>".
        std::vector<std::pair<std::string, rt::EventListener>> stageEvents;
        std::vector<std::pair<std::string, rt::EventListener>> rootEvents;
        for (const std::string& type : options.printEvents) {
            rt::EventListener onStage = [&frame, &out, type](rt::Event&) {
                out << frame << " event " << type << " stage\n";
            };
            stage->addEventListener(type, onStage);
            // The pair is kept because removing a listener takes the same type and the same
            // function that were added.
            stageEvents.emplace_back(type, onStage);
            if (!root)
                continue;
            // The root's name is copied now, so the line does not depend on the root still being
            // there or keeping its name.
            rt::EventListener onRoot = [&frame, &out, type, name = root->getRootName()](rt::Event&) {
                out << frame << " event " << type << ' ' << name << '\n';
            };
            root->addEventListener(type, onRoot);
            rootEvents.emplace_back(type, onRoot);
        }
        if (options.traceCurtain) {
            onFinishTransition = [&](rt::Event&) { out << frame << " FinishHudTransition\n"; };
            stage->addEventListener(game::hud::HudManager::kFinishHudTransition, onFinishTransition);
        }
        // The states to compare with are taken before the first update, so a change that update
        // causes is printed with frame 1, while what the set-up opened counts as known.
        std::string dialogState = probeDialogState(*probeServices);
        std::string campaignState = options.printCampaign ? probeCampaignState() : std::string();
        std::vector<const managers::ManagedDialog*> dialogQueue = probeQueue();
        if (options.clicks && root) {
            watchProbeClicks(*root, frame, out);
            // The observer refers to this run's counter and stream, so it must be taken off before
            // run returns; the clean-up does so even after an exception.
            game::hud::ButtonElement::setReleaseSoundObserver(
                [&](int32_t soundId) { out << frame << " sound " << soundId << '\n'; });
        }
        if (loading.active())
            loading.start(*stage, out);
        partyTrace.start(root.get());
        chat.start(*stage);
        // One update before the first frame settles the set-up. The traces that follow are told
        // frame 0, which marks the state before any time has passed or any step has played.
        game::hud::HudManager::update();
        talismanTrace.flush(0);
        petTrace.flush(0);
        artTrace.flush(root.get(), 0);
        listTrace.watchLate(root.get());
        listTrace.flush(0, false);
        journalTrace.afterFrame(root.get(), 0);
        inboxTrace.afterFrame(root.get(), 0);
        // Null for any other symbol and for a run without one, so only --show-reward makes the
        // chest a requirement.
        auto* chest = dynamic_cast<game::hud::DailyBonusChest*>(root.get());
        if (options.showReward) {
            if (!chest)
                throw std::runtime_error("--show-reward wants a DailyBonusChest symbol");
            chest->showReward();
        }
        for (frame = 1; frame <= options.frames; ++frame) {
            // The order within a frame matters: time first, then timers, due calls and downloads,
            // then the script's steps, the stage's events and the HUD update, and the traces last.
            // So a step's effect is printed with the frame it was written for.
            clock->setTime(kProbeFirstFrameMs + kProbeFrameMs * (frame - 1));
            if (loading.active())
                loading.beforeFrame(frame);
            // The server time flows with the frames; its timers fire from it.
            managers::TimeManager::update();
            // The runtime's calls due by now (the long press).
            rt::Application::instance().runFrame();
            // The portraits' downloads arrive as in the game's frame.
            if (servesDownloads)
                managers::AssetManager::update(static_cast<int32_t>(kProbeFrameMs), 0);
            for (const ProbeStep& step : steps) {
                if (step.frame != frame)
                    continue;
                const auto& v = step.values;
                if (step.op == "down" || step.op == "move" || step.op == "up")
                    stage->injectMouse(step.op == "down" ? "mouseDown" : step.op == "up" ? "mouseUp" : "mouseMove",
                                       v[0], v[1]);
                else if (step.op == "wheel")
                    stage->injectMouseWheel(v[0], v[1], rt::num::toInt32(v[2]));
                else if (step.op == "pinch")
                    stage->injectGesture(v[0], v[1], v[2], v[3]);
                else if (step.op == "star")
                    probeUpgradeStar(root.get()).showStarAnimation(rt::num::toInt32(v[0]));
                else if (step.op == "mission")
                    probeMission(rt::num::toInt32(v[0]), frame, out);
                else if (step.op == "events") {
                    auto& types = probeTypeList(root.get());
                    // The events go in first, so that selectDefault chooses from the new list.
                    types.setEvents(rt::num::toInt32(v[0]));
                    types.selectDefault();
                }
                else if (step.op == "tourny")
                    probeTrials(step.words[0], root.get(), options.printTrials, out);
                else if (step.op == "player")
                    probePlayerCheck(step.words[0]);
                else if (step.op == "open")
                    openProbeDialog(step, frame, out);
                else if (step.op == "close-active")
                    managers::DialogManager::closeActive();
                else if (step.op == "answer")
                    answerProbeDialog(step);
                else if (ProbeListTrace::isStep(step.op)) {
                    if (!root)
                        throw std::runtime_error(step.op + " wants --symbol");
                    listTrace.runStep(*root, step.op, v);
                }
                else if (step.op == "tap")
                    probeTap(step.words[0], root.get(), frame, out,
                             step.values.size() == 2 ? std::optional<rt::Point>(rt::Point(step.values[0], step.values[1]))
                                                     : std::nullopt);
                else if (step.op == "type")
                    probeType(step.words[0], step.words[1], root.get(), frame, out);
                else if (ProbeChat::isStep(step.op))
                    chat.runStep(step.words);
                else if (step.op == "reply")
                    ProbeSocialTrace::reply(step.words[0], step.words[1]);
                else if (step.op == "revenge")
                    probeRevenge(step.words[0], step.words[1]);
                else if (ProbeSocialTrace::isStep(step.op))
                    socialTrace.runStep(root.get(), step.op, step.words.empty() ? std::string() : step.words[0]);
                else if (ProbeTournaments::isStep(step.op))
                    ProbeTournaments::runStep(root.get(), step.words[0]);
                else if (ProbeJournalTrace::isStep(step.op))
                    journalTrace.runStep(root.get(), v);
                else if (ProbeFriends::isStep(step.op))
                    ProbeFriends::runStep(root.get(), v[0]);
                else if (step.op == "tick") {
                    // A second of the home world, then the HUD's second timer.
                    if (!home)
                        throw std::runtime_error("tick wants --economy");
                    // The home's second comes before the timer event, so HUD parts that listen to
                    // the timer read values of the second that has just passed.
                    home->tick();
                    if (const auto& timer = managers::TimeManager::secondTimer()) {
                        rt::Event tick{rt::Event::kTimer};
                        timer->dispatchEvent(tick);
                    }
                }
                else if (ProbePartyTrace::isStep(step.op))
                    partyTrace.runStep(step.words[0]);
                else if (ProbeSpaceshipTrace::isStep(step.op))
                    spaceshipTrace.runStep(step.op, v);
                else if (step.op == "end-time")
                    probeEndTime(v[0]);
                else if (step.op == "curtain") {
                    // Copied, since the function may be called frames later, when the curtain has
                    // closed.
                    const std::string label = step.words[0];
                    // Without a second word the curtain closes under no key. With one it is held
                    // under that key until "unlock" names it.
                    std::optional<std::string> key;
                    if (step.words.size() > 1)
                        key = step.words[1];
                    game::hud::HudManager::onTransitionHudElements(
                        [&frame, &out, label] { out << frame << " held " << label << '\n'; }, key);
                } else if (step.op == "unlock")
                    game::hud::HudManager::unlockTransitionHudElements(step.words[0]);
                else {
                    // The native road first (Escape is the back key), then the world's.
                    stage->injectKey("keyDown", 0, rt::num::toUint32(v[2]));
                    for (const char* type : {"keyDown", "keyUp"}) {
                        // The native road gets only the press, while the world gets press and
                        // release in the same frame, so a scripted key does not stay down.
                        gpu2d::events::KeyboardEvent key(type, 0, rt::num::toUint32(v[2]));
                        world->dispatchEvent(key);
                    }
                }
            }
            // Enter-frame work runs before the HUD update, so the update already sees what clips
            // and injected input did in this frame.
            stage->runFrameEvents();
            game::hud::HudManager::update();
            if (chest && options.showReward && chest->m_DailyChest && chest->m_DailyBonus)
                out << frame << " chest frame " << chest->m_DailyChest->currentFrame() << " reward visible "
                    << (chest->m_DailyBonus->visible() ? 1 : 0) << " scale "
                    << rt::num::toString(chest->m_DailyBonus->scaleX()) << '\n';
            if (loading.active())
                loading.afterFrame(frame, out);
            if (list && options.traceScroll)
                traceProbeScroll(*list, frame, out);
            talismanTrace.flush(frame);
            petTrace.flush(frame);
            artTrace.flush(root.get(), frame);
            listTrace.watchLate(root.get());
            listTrace.flush(frame, true);
            journalTrace.afterFrame(root.get(), frame);
            partyTrace.flush(frame);
            spaceshipTrace.flush(frame);
            hubTrace.afterFrame(frame);
            chat.afterFrame(frame);
            inboxTrace.afterFrame(root.get(), frame);
            if (options.printDialogs) {
                std::string state = probeDialogState(*probeServices);
                // Only a change is printed. The text always becomes the new one to compare with,
                // so a state that lasts for many frames gives one line.
                if (state != dialogState)
                    out << "frame " << frame << ' ' << state << '\n';
                dialogState = std::move(state);
                auto queue = probeQueue();
                // The queue is compared on its own because its order or members can change while
                // the line above stays the same. A change prints the whole queue, front first.
                if (queue != dialogQueue) {
                    for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
                        // A queued dialog that is no HUD element cannot be described as one and is
                        // handed on as null, which keeps one line per dialog.
                        auto* element = dynamic_cast<game::hud::HudElement*>(dialog.get());
                        out << probeDialogLine(element ? rt::Value(element->shared_from_this())
                                                       : rt::Value::null())
                            << '\n';
                    }
                }
                dialogQueue = std::move(queue);
            }
            if (options.printCampaign) {
                std::string state = probeCampaignState();
                // An empty state prints nothing but still becomes the one compared with, so the
                // same state coming back later is printed again.
                if (state != campaignState && !state.empty())
                    out << "frame " << frame << ' ' << state;
                campaignState = std::move(state);
            }
            if (options.traceCurtain) {
                // Printed in each frame, unlike the states above, because the fade itself is of
                // interest; off means there is no curtain, which differs from one with opacity 0.
                const auto opacity = game::hud::HudManager::curtainOpacity();
                out << "frame " << frame << " curtain "
                    << (opacity ? rt::num::toString(*opacity) : std::string("off")) << '\n';
            }
        }
        if (options.printPlanets)
            printProbePlanets(root.get(), out);
        if (options.tree) {
            // Covers the trees a tap can search, not only the root, so a run without a symbol can
            // print its dialogs.
            for (const game::hud::HudElement* tree : probeTapTrees(root.get()))
                printProbeTree(*tree, options.geometry, out);
        }
        if (options.screenCheck) {
            client::play::ScreenCheck check;
            check.prepare(options.screenAllowed.empty()
                              ? std::set<std::string>{}
                              : client::play::ScreenCheck::readAllowList(options.screenAllowed));
            for (const auto& finding : check.check(*stage)) {
                out << "screen: " << finding.line << '\n';
                // A finding changes the exit status only. The screenshot is still written and the
                // clean-up is the same.
                status = kScreenFaultStatus;
            }
        }
        if (!options.screenshot.empty() && !stage->writeCompositePng(options.screenshot))
            throw std::runtime_error("cannot write " + options.screenshot);
        if (options.printPlanets)
            unwatchProbePlanets();
        // Listeners are taken off before the root is cleaned up, so that events it sends while
        // closing do not print.
        if (onFinishScroll)
            root->removeEventListener(game::hud::ScrollCollection::kEventFinishScroll, onFinishScroll);
        if (onFinishTransition)
            stage->removeEventListener(game::hud::HudManager::kFinishHudTransition, onFinishTransition);
        listTrace.stop();
        partyTrace.stop();
        for (const auto& [type, listener] : stageEvents)
            stage->removeEventListener(type, listener);
        for (const auto& [type, listener] : rootEvents)
            root->removeEventListener(type, listener);
        // The root goes before the holder that is its parent.
        if (root)
            root->cleanup();
        if (lifeCycleHolder)
            lifeCycleHolder->cleanup();
    } catch (const std::exception& error) {
        // An exception skips the rest of the try block, including the removal of listeners. What
        // follows from here runs in both cases and so must not count on how far the set-up got.
        err << "hud_probe: " << error.what() << '\n';
        status = 1;
    }
    game::hud::ButtonElement::setReleaseSoundObserver(nullptr);
    if (loading.active())
        loading.finish();
    // The dialogs go first, while the layers, the services and the variables they may use are
    // still there.
    managers::DialogManager::reset();
    managers::DialogServices::install(nullptr);
    game::hud::HudServices::install(previousServices);
    engine::NativeDisplay::reset();
    managers::InputManager::reset();
    // Asks whether there is an application first, as a run that failed before its first frame may
    // not have one.
    if (rt::Application::exists())
        rt::Application::reset();
    game::Globals::stage = nullptr;
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::Globals::nativeStage = nullptr;
    // The texts are cleared only when this run loaded them; with an empty --texts whatever stood
    // before is left in place.
    if (!options.texts.empty()) {
        managers::LocalizationManager::reset();
        engine::GlobalData::clear();
    }
    game::hud::HudCreationManager::reset();
    // The player leaves after the dialogs and the HUD's variables, which may still refer to it.
    playerSession.reset();
    if (servesDownloads) {
        // The reverse of the set-up: the manager started last is reset first, and both are done
        // before the transport they load through is taken away.
        managers::MovieClipAssetManager::reset();
        managers::AssetManager::reset();
        rt::setHttpTransport(nullptr);
        rt::Config::instance().set("cdnUrl", previousCdn);
        rt::Config::instance().set("storageDir", previousStorage);
        // Read again after both settings are back, so that values the globals took from the
        // configuration no longer point at this run's folder.
        game::Globals::loadSettings();
        std::filesystem::remove_all(downloads, ignored);
    }
    resetProbeNews();
    // The buildings found by name belong to the home, so they are let go before it.
    setProbeScenarioBuildings({});
    home.reset();
    // Comes after the home, whose destructor gives back the clock it found, and that is this run's
    // own. In the other order the caller would be left with the probe's clock.
    rt::setClock(previousClock);
    return status;
}

void forEachProbeScriptLine(const std::string& path, const std::function<void(ProbeScriptLine&)>& read) {
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::string text;
    int lineNumber = 0;
    // Skipped lines are counted as well, so the place in an error, such as run.txt:3, matches the
    // line shown in an editor.
    while (std::getline(file, text)) {
        ++lineNumber;
        std::istringstream words(text);
        // rest refers to the same stream that frame and op are read from, so a reader that takes
        // words from it goes on right after the op. The line is valid only during the call to
        // read.
        ProbeScriptLine line{0, {}, words, text, path + ":" + std::to_string(lineNumber)};
        // Blank lines, comments and lines that do not begin with a whole number are passed over
        // without an error. An indented comment is skipped as well, because the number cannot be
        // read.
        if (text.empty() || text[0] == '#' || !(words >> line.frame))
            continue;
        words >> line.op;
        read(line);
    }
}

std::vector<double> probeStepNumbers(ProbeScriptLine& line, size_t wanted) {
    std::vector<double> values;
    double value = 0;
    // Reading stops at the first word that is no number, so "5 move 10 x" gives one value and is
    // refused for wanting 2.
    while (line.rest >> value)
        values.push_back(value);
    if (values.size() != wanted || line.frame < 1)
        throw std::runtime_error(line.where + ": " + line.op + " wants a frame and " +
                                 std::to_string(wanted) + " numbers");
    return values;
}

std::runtime_error unknownProbeStep(const ProbeScriptLine& line) {
    // Returned and not thrown, so the throw stands in the caller, where a reader sees that the
    // branch ends.
    return std::runtime_error(line.where + ": unknown step " + line.op);
}

std::vector<std::string> probeStepWords(std::istream& words, const std::string& op) {
    std::vector<std::string> result;
    std::string word;
    // The three forms differ in what they do with blanks: type keeps them, open and reply keep the
    // JSON whole, and other steps split at each gap. A step whose last part may hold blanks has to
    // be named in one of the first two.
    if (op == "type") {
        // "type <instance name> <text>": the text is the rest of the line after one blank, blanks kept.
        if (words >> word)
            result.push_back(word);
        std::string rest;
        std::getline(words, rest);
        // A script saved with Windows line ends leaves a carriage return that would otherwise be
        // typed with the text.
        if (!rest.empty() && rest.back() == '\r')
            rest.pop_back();
        // Only the one separating blank goes. With two blanks between name and text the text
        // starts with a blank, so leading blanks can be typed.
        if (!rest.empty() && rest.front() == ' ')
            rest.erase(0, 1);
        // With no text left the result has one word, and readProbeScript refuses the step, as type
        // needs two.
        if (!rest.empty())
            result.push_back(rest);
    } else if (op == "open" || op == "reply") {
        // "open <creator> [<json>]", "reply <service> <json>": the JSON is the rest of the line.
        if (words >> word)
            result.push_back(word);
        std::string rest;
        std::getline(words, rest);
        // All blanks in front of the JSON go, and a line with nothing but blanks adds no word, so
        // it counts as an open without options.
        const auto start = rest.find_first_not_of(' ');
        if (start != std::string::npos)
            result.push_back(rest.substr(start));
    } else {
        while (words >> word)
            result.push_back(word);
    }
    return result;
}

bool takeRunOption(const std::string& argument, const std::function<const std::string&()>& value,
                   ProbeRunOptions& options, int minStageSide) {
    // value is a function so that it is called only by an option that has a value, as calling it
    // moves the caller's index on. False means the argument is none of the shared ones and the
    // caller should try its own.
    if (argument == "--frames") {
        options.frames = std::stoi(value());
        if (options.frames < 0 || options.frames > 100000)
            throw std::runtime_error("--frames wants 0 to 100000");
    } else if (argument == "--screenshot") {
        options.screenshot = value();
    } else if (argument == "--script") {
        options.script = value();
    } else if (argument == "--stage") {
        parseStageSize(value(), minStageSide, 4096, options.stageWidth, options.stageHeight);
    } else {
        return false;
    }
    return true;
}

const std::string& probeOptionValue(const std::vector<std::string>& arguments, size_t& index) {
    // The test is written as index + 1 so that the last argument is refused before the increment
    // below could step past the end.
    if (index + 1 >= arguments.size())
        throw std::runtime_error(arguments[index] + " needs a value");
    return arguments[++index];
}

int runProbeMode(std::ostream& err, const std::function<int()>& run) {
    // Gives the modes one form of failure: an exception becomes a single line on err and status 1,
    // and otherwise the mode's own status passes through.
    try {
        return run();
    } catch (const std::exception& error) {
        err << "hud_probe: " << error.what() << '\n';
        return 1;
    }
}

void useBuiltProbeContent() {
    // The configured folder is kept when it holds the art library, and only without it does the
    // content of the build take its place. It must run before anything reads the content folder.
    auto& config = rt::Config::instance();
    if (!std::filesystem::exists(std::filesystem::path(config.getString("contentDir")) / "art" /
                                 "library.zip"))
        config.set("contentDir", VEX_HUD_PROBE_BUILT_CONTENT);
}

std::shared_ptr<rt::NativeStage> startProbeNativeStage(int width, int height) {
    useBuiltProbeContent();
    auto stage = rt::NativeStage::create(width, height);
    // The global keeps a bare pointer, so the caller has to hold the returned stage for as long as
    // the HUD runs and clear the global afterwards.
    game::Globals::nativeStage = stage.get();
    game::Globals::setGlobalStageScale(width, height);
    return stage;
}

void startProbeHudManagers() {
    // A second timer that is already there is kept, so listeners added to it before this call stay
    // connected.
    if (!managers::TimeManager::secondTimer())
        managers::TimeManager::init();
    // The art is required here: without it the start ends in an exception before the HUD's
    // variables are set up.
    if (!art::ArtLibrary::loadBundled())
        throw std::runtime_error("no bundled art library");
    game::hud::HudVariableManager::init();
}

void parseStageSize(const std::string& size, int minSide, int maxSide, int& width, int& height) {
    const auto cross = size.find('x');
    if (cross == std::string::npos)
        throw std::runtime_error("--stage wants WxH, not " + size);
    // 1024x768 splits at the x into 1024 and 768. Both results are written before the range is
    // checked, so after an exception the caller should not use them.
    width = std::stoi(size.substr(0, cross));
    height = std::stoi(size.substr(cross + 1));
    // Both sides have to lie within the limits, the limits included: with 1 and 8192, 8192x1
    // passes and 8193x1 is refused.
    if (width < minSide || height < minSide || width > maxSide || height > maxSide)
        throw std::runtime_error("--stage wants sides from " + std::to_string(minSide) + " to " +
                                 std::to_string(maxSide) + ", not " + size);
}

} // namespace hudprobe
