/*
 * Builds the state the HUD benchmarks run in: a hand-moved clock, three fixtures that each put HUD
 * elements over bundled art, and helpers that make alliance and battle data. A fixture's
 * constructor fills process-wide managers first, then creates the display objects, and last the
 * HUD elements that bind to both. Its destructor cleans up the elements before it resets those
 * managers, so two fixtures must not be alive at the same time. Constructors return early when art
 * or buildings are missing, so callers check ready, root or list before they time anything.
 */
#pragma once

// The HUD's once-a-frame redraws: 300 text elements bound to ten values of a player model
// ("player$currency" and the like, 30 texts each), all ten change events dispatched every frame.
//
// The program HudBench (bench_runner --program=HudBench) is split by the HUD family it times:
// bench/hud/<family>/HudBench.cpp for src/game/hud/<family>/, each with its benchmarks' aims; this
// header holds what they share. bench/CMakeLists.txt compiles the parts as one unit.

#include "BenchHomeWorld.h"
#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "econ_sim/EconSim.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/records/DDLRegistry.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/alliance/MascotListVerticalSelect.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetEchelonElement.h"
#include "game/hud/common/PetElementBG.h"
#include "game/hud/common/PetRarityBorder.h"
#include "game/hud/common/TalismanImage.h"
#include "game/hud/laboratory/CraftingItemDialogButton.h"
#include "game/hud/pets/BeastsByType.h"
#include "engine/creatures/MonsterManager.h"
#include "rt/display/DisplayObject.h"
#include "game/hud/talismans/RecipeScrollCollection.h"
#include "game/hud/main/TargetTileValues.h"
#include "managers/buildings/BuildingManager.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/main/HudShieldTimer.h"
#include "game/hud/main/LoadingScreen.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/hud/tournaments/TournamentChallengeTypeScrollCollection.h"
#include "game/hud/tournaments/TournamentListScrollColleciton.h"
#include "game/hud/tournaments/LeaderboardsTournamentScrollCollection.h"
#include "game/hud/tournaments/TournamentResultsScrollList.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/hud/social/LeaderboardsAllianceScrollCollection.h"
#include "game/hud/social/LeaderboardsPlayerScrollCollection.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/vo/LeaderboardAllianceVO.h"
#include "managers/loot/vo/GiftVO.h"
#include "managers/platform/FacebookManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/social/LeaderboardManager.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/TournamentTag.h"
#include "game/hud/store/StoreItemButton.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "generated/io2/StoreItemSaveData.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/store/vo/StoreItemVO.h"
#include "game/player/Player.h"
#include "game/tutorials/TutorialArrow.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/loot/LootManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/TipsManager.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "rt/amf/ByteArray.h"
#include "game/hud/campaign/PlanetMapInfo.h"
#include "game/hud/campaign/PlanetMapScrollCollection.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/combat/CampaignManager.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/net/FakeHttpTransport.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

// the crystallizer's list, the rune panels and the two pickers
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/breeding/CrystalListVerticalCenterSelect.h"
#include "game/hud/pets/PetEvoItemRequirement.h"
#include "game/hud/talismans/TalismanCrystalButton.h"
#include "game/hud/talismans/TalismanSelectButton.h"
#include "managers/buildings/EconomyServices.h"
// the alliance chat page
#include "game/hud/AllianceBinding.h"
#include "game/hud/alliance/AllianceMemberScrollCollection.h"
#include "game/hud/alliance/AllianceMemberScrollCollectionItem.h"
#include "game/hud/chat/AllianceChatPanel.h"
#include "game/hud/chat/ChatScrollCollection.h"
#include "game/hud/chat/GlobalChatPanel.h"
#include "game/hud/chat/GlobalChatScrollCollection.h"
#include "game/hud/chat/GlobalChatScrollItem.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "managers/alliance/AllianceManager.h"
// the inbox's list and the gift rows
#include "game/battle/BattleRecordData.h"
#include "game/hud/battle/InboxScrollCollection.h"
#include "game/hud/social/GiftInboxElement.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
// the battle log row, the chat's replay card and the chat window
#include "game/hud/battle/BattleAttackRecord.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/chat/ChatScrollCollection.h"
#include "game/hud/chat/ReplayShare.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// Time moves only when the benchmark says so.
class HudBenchClock final : public rt::Clock {
public:
    // Both readings come from the same number, so elapsed time and wall time cannot drift apart
    // during a run.
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    // Returns at once and jumps the clock instead of waiting. Time never runs backwards here: from
    // 1000, sleepUntil(1500) gives 1500, while sleepUntil(900) leaves 1000.
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    // Public, so a benchmark can also set the time directly, even to an earlier value, which
    // sleepUntil would ignore.
    double m_Now = 1000;
};
// A main player with the fuel tuning, the bundled art, and the bars of the
// home screen on one root.
struct HudBenchHome {
    // The runtime is given this same object through setClock, so moving it here moves time for the
    // code under test.
    std::shared_ptr<HudBenchClock> clock = std::make_shared<HudBenchClock>();
    // The clock that was installed before the fixture; the destructor puts it back.
    std::shared_ptr<rt::Clock> previousClock;
    game::Player::PlayerPtr player;
    // Stays null when the constructor returns early, which is why the destructor tests it before
    // cleanup.
    std::shared_ptr<game::hud::HudElement> root;
    // Set as the constructor's last step. False means the art did not load or a symbol was not
    // found, and then there is no root to draw.
    bool ready = false;

    // Each symbol becomes one child of the screen, named after itself, so elements are found by
    // symbol name. The first symbol that cannot be created ends the setup; the destructor still
    // runs and resets whatever was set up by then.
    explicit HudBenchHome(std::initializer_list<const char*> symbols) {
        rt::Log::setConsoleOutput(false);
        // Installed before the managers start, so that the time they read from the runtime is
        // already the benchmark's.
        previousClock = rt::setClock(clock);
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. A file that cannot be opened gives an empty vector here, not an
        // exception, so a failure shows up only in the load below.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            return;
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        managers::TimeManager::reset();
        managers::TimeManager::init();
        managers::TimeManager::setServerTime(1000000);
        managers::bindEngineServices();
        // Comes before tune(), which sends MacroValVO objects through a ByteArray and reads them
        // back.
        game::Macro::registerClassAliases();
        tune();
        // Set before the player is built. It is the same id that the alliance helpers below give
        // to the leading member.
        game::Globals::playerID = 42;
        player = vex::bench::newBenchMainPlayer();
        player->m_PlayerDataLoaded = true;
        // Twelve is 18 below the gameVarCapFuel of 30 that tune() sets, so the fuel starts short
        // of its cap.
        player->m_PlayerSaveData->setFuel(12);
        // Longer than any run: every tick redraws a running count-down.
        player->m_PlayerSaveData->setShieldEndTime(1000000 + 400000000);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        // Runs after the player exists and before any element is created, so that the elements
        // find their variables when they bind.
        game::hud::HudVariableManager::init();
        auto screen = rt::Sprite::create();
        screen->setName("home");
        for (const char* symbol : symbols) {
            auto instance = art::ArtLibrary::create(symbol);
            if (!instance)
                return;
            instance->setName(symbol);
            screen->addChild(instance);
        }
        root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        // Does the first update pass here, so a benchmark that builds the fixture ahead of its
        // loop does not time it.
        game::hud::HudManager::update();
        ready = true;
    }
    // Also runs after an early return in the constructor, so each reset has to work on a setup
    // that is only partly done.
    ~HudBenchHome() {
        if (root)
            root->cleanup();
        // The managers go only after the root is cleaned up, because its elements are bound to
        // their variables.
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Player::reset();
        managers::SaveDataManager::reset();
        managers::TimeManager::reset();
        managers::GlobalDataManager::reset();
        engine::DDLRegistry::reset();
        art::ArtLibrary::reset();
        game::Globals::playerID = -1;
        // Comes last, so the resets above still run on the benchmark's clock.
        rt::setClock(previousClock);
    }
    // Supplies the few tuning values by the same route as loaded data: it writes a table to bytes,
    // lets GlobalDataManager read them, and then has Macro take its values from there. Macro::init
    // must follow the read, or it would start without these entries.
    static void tune() {
        auto list = rt::Array::create();
        int32_t id = 1;
        const std::vector<std::pair<const char*, double>> values = {
            {"gameVarCapFuel", 30},
            {"fuelReplenishPerSecond", 1.0 / 60},
            {"gameVarCapCurrency", 5000000},
            {"playerXpThresh", 100},
            {"challengePowerRarityMultiplierBase", 1}};
        for (const auto& [name, value] : values) {
            auto tag = std::make_shared<game::MacroValVO>();
            // Ids run from 1 to 5 in list order, so every entry has its own.
            tag->id = id++;
            tag->name = name;
            auto rows = rt::Array::create();
            // The value sits two levels deep, as a list of rows with one number each: 30 becomes
            // [[30]].
            rows->push(rt::Value(rt::Vector<double>::create({value})));
            tag->valArr = rt::Value(rows);
            list->push(rt::Value(tag));
        }
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(list));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the data; without going back to 0 the read
        // would find nothing.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        game::Macro::init();
    }
};

} // namespace

// A scenario's home world, the bundled art and a 1024 x 768 stage with the
// HUD's managers fresh; null when the art or the scenario's buildings are missing.
static std::shared_ptr<rt::NativeStage> hudBenchHome(const char* scenario,
                                                     std::unique_ptr<econsim::EconSimHome>& home) {
    rt::Log::setConsoleOutput(false);
    // The game's own fonts, as in play.
    rt::Config::instance().set("contentDir", VEX_HUD_BENCH_CONTENT);
    // Filled before the checks below, so the caller owns a home even when null is returned and
    // must release it in either case.
    home = std::make_unique<econsim::EconSimHome>(scenario);
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!art::ArtLibrary::load(bytes, "bundled") || home->buildings().empty())
        return nullptr;
    auto stage = rt::NativeStage::create(1024, 768);
    // A plain pointer that does not keep the stage alive. The caller has to hold the returned
    // stage and clear this global before letting it go, as both fixtures below do in their
    // destructors.
    game::Globals::nativeStage = stage.get();
    game::Globals::setGlobalStageScale(1024, 768);
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    // A second timer that already exists is kept; TimeManager is started only when there is none.
    if (!managers::TimeManager::secondTimer())
        managers::TimeManager::init();
    game::hud::HudVariableManager::init();
    return stage;
}
// The laboratory scenario's "lab" with a symbol "w" under a root "R" bound to it.
struct HudBenchLaboratory {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<engine::Tile> lab;
    std::shared_ptr<game::hud::HudElement> root;

    // `bind` runs before the root is built, with the laboratory known.
    explicit HudBenchLaboratory(const char* symbol, const std::function<void(const std::shared_ptr<engine::Tile>&)>& bind = {}) {
        // The macro has to be a string literal, since it is joined to the file name at compile
        // time.
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/laboratory.json", home);
        if (!stage)
            return;
        // The list has at least one entry here, because hudBenchHome returns null for a scenario
        // without buildings.
        lab = home->buildings().front().second;
        auto holder = rt::Sprite::create();
        holder->setName("R");
        auto widget = art::ArtLibrary::create(symbol);
        if (!widget)
            return;
        widget->setName("w");
        holder->addChild(widget);
        stage->addChild(holder);
        // The key is the path of display names, holder "R" then widget "w", followed by the
        // variable. It must match the two setName calls and be stored before the root is created,
        // since the elements look it up as they bind.
        game::hud::HudVariableManager::addToHash("R.w.tile", game::hud::TileValue::wrap(lab));
        if (bind)
            bind(lab);
        root = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
    }
    ~HudBenchLaboratory() {
        if (root)
            root->cleanup();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        // Releases the home here and not with the other members, so it goes while stage, lab and
        // root are still held.
        home.reset();
    }
};
// A tournament list of the bundled art under a holder on the scenario's home.
template <typename List> struct HudBenchTournamentList {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<game::hud::HudElement> holder;
    std::shared_ptr<List> list;

    explicit HudBenchTournamentList(const char* symbol) {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
        if (!stage)
            return;
        auto screen = rt::Sprite::create();
        screen->setName("tournaments");
        stage->addChild(screen);
        // Created while the screen is still empty. The art is added afterwards and gets its
        // element explicitly, as a List and not as whatever the holder would have made of it.
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        // The variable has the same name as the namespace, which compiles because a name before ::
        // is looked up only among namespaces and types.
        auto art = art::ArtLibrary::create(symbol);
        if (!art)
            return;
        screen->addChild(art);
        list = game::hud::HudElement::create<List>(art, holder.get());
        holder->addChildElement(list);
        // These three steps are called by hand in this order, since the list was added to a holder
        // that had already been created.
        list->initVariables();
        list->updateDisplay();
        list->initCompleted();
        game::hud::HudManager::update();
    }
    ~HudBenchTournamentList() {
        if (holder)
            holder->cleanup();
        // Tournament data is also process-wide, so it is dropped here to keep one benchmark's
        // entries out of the next.
        game::MPTournamentManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
    }
};
// The player (42) leads alliance 57 of these members, as its reply sets it.
static void hudBenchJoinAlliance57(const rt::ArrayPtr& members) {
    // Clears the alliance left by an earlier call, so each call starts from the same state.
    managers::AllianceManager::reset();
    auto data = rt::Object::create();
    data->set("id", rt::Value(57));
    data->set("name", rt::Value("Night Owls"));
    data->set("members", rt::Value(members));
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    reply->set("alliance_id", rt::Value(57));
    reply->set("alliance_rank", rt::Value(0));
    reply->set("alliance_data", rt::Value(data));
    managers::AllianceManager::onPlayerAllianceResponse(rt::Value(reply));
}

// Of four members.
static void hudBenchJoinAlliance57() {
    auto members = rt::Array::create();
    for (const int32_t id : {42, 900001, 900002, 900003}) {
        auto member = rt::Object::create();
        member->set("player_id", rt::Value(id));
        member->set("name", rt::Value("M" + std::to_string(id)));
        member->set("alliance_id", rt::Value(57));
        // Rank 0 goes to player 42, matching the reply's own alliance_rank; the other three get
        // rank 4.
        member->set("alliance_rank", rt::Value(id == 42 ? 0 : 4));
        members->push(rt::Value(member));
    }
    hudBenchJoinAlliance57(members);
}
// A battle record of bundled species, as the server stores it.
static std::string hudBenchBattleRecordText() {
    auto record = std::make_shared<game::battle::BattleRecordData>();
    // Appends to the vector inside the record itself: the Value is const, but the list it refers
    // to is shared and can change. The record must therefore already hold a vector on each side
    // when it is created.
    const auto side = [](const rt::Value& list, const std::vector<int32_t>& species) {
        auto& items = list.as<rt::VectorObject>()->items();
        for (const int32_t id : species) {
            auto beast = rt::Object::create();
            beast->set("tagId", rt::Value(id));
            beast->set("level", rt::Value(5));
            items.push_back(rt::Value(beast));
        }
    };
    side(record->m_PlayerMonsters, {21, 484, 711});
    // Six against three, with 712 and 21 appearing twice, so the two sides differ in length and
    // one has repeated species.
    side(record->m_EnemyMonsters, {712, 21, 484, 711, 712, 21});
    return game::battle::BattleRecordData::toString(*record);
}
