/*
 * Runs one battle from two lineup files, or replays a recorded one, and prints its course as text;
 * it can also show the battle in a scene or draw its widgets. BattleRun::run parses the options,
 * loads the content tables and calls battleRunFight or battleRunReplay, each with a headless path
 * and a scene path. Both build a simulation, attach a BattleTranscript before the start and print
 * from it. The content tables and the log sink are process-wide state, so run resets or restores
 * them around the work. Errors are thrown as types that say how to exit, and run maps them to exit
 * codes.
 */
#include "battlerun/BattleRun.h"
#include "battlerun/BattleRunScene.h"
#include "battlerun/BattleRunWidgets.h"

#include "contentc/ContentError.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/SourceNotation.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/defs/Defs.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleTranscript.h"
#include "game/battle/BattleReplay.h"
#include "game/battle/BattleTreasureSource.h"
#include "game/battle/BattleTutorial.h"
#include "game/battle/BattleView.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "game/battle/ReplayDriver.h"
#include "game/battle/TimeActiveSimulation.h"
#include "managers/assets/loader/SnoVO.h"
#include "managers/combat/vo/StartBattleActionVO.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace battlerun {

namespace {

using game::battle::BattleGrid;

constexpr const char* kBattleRunUsage =
    "usage: battlerun <player.json> <enemy.json> --seed=<n> [--data=<content>] [--play=first|auto]\n"
    "                 [--difficulty=<0..100>] [--items=<file>] [--out=<file>]\n"
    "                 [--start-actions=<file>] [--chests=<lunar>:<options>] [--limit=<ticks>] [--events]\n"
    "                 [--widgets=<png> [--stage=<W>x<H>]]\n"
    "                 [--scene [--stage=<W>x<H>] [--frames=<n>] [--low-memory] "
    "[--screenshot=<png>@<frame>,...]\n"
    "                          [--trace-view] [--print-layout] [--hit=<x>,<y>;...]\n"
    "                          [--style=0|1|2 [--script=<file>]] [--tutorial=1|2|3]]\n"
    "       battlerun --replay=<file> [--data=<content>] [--events]\n";
// The --limit used when none is given, compared with the simulation's battle time.
constexpr int32_t kBattleRunDefaultLimit = 2700;

// The parsed command line. Empty strings and empty optionals stand for options not given, and
// battleRunParse uses that to refuse combinations that make no sense together.
struct BattleRunOptions {
    std::string player;
    std::string enemy;
    std::optional<uint32_t> seed;
    std::string data;
    bool playFirst = false;
    bool playAuto = false;
    std::optional<int32_t> difficulty;
    std::string items;
    std::string out;
    std::string replay;
    std::string startActions;
    std::optional<std::pair<int32_t, uint32_t>> chests;
    int32_t limit = kBattleRunDefaultLimit;
    bool events = false;
    std::string widgets;
    int stageWidth = 1024;
    int stageHeight = 768;
    // Set when --stage was given. The sizes above have defaults, so they cannot show it
    // themselves.
    bool hasStage = false;
    bool scene = false;
    battlerun::BattleRunSceneOptions sceneOptions;
    // Set by each option that is meaningful only in a scene, so that a single test after the loop
    // can demand --scene for all of them.
    bool hasSceneOption = false;
    // The player's battle with its input view, in a battle style.
    std::optional<int32_t> style;
    // The tutorial battle's scene instead of the player's battle.
    std::optional<int32_t> tutorial;
    std::string script;
};

// Input that cannot be used: the message names the file.
struct BattleRunInputError {
    std::string message;
};

// A beast whose stats a battle cannot hold: exit 2, naming it.
struct BattleRunBeastRefused {
    std::string message;
};

// Converts the whole text or nothing. "12a", an empty text, a leading space or plus sign and a
// number too large for T all give nullopt; for an unsigned T so does a minus sign.
template <typename T> std::optional<T> battleRunNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Returns nullopt for a command line that cannot be used, for which run prints the usage. Values
// are checked one by one in the loop, combinations after it, when all options are known whatever
// their order.
std::optional<BattleRunOptions> battleRunParse(const std::vector<std::string>& arguments) {
    BattleRunOptions options;
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        const std::string_view text = argument;
        // Gives the text after the prefix, or nullopt when the argument is another option. An
        // empty value such as "--out=" still counts as a match and yields an empty view. The views
        // point into the argument, so what is kept is copied.
        const auto value = [&text](std::string_view prefix) -> std::optional<std::string_view> {
            if (text.rfind(prefix, 0) != 0)
                return std::nullopt;
            return text.substr(prefix.size());
        };
        if (auto seed = value("--seed=")) {
            // The optional is stored first and then tested, so a seed that is not a number is a
            // usage error and not the same as a missing seed.
            options.seed = battleRunNumber<uint32_t>(*seed);
            if (!options.seed)
                return std::nullopt;
        } else if (auto data = value("--data=")) {
            options.data = std::string(*data);
        } else if (auto play = value("--play=")) {
            if (*play == "first")
                options.playFirst = true;
            else if (*play == "auto")
                options.playAuto = true;
            else
                return std::nullopt;
        } else if (auto difficulty = value("--difficulty=")) {
            options.difficulty = battleRunNumber<int32_t>(*difficulty);
            if (!options.difficulty || *options.difficulty < 0 || *options.difficulty > 100)
                return std::nullopt;
        } else if (auto items = value("--items=")) {
            options.items = std::string(*items);
        } else if (auto out = value("--out=")) {
            options.out = std::string(*out);
        } else if (auto replay = value("--replay=")) {
            options.replay = std::string(*replay);
        } else if (auto actions = value("--start-actions=")) {
            options.startActions = std::string(*actions);
        } else if (auto chests = value("--chests=")) {
            // "3:5" gives 3 as the first number and 5 as the options word. The first may not be
            // negative, and the second is read as unsigned.
            const size_t colon = chests->find(':');
            if (colon == std::string_view::npos)
                return std::nullopt;
            const auto lunar = battleRunNumber<int32_t>(chests->substr(0, colon));
            const auto word = battleRunNumber<uint32_t>(chests->substr(colon + 1));
            if (!lunar || !word || *lunar < 0)
                return std::nullopt;
            options.chests = std::make_pair(*lunar, *word);
        } else if (auto limit = value("--limit=")) {
            const auto ticks = battleRunNumber<int32_t>(*limit);
            if (!ticks || *ticks < 0)
                return std::nullopt;
            options.limit = *ticks;
        } else if (auto widgets = value("--widgets=")) {
            options.widgets = std::string(*widgets);
            if (options.widgets.empty())
                return std::nullopt;
        } else if (auto stage = value("--stage=")) {
            // "1024x768" is split at the first 'x'; both halves must be whole numbers within the
            // limits tested below.
            const size_t cross = stage->find('x');
            if (cross == std::string_view::npos)
                return std::nullopt;
            const auto width = battleRunNumber<int32_t>(stage->substr(0, cross));
            const auto height = battleRunNumber<int32_t>(stage->substr(cross + 1));
            // Within the GPU's texture limits.
            if (!width || !height || *width < 64 || *height < 64 || *width > 4096 || *height > 4096)
                return std::nullopt;
            options.stageWidth = *width;
            options.stageHeight = *height;
            options.hasStage = true;
        } else if (text == "--events") {
            options.events = true;
        } else if (text == "--scene") {
            options.scene = true;
        } else if (text == "--low-memory") {
            options.sceneOptions.lowMemory = true;
            options.hasSceneOption = true;
        } else if (text == "--trace-view") {
            options.sceneOptions.traceView = true;
            options.hasSceneOption = true;
        } else if (text == "--print-layout") {
            options.sceneOptions.printLayout = true;
            options.hasSceneOption = true;
        } else if (auto frames = value("--frames=")) {
            const auto count = battleRunNumber<int64_t>(*frames);
            if (!count || *count < 1)
                return std::nullopt;
            options.sceneOptions.frames = *count;
            options.hasSceneOption = true;
        } else if (auto shots = value("--screenshot=")) {
            options.hasSceneOption = true;
            std::string_view rest = *shots;
            // Takes one entry per pass from the comma-separated list: "a.png@10,b.png@20" gives
            // a.png at frame 10 and b.png at frame 20. Without a further comma the rest becomes
            // empty and the loop ends.
            while (!rest.empty()) {
                const size_t comma = rest.find(',');
                const std::string_view one = rest.substr(0, comma);
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
                // The last '@' separates path and frame, so a path may itself contain an '@'. It
                // may not contain a comma, which ends the entry.
                const size_t at = one.rfind('@');
                if (at == std::string_view::npos || at == 0)
                    return std::nullopt;
                const auto frame = battleRunNumber<int64_t>(one.substr(at + 1));
                if (!frame || *frame < 1)
                    return std::nullopt;
                options.sceneOptions.screenshots.emplace_back(std::string(one.substr(0, at)), *frame);
            }
        } else if (auto style = value("--style=")) {
            options.style = battleRunNumber<int32_t>(*style);
            if (!options.style || *options.style < 0 || *options.style > 2)
                return std::nullopt;
            options.hasSceneOption = true;
        } else if (auto tutorial = value("--tutorial=")) {
            options.tutorial = battleRunNumber<int32_t>(*tutorial);
            if (!options.tutorial || *options.tutorial < 1 || *options.tutorial > 3)
                return std::nullopt;
            options.hasSceneOption = true;
        } else if (auto script = value("--script=")) {
            options.script = std::string(*script);
            if (options.script.empty())
                return std::nullopt;
            options.hasSceneOption = true;
        } else if (auto hits = value("--hit=")) {
            options.hasSceneOption = true;
            std::string_view rest = *hits;
            // Pairs are separated by semicolons because the comma stands between x and y:
            // "10,20;30.5,40" gives the points 10,20 and 30.5,40.
            while (!rest.empty()) {
                const size_t semicolon = rest.find(';');
                const std::string_view one = rest.substr(0, semicolon);
                rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
                const size_t comma = one.find(',');
                if (comma == std::string_view::npos)
                    return std::nullopt;
                const auto x = battleRunNumber<double>(one.substr(0, comma));
                const auto y = battleRunNumber<double>(one.substr(comma + 1));
                if (!x || !y)
                    return std::nullopt;
                options.sceneOptions.hits.emplace_back(*x, *y);
            }
        } else if (text.rfind("--", 0) == 0) {
            return std::nullopt;
        } else {
            // Arguments without dashes are the lineup files; the first is the player's and the
            // second the enemy's.
            files.push_back(argument);
        }
    }
    // Copied after the loop, so --stage may stand before or after the scene options.
    options.sceneOptions.stageWidth = options.stageWidth;
    options.sceneOptions.stageHeight = options.stageHeight;
    // The scene's own flags need the scene, and the scene draws no sheet.
    // A tutorial is a player's battle of the normal style.
    if (options.tutorial && !options.style)
        options.style = 0;
    // A tutorial has already been given style 0 above, so the tests below that ask for a style
    // treat it as a player's battle as well.
    if (options.hasSceneOption && !options.scene)
        return std::nullopt;
    if (options.scene && !options.widgets.empty())
        return std::nullopt;
    // Touches need the input view; the player's battle has its own orders and record.
    if (!options.script.empty() && !options.style)
        return std::nullopt;
    // With a style the scene makes its own simulation, so the other ways of giving orders and a
    // replay are refused.
    if (options.style && (options.playFirst || options.playAuto || !options.replay.empty()))
        return std::nullopt;
    // A replay is settled in this block and returns early; the tests further down concern lineups
    // and a seed, which it must not have.
    if (!options.replay.empty()) {
        if (options.hasStage && !options.scene)
            return std::nullopt;
        // A replay takes everything from its record.
        if (!files.empty() || options.seed || options.playFirst || options.playAuto || options.difficulty ||
            !options.items.empty() || !options.out.empty() || !options.startActions.empty() || options.chests)
            return std::nullopt;
        return options;
    }
    // A fight needs both lineups and an explicit seed. The seed is not made up here, so a run can
    // be repeated from its command line.
    if (files.size() != 2 || !options.seed)
        return std::nullopt;
    // The sheet draws the started battle: it gives no orders and fights nothing.
    if (options.hasStage && options.widgets.empty() && !options.scene)
        return std::nullopt;
    // The sheet is drawn right after the start and the battle is then dropped, so orders and item
    // uses would have no effect.
    if (!options.widgets.empty() && (options.playFirst || options.playAuto || !options.items.empty()))
        return std::nullopt;
    // Orders come from the AIs only with --play=auto (or a style); the record only exists there.
    if ((options.difficulty || !options.out.empty()) && !options.playAuto && !options.style)
        return std::nullopt;
    options.player = files[0];
    options.enemy = files[1];
    return options;
}

// Returns the file's bytes unchanged; binary mode keeps line ends as they are. An empty file gives
// an empty string, and just a file that does not open throws.
std::string battleRunReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw BattleRunInputError{"cannot read " + path};
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Lines "<ms> down|move|up <x> <y> [<touch id>]", in non-decreasing ms.
std::vector<battlerun::BattleRunSceneTouch> battleRunScript(const std::string& path) {
    std::vector<battlerun::BattleRunSceneTouch> touches;
    std::istringstream lines(battleRunReadFile(path));
    std::string line;
    int32_t number = 0;
    while (std::getline(lines, line)) {
        // Counts blank lines too, so the number in a message matches the line in the file.
        ++number;
        std::istringstream words(line);
        std::string ms;
        std::string phase;
        std::string x;
        std::string y;
        std::string id;
        std::string extra;
        // A line without a single word is skipped; a line with one must be complete.
        if (!(words >> ms))
            continue;
        // Words missing at the end of the line stay empty. An empty text is no number, so the test
        // below also catches lines that are too short.
        words >> phase >> x >> y >> id >> extra;
        const std::string where = path + ": line " + std::to_string(number);
        battlerun::BattleRunSceneTouch touch;
        const auto time = battleRunNumber<int64_t>(ms);
        const auto px = battleRunNumber<double>(x);
        const auto py = battleRunNumber<double>(y);
        // A touch without an id gets id 1, enough for a script with one finger. "120 down 300 400"
        // becomes a "began" at 300,400 with id 1.
        const auto touchId = id.empty() ? std::optional<int32_t>(1) : battleRunNumber<int32_t>(id);
        if (!time || *time < 0 || !px || !py || !touchId || !extra.empty())
            throw BattleRunInputError{where + ": not <ms> down|move|up <x> <y> [<touch id>]"};
        // Translates the script's words into the phase names a BattleRunSceneTouch carries;
        // another word is an error that names the line.
        if (phase == "down")
            touch.phase = "began";
        else if (phase == "move")
            touch.phase = "moved";
        else if (phase == "up")
            touch.phase = "ended";
        else
            throw BattleRunInputError{where + ": the phase is down, move or up"};
        // Equal times are allowed, so two fingers can act in the same millisecond; only a step
        // back is refused.
        if (!touches.empty() && *time < touches.back().ms)
            throw BattleRunInputError{where + ": the times go back"};
        touch.ms = *time;
        touch.x = *px;
        touch.y = *py;
        touch.id = *touchId;
        touches.push_back(std::move(touch));
    }
    return touches;
}

// Reads a file in the content's source notation. The path is passed along twice so that errors
// from either stage can name it.
rt::Value battleRunJson(const std::string& path) {
    return contentc::SourceNotation::toValue(contentc::SourceNotation::parse(battleRunReadFile(path), path),
                                             path);
}

// The items of a JSON array as the source notation gives it.
std::vector<rt::Value> battleRunItems(const rt::Value& value, const std::string& path) {
    // A list may arrive as an array or as a typed vector; both are accepted, and something else
    // throws with the path in the message.
    if (const auto array = value.as<rt::Array>())
        return array->items();
    if (const auto vector = value.as<rt::VectorObject>())
        return vector->items();
    throw BattleRunInputError{path + ": not a list"};
}

// Clears the process-wide tables. BattleRun::run calls it before loading and again at the end, so
// a run neither sees nor leaves behind the tables of another one.
void battleRunReset() {
    engine::Defs::current().reset();
    managers::LocalizationManager::reset();
    managers::GlobalDataManager::reset();
}

// --data names a content folder: the sources (content/, with data/) or a
// built one (<build>/content, with the data file); a file is a data file.
void battleRunLoadContent(const std::string& data) {
    namespace fs = std::filesystem;
    // The file system tests below use the overloads with an error code, so a path that cannot be
    // examined counts as "no" instead of throwing.
    std::error_code error;
    std::string dataFile = data;
    // A folder that has no data/ in it must be a built one, and its data file is used. A folder
    // with data/ stays as it is and is compiled from its sources below.
    if (!data.empty() && fs::is_directory(data, error) && !fs::is_directory(fs::path(data) / "data", error)) {
        dataFile = (fs::path(data) / contentc::DataCompiler::kDataFilePath).string();
        if (!fs::is_regular_file(dataFile, error))
            throw BattleRunInputError{data + ": no content folder (neither data/ nor " +
                                      std::string(contentc::DataCompiler::kDataFilePath) + " in it)"};
    }
    rt::Value table;
    // Three cases meet here: an empty name takes the sources under VEX_BATTLERUN_CONTENT, a folder
    // is compiled in memory, and a file is decoded as compiled data. Each ends in the same kind of
    // table.
    if (dataFile.empty() || fs::is_directory(dataFile, error)) {
        table = rt::Value(contentc::DataCompiler::buildTable(dataFile.empty() ? VEX_BATTLERUN_CONTENT : dataFile));
    } else {
        const std::string bytes = battleRunReadFile(dataFile);
        table = contentc::DataCompiler::decode(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            contentc::DataCompiler::scrambling());
    }
    // The table is written out and read back because GlobalDataManager takes its data from a byte
    // array. Writing leaves the position at the end, so it is set back to 0 before reading.
    rt::ByteArray encoded;
    encoded.writeObject(table);
    encoded.setPosition(0);
    managers::GlobalDataManager::readByteArray(encoded);
    // Runs after the global data is in place, and the startup steps follow in the order their list
    // gives.
    managers::LocalizationManager::init();
    for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
        step.init();
}

// Places one side's beasts. The index in the file is the position on the grid, and a null entry
// leaves its place empty: [a, null, b] fills places 0 and 2.
void battleRunAddLineup(game::battle::TimeActiveSimulation& simulation, int32_t side,
                        const std::string& path) {
    const std::vector<rt::Value> entries = battleRunItems(battleRunJson(path), path);
    // Checked before beasts are made, so a list that is too long adds none.
    if (entries.size() > static_cast<size_t>(BattleGrid::kMaxSideCount))
        throw BattleRunInputError{path + ": more than six places"};
    // One options object serves all beasts of the list; it is passed unchanged to each constructor
    // call.
    auto noAnims = rt::Object::create();
    noAnims->set("noAnims", rt::Value(true));
    for (size_t position = 0; position < entries.size(); ++position) {
        if (entries[position].isNullish())
            continue;
        std::string refusal;
        auto monster = engine::Monster::objectConstructor(entries[position], rt::Value(noAnims), &refusal);
        // A missing monster has two causes. With a refusal text the beast was understood but not
        // accepted, which ends in exit code 2; without one the entry was not usable as a beast,
        // which ends in 1.
        if (!monster && !refusal.empty())
            throw BattleRunBeastRefused{path + ": place " + std::to_string(position) + ": " + refusal};
        if (!monster)
            throw BattleRunInputError{path + ": no beast comes of place " + std::to_string(position)};
        auto beast = std::make_shared<game::battle::BattleMonster>(std::move(monster));
        // Side and position are set before the beast is added, so it enters the simulation with
        // its place known.
        beast->setSide(side);
        beast->setPosition(static_cast<int32_t>(position));
        simulation.addEntity(beast);
    }
}

// Returns null for a value that is not there, which lets the caller leave the action's field
// untouched instead of setting an empty list.
std::shared_ptr<rt::Vector<int32_t>> battleRunIds(const rt::Value& value) {
    if (value.isNullish())
        return nullptr;
    auto ids = rt::Vector<int32_t>::create();
    for (const rt::Value& item : battleRunItems(value, "start action list"))
        ids->push(item.toInt32());
    return ids;
}

// Turns each object of the file into a start action. The objects use the member names as keys, and
// the three id lists are optional.
std::vector<std::shared_ptr<managers::vo::StartBattleActionVO>>
battleRunStartActions(const std::string& path) {
    std::vector<std::shared_ptr<managers::vo::StartBattleActionVO>> actions;
    for (const rt::Value& item : battleRunItems(battleRunJson(path), path)) {
        const rt::ObjectPtr object = item.isObject() ? item.asObject() : nullptr;
        if (!object)
            throw BattleRunInputError{path + ": a start action is not an object"};
        auto action = std::make_shared<managers::vo::StartBattleActionVO>();
        action->m_Type = object->get("m_Type").toInt32();
        action->m_BeastLimit = object->get("m_BeastLimit").toInt32();
        action->m_Side = object->get("m_Side").toInt32();
        action->m_Position = object->get("m_Position").toInt32();
        // Set only when the file has the list, so an absent one keeps the value the new action
        // started with.
        if (auto ids = battleRunIds(object->get("m_Statuses")))
            action->m_Statuses = rt::Value(ids);
        if (auto ids = battleRunIds(object->get("m_Skills")))
            action->m_Skills = rt::Value(ids);
        if (auto ids = battleRunIds(object->get("m_Elements")))
            action->m_Elements = rt::Value(ids);
        actions.push_back(std::move(action));
    }
    return actions;
}

// Each ready beast, side 1 then 2 in position order, attacks the other side's first target.
void battleRunPlayFirst(game::battle::TimeActiveSimulation& simulation) {
    // The order is fixed, player before enemy, because one attack can affect what is possible for
    // the next; the same seed then gives the same battle.
    for (const int32_t side : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        const int32_t other =
            side == BattleGrid::kSidePlayer ? BattleGrid::kSideEnemy : BattleGrid::kSidePlayer;
        for (game::battle::IBattleAttacker* attacker : simulation.getAttackers(side)) {
            // Readiness is judged by the current battle time. A beast that is not ready is passed
            // over and gets another chance at the next time update.
            if (!attacker->isActive() || !attacker->isAttackReady(simulation.getBattleTime()))
                continue;
            // Asked again for each attacker, so an attack started earlier in this pass is taken
            // into account. With no target left the attacker does nothing.
            const std::vector<game::battle::IBattleTarget*> targets = simulation.getTargets(other);
            if (!targets.empty())
                simulation.startAttackWithCheck(attacker, targets.front());
        }
    }
}

// One item use of --items: the item is held from the start and used on the
// player's beast at pos after the frame that reaches the tick.
struct BattleRunItemUse {
    // The same object is handed to the simulation or scene at the start and used later, hence the
    // shared ownership.
    std::shared_ptr<game::battle::BattleItem> item;
    int32_t tick = 0;
    int32_t position = 0;
};

// Reads the list of item uses in file order. The callers sort it by tick before the battle runs,
// as battleRunUseItems needs.
std::vector<BattleRunItemUse> battleRunItemUses(const std::string& path) {
    std::vector<BattleRunItemUse> uses;
    for (const rt::Value& entry : battleRunItems(battleRunJson(path), path)) {
        const rt::ObjectPtr object = entry.isObject() ? entry.asObject() : nullptr;
        if (!object)
            throw BattleRunInputError{path + ": an item use is not an object"};
        // All four keys are tested before they are converted, so a missing or misspelt one is
        // reported by name.
        for (const char* key : {"id", "level", "tick", "pos"}) {
            if (!object->get(key).isNumber())
                throw BattleRunInputError{path + ": an item use without a number \"" + key + "\""};
        }
        BattleRunItemUse use;
        use.tick = object->get("tick").toInt32();
        use.position = object->get("pos").toInt32();
        if (use.tick < 1 || use.position < 0 || use.position >= BattleGrid::kMaxSideCount)
            throw BattleRunInputError{path + ": an item use needs \"tick\" >= 1 and \"pos\" 0..5"};
        use.item = game::battle::BattleItem::itemFromItemInfo(object->get("id").toInt32(),
                                                              object->get("level").toInt32());
        uses.push_back(std::move(use));
    }
    return uses;
}

void battleRunWriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Flushing before the test makes an error in the buffered data show here; a file that could
    // not be opened fails the same test.
    if (!file.flush())
        throw BattleRunInputError{"cannot write " + path};
}

// The general random source drawn from a seed for the run's length, so that
// the AIs and the constructor's seed draw repeat with the seed.
class BattleRunRandomScope {
public:
    // Installs the seeded source and keeps the one it replaces. The lambda holds its own share of
    // the generator, so the source stays valid as long as somebody keeps the function.
    explicit BattleRunRandomScope(uint32_t seed) : m_Rand(std::make_shared<engine::Rand>(seed)) {
        auto rand = m_Rand;
        m_Previous = engine::MathUtils::setRandomSource([rand] { return rand->random(); });
    }
    // Puts the earlier source back on each way out of the run, exceptions included.
    ~BattleRunRandomScope() { engine::MathUtils::setRandomSource(std::move(m_Previous)); }
    // A copy would restore the earlier source a second time, so copying is ruled out.
    BattleRunRandomScope(const BattleRunRandomScope&) = delete;
    BattleRunRandomScope& operator=(const BattleRunRandomScope&) = delete;

private:
    std::shared_ptr<engine::Rand> m_Rand;
    engine::MathUtils::RandomSource m_Previous;
};

void battleRunPrintStart(const game::battle::BattleTranscript& transcript, std::ostream& output) {
    for (const std::string& line : transcript.beastLines())
        output << line << "\n";
}

// A headless run prints its event lines as they come (with --events) and
// keeps none, so a long record costs no memory for them.
void battleRunStreamEvents(game::battle::BattleTranscript& transcript, bool events, std::ostream& output) {
    if (!events) {
        transcript.streamLines(nullptr);
        return;
    }
    // The lambda keeps a reference to output, so the stream must live at least as long as the
    // transcript may send lines.
    transcript.streamLines([&output](const std::string& line) { output << "event " << line << "\n"; });
}

// Prints the kept event lines, if asked for, and then the results. After battleRunStreamEvents
// none are kept, so nothing is printed twice; the scene paths do not stream and get their events
// here.
void battleRunPrintEnd(const game::battle::BattleTranscript& transcript, bool events, std::ostream& output) {
    if (events) {
        for (const std::string& line : transcript.eventLines())
            output << "event " << line << "\n";
    }
    for (const std::string& line : transcript.resultLines())
        output << line << "\n";
}

// Uses each item that has come due. The list must be sorted by tick, as nextUse only moves
// forward: with ticks 5, 5 and 12 and a battle time of 7, the first two are used and nextUse
// becomes 2.
void battleRunUseItems(game::battle::TimeActiveSimulation& simulation,
                       const std::vector<BattleRunItemUse>& uses, size_t& nextUse) {
    // The end of the battle is tested before each use, since an item may itself end it.
    while (!simulation.isBattleEnded() && nextUse < uses.size() &&
           uses[nextUse].tick <= simulation.getBattleTime()) {
        // The use counts as spent even when the target is not valid; it is not tried again later.
        const BattleRunItemUse& use = uses[nextUse++];
        auto entity = simulation.getEntityPtr(BattleGrid::kSidePlayer, use.position);
        if (use.item->validEntity(entity.get()))
            simulation.useItem(use.item, entity);
    }
}

// The same battle in a scene with its view: the beasts arrive after the
// view listens, the art is preloaded, and the battle starts after the fade.
// With a style the scene is the player's battle, whose simulation it makes itself.
void battleRunFightScene(const BattleRunOptions& options,
                         std::shared_ptr<game::battle::TimeActiveSimulation> simulation,
                         std::shared_ptr<game::battle::PlayerControlledSimulation> controlled,
                         bool& unfinished, std::ostream& output) {
    // These variables are shared by the callbacks below, which capture them by reference. They
    // live until BattleRunScene::run has returned, and makeScene fills them.
    std::optional<game::battle::BattleTranscript> transcript;
    std::vector<BattleRunItemUse> uses;
    size_t nextUse = 0;
    gpu2d::events::EventListener orders;
    gpu2d::events::EventListener damageTrace;
    const auto makeScene = [&]() -> std::shared_ptr<game::battle::Battle> {
        std::shared_ptr<game::battle::Battle> scene;
        if (options.style || options.tutorial) {
            std::shared_ptr<game::battle::PlayerBattle> battle;
            if (options.tutorial == 1)
                battle = std::make_shared<game::battle::BattleTutorialOne>(nullptr);
            else if (options.tutorial == 2)
                battle = std::make_shared<game::battle::BattleTutorialTwo>(nullptr);
            else if (options.tutorial == 3)
                battle = std::make_shared<game::battle::BattleTutorialThree>(nullptr);
            else
                battle = std::make_shared<game::battle::PlayerBattle>(nullptr);
            // As for a player with 0, 1 or 3 campaign wins: tapping a target from the third on.
            if (options.tutorial)
                game::battle::Battle::s_AllowClickTarget = *options.tutorial == 3;
            // The player's battle brings its own simulation, so both parameters are replaced by
            // it. The callbacks see the new one because they capture the variables and not the
            // objects.
            controlled =
                std::static_pointer_cast<game::battle::PlayerControlledSimulation>(battle->simulationPtr());
            simulation = controlled;
            // The seed that battleRunFight set belongs to the simulation just replaced, so this
            // one must be seeded as well.
            simulation->setSeed(*options.seed);
            if (options.difficulty)
                battle->setDifficulty(*options.difficulty);
            // A tutorial reaches this too, since the parser gave it style 0 if none was named.
            if (options.style)
                battle->setBattleStyle(*options.style);
            if (options.tutorial) {
                // Added after the tutorial's own listener: the factor as the attack leaves it.
                damageTrace = simulation->addEventListener(
                    game::battle::BattleEvent::kStartAttack, [](gpu2d::events::Event& event) {
                        const auto* started = dynamic_cast<game::battle::BattleEvent*>(&event);
                        const game::battle::IBattleAttacker* attacker =
                            started && started->m_AttackInfo ? started->m_AttackInfo->getAttacker() : nullptr;
                        // Nothing is written for an event without an attacker or while view
                        // tracing is off.
                        if (!attacker || !game::battle::BattleView::s_Trace)
                            return;
                        std::ostringstream line;
                        line << "damageMod " << attacker->getSide() << ":" << attacker->getPosition() << " "
                             << started->m_AttackInfo->m_DamageMod;
                        game::battle::BattleView::s_Trace(line.str());
                    });
            }
            scene = battle;
        } else {
            // Without a style or tutorial, the simulation passed in is used, together with a view
            // built on it.
            scene = std::make_shared<game::battle::Battle>(
                simulation, std::make_shared<game::battle::BattleView>(simulation, nullptr));
        }
        battleRunAddLineup(*simulation, BattleGrid::kSidePlayer, options.player);
        battleRunAddLineup(*simulation, BattleGrid::kSideEnemy, options.enemy);
        // Runs over both sides once the lineups are in place; entities that are not monsters are
        // skipped.
        for (const auto& entity : simulation->getEntities(BattleGrid::kSideAll)) {
            if (const auto* beast = dynamic_cast<const game::battle::BattleMonster*>(entity.get()))
                scene->addMonsterEffects(*beast);
        }
        if (options.chests)
            scene->setLunarTreasure(BattleGrid::kSideEnemy, options.chests->first,
                                   static_cast<uint32_t>(options.chests->second));
        if (!options.startActions.empty())
            simulation->setStartActions(battleRunStartActions(options.startActions));
        if (!options.items.empty())
            uses = battleRunItemUses(options.items);
        // Items go in through the scene here, not straight to the simulation as in the headless
        // run.
        for (const BattleRunItemUse& use : uses)
            scene->addBattleItem(use.item);
        // A stable sort, so uses with the same tick keep the order they have in the file.
        std::stable_sort(uses.begin(), uses.end(),
                         [](const auto& a, const auto& b) { return a.tick < b.tick; });
        // Made when the beasts are in place and before the battle starts; the callbacks that print
        // rely on it.
        transcript.emplace(simulation);
        if (options.playFirst) {
            // The listener is kept in orders because beforeDestroy needs it to remove the right
            // one.
            orders = simulation->addEventListener(
                game::battle::BattleEvent::kUpdateTime,
                [&simulation](gpu2d::events::Event&) { battleRunPlayFirst(*simulation); });
        }
        output << game::battle::BattleTranscript::setupLine() << "\n";
        return scene;
    };
    const auto onStart = [&] { battleRunPrintStart(*transcript, output); };
    const auto afterUpdate = [&] { battleRunUseItems(*simulation, uses, nextUse); };
    // Everything that reads the battle happens here, while the simulation still exists: results,
    // record, and finally the release of the transcript.
    const auto beforeDestroy = [&] {
        battleRunPrintEnd(*transcript, options.events, output);
        if (options.playFirst)
            simulation->removeEventListener(game::battle::BattleEvent::kUpdateTime, orders);
        // A record exists only for a player-controlled simulation. For the plain one controlled is
        // null and no file is written.
        if (controlled && !options.out.empty())
            battleRunWriteFile(options.out,
                               game::battle::BattleRecordData::toString(*controlled->getRecord()));
        transcript.reset();
    };
    // A copy, because the touch script is read from its file and added here while the options are
    // constant.
    battlerun::BattleRunSceneOptions sceneOptions = options.sceneOptions;
    if (!options.script.empty())
        sceneOptions.script = battleRunScript(options.script);
    const auto onLimit = [&] {
        // The transcript is an optional that is empty before makeScene and after beforeDestroy, so
        // it is tested before it is marked.
        if (transcript)
            transcript->setUnfinished();
        unfinished = true;
    };
    BattleRunScene::run(sceneOptions, makeScene, onStart, afterUpdate, beforeDestroy, options.limit, onLimit,
                        output);
}

// Sets unfinished when the tick limit ended the battle before a side lost.
void battleRunFight(const BattleRunOptions& options, bool& unfinished, std::ostream& output) {
    // Set up before a simulation is made and kept until the function returns, so it covers the
    // scene as well as the headless loop.
    const BattleRunRandomScope random(*options.seed);
    std::shared_ptr<game::battle::TimeActiveSimulation> simulation;
    std::shared_ptr<game::battle::PlayerControlledSimulation> controlled;
    if (options.playAuto) {
        controlled = std::make_shared<game::battle::PlayerControlledSimulation>();
        controlled->setPlayerAutoAttack(true);
        if (options.difficulty)
            controlled->setEnemyDifficulty(*options.difficulty);
        // Both pointers then refer to the same object: simulation drives the battle, and
        // controlled gives access to its record at the end. Without --play=auto controlled stays
        // null.
        simulation = controlled;
    } else {
        simulation = std::make_shared<game::battle::TimeActiveSimulation>();
    }
    simulation->setSeed(*options.seed);
    if (options.scene) {
        battleRunFightScene(options, simulation, controlled, unfinished, output);
        return;
    }
    battleRunAddLineup(*simulation, BattleGrid::kSidePlayer, options.player);
    battleRunAddLineup(*simulation, BattleGrid::kSideEnemy, options.enemy);
    // The treasure goes straight to the simulation here; in a scene it is set through the battle
    // instead.
    if (options.chests)
        simulation->setLunarJackAmount(BattleGrid::kSideEnemy,
                                       std::make_shared<game::battle::BattleTreasureSource>(
                                           options.chests->first, options.chests->second));
    if (!options.startActions.empty())
        simulation->setStartActions(battleRunStartActions(options.startActions));
    std::vector<BattleRunItemUse> uses;
    if (!options.items.empty())
        uses = battleRunItemUses(options.items);
    for (const BattleRunItemUse& use : uses)
        simulation->addItem(use.item);

    std::optional<game::battle::BattleTranscript> transcript;
    // Attached before startBattle, so the transcript is there when the first events come.
    transcript.emplace(simulation);
    gpu2d::events::EventListener orders;
    if (options.playFirst) {
        orders = simulation->addEventListener(
            game::battle::BattleEvent::kUpdateTime,
            [&simulation](gpu2d::events::Event&) { battleRunPlayFirst(*simulation); });
    }
    output << game::battle::BattleTranscript::setupLine() << "\n";
    simulation->startBattle();
    battleRunPrintStart(*transcript, output);
    if (options.widgets.empty())
        battleRunStreamEvents(*transcript, options.events, output);
    // For the sheet the battle is only started. The transcript is dropped, the widgets are drawn
    // from the simulation as it stands, and the function returns without a result line.
    if (!options.widgets.empty()) {
        transcript.reset();
        // The pictures always come from the bundled art, whatever --data names.
        BattleRunWidgets::draw(simulation, VEX_BATTLERUN_CONTENT, options.widgets, options.stageWidth,
                               options.stageHeight, output);
        simulation->destroy();
        return;
    }
    size_t nextUse = 0;
    // battleRunUseItems and the loop below walk this list forward once, so it must be in order of
    // ticks; equal ticks keep the file's order.
    std::stable_sort(uses.begin(), uses.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
    while (!simulation->isBattleEnded()) {
        // The limit is tested before each update. With --limit=2700 the first pass that finds a
        // battle time of 2700 or more marks the transcript, ends the battle and leads to exit code
        // 3.
        if (simulation->getBattleTime() >= options.limit) {
            transcript->setUnfinished();
            unfinished = true;
            simulation->endBattle();
            break;
        }
        simulation->update();
        // Items follow the update, so one planned for tick 30 is used after the update that
        // reaches or passes 30. One update may make several of them due.
        while (!simulation->isBattleEnded() && nextUse < uses.size() &&
               uses[nextUse].tick <= simulation->getBattleTime()) {
            const BattleRunItemUse& use = uses[nextUse++];
            auto entity = simulation->getEntityPtr(BattleGrid::kSidePlayer, use.position);
            if (use.item->validEntity(entity.get()))
                simulation->useItem(use.item, entity);
        }
    }
    // The results are printed and the record written before destroy, and the transcript is
    // released before the simulation it was made for.
    battleRunPrintEnd(*transcript, options.events, output);
    if (options.playFirst)
        simulation->removeEventListener(game::battle::BattleEvent::kUpdateTime, orders);
    if (controlled && !options.out.empty())
        battleRunWriteFile(options.out, game::battle::BattleRecordData::toString(*controlled->getRecord()));
    transcript.reset();
    simulation->destroy();
}

// The word for a recorded outcome; a value that is neither win nor loss prints as "none".
std::string battleRunOutcome(int32_t outcome) {
    if (outcome == game::battle::BattleRecordData::kOutcomeWin)
        return "win";
    if (outcome == game::battle::BattleRecordData::kOutcomeLoss)
        return "loss";
    return "none";
}

// A refused record: the reason, for "cannot play: <reason>".
struct BattleRunRefused {
    std::string reason;
};

// Compares the replayed battle with its record. Both outcome and end time must agree: a recorded
// win at 812 replayed as a win at 815 prints matches=no.
void battleRunPrintRecord(const game::battle::BattleRecordData& record,
                          const game::battle::TimeActiveSimulation& simulation, std::ostream& output) {
    const int32_t playedOutcome =
        simulation.isVictory() ? game::battle::BattleRecordData::kOutcomeWin : game::battle::BattleRecordData::kOutcomeLoss;
    const int32_t playedEnd = simulation.getBattleTime();
    const bool matches = playedOutcome == record.m_Outcome && playedEnd == record.m_EndTime;
    // A difference is reported but does not throw, so the exit code stays 0. The warning reaches
    // the error stream through the sink that run has set.
    if (!matches) {
        rt::Log::warning("battlerun", "the replay ended " + battleRunOutcome(playedOutcome) + " at " +
                                          std::to_string(playedEnd) + ", the record " +
                                          battleRunOutcome(record.m_Outcome) + " at " +
                                          std::to_string(record.m_EndTime));
    }
    output << "record outcome=" << battleRunOutcome(record.m_Outcome) << " end=" << record.m_EndTime
           << " matches=" << (matches ? "yes" : "no") << "\n";
}

// The replay scene with its view, as the session shows a replay.
void battleRunReplayScene(const BattleRunOptions& options,
                          const std::shared_ptr<game::battle::BattleRecordData>& record, std::ostream& output) {
    std::shared_ptr<game::battle::BattleReplay> replay;
    std::optional<game::battle::BattleTranscript> transcript;
    // Receives the reason from BattleReplay::create and is kept out here so that it can still be
    // read after the scene has returned.
    std::string refused;
    const auto makeScene = [&]() -> std::shared_ptr<game::battle::Battle> {
        replay = game::battle::BattleReplay::create(record, nullptr, refused);
        // A null scene says that there is nothing to show; the refusal itself is thrown after
        // BattleRunScene::run has returned, not from inside the callback.
        if (!replay)
            return nullptr;
        transcript.emplace(replay->simulationPtr());
        output << game::battle::BattleTranscript::setupLine() << "\n";
        return replay;
    };
    const auto onStart = [&] { battleRunPrintStart(*transcript, output); };
    const auto beforeDestroy = [&] {
        battleRunPrintEnd(*transcript, options.events, output);
        battleRunPrintRecord(*record, replay->simulation(), output);
        transcript.reset();
    };
    // A replay has no items to use and no tick limit, so those callbacks are null and the limit is
    // -1.
    BattleRunScene::run(options.sceneOptions, makeScene, onStart, nullptr, beforeDestroy, -1, nullptr, output);
    if (!replay)
        throw BattleRunRefused{refused};
}

// Plays a recorded battle again, headless or in a scene. The record is read and its version
// checked first, so both ways start from a record that can be played.
void battleRunReplay(const BattleRunOptions& options, std::ostream& output) {
    std::string text = battleRunReadFile(options.replay);
    // Removes white space at the end, such as the line break an editor adds, so that it does not
    // reach the record parser. The cast is needed because std::isspace must not be given a
    // negative char.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    const auto record = game::battle::BattleRecordData::toRecord(text);
    if (!record)
        throw BattleRunRefused{"not a battle record"};
    if (!record->validVersion())
        throw BattleRunRefused{"record version " + std::to_string(record->m_BattleVersion)};
    if (options.scene) {
        battleRunReplayScene(options, record, output);
        return;
    }
    auto simulation = std::make_shared<game::battle::TimeActiveSimulation>();
    // Ties the record to an empty simulation; prepare must succeed before the battle may be
    // started.
    game::battle::ReplayDriver driver(record, simulation);
    auto noAnims = rt::Object::create();
    noAnims->set("noAnims", rt::Value(true));
    std::string reason;
    // The simulation is destroyed here by hand because the throw skips the call at the end of the
    // function.
    if (!driver.prepare(reason, rt::Value(noAnims))) {
        simulation->destroy();
        throw BattleRunRefused{reason};
    }
    std::optional<game::battle::BattleTranscript> transcript;
    transcript.emplace(simulation);
    // Comes after prepare and before startBattle, so the driver is listening from the first event
    // on.
    driver.listen();
    output << game::battle::BattleTranscript::setupLine() << "\n";
    simulation->startBattle();
    battleRunPrintStart(*transcript, output);
    battleRunStreamEvents(*transcript, options.events, output);
    // There is no tick limit: the loop runs until the simulation itself says that the battle has
    // ended.
    while (!simulation->isBattleEnded())
        simulation->update();
    battleRunPrintEnd(*transcript, options.events, output);
    battleRunPrintRecord(*record, *simulation, output);
    transcript.reset();
    simulation->destroy();
}

} // namespace

const char* BattleRun::usage() {
    return kBattleRunUsage;
}

// Returns 0 when the battle was played to its end, 1 for content or input that cannot be used, 2
// for a bad command line or something refused, and 3 when the tick limit ended the battle.
int BattleRun::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    const std::optional<BattleRunOptions> options = battleRunParse(arguments);
    if (!options) {
        errors << kBattleRunUsage;
        return 2;
    }
    // Sends log messages to the caller's error stream for the length of the run. The lambda refers
    // to that stream, so the earlier sink has to be put back before returning.
    const rt::Log::Sink previousSink =
        rt::Log::setSink([&errors](rt::LogLevel, std::string_view channel, std::string_view message) {
            errors << channel << ": " << message << "\n";
        });
    int status = 0;
    bool unfinished = false;
    battleRunReset();
    try {
        // The engine services and the content classes are registered before the content is loaded,
        // and the records are initialised after it. All of it is inside the try block, so a fault
        // in loading is reported like one in the battle.
        managers::bindEngineServices();
        contentc::registerContentClasses();
        battleRunLoadContent(options->data);
        game::battle::BattleRecordData::init();
        if (options->replay.empty())
            battleRunFight(*options, unfinished, output);
        else
            battleRunReplay(*options, output);
    } catch (const contentc::ContentError& failure) {
        errors << "battlerun: " << failure.what() << "\n";
        // Set instead of returning at once, so that the reset and the sink's restoration below
        // also happen after a failure.
        status = 1;
    } catch (const BattleRunRefused& refused) {
        // A record that cannot be played has its own prefix and exits with 2, which sets it apart
        // from a file that cannot be read.
        errors << "cannot play: " << refused.reason << "\n";
        status = 2;
    } catch (const BattleRunInputError& failure) {
        errors << "battlerun: " << failure.message << "\n";
        status = 1;
    } catch (const BattleRunBeastRefused& refused) {
        errors << "battlerun: " << refused.message << "\n";
        status = 2;
    } catch (const rt::Error& failure) {
        errors << "battlerun: " << failure.what() << "\n";
        status = 1;
    } catch (const std::runtime_error& failure) {
        errors << "battlerun: " << failure.what() << "\n";
        status = 1;
    }
    battleRunReset();
    rt::Log::setSink(previousSink);
    // An unfinished battle counts only if nothing failed: when writing the record threw after the
    // limit was reached, the result is 1 and not 3.
    if (status == 0 && unfinished)
        return 3;
    return status;
}

} // namespace battlerun
