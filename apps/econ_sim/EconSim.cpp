#include "econ_sim/EconSim.h"

#include "engine/DDLRegistry.h"
#include "engine/Defs.h"
#include "engine/GameObj.h"
#include "engine/IsoVec.h"
#include "engine/MonsterTag.h"
#include "engine/Pet.h"
#include "engine/Tile.h"
#include "engine/TileTag.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/CraftableUpgradeVO.h"
#include "game/Globals.h"
#include "game/Macro.h"
#include "game/MacroValVO.h"
#include "game/Player.h"
#include "game/PlayfieldBindings.h"
#include "game/tracked/BuildingAppointmentDataVO.h"
#include "game/tracked/BuildingDataVO.h"
#include "generated/io2/Io2Global.h"
#include "managers/BreedingManager.h"
#include "managers/BuildingManager.h"
#include "managers/GlobalDataManager.h"
#include "managers/LocalizationManager.h"
#include "managers/MonsterManager.h"
#include "managers/MonsterRarityManager.h"
#include "managers/vo/BuildingChargeVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/RegisterClassAliases.h"
#include "managers/SaveDataManager.h"
#include "managers/TimeManager.h"
#include "managers/prius/CraftableItemPrius.h"
#include "managers/vo/BuildingItemVO.h"
#include "managers/vo/BuildingPerkVO.h"
#include "managers/vo/BuildingTagVO.h"
#include "managers/vo/BuildingUpgradeVO.h"
#include "managers/vo/MonsterRarityTagVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace econsim {

namespace {

using BM = managers::BuildingManager;
constexpr double kEconSimEpoch = 1000000;
constexpr int32_t kEconSimLab = 13;
constexpr int32_t kEconSimHabitat = 12;

std::string econSimNumber(double value) {
    return rt::Value(value).toString();
}

std::vector<double> econSimList(const std::string& text) {
    std::vector<double> values;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        size_t used = 0;
        const double value = std::stod(part, &used);
        if (used != part.size() || !std::isfinite(value))
            throw std::invalid_argument(part);
        values.push_back(value);
    }
    if (values.empty())
        throw std::invalid_argument(text);
    return values;
}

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
    std::shared_ptr<engine::Tile> booster;
};

// A main player, the catalogues a command needs and the log lines of the
// run; everything it set up is reset when it goes.
class EconSimWorld {
public:
    EconSimWorld() {
        m_PreviousSink = rt::Log::setSink([this](rt::LogLevel, std::string_view, std::string_view message) {
            if (m_Capture)
                m_Lines.emplace_back(message);
        });
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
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
        m_PreviousServices = managers::EconomyServices::install(m_Services);
        m_PreviousPlayerServices = game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());
        m_Table = rt::Object::create();
        m_Table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(rt::Dictionary::create()));
        m_Table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
    }
    ~EconSimWorld() {
        m_Player.reset();
        game::Player::reset();
        managers::BuildingManager::reset();
        managers::BreedingManager::reset();
        engine::Tile::reset();
        engine::GameObj::initLevelUIDs();
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        managers::EconomyServices::install(std::move(m_PreviousServices));
        game::PlayerServices::install(std::move(m_PreviousPlayerServices));
        managers::SaveDataManager::reset();
        managers::TimeManager::reset();
        engine::DDLRegistry::reset();
        game::Globals::playerID = -1;
        rt::Log::setSink(std::move(m_PreviousSink));
    }
    EconSimWorld(const EconSimWorld&) = delete;
    EconSimWorld& operator=(const EconSimWorld&) = delete;

    void addMacro(const std::string& name, const std::vector<double>& row) {
        auto macro = std::make_shared<game::MacroValVO>();
        macro->id = static_cast<int32_t>(m_Macros.size()) + 1;
        macro->name = name;
        auto values = rt::Array::create();
        values->push(rt::Value(rt::Vector<double>::create(row)));
        macro->valArr = rt::Value(values);
        m_Macros.push_back(rt::Value(macro));
    }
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
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(m_Table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        game::Macro::init();
        if (m_Table->hasOwnProperty(managers::MonsterRarityManager::kDataKey))
            managers::MonsterRarityManager::init();
        if (m_Table->hasOwnProperty(managers::MonsterManager::kDataKey))
            managers::MonsterManager::init();
        engine::TileTag::init();
        managers::BuildingManager::init();
        auto options = rt::Object::create();
        options->set("mainPlayer", true);
        options->set("loadBlobData", false);
        m_Player = game::Player::create(rt::Value(options));
        game::Player::setPlayer(m_Player);
    }

    std::shared_ptr<engine::Tile> place(int32_t buildingId, int32_t upgrade) {
        auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(1000 + buildingId),
                                                engine::GameObj::getNewBuildUID(),
                                                std::make_shared<engine::IsoVec>(0, 0, 0));
        if (auto record = BM::createBuildingDataFromTile(tile))
            record->setUpgrade(upgrade);
        return tile;
    }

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

std::shared_ptr<managers::vo::BuildingUpgradeVO> econSimLevel(int32_t capacity) {
    auto upgrade = std::make_shared<managers::vo::BuildingUpgradeVO>();
    upgrade->m_Capacity = capacity;
    return upgrade;
}

std::shared_ptr<managers::vo::BuildingTagVO> econSimBuilding(int32_t id, std::string type,
                                                             const std::vector<std::shared_ptr<managers::vo::BuildingUpgradeVO>>& levels) {
    auto building = std::make_shared<managers::vo::BuildingTagVO>();
    building->id = id;
    building->name = type;
    building->type = std::move(type);
    auto upgrades = building->upgrades.as<rt::VectorObject>();
    for (const auto& level : levels)
        upgrades->push(rt::Value(level));
    return building;
}

int econSimBreedTable(const std::map<std::string, std::string>& options, std::ostream& output) {
    const std::vector<double> weights = econSimList(options.at("weights"));
    const std::vector<double> caps = econSimList(options.at("caps"));
    const auto level = options.count("level") ? static_cast<int32_t>(econSimNumberArg(options.at("level"))) : 1;
    const size_t count = weights.size();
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
        rarity->m_BreedingCapsByPlayerLevel->set("1", rt::Value(caps[count - 1 - index]));
        rarities.push_back(rarity);
    }
    for (size_t index = 0; index < count; ++index)
        rarities[0]->m_OffspringRarityWeightsAtMinLevel->set(std::to_string(index + 1),
                                                             rt::Value(weights[count - 1 - index]));
    world.setRarities(rarities);
    world.start();
    auto parent = std::make_shared<engine::MonsterTag>();
    parent->id = 1;
    parent->rarityId = 1;
    const auto capped = managers::BreedingManager::getChildRarityWeights(parent, parent, 1, 1, level);
    world.capture(true);
    managers::BreedingManager::getChildRarityRollTableByTag(parent, parent, 1, 1, level);
    world.capture(false);
    std::string line;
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

int econSimXp(double seconds, const std::map<std::string, std::string>& options, std::ostream& output) {
    EconSimWorld world;
    world.addMacro("xpPerAppointmentSecond", {econSimNumberArg(options.at("factor")),
                                              econSimNumberArg(options.at("exponent"))});
    world.start();
    output << econSimNumber(game::Macro::getXpForAppointmentTime(seconds, 1)) << "\n";
    return 0;
}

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

int econSimQueue(const std::map<std::string, std::string>& options, std::ostream& output) {
    const std::vector<double> durations = econSimList(options.at("durations"));
    EconSimWorld world;
    std::vector<std::shared_ptr<managers::vo::BuildingUpgradeVO>> levels;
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
        const int32_t result = BM::scheduleAppointment(tile, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle,
                                                       craft);
        if (result != 0)
            output << "craft " << i << " refused: " << BM::getAppointmentErrorString(result).value_or("null") << "\n";
    }
    if (options.count("cancel")) {
        const double at = options.count("at") ? econSimNumberArg(options.at("at")) : 0;
        managers::TimeManager::setServerTime(kEconSimEpoch + at);
        BM::cancelAppointment(tile, BM::kAppointmentTypeCraftItem,
                              static_cast<int32_t>(econSimNumberArg(options.at("cancel"))));
    }
    if (const auto jobs = BM::getAppointmentDatas(tile, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotScheduled,
                                                  BM::kAppointmentSortNone, true)) {
        for (const auto& job : *jobs)
            output << job->getSlot() << " " << econSimNumber(job->getStartTime() - kEconSimEpoch) << " "
                   << econSimNumber(job->getDuration()) << "\n";
    }
    return 0;
}

constexpr int32_t kEconSimDust = 17;
constexpr int32_t kEconSimQuantum = 18;

int econSimHarvest(const std::map<std::string, std::string>& options, std::ostream& output) {
    const std::vector<double> perHour = econSimList(options.at("per-hour"));
    const std::vector<double> elapsed = econSimList(options.at("elapsed"));
    if (elapsed.size() != perHour.size())
        throw std::invalid_argument("per-hour and elapsed");
    const double cap = econSimNumberArg(options.at("cap"));
    const bool limited = options.count("max") > 0;
    EconSimWorld world;
    world.addMacro("gameVarCapCurrency", {limited ? econSimNumberArg(options.at("max")) : 0});
    auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
    rarity->m_Id = 1;
    rarity->m_Name = "common";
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
    world.addBuilding(econSimBuilding(kEconSimHabitat, std::string(BM::kBuildingTypeHabitat),
                                      {econSimLevel(static_cast<int32_t>(perHour.size()))}));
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
        level->m_Charge->m_Multiplier =
            options.count("overdrive") ? static_cast<int32_t>(econSimNumberArg(options.at("overdrive"))) : 0;
        world.addBuilding(econSimBuilding(kEconSimQuantum, std::string(BM::kBuildingTypeQuantum), {level}));
    }
    world.start();
    if (options.count("held"))
        world.player()->m_PlayerSaveData->setCurrency(econSimNumberArg(options.at("held")));
    const auto habitat = world.place(kEconSimHabitat, 0);
    if (boosted) {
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
        if (BM::scheduleAppointment(habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, housing) != 0)
            throw std::invalid_argument("pet " + std::to_string(i));
        BM::getPetHome(pet)->startAt(kEconSimEpoch - elapsed[i], kEconSimEpoch);
    }
    output << BM::getBuildingHarvest(habitat, false, nullptr, limited) << "\n";
    return 0;
}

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

} // namespace

int EconSim::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    const char* usage = "usage: econ_sim breed-table|speedup-price|xp|farm-time|queue|harvest|dust|threshold ...";
    if (arguments.empty()) {
        errors << usage << "\n";
        return 2;
    }
    const std::string& command = arguments[0];
    try {
        if (command == "breed-table")
            return econSimBreedTable(econSimOptions(arguments, 1), output);
        if (command == "speedup-price" && arguments.size() >= 2) {
            const auto options = econSimOptions(arguments, 2);
            const double seconds = econSimNumberArg(arguments[1]);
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
        if (command == "threshold") {
            const auto options = econSimOptions(arguments, 1);
            output << BM::collectThresholdSeconds(static_cast<int32_t>(
                          std::clamp(econSimNumberArg(options.at("level")), -1e6, 1e6)))
                   << "\n";
            return 0;
        }
    } catch (const std::exception& error) {
        errors << "econ_sim: bad argument " << error.what() << "\n" << usage << "\n";
        return 2;
    }
    errors << usage << "\n";
    return 2;
}

} // namespace econsim
