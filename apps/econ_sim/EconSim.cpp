/*
 * Runs the game's economy managers without a server and prints what they compute. EconSim::run()
 * reads a command line; commands such as harvest build a small table in EconSimWorld, start the
 * catalogues on it and print the result, while "run" and EconSimHome play a JSON scenario through
 * EconSimScenario on an EconSimScenarioWorld made from a content directory. The services the
 * scenario world installs write what the managers ask of them into one transcript, printed after
 * each step. The managers' state is process-wide, so a world resets it on entry and again on exit,
 * and two worlds must not overlap.
 */
#include "econ_sim/EconSim.h"

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/LevelCompiler.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/BuildingChargeVO.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingPerkVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/CraftableItemPrius.h"
#include "engine/defs/vo/CraftableUpgradeVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "game/hud/common/BuildTimer.h"
#include "game/player/Player.h"
#include "game/session/PlayfieldBindings.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/StoreItemSaveData.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/HomeworldManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "managers/loot/LootManager.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"
#include "rt/platform/FakeAppStoreExtension.h"
#include "rt/platform/NativeStage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace econsim {

namespace {

using BM = managers::BuildingManager;
// The server time a run starts from, in seconds. Being well above zero, it lets a job be backdated
// (a start at 1000000 - 3600 = 996400), and printed start times subtract it again so that they
// read as seconds of the run.
constexpr double kEconSimEpoch = 1000000;
// Building ids of the small tables made here. EconSimWorld::start() derives the tile id from them
// as 1000 + id, so the laboratory's tile is 1013 and the habitat's 1012; ids used in one table
// have to differ.
constexpr int32_t kEconSimLab = 13;
constexpr int32_t kEconSimHabitat = 12;
// A tutorial index past the end of any tutorial set.
constexpr int32_t kEconSimTutorialsDone = 200;
// More recipes or talismans than any player holds; the bound keeps a scenario's lists small.
constexpr size_t kEconSimMaxTalismans = 1000;
// The most battle eggs or crystals a scenario may queue.
constexpr size_t kEconSimMaxQueued = 100;

// Goes through rt::Value so that numbers print the way the runtime writes them, without the fixed
// decimals std::to_string would add.
std::string econSimNumber(double value) {
    return rt::Value(value).toString();
}

// Reads a comma-separated list of finite numbers. "1,2" gives two values; "1,,2" fails because an
// empty part is no number, and an empty text fails because the list would be empty. The failures
// are std::invalid_argument or, from std::stod, std::out_of_range, both of which EconSim::run()
// reports as a bad argument.
std::vector<double> econSimList(const std::string& text) {
    std::vector<double> values;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        size_t used = 0;
        const double value = std::stod(part, &used);
        // std::stod stops at the first character it can't use and also accepts "inf" and "nan".
        // Comparing the length used refuses "3x" (1 of 2 characters read), and the finite check
        // refuses the other two.
        if (used != part.size() || !std::isfinite(value))
            throw std::invalid_argument(part);
        values.push_back(value);
    }
    if (values.empty())
        throw std::invalid_argument(text);
    return values;
}

// The single-number form of econSimList(), with the same refusals: the whole text has to be one
// finite number.
double econSimNumberArg(const std::string& text) {
    size_t used = 0;
    const double value = std::stod(text, &used);
    if (used != text.size() || !std::isfinite(value))
        throw std::invalid_argument(text);
    return value;
}

// "--name value" pairs after the command (and its one positional value).
std::map<std::string, std::string> econSimOptions(const std::vector<std::string>& arguments, size_t from) {
    std::map<std::string, std::string> options;
    for (size_t i = from; i < arguments.size(); ++i) {
        // A name needs its "--" and a value after it, so a trailing "--cap" is refused. The value
        // is taken as it stands, which lets "-1" through. The key is stored without the dashes and
        // a repeated option keeps its last value. Names are not checked here: a command looks up
        // those it knows and passes over the rest.
        if (arguments[i].rfind("--", 0) != 0 || i + 1 >= arguments.size())
            throw std::invalid_argument(arguments[i]);
        options[arguments[i].substr(2)] = arguments[i + 1];
        ++i;
    }
    return options;
}

// The services of a run: the real player view, level 1, no game session;
// every building's island holds the run's booster, if any.
class EconSimServices : public game::GameEconomyServices {
public:
    int32_t getCurLevel() override { return 1; }
    std::shared_ptr<engine::Tile> getBuildingOnIsland(const std::shared_ptr<engine::Tile>&,
                                                      std::string_view) override {
        return booster;
    }
    // Null until the harvest command places its quantum building here. The lookup above returns it
    // for whatever type is asked, which is enough because a run has one such building at the most.
    std::shared_ptr<engine::Tile> booster;
};

// A main player, the catalogues a command needs and the log lines of the
// run; everything it set up is reset when it goes.
// What both worlds undo when they end: the managers' state and the services
// they installed over the previous ones.
void econSimRestoreGlobals(std::shared_ptr<managers::EconomyServices> previousServices,
                           std::shared_ptr<game::PlayerServices> previousPlayerServices) {
    // Both destructors call this after they have dropped their player and reset the player,
    // building and breeding state, while their own log sink is still in place. The previous
    // services are passed by value and moved back in, so a caller gives up its copies.
    engine::Tile::reset();
    engine::GameObj::initLevelUIDs();
    engine::Defs::current().reset();
    managers::LocalizationManager::reset();
    managers::GlobalDataManager::reset();
    managers::EconomyServices::install(std::move(previousServices));
    game::PlayerServices::install(std::move(previousPlayerServices));
    managers::SaveDataManager::reset();
    managers::TimeManager::reset();
    engine::DDLRegistry::reset();
    game::Globals::playerID = -1;
}

// The world of the small commands. The order of use is fixed: construct, fill the table with
// addMacro(), setRarities(), setMonsters(), addBuilding() and addItemRow(), call start() once,
// then place() buildings. What is added after start() no longer reaches the catalogues, and
// place() and player() need the player that start() makes.
class EconSimWorld {
public:
    EconSimWorld() {
        // Log lines are dropped unless capture(true) is in force, which keeps them out of a
        // command's printed result. The sink holds this object's address, so the destructor has to
        // put the previous one back; it is also a reason the class can't be copied.
        m_PreviousSink = rt::Log::setSink([this](rt::LogLevel, std::string_view, std::string_view message) {
            if (m_Capture)
                m_Lines.emplace_back(message);
        });
        // State left by an earlier world in the same process is cleared before anything is bound
        // or built, so that ids and records start afresh.
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        managers::bindEngineServices();
        managers::RegisterClassAliases::registerClassAliases();
        managers::TimeManager::reset();
        managers::TimeManager::setServerTime(kEconSimEpoch);
        game::Player::reset();
        managers::SaveDataManager::reset();
        managers::BuildingManager::reset();
        managers::BreedingManager::reset();
        engine::GameObj::initLevelUIDs();
        game::Globals::playerID = 42;
        m_Services = std::make_shared<EconSimServices>();
        // install() hands back what was installed before, and the destructor returns it; this is
        // how a world can run inside a host with services of its own.
        m_PreviousServices = managers::EconomyServices::install(m_Services);
        m_PreviousPlayerServices = game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());
        m_Table = rt::Object::create();
        // Empty message and dialog dictionaries fill the localization keys, because start()
        // initialises the LocalizationManager although these commands show no texts.
        m_Table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(rt::Dictionary::create()));
        m_Table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
    }
    ~EconSimWorld() {
        // The player goes first, while the managers and services it was made with are still there.
        // The log sink goes last: lines logged during the teardown still land in m_Lines, which
        // lives until this body has ended.
        m_Player.reset();
        game::Player::reset();
        managers::BuildingManager::reset();
        managers::BreedingManager::reset();
        econSimRestoreGlobals(std::move(m_PreviousServices), std::move(m_PreviousPlayerServices));
        rt::Log::setSink(std::move(m_PreviousSink));
    }
    EconSimWorld(const EconSimWorld&) = delete;
    EconSimWorld& operator=(const EconSimWorld&) = delete;

    // Adds a one-row game variable. The value is an array of rows and each row a vector of
    // numbers, so {1} is stored as [[1]] and a factor with an exponent as [[factor, exponent]].
    // Ids count up from 1 in the order of the calls.
    void addMacro(const std::string& name, const std::vector<double>& row) {
        auto macro = std::make_shared<game::MacroValVO>();
        macro->id = static_cast<int32_t>(m_Macros.size()) + 1;
        macro->name = name;
        auto values = rt::Array::create();
        values->push(rt::Value(rt::Vector<double>::create(row)));
        macro->valArr = rt::Value(values);
        m_Macros.push_back(rt::Value(macro));
    }
    // Replaces the rarity list of the table. Setting the key is also what makes start() initialise
    // the MonsterRarityManager; setMonsters() works alike for the MonsterManager.
    void setRarities(std::vector<std::shared_ptr<managers::vo::MonsterRarityTagVO>> rarities) {
        auto vector = rt::VectorObject::create(managers::vo::MonsterRarityTagVO::kAlias);
        for (const auto& rarity : rarities)
            vector->push(rt::Value(rarity));
        m_Table->set(managers::MonsterRarityManager::kDataKey, rt::Value(vector));
    }
    void setMonsters(const std::vector<std::shared_ptr<engine::MonsterTag>>& monsters) {
        auto vector = rt::VectorObject::create(engine::MonsterTag::kAlias);
        for (const auto& monster : monsters)
            vector->push(rt::Value(monster));
        m_Table->set(managers::MonsterManager::kDataKey, rt::Value(vector));
    }
    void addBuilding(const std::shared_ptr<managers::vo::BuildingTagVO>& building) { m_Buildings.push_back(building); }
    void addItemRow(const std::shared_ptr<managers::prius::CraftableItemPrius>& row) { m_Rows.push_back(row); }

    // Loads the table and starts the catalogues, then makes the main player.
    void start() {
        auto macros = rt::Array::create();
        for (const auto& macro : m_Macros)
            macros->push(macro);
        m_Table->set(game::Macro::kDataKey, rt::Value(macros));
        auto buildings = rt::VectorObject::create(managers::vo::BuildingTagVO::kAlias);
        auto tiles = rt::VectorObject::create("com.vexmoor.engine.TileTag");
        for (const auto& building : m_Buildings) {
            buildings->push(rt::Value(building));
            // A building can be placed only through a tile tag, so one is made for each building,
            // with ids apart from the building's: building 12 gets tile 1012. place() relies on
            // the same sum.
            auto tile = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_BUILDING, 1000 + building->id);
            tile->buildingID = building->id;
            tiles->push(rt::Value(tile));
        }
        auto rows = rt::VectorObject::create(managers::prius::CraftableItemPrius::kAlias);
        for (const auto& row : m_Rows)
            rows->push(rt::Value(row));
        m_Table->set(BM::kDataKeyTags, rt::Value(buildings));
        m_Table->set(BM::kDataKeyItems, rt::Value(rows));
        m_Table->set(engine::TileTag::kDataKey, rt::Value(tiles));
        m_Table->set(engine::TileTag::kLimitArrayKey,
                     rt::Value(rt::VectorObject::create("com.vexmoor.engine.vo.TileLimitVO")));
        m_Table->set(engine::TileTag::kGroupDebugDataKey,
                     rt::Value(rt::VectorObject::create("com.vexmoor.engine.GroupDebugData")));
        // The table is handed over in serialized form, as one block of bytes, for which the
        // constructor registered the class aliases. Writing leaves the position at the end of the
        // block, so it goes back to 0 before the GlobalDataManager reads.
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(m_Table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        game::Macro::init();
        // Commands without rarities or creatures leave these keys out of the table, and their
        // managers are then not started. The rarities come before the creatures, whose rarityId
        // refers to them.
        if (m_Table->hasOwnProperty(managers::MonsterRarityManager::kDataKey))
            managers::MonsterRarityManager::init();
        if (m_Table->hasOwnProperty(managers::MonsterManager::kDataKey))
            managers::MonsterManager::init();
        engine::TileTag::init();
        managers::BuildingManager::init();
        // Made after the catalogues, as the main player and without loading saved data, then
        // registered as the current player.
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_Player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(m_Player);
    }

    // Puts a building on the player's build table at the origin and gives its record an upgrade, a
    // zero-based index into the levels passed to econSimBuilding(). The tile comes back even when
    // no building record could be made, in which case the upgrade isn't set.
    std::shared_ptr<engine::Tile> place(int32_t buildingId, int32_t upgrade) {
        auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(1000 + buildingId),
                                                engine::GameObj::getNewBuildUID(),
                                                std::make_shared<engine::IsoVec>(0, 0, 0));
        if (auto record = BM::createBuildingDataFromTile(tile))
            record->setUpgrade(upgrade);
        return tile;
    }

    // Switched on around a single call whose log lines are wanted; the lines collect in lines()
    // and are not cleared.
    void capture(bool on) { m_Capture = on; }
    const game::Player::PlayerPtr& player() const { return m_Player; }
    EconSimServices& services() { return *m_Services; }
    const std::vector<std::string>& lines() const { return m_Lines; }

private:
    rt::ObjectPtr m_Table;
    std::vector<rt::Value> m_Macros;
    std::vector<std::shared_ptr<managers::vo::BuildingTagVO>> m_Buildings;
    std::vector<std::shared_ptr<managers::prius::CraftableItemPrius>> m_Rows;
    game::Player::PlayerPtr m_Player;
    std::shared_ptr<EconSimServices> m_Services;
    std::shared_ptr<managers::EconomyServices> m_PreviousServices;
    std::shared_ptr<game::PlayerServices> m_PreviousPlayerServices;
    std::vector<std::string> m_Lines;
    bool m_Capture = false;
    rt::Log::Sink m_PreviousSink;
};

// One building level with a capacity; costs, times and perks keep their defaults unless the caller
// fills them in.
std::shared_ptr<managers::vo::BuildingUpgradeVO> econSimLevel(int32_t capacity) {
    auto upgrade = std::make_shared<managers::vo::BuildingUpgradeVO>();
    upgrade->m_Capacity = capacity;
    return upgrade;
}

// A building whose name equals its type. The position in the list is the upgrade number, so {a, b}
// makes a upgrade 0 and b upgrade 1.
std::shared_ptr<managers::vo::BuildingTagVO> econSimBuilding(int32_t id, std::string type,
                                                             const std::vector<std::shared_ptr<managers::vo::BuildingUpgradeVO>>& levels) {
    auto building = std::make_shared<managers::vo::BuildingTagVO>();
    building->id = id;
    // The name is copied before the type is moved from on the next line; the other way round it
    // would be empty.
    building->name = type;
    building->type = std::move(type);
    auto upgrades = building->upgrades.as<rt::VectorObject>();
    for (const auto& level : levels)
        upgrades->push(rt::Value(level));
    return building;
}

// Prints the capped offspring weights of two like parents, then the log of the roll table built
// from them. Both lists name the rarest first while rarity ids start at the least rare, so they
// are read backwards: with weights 1,9,90 id 1 gets 90 and id 3 gets 1. The output is turned round
// again to match the input.
int econSimBreedTable(const std::map<std::string, std::string>& options, std::ostream& output) {
    const std::vector<double> weights = econSimList(options.at("weights"));
    const std::vector<double> caps = econSimList(options.at("caps"));
    const auto level = options.count("level") ? static_cast<int32_t>(econSimNumberArg(options.at("level"))) : 1;
    const size_t count = weights.size();
    // The lists pair up by position, and a rarity takes its name from kRarityTagsInOrder, so a
    // count above that table's size would read past its end.
    if (caps.size() != count || count > managers::MonsterRarityManager::kRarityTagsInOrder.size())
        throw std::invalid_argument("weights and caps");
    EconSimWorld world;
    world.addMacro("breedingStrongBeastWeight", {1});
    // Rarity ids 1 (least rare) to n; the lists name the rarest first.
    std::vector<std::shared_ptr<managers::vo::MonsterRarityTagVO>> rarities;
    for (size_t index = 0; index < count; ++index) {
        auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
        rarity->m_Id = static_cast<int32_t>(index) + 1;
        rarity->m_Name = std::string(managers::MonsterRarityManager::kRarityTagsInOrder[index]);
        // The cap is entered for player level "1" alone. A higher --level therefore shows what the
        // BreedingManager makes of a level without an entry of its own.
        rarity->m_BreedingCapsByPlayerLevel->set("1", rt::Value(caps[count - 1 - index]));
        rarities.push_back(rarity);
    }
    // The weights go on the rarity with id 1 only, because the parent below has rarity 1 and
    // serves as both parents. The keys are rarity ids as text, "1" to "n".
    for (size_t index = 0; index < count; ++index)
        rarities[0]->m_OffspringRarityWeightsAtMinLevel->set(std::to_string(index + 1),
                                                             rt::Value(weights[count - 1 - index]));
    world.setRarities(rarities);
    world.start();
    auto parent = std::make_shared<engine::MonsterTag>();
    parent->id = 1;
    parent->rarityId = 1;
    const auto capped = managers::BreedingManager::getChildRarityWeights(parent, parent, 1, 1, level);
    // The first call gives the weights as data; this second one is made for its log lines, so
    // capturing is on for it alone and its return value is not used.
    world.capture(true);
    managers::BreedingManager::getChildRarityRollTableByTag(parent, parent, 1, 1, level);
    world.capture(false);
    std::string line;
    // Walks the ids from the highest down and looks each one up, since the order of the returned
    // pairs isn't relied on. An id missing from the result leaves no gap in the line.
    for (size_t index = count; index-- > 0;) {
        for (const auto& [id, weight] : capped) {
            if (id == static_cast<int32_t>(index) + 1)
                line += (line.empty() ? "" : " ") + econSimNumber(weight);
        }
    }
    output << line << "\n";
    for (const std::string& logLine : world.lines())
        output << logLine << "\n";
    return 0;
}

// Prints the experience for an appointment of this many seconds. The macro row holds the factor
// first and the exponent second, and the trailing 1 of the call is the player level.
int econSimXp(double seconds, const std::map<std::string, std::string>& options, std::ostream& output) {
    EconSimWorld world;
    world.addMacro("xpPerAppointmentSecond", {econSimNumberArg(options.at("factor")),
                                              econSimNumberArg(options.at("exponent"))});
    world.start();
    output << econSimNumber(game::Macro::getXpForAppointmentTime(seconds, 1)) << "\n";
    return 0;
}

// Prints the farming time of a habitat whose single level has the speed-up perk given. The perk
// sits on the level and not on the building, so the tile has to be placed at upgrade 0 for it to
// apply.
int econSimFarmTime(const std::map<std::string, std::string>& options, std::ostream& output) {
    EconSimWorld world;
    auto level = econSimLevel(4);
    auto perks = rt::VectorObject::create(managers::vo::BuildingPerkVO::kAlias);
    auto perk = std::make_shared<managers::vo::BuildingPerkVO>();
    perk->m_Type = BM::kBuildingPerkSpeedUpTime;
    perk->m_Value = econSimNumberArg(options.at("perk"));
    perks->push(rt::Value(perk));
    level->m_Perks = rt::Value(perks);
    world.addBuilding(econSimBuilding(kEconSimHabitat, std::string(BM::kBuildingTypeHabitat), {level}));
    world.start();
    const auto habitat = world.place(kEconSimHabitat, 0);
    output << BM::appointmentTime(habitat, BM::kAppointmentTypeFarm, {}) << "\n";
    return 0;
}

// Queues one craft job per duration in a laboratory, optionally cancels one, and prints the jobs
// left as slot, start and duration. Item i of the list becomes craft item i + 1, whose only level
// takes durations[i] seconds.
int econSimQueue(const std::map<std::string, std::string>& options, std::ostream& output) {
    const std::vector<double> durations = econSimList(options.at("durations"));
    EconSimWorld world;
    std::vector<std::shared_ptr<managers::vo::BuildingUpgradeVO>> levels;
    // The laboratory gets as many levels as there are jobs and is placed at the last of them
    // below: three durations give upgrades 0 to 2 and the tile stands at 2.
    for (size_t i = 0; i < durations.size(); ++i)
        levels.push_back(econSimLevel(0));
    auto lab = econSimBuilding(kEconSimLab, std::string(BM::kBuildingTypeLaboratory), levels);
    auto items = rt::VectorObject::create(managers::vo::BuildingItemVO::kAlias);
    items->push(rt::Value(std::make_shared<managers::vo::BuildingItemVO>()));
    lab->items = rt::Value(items);
    world.addBuilding(lab);
    for (size_t i = 0; i < durations.size(); ++i) {
        auto row = std::make_shared<managers::prius::CraftableItemPrius>();
        row->m_OwnerId = kEconSimLab;
        // The row id and the item id are both i + 1, and the scheduling loop below passes the same
        // number as lootId. The three have to stay equal for a job to find its row.
        row->m_Id = static_cast<int32_t>(i) + 1;
        row->m_ItemId = static_cast<double>(i) + 1;
        auto level = std::make_shared<engine::vo::CraftableUpgradeVO>();
        level->m_BuildTimeInSeconds = durations[i];
        auto craftLevels = rt::VectorObject::create(engine::vo::CraftableUpgradeVO::kAlias);
        craftLevels->push(rt::Value(level));
        row->m_CraftableUpgrades = rt::Value(craftLevels);
        world.addItemRow(row);
    }
    world.start();
    const auto tile = world.place(kEconSimLab, static_cast<int32_t>(durations.size()) - 1);
    for (size_t i = 0; i < durations.size(); ++i) {
        managers::AppointmentOptions craft;
        craft.lootId = static_cast<int32_t>(i) + 1;
        craft.flags = BM::kSchedulingFlagIgnoreCosts;
        // The idle slot leaves the choice of slot to the manager, and the costs are waived because
        // the player holds nothing. A refusal is printed as part of the answer and the later jobs
        // are still tried.
        const int32_t result = BM::scheduleAppointment(tile, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle,
                                                       craft);
        if (result != 0)
            output << "craft " << i << " refused: " << BM::getAppointmentErrorString(result).value_or("null") << "\n";
    }
    // The server time jumps straight to "at" before the cancellation, without a BM::update() in
    // between, so the result shows what cancelling does from the clock alone. Without --at the job
    // is cancelled at the moment it was queued.
    if (options.count("cancel")) {
        const double at = options.count("at") ? econSimNumberArg(options.at("at")) : 0;
        managers::TimeManager::setServerTime(kEconSimEpoch + at);
        BM::cancelAppointment(tile, BM::kAppointmentTypeCraftItem,
                              static_cast<int32_t>(econSimNumberArg(options.at("cancel"))));
    }
    if (const auto jobs = BM::getAppointmentDatas(tile, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotScheduled,
                                                  BM::kAppointmentSortNone, true)) {
        // Start times are printed relative to the run: a job starting at server time 1000060 shows
        // 60.
        for (const auto& job : *jobs)
            output << job->getSlot() << " " << econSimNumber(job->getStartTime() - kEconSimEpoch) << " "
                   << econSimNumber(job->getDuration()) << "\n";
    }
    return 0;
}

// These differ from the habitat's id because the harvest command puts a quantum building and a
// habitat into one table.
constexpr int32_t kEconSimDust = 17;
constexpr int32_t kEconSimQuantum = 18;

// Prints what a habitat yields when pet i has produced perHour[i] for elapsed[i] seconds. One
// creature is made per value, each is housed by a farming job, and the job's start is moved back;
// no time passes in the run itself. The booster, the charge and the player's currency limit join
// in when their options are given.
int econSimHarvest(const std::map<std::string, std::string>& options, std::ostream& output) {
    const std::vector<double> perHour = econSimList(options.at("per-hour"));
    const std::vector<double> elapsed = econSimList(options.at("elapsed"));
    if (elapsed.size() != perHour.size())
        throw std::invalid_argument("per-hour and elapsed");
    const double cap = econSimNumberArg(options.at("cap"));
    const bool limited = options.count("max") > 0;
    EconSimWorld world;
    // The currency limit is 0 without --max; in that case getBuildingHarvest() below is also told
    // not to apply a limit.
    world.addMacro("gameVarCapCurrency", {limited ? econSimNumberArg(options.at("max")) : 0});
    auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
    rarity->m_Id = 1;
    rarity->m_Name = "common";
    // Clamped before the cast, since converting a double beyond the range of int32_t is undefined:
    // 3e9 becomes 2147483647 and -5 becomes 0. The production rates below are treated alike.
    rarity->m_HabitatLunarCapacity = static_cast<int32_t>(std::clamp(cap, 0.0, 2147483647.0));
    world.setRarities({rarity});
    std::vector<std::shared_ptr<engine::MonsterTag>> monsters;
    for (size_t i = 0; i < perHour.size(); ++i) {
        auto monster = std::make_shared<engine::MonsterTag>();
        monster->id = static_cast<int32_t>(i) + 1;
        monster->name = "monster_" + std::to_string(i + 1);
        monster->rarityId = 1;
        monster->setLunarProductionPerHourBase(static_cast<int32_t>(std::clamp(perHour[i], 0.0, 2147483647.0)));
        monsters.push_back(monster);
    }
    world.setMonsters(monsters);
    // The capacity equals the number of pets, so that all of them can be housed; with less room
    // the scheduling below would refuse the rest.
    world.addBuilding(econSimBuilding(kEconSimHabitat, std::string(BM::kBuildingTypeHabitat),
                                      {econSimLevel(static_cast<int32_t>(perHour.size()))}));
    // The boost building exists only with --perk. An --overdrive given alone has no effect,
    // because the charge belongs to that building.
    const bool boosted = options.count("perk") > 0;
    if (boosted) {
        auto level = econSimLevel(0);
        auto perks = rt::VectorObject::create(managers::vo::BuildingPerkVO::kAlias);
        auto perk = std::make_shared<managers::vo::BuildingPerkVO>();
        perk->m_Type = BM::kBuildingPerkLunarBoost;
        perk->m_Value = econSimNumberArg(options.at("perk"));
        perks->push(rt::Value(perk));
        level->m_Perks = rt::Value(perks);
        level->m_Charge = std::make_shared<managers::vo::BuildingChargeVO>();
        level->m_Charge->m_DurationTime = std::make_shared<engine::vo::TimeLengthVO>();
        level->m_Charge->m_DurationTime->m_Hours = 1;
        // The level can take a one-hour charge in either case, but the multiplier is 0 without
        // --overdrive and the job that starts the charge is then not scheduled.
        level->m_Charge->m_Multiplier =
            options.count("overdrive") ? static_cast<int32_t>(econSimNumberArg(options.at("overdrive"))) : 0;
        world.addBuilding(econSimBuilding(kEconSimQuantum, std::string(BM::kBuildingTypeQuantum), {level}));
    }
    world.start();
    // The held amount is written straight into the save data after start(), which is when the
    // player exists.
    if (options.count("held"))
        world.player()->m_PlayerSaveData->setCurrency(econSimNumberArg(options.at("held")));
    const auto habitat = world.place(kEconSimHabitat, 0);
    if (boosted) {
        // From here the services answer with this building when the habitat's island is searched
        // for a booster. It has to be in place before the harvest is worked out.
        world.services().booster = world.place(kEconSimQuantum, 0);
        if (options.count("overdrive")) {
            managers::AppointmentOptions charge;
            charge.flags = BM::kSchedulingFlagIgnoreCosts;
            BM::scheduleAppointment(world.services().booster, BM::kAppointmentTypeQuantumLunarBoost, 0, charge);
        }
    }
    for (size_t i = 0; i < perHour.size(); ++i) {
        const auto pet = world.player()->newPetById(static_cast<int32_t>(i) + 1, 1, rt::Value::null(), "econ_sim",
                                                    rt::Value::null());
        managers::AppointmentOptions housing;
        housing.petIndex = pet->getIndex();
        // A pet that can't be housed would silently lower the printed sum, so the command stops
        // with an error instead.
        if (BM::scheduleAppointment(habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, housing) != 0)
            throw std::invalid_argument("pet " + std::to_string(i));
        // Backdates the job: 3600 seconds elapsed means a start at 996400 while the server time
        // stays at 1000000.
        BM::getPetHome(pet)->startAt(kEconSimEpoch - elapsed[i], kEconSimEpoch);
    }
    output << BM::getBuildingHarvest(habitat, false, nullptr, limited) << "\n";
    return 0;
}

// Prints what a dust collector holds after "elapsed" seconds. The rate and cap are game variables
// here, not part of the building's level, and the job is backdated as for the habitat.
int econSimDust(const std::map<std::string, std::string>& options, std::ostream& output) {
    EconSimWorld world;
    world.addMacro("CosmicDustCollectorRate", {econSimNumberArg(options.at("rate"))});
    world.addMacro("CosmicDustCollectorCap", {econSimNumberArg(options.at("cap"))});
    world.addBuilding(econSimBuilding(kEconSimDust, std::string(BM::kBuildingTypeCosmicDustCollector), {econSimLevel(0)}));
    world.start();
    const auto collector = world.place(kEconSimDust, 0);
    BM::scheduleAppointment(collector, BM::kAppointmentTypeDust, 0, {});
    if (const auto job = BM::getAppointmentData(collector, BM::kAppointmentTypeDust, 0))
        job->startAt(kEconSimEpoch - econSimNumberArg(options.at("elapsed")), kEconSimEpoch);
    output << BM::getBuildingHarvest(collector, false, nullptr, false) << "\n";
    return 0;
}

// ---- scenarios ----------------------------------------------------------------------------------

using EconSimJson = nlohmann::json;

// The lines of a step, in the order they happened.
struct EconSimTranscript {
    // Shared by reference among the dialog, the services and the log sink, so lines from different
    // sources keep their true order. It is emptied after the set-up and after each printed step.
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
};

// The building dialog a confirmation acts on, told into the transcript.
class EconSimDialog : public managers::EconomyDialog {
public:
    // The dialog keeps a reference to the transcript and has to be gone before the scenario world
    // that owns it.
    explicit EconSimDialog(EconSimTranscript& out) : m_Out(out) {}
    void close() override { m_Out.add("dialog close"); }
    void updateDisplay() override { m_Out.add("dialog updateDisplay"); }
    void onCraftStarted(int32_t slot, int32_t lootId, int32_t answer) override {
        m_Out.add("dialog onCraftStarted " + std::to_string(slot) + " " + std::to_string(lootId) + " " +
                  std::to_string(answer));
    }
    void onSpeedUpCraftingItem(int32_t slot) override { m_Out.add("dialog onSpeedUpCraftingItem " + std::to_string(slot)); }
    void onCancelCraftingItem(int32_t index) override { m_Out.add("dialog onCancelCraftingItem " + std::to_string(index)); }
    void updatePetList() override { m_Out.add("dialog updatePetList"); }

private:
    EconSimTranscript& m_Out;
};

// A scenario's neighbours: one island holding every building, a playfield
// whose tile selection taps the step's target, screens that tell what they
// show and confirm at once, tutorials remembered as viewed.
class EconSimRunServices : public game::GameEconomyServices {
public:
    explicit EconSimRunServices(EconSimTranscript& out) : m_Out(out) {}

    int32_t getCurLevel() override { return 1; }
    bool hasPlayfield() override { return true; }
    std::shared_ptr<engine::Tile> getBuildingOnIsland(const std::shared_ptr<engine::Tile>&,
                                                      std::string_view type) override {
        // The first building of the type in scenario order answers, so of two laboratories the one
        // listed first is found. Decorations share the list but have no building tag and are
        // passed over; null means there is none.
        for (const auto& [name, tile] : buildings) {
            const auto tag = tile ? tile->getBuildingTag() : nullptr;
            if (tag && tag->type == type)
                return tile;
        }
        return nullptr;
    }
    // Finds buildings and decorations of the scenario by their id; tiles that a loaded playfield
    // brought along are not in this list.
    std::shared_ptr<engine::Tile> getTileByLuid(int32_t luid) override {
        for (const auto& [name, tile] : buildings)
            if (tile->luid() == luid)
                return tile;
        return nullptr;
    }
    void unlockTiles(int32_t storeItemId) override { m_Out.add("playfield unlockTiles " + std::to_string(storeItemId)); }
    bool startTileSelect(TileValidate validate, TileChosen complete, std::function<void()> cancel, TileChosen invalid,
                         int32_t, const rt::Value&) override {
        // The whole selection happens inside this call. Each placed tile is validated and its code
        // written down, the target included, so the transcript shows which buildings would have
        // accepted. Then exactly one way out is taken: complete for a valid target, invalid for a
        // refused one, and cancel, if there is one, when no tile has the target's name.
        std::shared_ptr<engine::Tile> chosen;
        int32_t chosenCode = kTileSelectNone;
        for (const auto& [name, tile] : buildings) {
            const int32_t code = validate(tile);
            m_Out.add("select " + name + " " + std::to_string(code));
            if (name == target) {
                chosen = tile;
                chosenCode = code;
            }
        }
        if (!chosen) {
            // A selection without a cancel function ends with nothing chosen.
            if (cancel)
                cancel();
        } else if (chosenCode == BM::kTileSelectValid)
            complete(chosen);
        else
            invalid(chosen);
        return true;
    }
    void infoDialog(const std::string& title, const std::string& text) override {
        m_Out.add("screen infoDialog " + title + " " + text);
    }
    void targetTile(const std::shared_ptr<engine::Tile>& tile) override {
        m_Out.add("screen targetTile " + nameOf(tile));
    }
    void clearTargetTile() override { m_Out.add("screen clearTargetTile"); }
    void newEggDialog(const std::shared_ptr<managers::vo::EggDataVO>& egg, std::string_view, std::function<void()> done,
                      const std::shared_ptr<engine::Tile>&) override {
        // The dialog counts as closed as soon as it is shown: done runs before this returns, and
        // whatever it triggers belongs to the same step. A missing egg is told as -1.
        m_Out.add("screen newEggDialog " + std::to_string(egg ? egg->getMonsterId() : -1));
        if (done)
            done();
    }
    void newPetDialog(const std::shared_ptr<engine::Pet>& pet, std::string_view, std::function<void()> done) override {
        m_Out.add("screen newPetDialog " + std::to_string(pet && pet->tag() ? pet->tag()->id : -1));
        if (done)
            done();
    }
    void newCrystalDialog(const std::shared_ptr<game::tracked::CrystalDataVO>&) override {
        m_Out.add("screen newCrystalDialog");
    }
    void insufficientFundsLunarDialog(std::function<void(int32_t)> retry, double amount) override {
        m_Out.add("screen insufficientFundsLunarDialog " + econSimNumber(amount));
        // The shortage is told in any case; the base class's dialog opens only when showShortfalls
        // is set. In a plain scenario the retry function is dropped, so the refused payment isn't
        // tried again.
        if (showShortfalls)
            game::GameEconomyServices::insufficientFundsLunarDialog(std::move(retry), amount);
    }
    void insufficientFundsDustDialog(std::function<void(int32_t)> retry, double amount) override {
        m_Out.add("screen insufficientFundsDustDialog " + econSimNumber(amount));
        if (showShortfalls)
            game::GameEconomyServices::insufficientFundsDustDialog(std::move(retry), amount);
    }
    void insufficientFundsStargemsDialog(const std::string& text) override {
        m_Out.add("screen insufficientFundsStargemsDialog " + text);
        if (showShortfalls)
            game::GameEconomyServices::insufficientFundsStargemsDialog(text);
    }
    void playSound(std::string_view name) override { m_Out.add("sound " + std::string(name)); }
    void showTutorialDialog(int32_t id) override { m_Out.add("tutorial " + std::to_string(id)); }
    void setTutorialDialogViewed(int32_t id) override { m_Viewed.push_back(id); }
    bool isTutorialDialogViewed(int32_t id) override {
        return std::find(m_Viewed.begin(), m_Viewed.end(), id) != m_Viewed.end();
    }

    // Names a tile as the scenario does; one outside the list shows as "luid <n>" and a null
    // pointer as "null".
    std::string nameOf(const std::shared_ptr<engine::Tile>& tile) const {
        for (const auto& [name, placed] : buildings)
            if (placed == tile)
                return name;
        return tile ? "luid " + std::to_string(tile->luid()) : "null";
    }

    static constexpr int32_t kTileSelectNone = -1;
    // A list and not a map, because its order is the scenario's: it fixes the order of the
    // transcript and which building answers first in the lookups above. The decorations are in it
    // too.
    std::vector<std::pair<std::string, std::shared_ptr<engine::Tile>>> buildings;
    // A HUD over the world (hud_probe) opens the shortage dialogs as the game does.
    bool showShortfalls = false;
    // The name that the next tile selection taps. perform() sets it anew from the step's "in", and
    // EconSimHome::selectTile() sets it between steps; an empty name matches no ordinary tile, so
    // the selection ends as cancelled.
    std::string target;

private:
    EconSimTranscript& m_Out;
    std::vector<int32_t> m_Viewed;
};

// The run's home world is the main player's, shown.
class EconSimRunPlayerServices : public game::PlayfieldPlayerServices {
public:
    // Compares addresses: the player asked about has to be the very object registered as the main
    // player, not one with the same id.
    bool isCurLevelOwner(const game::Player& player) override { return &player == game::Player::player().get(); }
    // On the home playfield once a run with "playfield" loaded it (the
    // level then leaves out the tiles the player removed).
    bool onHomeWorld() override { return engine::PlayfieldServices::get().onHomeWorld(); }
};

// The playfield of a run with "playfield": the bundled levels compiled here,
// no art (a tile's load ends at once), a 1024 x 768 stage, the player's own
// tiles counted per island.
class EconSimPlayfieldServices final : public game::GamePlayfieldServices {
public:
    // Takes the directory of the level sources, which loadLevelFile() reads one by one as they are
    // asked for.
    explicit EconSimPlayfieldServices(std::filesystem::path levels) : m_Levels(std::move(levels)) {}

    double stageWidth() override { return kStageWidth; }
    double stageHeight() override { return kStageHeight; }
    double initStageWidth() override { return kStageWidth; }
    double initStageHeight() override { return kStageHeight; }
    // The run loads no art: a placed item's stand-in is the engine's plain box, at once.
    void cloneModel(const std::shared_ptr<gpu2d::display::DisplayObject>& model, ModelCallback onLoaded) override {
        engine::PlayfieldServices::cloneModel(model, std::move(onLoaded));
    }
    std::shared_ptr<engine::Model> getModel(const std::string&, const std::string&,
                                            const rt::Value&) override {
        return nullptr;
    }
    void loadTileArt(const std::shared_ptr<engine::Tile>& tile) override {
        // There may be no playfield yet when a tile asks for its art, and the call then does
        // nothing.
        const auto playfield = engine::Playfield::getInstance();
        if (!tile || !playfield)
            return;
        // The pending count goes up before tileLoadComplete() reports the tile as done, so the two
        // stay balanced although nothing is really loaded. The position is refreshed in between,
        // and only for a tile that is active on the playfield.
        playfield->incPendingTileLoads(tile.get());
        if (playfield->isActiveTile(*tile))
            playfield->updateTilePosition(tile, tile->layer, rt::Value::null());
        playfield->tileLoadComplete(tile.get());
    }
    int32_t loadLevelFile(const std::string& name, LevelBytesCallback onLoaded) override {
        // Compiles the level on demand. Only the bare name counts: "a/home.bin" would be read from
        // "home.json" in the levels directory. The callback runs before the function returns,
        // which is why loadHomePlayfield() can check the result straight after loadLevel().
        rt::ByteArray compiled;
        compiled.writeObject(contentc::LevelCompiler::build(
            m_Levels / (std::filesystem::path(name).stem().string() + ".json")));
        auto bytes = std::make_shared<rt::ByteArray>();
        // The bytes move into a new array, whose position the writing above has not advanced.
        bytes->bytes() = std::move(compiled.bytes());
        onLoaded(bytes);
        return 0;
    }
    std::shared_ptr<std::vector<std::shared_ptr<engine::Tile>>>
    getBuildingTiles(std::string_view type) override {
        // An empty type means no filter and lists the player's buildings of all types. Null comes
        // back when there is no player or the player has no list to give.
        const auto& player = game::Player::player();
        auto tiles = player ? player->getBuildingTiles(type.empty() ? std::nullopt : std::optional(type))
                            : std::nullopt;
        return tiles ? std::make_shared<std::vector<std::shared_ptr<engine::Tile>>>(std::move(*tiles))
                     : nullptr;
    }

private:
    static constexpr double kStageWidth = 1024;
    static constexpr double kStageHeight = 768;
    std::filesystem::path m_Levels;
};

// The events a player hears from the economy.
constexpr std::array<std::string_view, 14> kEconSimEvents = {
    "kEventStartBreeding",       "kEventUseLabItem",      "kEventPreCompleteAppointment",
    "kEventCompleteAppointment", "EVENT_SWAP_INVENTORY_CRITTER", "kEventHatchPet",
    "kEventCraftLabItem",        "kPlaceNewPet",          "EVENT_UPGRADE_TILE",
    "kEventBuildingUpgrade",     "kEventScheduleAppointment", "EVENT_PURCHASE_EXPANSION",
    "kEventPlaceNewEgg",         "kEventNewPet"};

// A home world of the bundled content with a main player made for the run.
// The scenario's time is the steps' "at" alone: a stopped clock keeps the
// real time a step takes (a slow or loaded machine) out of server time.
class EconSimScenarioWorld {
public:
    // The clock is stopped in the initialiser list, ahead of everything the body sets up, and the
    // one it replaces is kept for the destructor.
    explicit EconSimScenarioWorld(const std::filesystem::path& content)
        : m_Content(content), m_PreviousClock(rt::setClock(rt::StoppedClock::now())) {
        m_PreviousSink = rt::Log::setSink([this](rt::LogLevel, std::string_view, std::string_view message) {
            const std::string text(message);
            // The prefix is 12 characters long, and the name runs from there to the next space,
            // line break or brace: "STAT EVENT: buy {...}" becomes "stat buy". Without such a
            // character the rest of the text is the name, as substr() stops at the end.
            if (text.rfind("STAT EVENT: ", 0) == 0)
                m_Out.add("stat " + text.substr(12, text.find_first_of(" \n{", 12) - 12));
            else
                m_Out.add("log " + text);
        });
        m_PreviousLevel = rt::Log::level();
        // The level is set to Info whatever the host had, so that the same scenario gives the same
        // transcript; the destructor returns the host's level.
        rt::Log::setLevel(rt::LogLevel::Info);
        // The resets come before the table is read, so records and definitions of an earlier world
        // in this process can't mix with the new ones.
        engine::DDLRegistry::reset();
        engine::Defs::current().reset();
        io2::Io2Global::init();
        managers::bindEngineServices();
        managers::RegisterClassAliases::registerClassAliases();
        contentc::registerContentClasses();
        managers::TimeManager::reset();
        managers::TimeManager::setServerTime(kEconSimEpoch);
        game::Player::reset();
        managers::SaveDataManager::reset();
        managers::BuildingManager::reset();
        managers::BreedingManager::reset();
        managers::HomeworldManager::reset();
        engine::GameObj::initLevelUIDs();
        game::Globals::playerID = 42;
        rt::ByteArray bytes;
        // The content directory is compiled into the full table and handed over as serialized
        // bytes, as in EconSimWorld. contentc::registerContentClasses() has to come before this.
        bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(content)));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        // The preparation comes first, then the definition catalogues in the order the step list
        // gives; the building and breeding managers follow once these are filled.
        managers::DefsStartupSteps::prepare();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        managers::StatsManager::debugTraceStats = true;
        managers::BuildingManager::init();
        managers::BreedingManager::init();
        // Installed before the player is made. The typed pointer is kept beside the installed one
        // so that the scenario can reach the building list and the target.
        m_Services = std::make_shared<EconSimRunServices>(m_Out);
        m_PreviousServices = managers::EconomyServices::install(m_Services);
        m_PreviousPlayerServices = game::PlayerServices::install(std::make_shared<EconSimRunPlayerServices>());
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_Player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(m_Player);
        // The listener keeps its own copy of the name; the names are literals, so the view stays
        // valid for as long as the player does.
        for (const std::string_view type : kEconSimEvents)
            m_Player->addEventListener(type, [this, type](gpu2d::events::Event&) { m_Out.add("event " + std::string(type)); });
        // What the set-up itself logged is thrown away; the transcript starts with the scenario.
        m_Out.lines.clear();
    }
    ~EconSimScenarioWorld() {
        // The teardown runs against the set-up: the playfield leaves before its services, then the
        // drawing context, then the player and the managers. The log sink and the clock go last,
        // because the resets may still log and ask for the time.
        if (m_Playfield) {
            m_Playfield.reset();
            engine::Playfield::reset();
            engine::PlayfieldServices::install(std::move(m_PreviousPlayfieldServices));
        }
        stopRecordingGpu();
        m_Player.reset();
        game::Player::reset();
        managers::StatsManager::debugTraceStats = false;
        managers::StatsManager::reset();
        managers::HomeworldManager::reset();
        managers::BuildingManager::reset();
        managers::BreedingManager::reset();
        econSimRestoreGlobals(std::move(m_PreviousServices), std::move(m_PreviousPlayerServices));
        rt::Log::setLevel(m_PreviousLevel);
        rt::Log::setSink(std::move(m_PreviousSink));
        rt::setClock(std::move(m_PreviousClock));
    }
    EconSimScenarioWorld(const EconSimScenarioWorld&) = delete;
    EconSimScenarioWorld& operator=(const EconSimScenarioWorld&) = delete;

    EconSimTranscript& out() { return m_Out; }
    EconSimRunServices& services() { return *m_Services; }
    const game::Player::PlayerPtr& player() const { return m_Player; }
    const std::shared_ptr<engine::Playfield>& playfield() const { return m_Playfield; }

    // The player's home level on a playfield, headless, with the home-world
    // rules (its islands take the store's placements); the player's own
    // tiles stay off it.
    void loadHomePlayfield() {
        // Steps that depend on one another: the services come first because creating and loading
        // the playfield goes through them, and the drawing context has to exist before the load
        // puts down buildings that show timers. The scenario calls this at the end of its set-up.
        auto services = std::make_shared<EconSimPlayfieldServices>(m_Content / "levels");
        services->setCurLevel(m_Player->homeLevelID);
        const auto level = engine::LevelTag::getTagByID(m_Player->homeLevelID);
        if (!level)
            throw std::invalid_argument("no home level " + std::to_string(m_Player->homeLevelID));
        m_PreviousPlayfieldServices = engine::PlayfieldServices::install(services);
        startRecordingGpu();
        engine::Playfield::reset();
        m_Playfield = engine::Playfield::create();
        m_Playfield->loadLevel(level->getFilename());
        // The level bytes arrive during loadLevel(), so data that isn't ready now won't come
        // later, and the scenario is refused.
        if (!m_Playfield->xmlDataReady())
            throw std::invalid_argument(level->getFilename() + ": the level did not load");
        // Handles what the load has triggered, in three rounds at the most, so that events that
        // keep triggering others can't hold up the run.
        for (int i = 0; i < 3 && m_Playfield->hasTriggeredEvents(); ++i)
            m_Playfield->handleTriggeredEvents();
        // No framework juggler headless: the load's pan lands here.
        if (m_Playfield->m_AutoPanning)
            m_Playfield->panTween()->advanceTime(m_Playfield->panTween()->totalTime());
        m_Out.lines.clear();
    }

private:
    // What the home world shows needs the 2D framework (a building put down
    // gets a build timer, whose time is a text field drawn by the GPU):
    // headless it draws into a recording context. A host that has its own
    // framework instance (a probe's window) keeps it.
    void startRecordingGpu() {
        if (gpu2d::core::Gpu2D::current())
            return;
        m_NativeStage = rt::NativeStage::create(1024, 768, rt::RecordingContext3D::factory(m_LatestContext));
        m_Gpu = gpu2d::core::Gpu2D::create(
            gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), m_NativeStage,
            std::nullopt, nullptr, "auto", std::string("auto"));
        // The context comes up some frames after it was asked for. Ten frames are allowed; a
        // failure after that is a std::runtime_error, which the tool reports as its own (exit code
        // 1) and not as a bad scenario.
        for (int frame = 0; frame < 10 && !m_Gpu->contextValid(); ++frame)
            rt::Application::instance().runFrame();
        if (!m_Gpu->contextValid())
            throw std::runtime_error("the recording GPU context did not start");
        // A raw pointer into m_Gpu, so stopRecordingGpu() has to clear it before the instance
        // goes.
        engine::Gpu2DUtils::gpu2d = m_Gpu.get();
    }
    void stopRecordingGpu() {
        // Null when the host had a framework instance of its own or no playfield was loaded; then
        // there is nothing here to take down.
        if (!m_Gpu)
            return;
        // The fonts the timers registered belong to this context.
        game::hud::BuildTimer::reset();
        engine::Gpu2DUtils::gpu2d = nullptr;
        m_Gpu->dispose();
        m_Gpu.reset();
        m_NativeStage.reset();
    }

    std::filesystem::path m_Content;
    std::shared_ptr<rt::NativeStage> m_NativeStage;
    // A shared slot given to the recording context's factory; as a member it lives as long as the
    // world does.
    std::shared_ptr<std::shared_ptr<rt::RecordingContext3D>> m_LatestContext =
        std::make_shared<std::shared_ptr<rt::RecordingContext3D>>();
    std::shared_ptr<gpu2d::core::Gpu2D> m_Gpu;
    std::shared_ptr<engine::Playfield> m_Playfield;
    std::shared_ptr<engine::PlayfieldServices> m_PreviousPlayfieldServices;
    // Declared ahead of the player and the services, which refer to it. Members are destroyed in
    // reverse order, so the transcript outlives them.
    EconSimTranscript m_Out;
    game::Player::PlayerPtr m_Player;
    std::shared_ptr<EconSimRunServices> m_Services;
    std::shared_ptr<managers::EconomyServices> m_PreviousServices;
    std::shared_ptr<game::PlayerServices> m_PreviousPlayerServices;
    rt::Log::Sink m_PreviousSink;
    rt::LogLevel m_PreviousLevel = rt::LogLevel::Info;
    std::shared_ptr<rt::Clock> m_PreviousClock;
};

// The cost type of a game variable, as the transcript names a payment.
std::string econSimCostType(const std::string& name) {
    static const std::map<std::string, int, std::less<>> types = {
        {"currency", 1}, {"currency2", 2}, {"nectar", 6}, {"fuel", 8}, {"token", 11}, {"dust", 12}};
    const auto found = types.find(name);
    // A variable without a number is told by its name: "currency2" gives "2", while an unlisted
    // one comes out unchanged.
    return found == types.end() ? name : std::to_string(found->second);
}

// The store's neighbours during a buy step: the run's player, the save sent
// now recorded, and the server's answer to the receipt given by the step.
class EconSimStoreServices final : public managers::StorePurchaseServices {
public:
    // Lives for one buy step. The item id is what an accepted receipt reports as bought, so it has
    // to be the id of the item the step names.
    EconSimStoreServices(game::Player::PlayerPtr player, bool accepts, int32_t itemId, EconSimTranscript& out)
        : m_Player(std::move(player)), m_Accepts(accepts), m_ItemId(itemId), m_Out(out) {}

    double getFuel() override { return m_Player->getFuel(); }
    void setFuel(double value) override { m_Player->setFuel(value); }
    std::shared_ptr<io2::PromotionSaveData> getPromotionSaveData(int32_t id) override {
        return m_Player->getPromotionSaveData(id);
    }
    void setRegularStartSts(uint32_t sts) override { m_Player->setRegularStartSts(sts); }
    void setRegularNextSts(uint32_t sts) override { m_Player->setRegularNextSts(sts); }
    void setLastPromotionPurchased(int32_t level) override { m_Player->setLastPromotionPurchased(level); }
    void setLastPromotionPurchasedSts(uint32_t sts) override { m_Player->setLastPromotionPurchasedSts(sts); }
    void recordStorePurchase(double usd, uint32_t sts) override { m_Player->recordStorePurchase(usd, sts); }
    // Only noted, since there is no server to save to; buy() prints it as "save-now 1" or
    // "save-now 0".
    void saveNow() override { savedNow = true; }
    // Answers at once, inside the call. An accepted receipt names the item, a price of 0 and the
    // current server time; a refused one carries just success = false and an error text. The
    // receipt's own text isn't looked at.
    void verifyStoreReceipt(const std::string&, ReceiptReply reply) override {
        auto answer = rt::Object::create();
        answer->set("success", rt::Value(m_Accepts));
        if (m_Accepts) {
            answer->set("storeItemId", rt::Value(m_ItemId));
            answer->set("usdBought", rt::Value(0.0));
            answer->set("lastTransactionSts", rt::Value(managers::TimeManager::getServerTime()));
        } else {
            answer->set("errorMsg", rt::Value("store_receipt_refused"));
        }
        if (reply)
            reply(rt::Value(answer));
    }
    // The shortage and failure dialogs stay silent here: buy() already prints the result code the
    // purchase ends with.
    void insufficientFundsStargemsDialog(const std::string&) override {}
    void storePurchaseFailedDialog() override {}
    void storeItemLimitDialog(int32_t limit) override {
        const rt::Value parameters(rt::Array::of({rt::Value(limit)}));
        m_Out.add("dialog " + managers::LocalizationManager::msg("store_item_limit_title") + ": " +
                  managers::LocalizationManager::msg("store_item_limit_info", parameters));
    }
    void storePurchaseBusyDialog() override {
        m_Out.add("dialog " + managers::LocalizationManager::msg("store_purchase_busy_title"));
    }
    void refreshMainHud() override {}

    bool savedNow = false;

private:
    game::Player::PlayerPtr m_Player;
    bool m_Accepts = false;
    int32_t m_ItemId = 0;
    EconSimTranscript& m_Out;
};

class EconSimScenario {
public:
    // Keeps references to the world and the output, which both have to outlive it. setUp() comes
    // first and once, then run().
    EconSimScenario(EconSimScenarioWorld& world, std::ostream& output) : m_World(world), m_Output(output) {}
    ~EconSimScenario() {
        // The handler holds a reference to the world's transcript, and the LootManager would go on
        // calling it after the world is gone. 0 means that no buy step registered one.
        if (m_GrantHandler != 0)
            managers::LootManager::unregisterUnclaimedRewardHandler(m_GrantHandler);
    }
    EconSimScenario(const EconSimScenario&) = delete;
    EconSimScenario& operator=(const EconSimScenario&) = delete;

    // Applies the start state in the order its parts depend on one another: the player's values,
    // then the buildings with their crystals and pets, then decorations and last the playfield. A
    // value that doesn't fit throws std::invalid_argument with the offending JSON in its text, so
    // that a mistyped scenario stops and doesn't run on with a default.
    void setUp(const EconSimJson& scenario) {
        const auto& player = m_World.player();
        const EconSimJson settings = scenario.value("player", EconSimJson::object());
        if (settings.contains("level"))
            player->setLevel(settings["level"].get<int32_t>());
        if (settings.contains("currency"))
            player->setCurrency(settings["currency"].get<int32_t>());
        if (settings.contains("currency2"))
            player->setCurrency2(settings["currency2"].get<int32_t>());
        if (settings.contains("dust"))
            player->setDust(settings["dust"].get<int32_t>());
        // "recipes": the talisman recipes owned; "talismans": recipe ids, an unequipped talisman of each.
        for (const char* key : {"recipes", "talismans"}) {
            const EconSimJson ids = settings.value(key, EconSimJson::array());
            if (!ids.is_array() || ids.size() > kEconSimMaxTalismans)
                throw std::invalid_argument(std::string(key) + " " + ids.dump());
            for (const auto& id : ids) {
                // The range is tested on the 64-bit value before it is narrowed: 2147483648 is
                // refused and can't wrap to a negative id. A number written as 1.0 is refused too,
                // as it is not an integer in JSON.
                if (!id.is_number_integer() || id.get<int64_t>() < 0 ||
                    id.get<int64_t>() > std::numeric_limits<int32_t>::max() ||
                    !managers::TalismanManager::getRecipeTag(id.get<int32_t>()))
                    throw std::invalid_argument(std::string(key) + ": no recipe " + id.dump());
                if (std::string_view(key) == "recipes") {
                    managers::TalismanManager::ownRecipe(id.get<int32_t>());
                    continue;
                }
                const auto talisman = managers::TalismanManager::createTalismanDataFromRecipe(id.get<int32_t>(), true);
                if (!talisman)
                    throw std::invalid_argument(std::string(key) + ": recipe " + id.dump() + " makes no talisman");
                player->addTalismanData(talisman);
            }
        }
        // "battleEggs": [monster id, ...] and "battleCrystals": [{"element", "attack", "defense"}, ...],
        // the eggs and crystals won in battle waiting in the cargo, in order.
        const EconSimJson eggs = settings.value("battleEggs", EconSimJson::array());
        if (!eggs.is_array() || eggs.size() > kEconSimMaxQueued)
            throw std::invalid_argument("battleEggs " + eggs.dump());
        for (const auto& id : eggs) {
            if (!id.is_number_integer() || id.get<int64_t>() < 0 ||
                id.get<int64_t>() > std::numeric_limits<int32_t>::max() ||
                !managers::MonsterManager::getTagByID(id.get<int32_t>()))
                throw std::invalid_argument("battleEggs: no creature " + id.dump());
            player->addEggToBattleEggQueue(id.get<int32_t>());
        }
        const EconSimJson crystals = settings.value("battleCrystals", EconSimJson::array());
        if (!crystals.is_array() || crystals.size() > kEconSimMaxQueued)
            throw std::invalid_argument("battleCrystals " + crystals.dump());
        for (const auto& entry : crystals) {
            const auto number = [&entry](const char* key) {
                // A missing key, or an entry that is no object, turns into a null value here,
                // which fails the integer test below; the three mistakes share one error.
                const EconSimJson value = entry.is_object() ? entry.value(key, EconSimJson()) : EconSimJson();
                if (!value.is_number_integer() || value.get<int64_t>() < 0 ||
                    value.get<int64_t>() > std::numeric_limits<int32_t>::max())
                    throw std::invalid_argument(std::string("battleCrystals: ") + key + " of " + entry.dump());
                return value.get<int32_t>();
            };
            game::tracked::CrystalDataVO crystal;
            const int32_t element = number("element");
            const auto known = managers::ElementManager::getAllIds(true);
            if (std::find(known.begin(), known.end(), element) == known.end())
                throw std::invalid_argument("battleCrystals: no element " + std::to_string(element));
            crystal.setElementId(element);
            crystal.setAttack(number("attack"));
            crystal.setDefense(number("defense"));
            player->addCrystalToBattleQueue(crystal);
        }
        // "tutorials": "complete" puts the player past the end of the tutorial set.
        if (settings.contains("tutorials")) {
            // The one accepted word. Other values are refused, so that a scenario can't seem to
            // ask for a tutorial state that isn't supported.
            if (settings["tutorials"] != "complete")
                throw std::invalid_argument("tutorials " + settings["tutorials"].dump());
            player->setTutorialIndex(kEconSimTutorialsDone);
            player->setTutorialId(managers::TutorialManager::kTutorialSaveIdEnd);
            // The tutorials' gates (a habitat's lunar collect, training) read
            // the progress through the tutorial services, not the player.
            managers::TutorialServices::get().setTutorialIndex(kEconSimTutorialsDone);
            managers::TutorialServices::get().setTutorialId(managers::TutorialManager::kTutorialSaveIdEnd);
        }
        // "viewedDialogs": [tutorial dialog id, ...], the tutorial dialogs the player has seen.
        const EconSimJson viewed = settings.value("viewedDialogs", EconSimJson::array());
        if (!viewed.is_array() || viewed.size() > kEconSimMaxQueued)
            throw std::invalid_argument("viewedDialogs " + viewed.dump());
        for (const auto& id : viewed) {
            const auto dialog = id.is_number_integer() && id.get<int64_t>() >= 0 &&
                                        id.get<int64_t>() <= std::numeric_limits<int32_t>::max()
                                    ? managers::TutorialManager::getTutorialDialog(id.get<int32_t>())
                                    : nullptr;
            // The player's own record: the game's tutorial services read the seen dialogs from it.
            if (!dialog || dialog->m_SaveIndex < 0 || dialog->m_SaveIndex >= 32)
                throw std::invalid_argument("viewedDialogs: no tutorial dialog " + id.dump());
            // The seen dialogs are bits of one 32-bit number: save index 3 sets the value 8. The
            // bits are added to those already there. The index check above keeps the shift within
            // 0 to 31, beyond which it would be undefined.
            player->setTutorialDialogs(player->getTutorialDialogs() | (1u << dialog->m_SaveIndex));
        }
        // "evoItems": {"<loot id>": count}, the evolution runes the player holds.
        const EconSimJson evoItems = settings.value("evoItems", EconSimJson::object());
        if (!evoItems.is_object())
            throw std::invalid_argument("evoItems " + evoItems.dump());
        for (const auto& [id, count] : evoItems.items()) {
            // The ids are JSON keys and so arrive as text. "12x" fails because only 2 of its 3
            // characters were read. A key that is no number leaves lootId at -1, and that is what
            // refuses the empty key, whose length of 0 matches the 0 characters used.
            size_t used = 0;
            long long lootId = -1;
            try {
                lootId = std::stoll(id, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != id.size() || lootId < 0 || lootId > std::numeric_limits<int32_t>::max() ||
                !managers::LootManager::getTagById(static_cast<int32_t>(lootId)) ||
                !count.is_number_integer() || count.get<int64_t>() < 0 ||
                count.get<int64_t>() > std::numeric_limits<int32_t>::max())
                throw std::invalid_argument("evoItems " + id + ": " + count.dump());
            // The player's count can be changed by an amount but not set, so the difference is
            // applied: 2 held and 5 wanted adds 3, 5 held and 2 wanted takes 3 away.
            const int32_t have = player->getEvoItemCount(static_cast<int32_t>(lootId));
            const int32_t want = count.get<int32_t>();
            if (want > have)
                player->incEvoItemCount(static_cast<int32_t>(lootId), want - have);
            else if (want < have)
                player->decEvoItemCount(static_cast<int32_t>(lootId), have - want);
        }
        // Tiles the home level gives the player that the player removed
        // before the run (sold or deleted): the level leaves them out.
        const EconSimJson removed = settings.value("removedTiles", EconSimJson::array());
        // The save data has a fixed number of places for removed tiles, filled from the first on.
        // A longer list is refused, and so is a player whose save data has no such places.
        const auto& slots = player->m_PlayerSaveData ? player->m_PlayerSaveData->m_RemovedTileLuids : nullptr;
        if (!removed.is_array() || !slots || static_cast<int32_t>(removed.size()) > slots->length())
            throw std::invalid_argument("removedTiles " + removed.dump());
        for (size_t index = 0; index < removed.size(); ++index) {
            if (!removed[index].is_number_integer() || removed[index].get<int64_t>() < 1 ||
                removed[index].get<int64_t>() > std::numeric_limits<int32_t>::max())
                throw std::invalid_argument("removedTiles " + removed.dump());
            slots->setAt(static_cast<int32_t>(index), rt::Value(removed[index].get<int32_t>()));
        }
        for (const EconSimJson& building : scenario.value("buildings", EconSimJson::array())) {
            // A tile is taken as a building only if its tag leads to a building definition; the
            // decorations below require the opposite, so an entry in the wrong list is caught.
            const auto tag = engine::TileTag::getTagByID(building.at("tile").get<int32_t>());
            if (!tag || !BM::getTag(tag->buildingID))
                throw std::invalid_argument("building tile " + building.at("tile").dump());
            auto tile = player->newBuildTableTile(tag, engine::GameObj::getNewBuildUID(),
                                                  std::make_shared<engine::IsoVec>(0, 0, 0));
            if (auto record = BM::createBuildingDataFromTile(tile))
                record->setUpgrade(building.value("upgrade", 0));
            // Listed before its crystals and pets are booked, so that the services can already
            // find the tile by its id while those jobs are scheduled.
            m_World.services().buildings.emplace_back(building.at("name").get<std::string>(), tile);
            // "crystals": [{"element", "attack", "defense"}], stored crystals (finished storage jobs).
            const EconSimJson crystals = building.value("crystals", EconSimJson::array());
            if (!crystals.is_array())
                throw std::invalid_argument("crystals " + crystals.dump());
            for (const EconSimJson& crystal : crystals) {
                const auto stat = [&crystal](const char* key) {
                    const EconSimJson value = crystal.is_object() ? crystal.value(key, EconSimJson()) : EconSimJson();
                    // Unlike the crystals won in battle, a stored crystal may have negative
                    // values; only the 32-bit range is checked.
                    if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                        value.get<int64_t>() > std::numeric_limits<int32_t>::max())
                        throw std::invalid_argument(std::string("crystal ") + key + " " + crystal.dump());
                    return value.get<int32_t>();
                };
                managers::AppointmentOptions options;
                options.crystalData = std::make_shared<game::tracked::CrystalDataVO>();
                options.crystalData->setElementId(stat("element"));
                options.crystalData->setAttack(stat("attack"));
                options.crystalData->setDefense(stat("defense"));
                const int32_t stored =
                    BM::scheduleAppointment(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle, options);
                if (stored != 0)
                    throw std::invalid_argument("crystal " + crystal.dump() + " not stored (error " +
                                                std::to_string(stored) + ")");
            }
            // "pets": [{"monster", "level", ...}], pets stored in a cryo building (one storage job each).
            const EconSimJson stored = building.value("pets", EconSimJson::array());
            if (!stored.is_array() || stored.size() > kEconSimMaxQueued)
                throw std::invalid_argument("pets " + stored.dump());
            for (const EconSimJson& entry : stored) {
                if (!entry.is_object())
                    throw std::invalid_argument("pets " + entry.dump());
                managers::AppointmentOptions options;
                // newPet() also files the pet under its name, so later steps can refer to a stored
                // pet as they do to others.
                options.petIndex = newPet(entry)->getIndex();
                const int32_t frozen =
                    BM::scheduleAppointment(tile, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotIdle, options);
                if (frozen != 0)
                    throw std::invalid_argument("pet " + entry.dump() + " not stored (error " +
                                                std::to_string(frozen) + ")");
            }
        }
        for (const EconSimJson& decoration : scenario.value("decorations", EconSimJson::array())) {
            const auto tag = engine::TileTag::getTagByID(decoration.at("tile").get<int32_t>());
            if (!tag || BM::getTag(tag->buildingID))
                throw std::invalid_argument("decoration tile " + decoration.at("tile").dump());
            auto tile = player->newBuildTableTile(tag, engine::GameObj::getNewBuildUID(),
                                                  std::make_shared<engine::IsoVec>(0, 0, 0));
            m_World.services().buildings.emplace_back(decoration.at("name").get<std::string>(), tile);
        }
        // Loaded last: the level leaves out the removed tiles, which therefore have to be written
        // into the save data before.
        if (scenario.contains("playfield")) {
            if (scenario["playfield"] != "home")
                throw std::invalid_argument("playfield " + scenario["playfield"].dump());
            m_World.loadHomePlayfield();
        }
        // The first step starts with an empty transcript; what the set-up caused is not part of
        // the result.
        m_World.out().lines.clear();
    }

    void run(const EconSimJson& steps) {
        // Plays the steps in time order. "clock" counts seconds since the start of the run and
        // moves only in the loop below, so steps with the same "at" follow one another without a
        // tick in between.
        double clock = 0;
        for (const EconSimJson& step : steps) {
            const double at = step.at("at").get<double>();
            // An infinite time would keep the loop below running for good, and the managers' time
            // can't go back.
            if (!std::isfinite(at) || at < clock)
                throw std::invalid_argument("steps out of time order at " + step.dump());
            // The per-second tick catches up with the step, a second at a time.
            while (clock < at) {
                // Stops at each whole second on the way: from 0.5 to 2.2 the updates come at 1, 2
                // and 2.2, with 500, 1000 and 200 milliseconds. The server time is set before the
                // update, which therefore sees the new time.
                const double next = std::min(at, std::floor(clock) + 1);
                managers::TimeManager::setServerTime(kEconSimEpoch + next);
                BM::update(static_cast<int32_t>(std::lround((next - clock) * 1000)));
                clock = next;
            }
            const std::string what = step.at("do").get<std::string>();
            // The heading of the step, such as "@2.5 buy". It follows the ticks, so lines written
            // by the catching up stand above it.
            m_World.out().add("@" + econSimNumber(at) + " " + what);
            perform(what, step);
            printStep();
        }
    }

private:
    std::shared_ptr<engine::Tile> building(const EconSimJson& step, const char* key) {
        // The first tile with the name is taken, decorations included; an unknown name ends the
        // run with an error.
        const std::string name = step.at(key).get<std::string>();
        for (const auto& [placed, tile] : m_World.services().buildings)
            if (placed == name)
                return tile;
        throw std::invalid_argument("no building " + name);
    }
    std::shared_ptr<engine::Pet> pet(const EconSimJson& step, const char* key) {
        // Finds pets by the name newPet() or a hatch step gave them. Pets that came to the player
        // by other ways have no name here.
        const auto found = m_Pets.find(step.at(key).get<std::string>());
        if (found == m_Pets.end())
            throw std::invalid_argument("no pet " + step.at(key).dump());
        return found->second;
    }
    std::shared_ptr<engine::Pet> newPet(const EconSimJson& step) {
        auto made = m_World.player()->newPetById(step.at("monster").get<int32_t>(), step.value("level", 1),
                                                 rt::Value::null(), "econ_sim", rt::Value::null());
        if (!made)
            throw std::invalid_argument("no monster " + step.at("monster").dump());
        // The state is set before the pet is filed, so a refused value leaves no name behind.
        // Without "name" the pet is called "pet" and its index, for example "pet3"; a name used
        // twice points to the newer pet.
        shapePet(*made, step);
        m_Pets[step.value("name", "pet" + std::to_string(made->getIndex()))] = made;
        return made;
    }
    // A new pet's optional state: "stage" (evolution stage), "xp" (training xp, set after the stage so
    // that the stage's level cap holds), "options" (one skill option per stage, e.g. ["", "b"]),
    // "enhancement" (crystal points) and "petName" (the saved name, as the server accepted it).
    static void shapePet(engine::Pet& pet, const EconSimJson& step) {
        if (step.contains("stage")) {
            const int64_t stage = step.at("stage").get<int64_t>();
            if (stage < 0 || stage > pet.getMaxEvolutionStage())
                throw std::invalid_argument("stage " + step.at("stage").dump());
            pet.setEvolutionStage(static_cast<int32_t>(stage));
            // The level the step asks for, which the first stage's cap may have lowered.
            if (step.contains("level"))
                pet.setLevel(step.at("level").get<int32_t>());
        }
        if (step.contains("options")) {
            const EconSimJson& options = step.at("options");
            // The stages count from 0, so a pet with a highest stage of 2 takes up to three
            // options.
            if (!options.is_array() || static_cast<int64_t>(options.size()) > pet.getMaxEvolutionStage() + 1)
                throw std::invalid_argument("options " + options.dump());
            for (size_t stage = 0; stage < options.size(); ++stage)
                pet.setEvolutionSkillOption(static_cast<int32_t>(stage), options[stage].get<std::string>());
        }
        if (step.contains("enhancement")) {
            const int64_t points = step.at("enhancement").get<int64_t>();
            if (points < 0 || points > std::numeric_limits<int32_t>::max())
                throw std::invalid_argument("enhancement " + step.at("enhancement").dump());
            // Emptied first, so that "enhancement" is the final amount and not an addition to what
            // the pet was made with.
            pet.resetCrystalEnhancement();
            pet.incCrystalEnhancement(static_cast<int32_t>(points));
        }
        if (step.contains("xp")) {
            const int64_t xp = step.at("xp").get<int64_t>();
            if (xp < 0 || xp > std::numeric_limits<int32_t>::max())
                throw std::invalid_argument("xp " + step.at("xp").dump());
            pet.setTrainingXp(static_cast<int32_t>(xp));
        }
        if (step.contains("petName")) {
            if (!pet.getSaveData())
                throw std::invalid_argument("petName: the pet has no record");
            pet.getSaveData()->setName(step.at("petName").get<std::string>());
        }
    }
    std::shared_ptr<managers::vo::BuildingItemVO> item(const std::shared_ptr<engine::Tile>& tile, int32_t itemId) {
        // Searches the item list of the tile's building type, not what this one building has made.
        // A tile without a building tag ends in the same error as an unknown item id.
        const auto tag = tile ? tile->getBuildingTag() : nullptr;
        const auto items = tag ? tag->items.as<rt::VectorObject>() : nullptr;
        if (items)
            for (const auto& candidate : items->itemsAs<managers::vo::BuildingItemVO>())
                if (candidate && candidate->getItemId() == itemId)
                    return candidate;
        throw std::invalid_argument("no item " + std::to_string(itemId));
    }

    void perform(const std::string& what, const EconSimJson& step) {
        auto& out = m_World.out();
        auto& services = m_World.services();
        // Set for each step, so a target doesn't carry over: without "in" the name is empty and a
        // tile selection started by the step is cancelled.
        services.target = step.value("in", std::string());
        const auto called = [&out] { out.add("callback"); };
        if (what == "tap") {
            BM::handleBuildingClick(building(step, "on"));
        } else if (what == "new-pet") {
            newPet(step);
        } else if (what == "place-pet") {
            // Makes the pet and starts its placement. The tile selection is answered inside this
            // call, so the placement has been accepted, refused or cancelled when it returns.
            BM::startNewPetPlacement(newPet(step)->getIndex(), "econ_sim", called, rt::Value::null());
        } else if (what == "move-pet") {
            BM::startPetPlacement(pet(step, "pet")->getIndex(), called, rt::Value::null());
        } else if (what == "place-egg") {
            auto egg = std::make_shared<managers::vo::EggDataVO>();
            egg->setMonsterId(step.at("monster").get<int32_t>());
            const bool placed = BM::startEggPlacement(egg, "econ_sim", called, step.value("auto", false));
            out.add(std::string("placed ") + (placed ? "true" : "false"));
        } else if (what == "hatch") {
            // The slot is 0 unless the step names one. Without a job there, or when the egg can't
            // hatch, the line reads "hatched none". A hatched pet is filed as "pet" and its index
            // for later steps.
            const auto job = BM::getAppointmentData(building(step, "on"), BM::kAppointmentTypeIncubate,
                                                    step.value("slot", 0));
            const auto hatched = job ? BM::attemptEggHatch(job) : nullptr;
            if (hatched)
                m_Pets["pet" + std::to_string(hatched->getIndex())] = hatched;
            out.add("hatched " + (hatched && hatched->tag() ? std::to_string(hatched->tag()->id) : std::string("none")));
        } else if (what == "wayward") {
            BM::findHomesForWaywardPets();
        } else if (what == "schedule") {
            // A job booked as the game books it, its costs waived.
            managers::AppointmentOptions options;
            options.flags = BM::kSchedulingFlagIgnoreCosts;
            if (step.contains("pet"))
                options.parentOnePet = options.basePet = pet(step, "pet");
            if (step.contains("other"))
                options.parentTwoPet = options.feederPet = pet(step, "other");
            // The type is the number of the appointment type as the managers know it. The result
            // code is printed and not checked: a refusal is a valid outcome of a scenario.
            const int32_t code = BM::scheduleAppointment(building(step, "on"), step.at("type").get<uint32_t>(),
                                                         step.value("slot", BM::kAppointmentSlotIdle), options);
            out.add("scheduled " + std::to_string(code));
        } else if (what == "confirm") {
            confirm(step);
        } else if (what == "buy-expansion") {
            const auto economyPlayer = game::makeEconomyPlayer(m_World.player());
            const bool bought =
                managers::HomeworldManager::purchaseExpansion(economyPlayer, step.at("item").get<int32_t>(), rt::Value::null());
            out.add(std::string("expansion ") + (bought ? "true" : "false"));
        } else if (what == "buy") {
            buy(step);
        } else {
            // Steps before an unknown one have been printed by then, so the output ends at the
            // last step that worked.
            throw std::invalid_argument("step " + what);
        }
    }

    // What a purchase step binds, put back on every way out, a refused step's
    // exception too: a fixed draw left behind names every later record alike
    // (a later run in the process meets its own records as duplicates).
    class EconSimPurchaseScope {
    public:
        EconSimPurchaseScope(std::shared_ptr<rt::AppStoreExtension> store,
                             std::shared_ptr<managers::StorePurchaseServices> services, double draw)
            : m_PreviousStore(rt::AppStoreExtension::install(std::move(store))),
              m_PreviousServices(managers::StorePurchaseServices::install(std::move(services))),
              m_PreviousRandom(engine::MathUtils::setRandomSource([draw] { return draw; })) {}
        ~EconSimPurchaseScope() { end(); }
        EconSimPurchaseScope(const EconSimPurchaseScope&) = delete;
        EconSimPurchaseScope& operator=(const EconSimPurchaseScope&) = delete;

        // Puts the random source back. The flag makes a second call do nothing: the kept source
        // has been moved from and can't be installed twice. buy() calls this as soon as the
        // purchase has started, and the destructor may call it again.
        void endDraw() {
            if (!m_Drawing)
                return;
            m_Drawing = false;
            engine::MathUtils::setRandomSource(std::move(m_PreviousRandom));
        }
        // Ends the draw first, then takes off the services and the store in the reverse of the
        // order they were installed in. The flag again allows one explicit call followed by the
        // destructor's.
        void end() {
            endDraw();
            if (!m_Bound)
                return;
            m_Bound = false;
            managers::StorePurchaseServices::install(std::move(m_PreviousServices));
            rt::AppStoreExtension::install(std::move(m_PreviousStore));
        }

    private:
        std::shared_ptr<rt::AppStoreExtension> m_PreviousStore;
        std::shared_ptr<managers::StorePurchaseServices> m_PreviousServices;
        engine::MathUtils::RandomSource m_PreviousRandom;
        bool m_Drawing = true;
        bool m_Bound = true;
    };

    // A store purchase on the recording world: the platform store is a fake
    // answering as "receipt" says (ok, refused by the server, cancelled), the
    // promotion draw is "draw" (default 0).
    void buy(const EconSimJson& step) {
        auto& out = m_World.out();
        const auto& player = m_World.player();
        const int32_t id = step.at("item").get<int32_t>();
        // The item and the receipt word are checked before anything is bound or registered, so a
        // refused step changes nothing.
        const auto item = managers::StoreManager::getItemById(id);
        if (!item)
            throw std::invalid_argument("no store item " + std::to_string(id));
        const std::string receipt = step.value("receipt", std::string("ok"));
        if (receipt != "ok" && receipt != "refused" && receipt != "cancelled")
            throw std::invalid_argument("receipt " + receipt);
        auto store = std::make_shared<rt::FakeAppStoreExtension>();
        // "refused" also answers Ok here: the platform store has sold the item and it is the
        // server that then turns the receipt down, through the services below. Only "cancelled"
        // ends at the store.
        store->answer = {receipt == "cancelled" ? rt::AppStorePurchase::Status::Cancelled
                                                : rt::AppStorePurchase::Status::Ok,
                         "econ-sim-receipt",
                         {}};
        auto services = std::make_shared<EconSimStoreServices>(player, receipt == "ok", id, out);
        // From here to endDraw() a random draw gives the step's "draw"; the earlier store,
        // services and source return when the scope ends.
        EconSimPurchaseScope bound(store, services, step.value("draw", 0.0));
        // Ahead of the player's own handlers, which it offers every grant on to.
        if (m_GrantHandler == 0)
            m_GrantHandler = managers::LootManager::registerUnclaimedRewardHandler(
                0xFFFFFFFFu, [&out](const game::vo::UnclaimedRewardVO& record) {
                    if (const auto& tag = record.m_RewardTag)
                        out.add("granted " + std::to_string(tag->m_Type) + ":" +
                                std::to_string(tag->getId()) + ":" + std::to_string(tag->getValue()));
                    // False leaves the reward unclaimed by this handler, so it is offered to the
                    // player's own handlers, registered just below. The order of the two
                    // registrations decides which hears of a grant first.
                    return false;
                });
        player->registerLootHandler();
        const auto listener = player->addEventListener(
            game::Player::EVENT_GAME_VAR_CHANGE, [&out](gpu2d::events::Event& event) {
                const auto* custom = dynamic_cast<game::CustomEvent*>(&event);
                if (!custom)
                    return;
                // A payment is a change below zero and is printed as a positive amount: -50 of
                // currency2 gives "paid 2:50". Experience is left out, as its gain is printed at
                // the end of the step.
                const auto change = static_cast<int64_t>(custom->changeCount);
                const std::string name = custom->varName.value_or("");
                if (change < 0 && name != game::Player::GAME_VAR_XP)
                    out.add("paid " + econSimCostType(name) + ":" + std::to_string(-change));
            });
        // A tile put down is the build table's newest, where the player put it.
        const auto placedListener = player->addEventListener(
            game::Player::EVENT_TILE_PLACED, [&out, &player](gpu2d::events::Event& event) {
                const auto* custom = dynamic_cast<game::CustomEvent*>(&event);
                const auto tile = custom ? player->getTileFromBuildTable(custom->luid) : nullptr;
                if (tile)
                    out.add("placed " + econSimNumber(tile->pos.x) + " " + econSimNumber(tile->pos.y));
            });
        std::shared_ptr<engine::IsoVec> at;
        // Without "cell" the position stays null and the purchase gets no place from the step.
        if (step.contains("cell")) {
            const auto& cell = step["cell"];
            if (!cell.is_array() || cell.size() != 2)
                throw std::invalid_argument("cell " + cell.dump());
            at = std::make_shared<engine::IsoVec>(cell[0].get<int32_t>(), cell[1].get<int32_t>(), 0);
        }
        // Taken before the purchase; the gain printed below is the difference, and no line appears
        // when there is none.
        const int32_t xp = player->getXp();
        managers::StoreManager::startPurchaseAsync(
            item,
            [&out](const managers::StoreManager::ItemPtr&, int32_t result) {
                out.add("result " + std::to_string(result));
            },
            at);
        // The draw is the promotion's alone: tiles put down take their record
        // names from the usual source.
        bound.endDraw();
        // The listeners are still attached while the bought tile is put down, because payments and
        // positions are reported during the placement; they come off right after.
        place(step);
        player->removeEventListener(game::Player::EVENT_TILE_PLACED, placedListener);
        player->removeEventListener(game::Player::EVENT_GAME_VAR_CHANGE, listener);
        bound.end();
        if (player->getXp() > xp)
            out.add("xp +" + std::to_string(player->getXp() - xp));
        out.add(std::string("save-now ") + (services->savedNow ? "1" : "0"));
        // There may be no record for the item, for instance when the purchase was cancelled; the
        // cooldown stamp then prints as 0.
        const auto record = player->getStoreItemData(id);
        out.add("stamps cooldown " + std::to_string(record ? record->getLastPurchaseTime() : 0) +
                " regular-start " + std::to_string(player->getRegularStartSts()) + " regular-next " +
                std::to_string(player->getRegularNextSts()));
    }

    // The placement a tile item started: put down where it stands (a
    // decoration again and again until it ends), or cancelled after "cancel"
    // put down (true: at once).
    void place(const EconSimJson& step) {
        const auto& playfield = m_World.playfield();
        if (!playfield)
            return;
        auto& out = m_World.out();
        // The number of tiles to put down before cancelling, where -1 means not to cancel: true
        // gives 0, false gives -1, 2 allows two tiles, and a negative number counts as 0.
        int32_t cancelAfter = -1;
        if (step.contains("cancel"))
            cancelAfter = step["cancel"].is_boolean() ? (step["cancel"].get<bool>() ? 0 : -1)
                                                      : std::max(0, step["cancel"].get<int32_t>());
        constexpr int32_t kEconSimMaxPlacements = 1000;
        // completePlacement() may start the next placement of a decoration, which is why this is a
        // loop. It ends when no placement is in progress, when the cancel count is reached, or
        // after 1000 tiles, so that an endless series is cancelled too.
        for (int32_t putDown = 0; playfield->isPlacementInProgress() && playfield->placementIso; ++putDown) {
            const auto placing = managers::StoreManager::placingItem();
            out.add("placing " + std::to_string(placing ? placing->id : -1) + " at " +
                    econSimNumber(playfield->placementIso->x) + " " +
                    econSimNumber(playfield->placementIso->y));
            // Tested before the tile is put down: a count of 0 cancels the first placement with
            // nothing placed.
            if (putDown == cancelAfter || putDown == kEconSimMaxPlacements) {
                playfield->cancelPlacement();
                out.add("cancelled");
                break;
            }
            playfield->completePlacement();
        }
    }

    void confirm(const EconSimJson& step) {
        const std::string what = step.at("what").get<std::string>();
        // The answer the player gives to the confirmation, "yes" unless the step says otherwise; a
        // different number plays the refusal.
        const int32_t answer = step.value("answer", BM::kAnswerTrue);
        // Made anew for each confirmation; what the managers do with it shows up as "dialog ..."
        // lines of the step.
        auto dialog = std::make_shared<EconSimDialog>(m_World.out());
        if (what == "craft") {
            const auto tile = building(step, "on");
            BM::beginCraftingItemConfirmation(tile, item(tile, step.at("item").get<int32_t>()), dialog,
                                              step.value("index", 0), answer);
        } else if (what == "upgrade-item") {
            const auto tile = building(step, "on");
            BM::beginUpgradingItemConfirmation(tile, item(tile, step.at("item").get<int32_t>()), dialog, answer);
        } else if (what == "fuse") {
            BM::fuseTwoPetsConfirmation(answer, pet(step, "pet"), pet(step, "feeder"), dialog, building(step, "on"));
        } else if (what == "recipe") {
            const auto recipe = managers::TalismanManager::getRecipeTag(step.at("recipe").get<int32_t>());
            if (!recipe)
                throw std::invalid_argument("no recipe " + step.at("recipe").dump());
            BM::craftRecipeConfirmation({}, recipe, dialog, answer);
        } else if (what == "crystallise") {
            BM::crystalizePetConfirmation(answer, pet(step, "pet"), dialog, building(step, "on"));
        } else if (what == "sell") {
            BM::sellPetConfirmation(answer, pet(step, "pet"), dialog);
        } else {
            throw std::invalid_argument("confirm " + what);
        }
    }

    void printStep() {
        auto& out = m_World.out();
        const double now = managers::TimeManager::getServerTime();
        // The state after the step is added behind the lines the step itself caused, so both are
        // printed in one go.
        for (const auto& [name, tile] : m_World.services().buildings) {
            const auto record = BM::buildingDataOf(tile);
            if (!record)
                continue;
            for (const auto& [type, jobs] : record->appointmentDataHash()) {
                for (const auto& job : jobs) {
                    // Empty places and jobs that aren't scheduled are passed over, so the list
                    // shows just what occupies a slot.
                    if (!job || !job->isScheduled())
                        continue;
                    // Paused is asked first: a paused job is shown as such whatever its times say.
                    const char* state = job->isPaused() ? "paused" : job->isFinished(now) ? "finished" : "running";
                    // The fields are tile id, type, slot, state, start, duration and number of
                    // pauses. The start is relative to the run and is negative for a job that
                    // began before it.
                    out.add("job " + std::to_string(tile->luid()) + " " + std::to_string(job->getType()) + " " +
                            std::to_string(job->getSlot()) + " " + state + " " +
                            econSimNumber(job->getStartTime() - kEconSimEpoch) + " " +
                            econSimNumber(job->getDuration()) + " " + std::to_string(job->getSaveData() ? job->getSaveData()->getPauseCount() : 0));
                }
            }
        }
        const auto& player = m_World.player();
        out.add("player currency " + std::to_string(player->getGameVar("currency")) + " currency2 " +
                std::to_string(player->getGameVar("currency2")) + " dust " + std::to_string(player->getDust()) +
                " pets " + std::to_string(player->m_Pets.size()));
        for (const std::string& line : out.lines)
            m_Output << line << "\n";
        // Emptied once printed, so that lines from the ticks before the next step open that step's
        // output.
        out.lines.clear();
    }

    EconSimScenarioWorld& m_World;
    std::ostream& m_Output;
    int32_t m_GrantHandler = 0;
    std::map<std::string, std::shared_ptr<engine::Pet>> m_Pets;
};

// An unreadable file is a bad argument; text that isn't JSON throws the library's own exception,
// which the callers report separately.
EconSimJson econSimReadScenario(const std::string& path) {
    std::ifstream file(path);
    if (!file)
        throw std::invalid_argument("cannot read " + path);
    return EconSimJson::parse(file);
}

// The scenario is read before the world is built, so a missing or malformed file fails without
// touching the managers. Without --data the content directory is the one fixed at build time.
int econSimRun(const std::string& path, const std::map<std::string, std::string>& options, std::ostream& output) {
    const EconSimJson scenario = econSimReadScenario(path);
    EconSimScenarioWorld world(options.count("data") ? std::filesystem::path(options.at("data"))
                                                     : std::filesystem::path(VEX_ECON_SIM_CONTENT));
    EconSimScenario run(world, output);
    run.setUp(scenario);
    run.run(scenario.value("steps", EconSimJson::array()));
    return 0;
}

} // namespace

// The order of the members matters: run refers to world and output, so it is declared after them
// and destroyed before them. If the scenario throws in the constructor, the finished members are
// destroyed and the world puts the global state back.
struct EconSimHome::Impl {
    Impl(const EconSimJson& scenario, const std::filesystem::path& content) : world(content), run(world, output) {
        run.setUp(scenario);
        run.run(scenario.value("steps", EconSimJson::array()));
    }
    EconSimScenarioWorld world;
    std::ostringstream output;
    EconSimScenario run;
};

EconSimHome::EconSimHome(const std::string& scenarioPath, const std::string& content) {
    managers::bindEngineServices();
    try {
        // JSON errors, from reading the file as from a step with a wrong type, leave as
        // std::invalid_argument with the scenario's path in front. Other exceptions pass through
        // unchanged.
        const EconSimJson scenario = econSimReadScenario(scenarioPath);
        m_Impl = std::make_unique<Impl>(scenario, content.empty() ? std::filesystem::path(VEX_ECON_SIM_CONTENT)
                                                                  : std::filesystem::path(content));
        // As the game does once its player has loaded: what is granted from now on (a rune bought with
        // star gems) reaches the player's own handlers instead of waiting unclaimed. After the steps, so a
        // buy step's transcript still sees every grant first.
        m_Impl->world.player()->registerLootHandler();
    } catch (const EconSimJson::exception& error) {
        throw std::invalid_argument(scenarioPath + ": " + error.what());
    }
}

EconSimHome::~EconSimHome() = default;

const std::vector<std::pair<std::string, std::shared_ptr<engine::Tile>>>& EconSimHome::buildings() const {
    return m_Impl->world.services().buildings;
}

// The printed output of the scenario's steps. It doesn't grow after construction, as later events
// go to the world's transcript and not through printStep().
std::string EconSimHome::transcript() const {
    return m_Impl->output.str();
}

// A copy of the lines since the last step. They are not cleared by the call, so a caller that
// polls gets the earlier ones again.
std::vector<std::string> EconSimHome::pendingLines() const {
    return m_Impl->world.out().lines;
}

// Does between steps what "in" does for a step: the next tile selection taps the building of this
// name.
void EconSimHome::selectTile(const std::string& name) {
    m_Impl->world.services().target = name;
}

void EconSimHome::showShortfallDialogs() {
    m_Impl->world.services().showShortfalls = true;
}

// Advances the run by one second, time first and update second, as run() does between steps. The
// lines it causes wait in pendingLines().
void EconSimHome::tick() {
    managers::TimeManager::setServerTime(managers::TimeManager::getServerTime() + 1);
    BM::update(1000);
}

namespace {

constexpr const char* kEconSimUsage =
    "usage: econ_sim breed-table --weights <w,...> --caps <c,...> [--level <n>]\n"
    "       econ_sim speedup-price <seconds> --base <b> --exponent <e>\n"
    "       econ_sim xp <level> --factor <f> --exponent <e>\n"
    "       econ_sim farm-time --perk <speed-up perk>\n"
    "       econ_sim queue --durations <s,...> [--cancel <slot> [--at <s>]]\n"
    "       econ_sim harvest --per-hour <n,...> --elapsed <s> --cap <c> [--max <m>] [--perk <boost>]\n"
    "                        [--overdrive <multiplier>] [--held <lunar>]\n"
    "       econ_sim dust --rate <r> --cap <c> --elapsed <s>\n"
    "       econ_sim threshold --level <n>\n"
    "       econ_sim run <scenario.json> [--data <content>]\n";

} // namespace

const char* EconSim::usage() {
    return kEconSimUsage;
}

// Returns 0 when the command ran, 2 for a mistake in the call or the scenario and 1 when the tool
// itself failed. A command that lacks its positional value matches none of the branches and ends
// at the usage text like an unknown one.
int EconSim::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    const char* usage = "usage: econ_sim breed-table|speedup-price|xp|farm-time|queue|harvest|dust|threshold|run ...";
    if (arguments.empty()) {
        errors << usage << "\n";
        return 2;
    }
    const std::string& command = arguments[0];
    // The catalogues and tiles reach the managers as in the game.
    managers::bindEngineServices();
    try {
        if (command == "breed-table")
            return econSimBreedTable(econSimOptions(arguments, 1), output);
        if (command == "speedup-price" && arguments.size() >= 2) {
            const auto options = econSimOptions(arguments, 2);
            const double seconds = econSimNumberArg(arguments[1]);
            // Needs no world, since both parameters come from the command line. The seconds lose
            // their fraction: 90.7 is priced as 90.
            const auto cost = managers::EconomyServices::starGemCostForSeconds(
                static_cast<int32_t>(seconds), econSimNumberArg(options.at("base")),
                econSimNumberArg(options.at("exponent")));
            output << econSimNumber(cost->value()) << "\n";
            return 0;
        }
        if (command == "xp" && arguments.size() >= 2)
            return econSimXp(econSimNumberArg(arguments[1]), econSimOptions(arguments, 2), output);
        if (command == "farm-time")
            return econSimFarmTime(econSimOptions(arguments, 1), output);
        if (command == "queue")
            return econSimQueue(econSimOptions(arguments, 1), output);
        if (command == "harvest")
            return econSimHarvest(econSimOptions(arguments, 1), output);
        if (command == "dust")
            return econSimDust(econSimOptions(arguments, 1), output);
        if (command == "run" && arguments.size() >= 2)
            return econSimRun(arguments[1], econSimOptions(arguments, 2), output);
        if (command == "threshold") {
            const auto options = econSimOptions(arguments, 1);
            // Clamped to plus or minus a million, which keeps the conversion to a 32-bit level
            // defined.
            output << BM::collectThresholdSeconds(static_cast<int32_t>(
                          std::clamp(econSimNumberArg(options.at("level")), -1e6, 1e6)))
                   << "\n";
            return 0;
        }
    } catch (const std::invalid_argument& error) {
        // The handlers go from the special to the general. std::invalid_argument,
        // std::out_of_range and the JSON library's exception all derive from std::exception, so a
        // general handler placed first would report the caller's mistakes as failures of the tool.
        errors << "econ_sim: bad argument " << error.what() << "\n" << usage << "\n";
        return 2;
    } catch (const std::out_of_range& error) {
        // A missing option or a number out of range.
        errors << "econ_sim: bad argument " << error.what() << "\n" << usage << "\n";
        return 2;
    } catch (const EconSimJson::exception& error) {
        errors << "econ_sim: bad scenario " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        // The tool's own failure, not the caller's: said as such.
        errors << "econ_sim: failed: " << error.what() << "\n";
        return 1;
    }
    errors << usage << "\n";
    return 2;
}

} // namespace econsim
