/*
 * Loads a player from a saved reply without the game around it, prints the resulting state, and
 * optionally grants rewards, runs one command and lists pending saves. Arguments are parsed into
 * PlayerLoadOptions first; playerLoadRun then installs the log sink, a stopped clock and the
 * services, fills the catalogues, and only then creates the player and feeds it the reply. The
 * managers hold process-wide state, so a run resets them before and after its work and puts the
 * previously installed hooks back. Failures reported as ContentError or rt::Error become exit
 * status 1, bad arguments status 2.
 */
#include "playerload/PlayerLoadTool.h"

#include "playerload/PlayerLoadActions.h"
#include "playerload/PlayerLoadConditions.h"
#include "playerload/PlayerLoadDrops.h"
#include "playerload/PlayerLoadFeatured.h"
#include "playerload/PlayerLoadGrant.h"
#include "playerload/PlayerLoadMissions.h"
#include "playerload/PlayerLoadPromotions.h"
#include "playerload/PlayerLoadTutorials.h"
#include "playerload/PlayerLoadEvents.h"
#include "playerload/PlayerLoadGift.h"
#include "playerload/PlayerLoadRoll.h"
#include "playerload/PlayerLoadServices.h"
#include "playerload/PlayerLoadStore.h"

#include "contentc/ContentError.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"
#include "contentc/SourceNotation.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/session/LootBindings.h"
#include "game/session/PlayfieldBindings.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/StoreItemSaveData.h"
#include "managers/assets/loader/SnoVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/events/EventManager.h"
#include "managers/events/LocalNotificationManager.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/SpecialEventsManager.h"
#include "managers/loot/DailyBonusManager.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/LootServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>

namespace playerload {

namespace {

constexpr const char* kPlayerLoadUsage =
    "usage: playerload <reply.amf> [--data=<file>] [--other] [--saves] [--grant <rewards.json>]\n"
    "       playerload <reply.amf> [--data=<file>] [--clock=<server seconds>] [--seed=<n>] <command> [args]\n"
    "       (--grant and the commands load the main player: not with --other)\n"
    "       commands: conditions <file.json>\n"
    "                 roll <table id|name> [--times=N] [--table=<m>] [--count=<m>] [--rarity=<m>] [--list]\n"
    "                 missions [--level=<n>] [--events <name>...]\n"
    "                 notify --device=<type> --script <file> [--device-offset=<s>]\n"
    "                 store [--level=<n>] [--set <game var>=<value>]...\n"
    "                 drops <battle id|first|pvp> [--times=N] [--bonus=<b>] [--buildings=<names>] [--list]\n"
    "                 actions <file.json>\n"
    "                 featured [--seen=<ids>]\n"
    "                 gift-draw <level> [--times=N]\n"
    "                 events <script>\n"
    "                 tutorials --script <file>\n"
    "                 promotions --script <file> [--tz=<offset hours>] [--seed=<n>]\n"
    "                 daily <count> [--level=<n>] [--crystallizer=0|1]\n";
// The server time used when --clock is absent; a fixed value keeps time-dependent output the same
// from run to run.
constexpr double kPlayerLoadServerTime = 1000000;
// Log messages containing this text are held back and printed with the results; other messages go
// straight to the error stream.
constexpr std::string_view kPlayerLoadIo2Error = "IO2 error:";

// Filled by playerLoadParse, which also enforces the combinations: a grant or a command excludes
// isOther.
struct PlayerLoadOptions {
    std::string reply;
    std::optional<std::string> data;
    bool isOther = false;
    bool showSaves = false;
    std::optional<std::string> grant;
    std::optional<double> clock;
    // Seeds the random source that playerLoadCommand installs, so it affects commands and not the
    // plain load.
    uint32_t seed = 1;
    // A command and its arguments; empty for the plain load.
    std::vector<std::string> command;
};

// The commands and how many arguments each takes.
std::optional<size_t> playerLoadCommandArity(std::string_view command) {
    // Covers the commands whose leading arguments the parser counts itself. The ones that read the
    // rest of the line are recognised in playerLoadParse before this is asked, so a name that gets
    // nullopt here is a usage error.
    if (command == "conditions" || command == "roll" || command == "drops" || command == "actions" ||
        command == "gift-draw" || command == "events")
        return 1;
    if (command == "store" || command == "featured")
        return 0;
    return std::nullopt;
}

// A whole decimal number within the type's range.
template <typename T> std::optional<T> playerLoadWhole(const std::string& text) {
    // At most 15 digits keeps std::stoull clear of overflow, and the digit test rules out signs
    // and spaces.
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long long value = std::stoull(text);
    // For uint32_t, "4294967295" passes and "4294967296" is refused rather than wrapped to 0.
    if (value > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(value);
}

// Walks the arguments once, and the order of the branches is part of the grammar. Global options
// are tried first, then options belonging to the command already seen; whatever still starts with
// "--" is refused. Of the plain words, the first is the reply file and the second the command. An
// empty "--data=" fails its length test and so is refused too. The result is nullopt for anything
// that should print the usage.
std::optional<PlayerLoadOptions> playerLoadParse(const std::vector<std::string>& arguments) {
    PlayerLoadOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--grant") {
            // A second --grant is refused, as is one with no file name after it.
            if (options.grant || i + 1 >= arguments.size())
                return std::nullopt;
            options.grant = arguments[++i];
        } else if (argument == "--other")
            options.isOther = true;
        else if (argument == "--saves")
            options.showSaves = true;
        else if (argument.rfind("--data=", 0) == 0 && argument.size() > 7)
            options.data = argument.substr(7);
        else if (argument.rfind("--clock=", 0) == 0) {
            const auto clock = playerLoadWhole<uint32_t>(argument.substr(8));
            if (!clock)
                return std::nullopt;
            // The parsed 32-bit number is widened to double, the type the server time is kept in
            // here.
            options.clock = *clock;
        } else if (argument.rfind("--seed=", 0) == 0) {
            const auto seed = playerLoadWhole<uint32_t>(argument.substr(7));
            if (!seed)
                return std::nullopt;
            options.seed = *seed;
        } else if (!options.command.empty() && options.command[0] == "roll" && playerLoadRollOption(argument))
            options.command.push_back(argument);
        else if (!options.reply.empty() && options.command.empty() &&
                 (argument == "missions" || argument == "notify" || argument == "tutorials" ||
                  argument == "promotions" || argument == "daily")) {
            // These read the rest of the line themselves.
            options.command.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
            // Nothing after such a command is parsed here, so global options such as --clock or
            // --saves must stand before it; "missions --saves" hands "--saves" to the missions
            // command.
            break;
        }
        else if (!options.command.empty() && options.command[0] == "store" &&
                 playerLoadStoreOption(argument)) {
            options.command.push_back(argument);
            // The next word is taken whatever it looks like. Left to the loop, an assignment such
            // as "gold=5" would count as a stray plain word and fail the parse.
            if (argument == "--set") {
                if (i + 1 >= arguments.size())
                    return std::nullopt;
                options.command.push_back(arguments[++i]);
            }
        }
        else if (!options.command.empty() && options.command[0] == "drops" && playerLoadDropsOption(argument))
            options.command.push_back(argument);
        else if (!options.command.empty() && options.command[0] == "featured" &&
                 playerLoadFeaturedOption(argument))
            options.command.push_back(argument);
        else if (!options.command.empty() && options.command[0] == "gift-draw" && argument.rfind("--times=", 0) == 0)
            options.command.push_back(argument);
        else if (argument.rfind("--", 0) == 0)
            return std::nullopt;
        else if (options.reply.empty())
            options.reply = argument;
        else if (options.command.empty()) {
            const auto arity = playerLoadCommandArity(argument);
            // The last argument needed sits at i + arity. For "reply.amf roll 12", i is 1 and the
            // arity 1, so index 2 must be below 3 and is; without the "12", 2 is not below 2 and
            // the parse fails.
            if (!arity || i + *arity >= arguments.size())
                return std::nullopt;
            // Starts at 0 to include the command's name, so command[0] is the name and command[1]
            // its first argument.
            for (size_t k = 0; k <= *arity; ++k)
                options.command.push_back(arguments[i + k]);
            // Skips the arguments just copied; the loop's own increment steps past the name.
            i += *arity;
        } else
            return std::nullopt;
    }
    // Only the main player registers reward handlers and runs commands.
    if (options.reply.empty() || ((options.grant || !options.command.empty()) && options.isOther))
        return std::nullopt;
    return options;
}

// The definitions table: a data file, or a content folder compiled here.
rt::Value playerLoadTable(const std::optional<std::string>& data) {
    // Without --data the path built into the program is used.
    const std::filesystem::path path(data ? *data : std::string(VEX_PLAYERLOAD_CONTENT));
    // A folder is compiled on the spot, while any other path is read as an encoded table, so a
    // path that does not exist goes to the file reader.
    if (std::filesystem::is_directory(path))
        return rt::Value(contentc::DataCompiler::buildTable(path));
    return contentc::DataCompiler::decode(contentc::FileIo::readBytes(path),
                                          contentc::DataCompiler::scrambling());
}

// GlobalDataManager takes its data as a serialised stream, so the table is written to a byte array
// and read back. The start-up steps run last, and in their listed order, because they follow the
// global data and the localisation set up before them.
void playerLoadCatalogues(const rt::Value& table) {
    rt::ByteArray bytes;
    bytes.writeObject(table);
    // Writing leaves the position at the end; reading must begin at the start.
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    managers::LocalizationManager::init();
    for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
        step.init();
}

rt::ArrayPtr playerLoadReply(const std::string& fileName) {
    rt::ByteArray bytes;
    bytes.bytes() = contentc::FileIo::readBytes(fileName);
    bytes.setPosition(0);
    auto reply = bytes.readObject().as<rt::Array>();
    // The length check protects the later read of element 2, the player id. Content that does not
    // decode to an array is refused with the same error.
    if (!reply || reply->length() < 3)
        throw contentc::ContentError(fileName + ": not a load reply [info, blobs, playerId]");
    return reply;
}

// Joins with ", " and puts the separator in only when there is already text, so an empty list
// gives an empty string and no comma leads the line.
template <typename List, typename Text> std::string playerLoadJoin(const List& items, Text text) {
    std::string joined;
    for (const auto& item : items) {
        if (!joined.empty())
            joined += ", ";
        joined += text(item);
    }
    return joined;
}

// Goes through rt::num so that currencies and fuel are written in the runtime's number format, not
// the stream's.
std::string playerLoadNumber(const rt::Value& value) {
    return rt::num::toString(value.toNumber());
}

void playerLoadPrintTables(const game::Player& player, std::ostream& output) {
    // The record is dereferenced unchecked, so this must run after the player's save data exists.
    const io2::PlayerSaveData& record = *player.m_PlayerSaveData;
    output << "player " << rt::num::toString(player.playerID) << (player.isMainPlayer() ? " main" : " other")
           << "\n";
    output << "partyLength " << record.getPartyLength() << "\n";
    output << "party " << playerLoadJoin(player.m_PartyPetIds[game::Player::kPartyIdDefault], [](int32_t id) {
        return std::to_string(id);
    }) << "\n";
    output << "battleEggQueue " << player.m_BattleEggQueue.size() << "\n";
    output << "battleCrystalQueue " << player.m_BattleCrystalQueue.size() << "\n";
    output << "talismans " << playerLoadJoin(player.m_Talismans, [](const auto& talisman) {
        return std::to_string(talisman->getIndex());
    }) << "\n";
    output << "buildTable " << playerLoadJoin(player.buildTable, [](const auto& tile) {
        return std::to_string(tile->luid()) + ":" + std::to_string(tile->id());
    }) << "\n";
    output << "activePlanetID " << player.activePlanetID << " planetID " << player.planetID << "\n";
    output << "homeworldExpansions "
           << playerLoadJoin(player.homeworldExpansions, [](int32_t id) { return std::to_string(id); })
           << "\n";
    // The count includes null entries, which the loop below skips, so it can exceed the number of
    // buildings that could be described.
    output << "buildingTable " << player.buildingTable.size() << "\n";
    for (const auto& building : player.buildingTable) {
        if (!building)
            continue;
        // One line per job type; a building without jobs adds no line and shows only in the count.
        for (const auto& [type, slots] : building->appointmentDataHash())
            output << "building " << building->luid() << " type " << type << " slots "
                   << playerLoadJoin(slots, [](const auto& slot) { return std::to_string(slot->getSlot()); })
                   << "\n";
    }
    output << "pets " << playerLoadJoin(player.m_Pets, [](const auto& pet) {
        // The letters are added in a fixed order, so equal states print equal text: pet 7 in
        // breeding and cryo is "7:BC", and with no state it is just "7".
        std::string flags;
        flags += pet->inBreeding() ? "B" : "";
        flags += pet->inCryo() ? "C" : "";
        flags += pet->inFusion() ? "F" : "";
        flags += pet->inFusionAsFeeder() ? "f" : "";
        flags += pet->inIncubation() ? "I" : "";
        return std::to_string(pet->getIndex()) + (flags.empty() ? "" : ":" + flags);
    }) << "\n";
    const auto& storeItems = record.m_StoreItems;
    std::vector<int32_t> storeItemIds;
    for (int32_t i = 0; i < storeItems->length(); ++i) {
        auto item = storeItems->recordAt<io2::StoreItemSaveData>(i);
        // An unreadable record becomes 0 instead of being dropped, so positions in the list still
        // match those in the save data.
        storeItemIds.push_back(item ? item->getStoreItemId() : 0);
    }
    output << "storeItems " << playerLoadJoin(storeItemIds, [](int32_t id) { return std::to_string(id); })
           << "\n";
    // The whole line is left out when the player has no statistics record.
    if (const auto& stats = record.m_PlayerStatsSaveData)
        output << "stats daysPlayed " << stats->getDaysPlayed() << " consecutiveDaysPlayed "
               << stats->getConsecutiveDaysPlayed() << " totalLogins " << stats->getTotalLogins() << "\n";
    output << "currency " << playerLoadNumber(rt::Value(record.getCurrency())) << " currency2 "
           << playerLoadNumber(rt::Value(record.getCurrency2())) << " fuel "
           << playerLoadNumber(rt::Value(record.getFuel())) << " fuelSts " << record.getFuelSts() << "\n";
    output << "firstTimePlayer " << (record.getFirstTimePlayer() ? "true" : "false") << " battleStyle "
           << record.getBattleStyle() << " habitatTimestamp " << record.getHabitatTimestamp() << "\n";
}

// Prints the changes waiting to be saved, one envelope per line with its type and field path. With
// no batch to collect, nothing is printed.
void playerLoadPrintSaves(std::ostream& output) {
    const auto batch = engine::DDLRegistry::collectDirtyEnvelopes();
    if (!batch)
        return;
    for (const rt::Value& envelope : batch->envelopes->items()) {
        output << "save " << envelope.get(engine::DDLObject::kEnvelopeType).toString() << " "
               << envelope.get(engine::DDLObject::kEnvelopeFieldPath).toString();
        const rt::Value data = envelope.get(engine::DDLObject::kEnvelopeData);
        // Undefined data is left out, so the line ends after the path; other values follow as JSON
        // text.
        if (!data.isUndefined())
            output << " " << contentc::SourceNotation::fromValue(data).dump();
        output << "\n";
    }
}

// Every state this tool touches, back to the process's first.
void playerLoadReset() {
    // Called at both ends of playerLoadRun: before, so that leftovers of an earlier run in the
    // same process cannot leak in, and after, so that this run leaves none. A manager newly used
    // by the tool has to be added here for repeated runs to stay independent.
    game::Player::reset();
    engine::DDLRegistry::reset();
    managers::SaveDataManager::reset();
    managers::TimeManager::reset();
    engine::Defs::current().reset();
    managers::LocalizationManager::reset();
    managers::GlobalDataManager::reset();
    managers::EventManager::reset();
    managers::SkillPointManager::reset();
    managers::TutorialManager::reset();
    managers::LocalNotificationManager::reset();
    managers::CatalogueBindings::reset();
    managers::LootManager::reset();
    managers::StoreManager::reset();
    managers::PromotionManager::reset();
    managers::DailyBonusManager::reset();
    managers::SpecialEventsManager::reset();
    managers::LootServices::install(nullptr);
    managers::BuildingManager::reset();
    engine::Tile::reset();
    engine::GameObj::reset();
    // -1 marks that no main player is chosen; a main-player load overwrites it before creating the
    // player.
    game::Globals::playerID = -1;
}

// The economy's neighbours of the game, with the player's active level
// standing for the level loaded (no level is loaded here).
class PlayerLoadEconomyServices final : public game::GameEconomyServices {
public:
    // The level is a snapshot taken when the command starts; a later change of the player's active
    // planet does not reach it.
    explicit PlayerLoadEconomyServices(int32_t level) : m_Level(level) {}
    int32_t getCurLevel() override { return m_Level; }

private:
    int32_t m_Level;
};

// The managers' start-up around the loaded player (the definitions' lookups,
// the event hub listening to it), then the command; draws come from the
// seeded general source.
void playerLoadCommand(game::Player& player, const PlayerLoadOptions& options, std::ostream& output,
                       std::ostream& errors) {
    // The generator sits behind a shared_ptr so that copies of the callable advance one common
    // sequence. The same seed and the same order of draws therefore give the same results.
    const auto previousSource = engine::MathUtils::setRandomSource(
        [source = std::make_shared<engine::Rand>(options.seed)] { return source->random(); });
    const auto previousEconomy = managers::EconomyServices::install(
        std::make_shared<PlayerLoadEconomyServices>(player.activePlanetID));
    // Both hooks installed above are process-wide, so the catch-all puts them back before passing
    // the failure on to playerLoadRun.
    try {
        // The lookups and the buildings are set up before the event hub is told that loading is
        // complete, and the command runs only after that.
        managers::CatalogueBindings::install();
        managers::BuildingManager::init();
        managers::EventManager::onGameLoadComplete();
        // The name equals at most one of these tests, so a single command runs. command[1] is
        // present for the commands that use it directly, because the parser demanded their
        // argument.
        if (options.command[0] == "conditions")
            playerLoadConditions(player, options.command[1], output);
        if (options.command[0] == "roll")
            playerLoadRoll(options.command, output);
        if (options.command[0] == "missions")
            playerLoadMissions(player, options.command, output);
        // Notify reports failure by its return value; turning that into a ContentError gives it
        // exit status 1 like the other failures.
        if (options.command[0] == "notify" && !playerLoadNotify(player, options.command, output, errors))
            throw contentc::ContentError("notify stopped");
        if (options.command[0] == "store")
            playerLoadStore(player, options.command, output);
        if (options.command[0] == "drops")
            playerLoadDrops(player, options.command, output);
        if (options.command[0] == "actions")
            playerLoadActions(player, options.command[1], output);
        if (options.command[0] == "featured")
            playerLoadFeatured(options.command, output);
        if (options.command[0] == "gift-draw")
            playerLoadGiftDraw(options.command, output);
        if (options.command[0] == "events")
            playerLoadEvents(player, options.command[1], output);
        if (options.command[0] == "tutorials")
            playerLoadTutorials(player, options.command, output);
        if (options.command[0] == "promotions")
            playerLoadPromotions(player, options.command, output);
        if (options.command[0] == "daily")
            playerLoadDaily(player, options.command, output);
    } catch (...) {
        engine::MathUtils::setRandomSource(previousSource);
        managers::EconomyServices::install(previousEconomy);
        throw;
    }
    // The normal exit needs the same two restorations as the catch block above.
    engine::MathUtils::setRandomSource(previousSource);
    managers::EconomyServices::install(previousEconomy);
}

// Performs one complete run and returns its exit status: 0, or 1 after a ContentError or
// rt::Error. Text already written to the output before a failure stays there.
int playerLoadRun(const PlayerLoadOptions& options, std::ostream& output, std::ostream& errors) {
    std::vector<std::string> io2Errors;
    // The sink refers to a local vector and to the caller's error stream, so it must be replaced
    // before this function returns.
    const rt::Log::Sink previousSink = rt::Log::setSink(
        [&io2Errors, &errors](rt::LogLevel, std::string_view channel, std::string_view message) {
            if (message.find(kPlayerLoadIo2Error) != std::string_view::npos)
                io2Errors.emplace_back(message);
            else
                errors << channel << ": " << message << "\n";
        });
    rt::Log::setConsoleOutput(false);
    // Every command reads the server time the tool set, not that time plus
    // however long the load took: the expected outputs depend on it.
    const auto previousClock = rt::setClock(rt::StoppedClock::now());
    // Comes before the services are installed and the bindings made, so that the reset cannot undo
    // them.
    playerLoadReset();
    // Shared between the PlayerServices hook, the building lookup and this function, which later
    // reads the recorded lines from the same object.
    auto services = std::make_shared<PlayerLoadServices>();
    const auto previousServices = game::PlayerServices::install(services);
    int status = 0;
    try {
        managers::bindEngineServices();
        // The loot service reads the main player.
        game::installLootBindings();
        // The content classes must be known before the table and the reply are decoded into typed
        // objects.
        contentc::registerContentClasses();
        playerLoadCatalogues(playerLoadTable(options.data));
        const rt::ArrayPtr reply = playerLoadReply(options.reply);
        // Read before loading: a bad file is a file error, not a half-run grant.
        const auto rewards = options.grant ? playerLoadReadRewards(*options.grant)
                                           : std::vector<std::shared_ptr<engine::RewardTag>>();
        // Element 2 of the reply; the length check in playerLoadReply guarantees it is there. It
        // is kept as a double, as the runtime delivers numbers.
        const double playerId = reply->at(2).toNumber();

        io2::Io2Global::init();
        game::Player::registerSaveDataUpgrades();
        // The lambda holds its own reference to the services, so the lookup stays valid for as
        // long as it is installed.
        engine::Tile::setBuildingTagLookup(
            [services](int32_t buildingId) { return services->getBuildingTag(buildingId); });
        // Set before the player is created, so that time-dependent steps of the load already see
        // it.
        managers::TimeManager::setServerTime(options.clock.value_or(kPlayerLoadServerTime));
        auto playerOptions = rt::Object::create();
        // The blobs are handed over from the reply further down, so creating the player must not
        // ask for them.
        playerOptions->set("loadBlobData", false);
        game::Player::PlayerPtr player;
        if (options.isOther) {
            playerOptions->set("playerID", playerId);
            player = game::Player::create(rt::Value(playerOptions));
        } else {
            // The main player's id is passed through Globals and has to be there before create
            // runs, whereas another player gets it through the options.
            game::Globals::playerID = playerId;
            playerOptions->set("mainPlayer", true);
            player = game::Player::create(rt::Value(playerOptions));
            game::Player::setPlayer(player);
        }
        // Drives the load from the reply as if it had just arrived. The player is captured by
        // value, which keeps it alive inside the callback.
        managers::SaveDataManager::onIo2LoadComplete([player] { player->loadPlayerHandler(); }, reply);

        // Printed ahead of any grant or command, so these lines describe the state as loaded.
        playerLoadPrintTables(*player, output);
        for (const std::string& line : services->m_Cancelled)
            output << line << "\n";
        for (const std::string& line : io2Errors)
            output << line << "\n";
        // The rewards were parsed before the load; only giving them happens here.
        if (options.grant)
            playerLoadGrant(*player, *services, rewards, output);
        if (!options.command.empty())
            playerLoadCommand(*player, options, output, errors);
        // Last, so that the list also covers changes made by a grant or a command.
        if (options.showSaves)
            playerLoadPrintSaves(output);
    } catch (const contentc::ContentError& failure) {
        errors << "playerload: " << failure.what() << "\n";
        status = 1;
    } catch (const rt::Error& failure) {
        errors << "playerload: " << failure.what() << "\n";
        status = 1;
    }
    // Reached after success and after either handled error, since both handlers fall through to
    // here.
    playerLoadReset();
    game::PlayerServices::install(previousServices);
    rt::setClock(previousClock);
    // From here on nothing refers to io2Errors, which is about to go out of scope.
    rt::Log::setSink(previousSink);
    return status;
}

} // namespace

const char* PlayerLoadTool::usage() {
    return kPlayerLoadUsage;
}

int PlayerLoadTool::run(const std::vector<std::string>& arguments, std::ostream& output,
                        std::ostream& errors) {
    // Parsing touches no global state, so a usage error returns 2 without any set-up or reset.
    const std::optional<PlayerLoadOptions> options = playerLoadParse(arguments);
    if (!options) {
        errors << kPlayerLoadUsage;
        return 2;
    }
    return playerLoadRun(*options, output, errors);
}

// Reads a signed whole number within min and max, both inclusive, and gives nullopt instead of
// throwing. Twelve characters always fit long long, so the catch is there for text with no number
// in it.
std::optional<long long> playerLoadInteger(const std::string& text, long long min, long long max) {
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (...) {
        return std::nullopt;
    }
    // std::stoll stops at the first character it cannot use, so the count tells whether the whole
    // text was a number: for "12x" it is 2 against a size of 3, and the text is refused.
    if (used != text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace playerload
