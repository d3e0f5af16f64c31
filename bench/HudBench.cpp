// The HUD's once-a-frame redraws: 300 text elements bound to ten values of a
// player model ("player$currency" and the like, 30 texts each), all ten
// change events dispatched every frame.
//
// BM_HudBoundTextsFrame: one value changes per frame, so 30 texts show a new
// text and 270 are redrawn with the one they have (the per-frame cost; aim:
// under 1 ms of CPU in Release).
// BM_HudBoundTextsAllChanging: all ten values change, so all 300 texts show new text.
// BM_DirectTextFieldsAllChanging: the reference for the one before: the same
// 300 new texts set directly on the runtime's text fields and laid out, as a
// draw would (aim: the HUD at most 1.5 times this).
// BM_CurrencyBarsRedraw: the home screen's coin, dust, star gem and fuel bars
// and the experience bar over the bundled art, bound to a main player, all
// redrawn after one change of the player's coins (aim: under 150 us in Release).
// BM_ShieldTick: the shield timer's count-down, one tick of the second timer
// and its redraw (aim: under 20 us in Release).
// BM_LoadingScreenFrame: one frame of the first-time loading screen over the
// bundled art: both per-frame handlers, then the redraw walk over its tree
// (aim: under 150 us in Release).
// BM_BuildHabitatBar: the action bar of a habitat of six housed creatures
// (hud_probe's scenario habitat-six.json on the bundled content) rebuilt:
// clean-up, the nine buttons, the label, the conversion walk and the first
// redraw of its children (aim: under 2 ms in Release).
// BM_SlideFrame: one frame of that bar's slide-in (aim: under 20 us in Release).
// BM_SetTextAndDirection: the tutorials' speech box given a new text and
// direction (the text fitted, the box's height and both octagon masks
// redrawn, the tail and place set), alternating a short and a long text
// (aim: under 0.3 ms in Release).
// BM_SelectAndClear: the main HUD selects the scenario breeding-idle.json's
// breeder, builds its bar, soft-clears it and runs the slide-out frames to
// their end (aim: under 3 ms in Release).
// BM_DoesFusionPairExist: the fusion pairing check over a player of 500
// creatures of the six starter species (aim: under 300 us in Release).
// BM_PetListLightBuild40: the light pet list over the bundled art rebuilt for
// 40 creatures: the filters, 40 entries with their portraits, the first
// centre (aim: under 20 ms in Release).
// BM_PetListSlideFrame: one frame of that list's slide back in, 40 entries
// (aim: under 20 us in Release).
// BM_DragableRefresh60: the team editor's draggable pet list of 60 creatures
// refreshed after a filter change (entries out of and back into the scroll
// area, the redraw of the list and its entries; aim: under 300 us in Release).
// BM_SideDragStep: one pointer move while a pet is pulled out of that list:
// the floating image follows and the owner gets its drag report (aim: under
// 20 us in Release).
// BM_PetBadgesRedraw: a portrait's element background, rarity border and
// echelon marks (the bundled art) redrawn after its pet changed (aim: under
// 20 us in Release).
// BM_TalismanImageRedraw: the HUD test art's talisman picture with both
// claws and their jewels, beside the bundled type symbol and socket count,
// redrawn after the centred talisman changed (aim: under 40 us in Release).
// BM_CraftingSlotSecond: a laboratory slot whose item upgrade runs (hud_probe's
// scenario laboratory.json, the bundled art), one tick of the second timer:
// its countdown and finish price set again (aim: under 30 us in Release).
// BM_RecipeListBuild: the talisman recipe list over the bundled content's six
// recipes rebuilt with its first entry centred (aim: under 5 ms in Release).
// BM_BestiaryLayout: the bestiary row of the bundled content's terra species
// (22 icons, the bundled art) laid out again after a filter change (aim:
// under 100 us in Release).
// BM_BestiarySpeciesIcons: a row of one species of three forms built: its
// three icons created and bound in one frame (aim: under 2 ms in Release, so
// the row's 20 ms budget creates several species a frame).
// BM_PartyAnimationFrame: one frame of the pre-battle party slide on both
// sides (the bundled attacking and defending party art, two pets each; aim:
// under 10 us in Release).
// BM_MascotGrid60: the alliance emblem picker over the bundled art built for
// 60 pets, each cell made, placed, bound, wrapped and cached (aim: under 20
// ms in Release).
// BM_TournamentTypeListBuild: the tournaments window's type list over the
// bundled art rebuilt for twelve multiplayer events (aim: under 6 ms in Release).
// BM_TrialListBuild: the trial list over the bundled art rebuilt for a
// tournament of ten trials (aim: under 6 ms in Release).
// BM_ResultsListBuild: a tournament pool's standings over the bundled art
// rebuilt for nine players, each row bound and showing its place's rewards of
// the content's cup 0, tier 1 (aim: under 5 ms in Release).
// BM_TournamentLeaderboardSwitch: the tournament leaderboard's list switched
// between two rarities of 50 leaders each, its 50 rows reused and rebound and
// redrawn (aim: under 5 ms in Release).
// BM_FriendsMerge: the friends list's merge of a Game Center and a Facebook
// list of 200 friends each, half of them on both, sorted by medals (aim:
// under 2 ms in Release).
// BM_GiftsPageBuild: the friends list's gifts page over the bundled art built
// for the daily bonus, 10 reward gifts and 20 gifts sent (aim: under 15 ms
// in Release).
// BM_PlayerLeaderboardRefresh: the players page's list over the bundled art
// refreshed with 50 players, the same count, so every row is rebuilt, bound
// and drawn (aim: under 10 ms in Release).
// BM_AllianceChallengePairs: the alliances page's challenge list over the
// bundled art rebuilt for 50 entries fighting in 25 pairs (aim: under 10 ms
// in Release).
// BM_StoreItemRedraw: a store item button over the bundled art redrawn while
// its item counts down a cooldown, walks two unmet conditions and shows a
// fill amount (aim: under 30 us in Release).
// BM_StoreItemButtons30: 30 store item buttons built over the bundled art and
// first drawn, then cleaned up (aim: under 15 ms in Release).
// BM_CrystalListBuild30: the crystallizer's crystal list over the bundled art
// rebuilt for 30 stored crystals: the sort, the entries and the first choice
// (aim: under 10 ms in Release).
// BM_RunePanelsRedraw: the missing-runes dialog's five rune panels redrawn
// after the player gains a rune (aim: under 30 us in Release).
// BM_CrystalPickerOpen: a socket's crystal picker opened over 20 stored
// crystals: the pop-up, its list and the first preview (aim: under 8 ms in Release).
// BM_TalismanPickerOpen: a recipe slot's talisman picker opened over 30 free
// talismans (aim: under 12 ms in Release).
// BM_PlanetListBuild: the campaign's planet list over the bundled art for 20
// planets whose pictures the delivery network answers at once: built, every
// picture reported and the list flattened, then cleaned up (aim: under 30 ms
// in Release).
// BM_PlanetListTap: a tap on that flattened list beside all 20 planets'
// rectangles (aim: under 20 us in Release).
// BM_MemberListRebuild50: the alliance window's member list of 50 members
// sorted, its rows built and drawn once (aim: under 8 ms in Release).
// BM_MemberRowRedraw: one of its rows drawn again (aim: under 50 us in Release).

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

class HudBenchPlayer : public gpu2d::events::EventDispatcher {
    RT_DECLARE_CLASS(HudBenchPlayer)
};

RT_DEFINE_CLASS(HudBenchPlayer, "com.vexmoor.bench", rt::Object,
                [](rt::ClassBuilder<HudBenchPlayer>& c) { c.dynamic(); })

struct HudBenchValue {
    const char* property;
    const char* event;
};

constexpr std::array<HudBenchValue, 10> kHudBenchValues = {{
    {"currency", "EVENT_CURRENCY_CHANGE"},
    {"getFuel", "EventFuelChange"},
    {"getDust", "kEventDustChange"},
    {"getMaxCurrency", "kEventCompleteAppointment"},
    {"getCurrency2", "EVENT_CURRENCY2_CHANGE"},
    {"getXpTowardNextLevel", "EVENT_XP_CHANGE"},
    {"level", "EVENT_LEVELED_UP"},
    {"getUnlockedAndUnseenStoreItems", "kEventStoreItemStatusChange"},
    {"getMedals", "kEventMedalChange"},
    {"getGiftsReceievedCount", "kEventRecievedGift"},
}};
constexpr int kHudBenchTexts = 300;

struct HudBenchScene {
    std::shared_ptr<HudBenchPlayer> player;
    std::shared_ptr<game::hud::HudElement> root;
    std::vector<std::shared_ptr<rt::TextField>> fields;
    int frame = 0;

    HudBenchScene() {
        rt::Log::setConsoleOutput(false);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        player = std::make_shared<HudBenchPlayer>();
        for (const auto& value : kHudBenchValues)
            player->set(value.property, rt::Value(1000));
        game::hud::HudVariableManager::addToHash("player", rt::Value(player));
        auto screen = rt::Sprite::create();
        screen->setName("screen");
        for (int index = 0; index < kHudBenchTexts; ++index) {
            auto field = rt::TextField::create();
            field->setName(std::string("player$") + kHudBenchValues[index % kHudBenchValues.size()].property);
            field->setWidth(120);
            field->setHeight(24);
            field->setText("0");
            screen->addChild(field);
            fields.push_back(field);
        }
        root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        game::hud::HudManager::update();
    }
    ~HudBenchScene() {
        root->cleanup();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
    }
    void changeAndDraw(int changing) {
        ++frame;
        for (int index = 0; index < changing; ++index)
            player->set(kHudBenchValues[(frame + index) % kHudBenchValues.size()].property,
                        rt::Value(1000 + frame * 7 + index));
        for (const auto& value : kHudBenchValues) {
            gpu2d::events::Event event{std::string(value.event)};
            player->dispatchEvent(event);
        }
        game::hud::HudManager::update();
    }
};

void BM_HudBoundTextsFrame(benchmark::State& state) {
    HudBenchScene scene;
    for (auto _ : state)
        scene.changeAndDraw(1);
    state.SetItemsProcessed(state.iterations() * kHudBenchTexts);
}
BENCHMARK(BM_HudBoundTextsFrame)->Unit(benchmark::kMicrosecond);

void BM_HudBoundTextsAllChanging(benchmark::State& state) {
    HudBenchScene scene;
    for (auto _ : state)
        scene.changeAndDraw(static_cast<int>(kHudBenchValues.size()));
    state.SetItemsProcessed(state.iterations() * kHudBenchTexts);
}
BENCHMARK(BM_HudBoundTextsAllChanging)->Unit(benchmark::kMicrosecond);

void BM_DirectTextFieldsAllChanging(benchmark::State& state) {
    std::vector<std::shared_ptr<rt::TextField>> fields;
    for (int index = 0; index < kHudBenchTexts; ++index) {
        auto field = rt::TextField::create();
        field->setWidth(120);
        field->setHeight(24);
        fields.push_back(field);
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int index = 0; index < kHudBenchTexts; ++index) {
            auto& field = fields[static_cast<std::size_t>(index)];
            field->setText(engine::Utils::numberWithCommas(1000 + frame * 7 + index % 10));
            // Fields lay out when first read; the frame's draw reads every one.
            benchmark::DoNotOptimize(field->textWidth());
        }
    }
    state.SetItemsProcessed(state.iterations() * kHudBenchTexts);
}
BENCHMARK(BM_DirectTextFieldsAllChanging)->Unit(benchmark::kMicrosecond);

// ---- the home screen's bars ----

// Time moves only when the benchmark says so.
class HudBenchClock final : public rt::Clock {
public:
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    double m_Now = 1000;
};

// A main player with the fuel tuning, the bundled art, and the bars of the
// home screen on one root.
struct HudBenchHome {
    std::shared_ptr<HudBenchClock> clock = std::make_shared<HudBenchClock>();
    std::shared_ptr<rt::Clock> previousClock;
    game::Player::PlayerPtr player;
    std::shared_ptr<game::hud::HudElement> root;
    bool ready = false;

    explicit HudBenchHome(std::initializer_list<const char*> symbols) {
        rt::Log::setConsoleOutput(false);
        previousClock = rt::setClock(clock);
        std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!art::ArtLibrary::load(bytes, "bundled"))
            return;
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        managers::TimeManager::reset();
        managers::TimeManager::init();
        managers::TimeManager::setServerTime(1000000);
        managers::bindEngineServices();
        game::Macro::registerClassAliases();
        tune();
        game::Globals::playerID = 42;
        player = vex::bench::newBenchMainPlayer();
        player->m_PlayerDataLoaded = true;
        player->m_PlayerSaveData->setFuel(12);
        // Longer than any run: every tick redraws a running count-down.
        player->m_PlayerSaveData->setShieldEndTime(1000000 + 400000000);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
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
        game::hud::HudManager::update();
        ready = true;
    }
    ~HudBenchHome() {
        if (root)
            root->cleanup();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Player::reset();
        managers::SaveDataManager::reset();
        managers::TimeManager::reset();
        managers::GlobalDataManager::reset();
        engine::DDLRegistry::reset();
        art::ArtLibrary::reset();
        game::Globals::playerID = -1;
        rt::setClock(previousClock);
    }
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
            tag->id = id++;
            tag->name = name;
            auto rows = rt::Array::create();
            rows->push(rt::Value(rt::Vector<double>::create({value})));
            tag->valArr = rt::Value(rows);
            list->push(rt::Value(tag));
        }
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(list));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        game::Macro::init();
    }
};

void BM_CurrencyBarsRedraw(benchmark::State& state) {
    HudBenchHome home({"CoinBarMC", "DustBarMC", "StarGemBarMC", "FuelBarMC", "ExperienceBarMC"});
    if (!home.ready) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    int32_t coins = 1000;
    for (auto _ : state) {
        home.player->setCurrency(++coins);
        home.root->updateDisplay();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_CurrencyBarsRedraw)->Unit(benchmark::kMicrosecond);

void BM_ShieldTick(benchmark::State& state) {
    HudBenchHome home({"ShieldTimerMC"});
    if (!home.ready) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    auto timer = home.root->children().empty()
                     ? nullptr
                     : std::dynamic_pointer_cast<game::hud::HudShieldTimer>(home.root->children()[0]);
    if (!timer || !timer->getDisplay()->visible() || !timer->m_TimerText) {
        state.SkipWithError("the shield timer shows no shield");
        return;
    }
    std::string before = timer->m_TimerText->getText();
    int changes = 0;
    for (auto _ : state) {
        home.clock->m_Now += 1001;
        managers::TimeManager::update();
        game::hud::HudManager::update();
        if (timer->m_TimerText->getText() != before) {
            before = timer->m_TimerText->getText();
            ++changes;
        }
    }
    state.counters["textChanges"] = changes;
}
BENCHMARK(BM_ShieldTick)->Unit(benchmark::kMicrosecond);

// The loading screen's clock starts later than the bars' one.
class HudBenchLoadingClock final : public rt::Clock {
public:
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    double m_Now = 10000;
};

void BM_LoadingScreenFrame(benchmark::State& state) {
#ifdef VEX_BUNDLED_ART
    rt::Log::setConsoleOutput(false);
    auto clock = std::make_shared<HudBenchLoadingClock>();
    auto previousClock = rt::setClock(clock);
    auto stage = rt::NativeStage::create(1024, 768);
    game::Globals::nativeStage = stage.get();
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!art::ArtLibrary::load(bytes, "bundled")) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        rt::setClock(previousClock);
        return;
    }
    managers::TipsManager::init();
    std::vector<managers::TipsManager::TipPtr> tips;
    for (int index = 0; index < 3; ++index) {
        auto tip = std::make_shared<managers::vo::GameplayTipVO>();
        tip->id = index + 1;
        tip->m_Category = managers::TipsManager::kCategoryFirstTime;
        tip->tipText = "tip " + std::to_string(index);
        tips.push_back(tip);
    }
    managers::TipsManager::setTips(tips);
    {
        auto screen = game::hud::HudElement::create<game::hud::main::FirstTimePlayerInitialLoadingScreen>();
        stage->addChild(screen->getDisplay());
        for (auto _ : state) {
            clock->m_Now += 33;
            rt::Event enterFrame(rt::Event::kEnterFrame);
            screen->getDisplay()->dispatchEvent(enterFrame);
            screen->frameUpdateDisplayRecursive();
        }
        screen->close();
    }
    game::hud::main::LoadingScreen::reset();
    managers::TipsManager::reset();
    art::ArtLibrary::reset();
    game::Globals::nativeStage = nullptr;
    rt::setClock(previousClock);
#else
    state.SkipWithError("built without the bundled art");
#endif
}
BENCHMARK(BM_LoadingScreenFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// ---- the selected tile's action bar ----

// A scenario's home world, the bundled art and a 1024 x 768 stage with the
// HUD's managers fresh; null when the art or the scenario's buildings are missing.
static std::shared_ptr<rt::NativeStage> hudBenchHome(const char* scenario,
                                                     std::unique_ptr<econsim::EconSimHome>& home) {
    rt::Log::setConsoleOutput(false);
    // The game's own fonts, as in play.
    rt::Config::instance().set("contentDir", VEX_HUD_BENCH_CONTENT);
    home = std::make_unique<econsim::EconSimHome>(scenario);
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!art::ArtLibrary::load(bytes, "bundled") || home->buildings().empty())
        return nullptr;
    auto stage = rt::NativeStage::create(1024, 768);
    game::Globals::nativeStage = stage.get();
    game::Globals::setGlobalStageScale(1024, 768);
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    if (!managers::TimeManager::secondTimer())
        managers::TimeManager::init();
    game::hud::HudVariableManager::init();
    return stage;
}

// The bar of the scenario's habitat under a root at the stage size.
struct HudBenchBar {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<game::hud::HudElement> root;
    std::shared_ptr<game::hud::TargetTileHud> bar;
    bool ready = false;

    HudBenchBar() {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/habitat-six.json", home);
        if (!stage)
            return;
        auto screen = rt::Sprite::create();
        screen->setName("home");
        stage->addChild(screen);
        root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        bar = game::hud::HudElement::create<game::hud::TargetTileHud>(root.get());
        screen->addChild(bar->getDisplay());
        root->addChildElement(bar);
        bar->setTile(home->buildings().front().second);
        game::hud::HudManager::update();
        ready = bar->m_PetButtons.size() == 6;
    }
    ~HudBenchBar() {
        if (root)
            root->cleanup();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
    }
};

void BM_BuildHabitatBar(benchmark::State& state) {
    HudBenchBar bench;
    if (!bench.ready) {
        state.SkipWithError("no six-slot habitat bar over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        bench.bar->updateDisplay();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_BuildHabitatBar)->Unit(benchmark::kMicrosecond);

void BM_SlideFrame(benchmark::State& state) {
    HudBenchBar bench;
    if (!bench.ready) {
        state.SkipWithError("no six-slot habitat bar over " VEX_BUNDLED_ART);
        return;
    }
    rt::Event frame{rt::Event::kEnterFrame};
    // The slide-in's ten frames, over and over (the counter wraps at its end).
    for (auto _ : state)
        bench.bar->slideButtons(frame);
}
BENCHMARK(BM_SlideFrame)->Unit(benchmark::kMicrosecond);

void BM_SetTextAndDirection(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    std::ifstream file(VEX_BUNDLED_ART, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!art::ArtLibrary::load(bytes, "bundled") ||
        !art::ArtLibrary::has(game::tutorials::TutorialArrowText::kSymbol)) {
        state.SkipWithError("no speech box art in " VEX_BUNDLED_ART);
        return;
    }
    game::Globals::s_GlobalScale = 1;
    game::tutorials::TutorialArrowText box("");
    // A one-line and a four-line text, so the box's height and masks change each time.
    const std::array<const char*, 2> texts{
        "Tap the hatchery.",
        "Your beasts work while you are away. Come back often to collect what they made, "
        "and keep your buildings busy: a full building waits for you before it starts again."};
    const std::array<const char*, 2> directions{"bottom left", "top center"};
    size_t next = 0;
    for (auto _ : state) {
        box.setText(texts[next]);
        box.setDirection(directions[next]);
        next = 1 - next;
    }
    state.counters["height"] = box.boxHeight();
    art::ArtLibrary::reset();
}
BENCHMARK(BM_SetTextAndDirection)->Unit(benchmark::kMicrosecond);

// ---- the main HUD's selection ----

// The main HUD over the scenario's breeder on a 1024 x 768 stage.
struct HudBenchMainHud {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<game::hud::MainHud> hud;
    std::shared_ptr<engine::Tile> tile;
    bool ready = false;

    HudBenchMainHud() {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
        if (!stage)
            return;
        hud = game::hud::HudCreationManager::mainHud();
        stage->addChild(hud->getDisplay());
        game::hud::HudManager::update();
        tile = home->buildings().front().second;
        ready = tile != nullptr;
    }
    ~HudBenchMainHud() {
        if (hud)
            hud->cleanup();
        hud.reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::hud::HudCreationManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
    }
};

void BM_SelectAndClear(benchmark::State& state) {
    HudBenchMainHud bench;
    if (!bench.ready) {
        state.SkipWithError("no breeder scenario over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        bench.hud->targetTile(bench.tile);
        game::hud::HudManager::update();
        if (!bench.hud->m_TileHud || bench.hud->m_TileHud->m_AllButtons.empty()) {
            state.SkipWithError("the selection built no bar");
            return;
        }
        bench.hud->clearTargetTile();
        for (int frame = 0; frame < 200 && bench.hud->m_TileHud; ++frame)
            bench.stage->runFrameEvents();
        if (bench.hud->m_TileHud) {
            state.SkipWithError("the bar's slide-out did not end");
            return;
        }
    }
}
BENCHMARK(BM_SelectAndClear)->Unit(benchmark::kMicrosecond);

void BM_DoesFusionPairExist(benchmark::State& state) {
    HudBenchMainHud bench;
    const auto& player = game::Player::player();
    if (!bench.ready || !player) {
        state.SkipWithError("no scenario player over " VEX_BUNDLED_ART);
        return;
    }
    const auto& species = engine::MonsterTag::STARTER_PET_IDS;
    for (size_t i = player->pets().size(); i < 500; ++i)
        player->newPetById(species[i % species.size()], 1, rt::Value::null(), "bench", rt::Value::null());
    if (player->pets().size() != 500) {
        state.SkipWithError("the player did not take 500 creatures");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(game::hud::TargetTileHud::doesFusionPairExist(bench.tile));
}
BENCHMARK(BM_DoesFusionPairExist)->Unit(benchmark::kMicrosecond);

// ---- the pet pickers ----

// The light pet list of the bundled art under a holder, for 40 creatures of the
// starter species of the scenario's player.
struct HudBenchPetList {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<game::hud::HudElement> holder;
    std::shared_ptr<game::hud::PetListVerticalCenterLight> list;
    bool ready = false;

    HudBenchPetList() {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
        const auto& player = game::Player::player();
        if (!stage || !player)
            return;
        const auto& species = engine::MonsterTag::STARTER_PET_IDS;
        auto pets = rt::Array::create();
        for (size_t index = 0; index < 40; ++index) {
            auto pet =
                player->newPetById(species[index % species.size()], 1, rt::Value::null(), "bench", rt::Value::null());
            if (pet)
                pets->push(game::hud::MonsterBinding::of(pet));
        }
        auto screen = rt::Sprite::create();
        screen->setName("pets");
        stage->addChild(screen);
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        game::hud::HudVariableManager::addToHash("pets.petList", rt::Value(pets));
        auto art = art::ArtLibrary::create("PetListVerticalCenterLightMC");
        if (!art)
            return;
        screen->addChild(art);
        list = game::hud::HudElement::create<game::hud::PetListVerticalCenterLight>(art, holder.get(), 1);
        holder->addChildElement(list);
        list->initVariables();
        list->updateDisplay();
        list->initCompleted();
        game::hud::HudManager::update();
        ready = list->petSelectors().size() == 40;
    }
    ~HudBenchPetList() {
        if (holder)
            holder->cleanup();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
    }
};

void BM_PetListLightBuild40(benchmark::State& state) {
    HudBenchPetList bench;
    if (!bench.ready) {
        state.SkipWithError("no light pet list of 40 entries over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        bench.list->setFilters(0, 0);
        bench.list->resetPetList();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_PetListLightBuild40)->Unit(benchmark::kMicrosecond);

void BM_PetListSlideFrame(benchmark::State& state) {
    HudBenchPetList bench;
    if (!bench.ready) {
        state.SkipWithError("no light pet list of 40 entries over " VEX_BUNDLED_ART);
        return;
    }
    using List = game::hud::PetListVerticalCenterLight;
    // Each iteration is one whole slide, its twelve in-frames timed: the slide out and the
    // rebuild between them cost a thousand frames, so timing around them (paused) took the
    // library minutes to gather its half second of frames.
    int64_t frames = 0;
    for (auto _ : state) {
        bench.list->updatePetList();
        while (bench.list->animationState() == List::kAnimationStateOut)
            bench.list->stepAnimation();
        int32_t inFrames = 0;
        const auto start = std::chrono::steady_clock::now();
        while (bench.list->animationState() == List::kAnimationStateIn) {
            bench.list->stepAnimation();
            ++inFrames;
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(inFrames > 0 ? spent.count() / inFrames : spent.count());
        frames += inFrames;
    }
    state.counters["frames"] = static_cast<double>(frames);
}

// ---- the party slots and the emblem picker ----

void BM_PartyAnimationFrame(benchmark::State& state) {
    HudBenchPetList bench;
    if (!bench.ready) {
        state.SkipWithError("no pets over " VEX_BUNDLED_ART);
        return;
    }
    using Party = game::hud::PartySetupCollection;
    std::vector<std::shared_ptr<Party>> sides;
    for (const char* symbol : {"AttackingPartyMC", "DefendingPartyMC"}) {
        auto art = art::ArtLibrary::create(symbol);
        if (!art) {
            state.SkipWithError("no party art in " VEX_BUNDLED_ART);
            return;
        }
        bench.holder->getDisplayAsContainer()->addChild(art);
        auto party = game::hud::HudElement::create<Party>(art, bench.holder.get());
        bench.holder->addChildElement(party);
        party->initVariables();
        party->setPartyPets(std::vector<rt::Value>{bench.list->getValue("petList").as<rt::Array>()->items()[0],
                                                   bench.list->getValue("petList").as<rt::Array>()->items()[1]});
        party->setSide(sides.empty() ? Party::kSideAttacker : Party::kSideDefender);
        sides.push_back(party);
    }
    rt::Event frame(rt::Event::kEnterFrame);
    for (auto _ : state) {
        for (const auto& party : sides) {
            if (!party->isAnimating()) {
                // A new slide every 24 frames: its set-up is not a frame's work.
                state.PauseTiming();
                party->setupAndExecuteAnimationIn();
                state.ResumeTiming();
            }
            party->getDisplay()->dispatchEvent(frame);
        }
    }
}
BENCHMARK(BM_PartyAnimationFrame)->Unit(benchmark::kMicrosecond);

void BM_MascotGrid60(benchmark::State& state) {
    HudBenchPetList bench;
    if (!bench.ready) {
        state.SkipWithError("no pets over " VEX_BUNDLED_ART);
        return;
    }
    auto pets = rt::Array::create();
    const auto& listed = bench.list->getValue("petList").as<rt::Array>()->items();
    for (size_t index = 0; index < 60; ++index)
        pets->push(listed[index % listed.size()]);
    game::hud::HudVariableManager::addToHash("pets.mascots.petList", rt::Value(pets));
    for (auto _ : state) {
        auto art = art::ArtLibrary::create("MascotListVerticalSelectMC");
        if (!art) {
            state.SkipWithError("no mascot picker art in " VEX_BUNDLED_ART);
            return;
        }
        art->setName("mascots");
        bench.holder->getDisplayAsContainer()->addChild(art);
        auto picker = game::hud::HudElement::create<game::hud::MascotListVerticalSelect>(art, bench.holder.get());
        picker->initVariables();
        if (picker->scrollObjects().size() != 60) {
            state.SkipWithError("the picker did not build 60 cells");
            return;
        }
        state.PauseTiming();
        picker->cleanup();
        bench.holder->getDisplayAsContainer()->removeChild(art.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MascotGrid60)->Unit(benchmark::kMicrosecond);
// The Time column is one in-frame; CPU counts whole slides with their rebuilds.
BENCHMARK(BM_PetListSlideFrame)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

// The team editor's draggable pet list over the bundled art under a holder,
// for 60 creatures of the starter species of the scenario's player, none of
// them in party 0 (the party edited).
struct HudBenchDragList {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<game::hud::HudElement> holder;
    std::shared_ptr<game::hud::PetListVerticalDragable> list;
    int64_t drags = 0;
    bool ready = false;

    HudBenchDragList() {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
        const auto& player = game::Player::player();
        if (!stage || !player)
            return;
        player->clearParty(0);
        const auto& species = engine::MonsterTag::STARTER_PET_IDS;
        auto pets = rt::Array::create();
        for (size_t index = 0; index < 60; ++index) {
            auto pet =
                player->newPetById(species[index % species.size()], 1, rt::Value::null(), "bench", rt::Value::null());
            if (pet)
                pets->push(game::hud::MonsterBinding::of(pet));
        }
        auto screen = rt::Sprite::create();
        screen->setName("team");
        stage->addChild(screen);
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        game::hud::HudVariableManager::addToHash("team.petList", rt::Value(pets));
        game::hud::HudVariableManager::addToHash("team.petPartyId", rt::Value(0));
        auto art = art::ArtLibrary::create("PetListVerticalDragableMC");
        if (!art)
            return;
        screen->addChild(art);
        list = game::hud::HudElement::create<game::hud::PetListVerticalDragable>(art, holder.get());
        holder->addChildElement(list);
        list->initVariables();
        list->updateDisplay();
        list->initCompleted();
        list->addPetDragCallback([this](const auto&, double, double) { ++drags; });
        game::hud::HudManager::update();
        ready = list->entries().size() == 60 && list->scrollObjects().size() == 60;
    }
    ~HudBenchDragList() {
        if (holder)
            holder->cleanup();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
    }
};

void BM_DragableRefresh60(benchmark::State& state) {
    HudBenchDragList bench;
    if (!bench.ready) {
        state.SkipWithError("no draggable pet list of 60 entries over " VEX_BUNDLED_ART);
        return;
    }
    // Aquatic, flame and flora, then every element again: entries leave and come back each time.
    using List = game::hud::PetListVerticalCenterSelect;
    constexpr uint32_t kSome = List::kElementFlagAquatic | List::kElementFlagFlame | List::kElementFlagFlora;
    bool some = false;
    size_t least = 60;
    for (auto _ : state) {
        some = !some;
        bench.list->setFilters(some ? kSome : 0, 0);
        bench.list->updateDisplay();
        game::hud::HudManager::update();
        least = std::min(least, bench.list->scrollObjects().size());
    }
    state.counters["fewestShown"] = static_cast<double>(least);
}
BENCHMARK(BM_DragableRefresh60)->Unit(benchmark::kMicrosecond);

void BM_SideDragStep(benchmark::State& state) {
    HudBenchDragList bench;
    if (!bench.ready) {
        state.SkipWithError("no draggable pet list of 60 entries over " VEX_BUNDLED_ART);
        return;
    }
    // The first entry inside the list's press area pulled out to the left: pressed in the middle of
    // where the two meet, then moved 6, 12 and 18 pixels on.
    const auto& area = bench.list->clickArea();
    double x = 0;
    double y = 0;
    bool found = false;
    for (const auto& entry : bench.list->scrollObjects()) {
        const auto bounds = entry->getBounds(bench.stage.get());
        const double left = std::max(bounds.x, area ? area->x : 0.0);
        const double right = std::min(bounds.x + bounds.width, area ? area->x + area->width : 0.0);
        const double top = std::max(bounds.y, area ? area->y : 0.0);
        const double bottom = std::min(bounds.y + bounds.height, area ? area->y + area->height : 0.0);
        if (right - left >= 1 && bottom - top >= 1) {
            // Whole pixels: the side drag is measured from the press's whole x.
            x = std::floor((left + right) / 2);
            y = std::floor((top + bottom) / 2);
            found = true;
            break;
        }
    }
    if (!found) {
        state.SkipWithError("no entry inside the list's press area over " VEX_BUNDLED_ART);
        return;
    }
    bench.stage->injectMouse("mouseDown", x, y);
    for (double step : {6.0, 12.0, 18.0})
        bench.stage->injectMouse("mouseMove", x - step, y);
    if (!bench.list->dragImage().exists()) {
        state.SkipWithError("no floating image after a side drag over " VEX_BUNDLED_ART);
        return;
    }
    const auto& image = bench.list->dragImage().image();
    double left = x - 18;
    for (auto _ : state) {
        left = left == x - 18 ? x - 19 : x - 18;
        bench.stage->injectMouse("mouseMove", left, y);
    }
    state.counters["imageX"] = image->x();
    if (bench.drags < static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a pointer move made no drag report");
    bench.stage->injectMouse("mouseUp", left, y);
}
BENCHMARK(BM_SideDragStep)->Unit(benchmark::kMicrosecond);
// ---- pet badges and talisman pictures ----

template <typename T>
rt::Value hudBenchVector(const char* alias, const std::vector<std::shared_ptr<T>>& items) {
    auto vector = rt::VectorObject::create(alias);
    for (const auto& item : items)
        vector->push(rt::Value(item));
    return rt::Value(vector);
}

// The bundled art with the HUD test art over it, and catalogues of the six
// rarities, the six elements, one talisman recipe per rarity and one
// talisman loot item per rarity.
struct HudBenchCollection {
    bool ready = false;

    HudBenchCollection() {
        rt::Log::setConsoleOutput(false);
        for (const auto& [path, name] : {std::pair<const char*, const char*>{VEX_BUNDLED_ART, "bundled"},
                                         std::pair<const char*, const char*>{VEX_HUD_TEST_ART, "hud_test"}}) {
            std::ifstream file(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
            if (!art::ArtLibrary::load(bytes, name))
                return;
        }
        managers::bindEngineServices();
        managers::RegisterClassAliases::registerClassAliases();
        static const char* const kRarities[] = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
        static const char* const kElements[] = {"flame", "flora", "aquatic", "snow", "terra", "lightning"};
        std::vector<std::shared_ptr<managers::vo::MonsterRarityTagVO>> rarities;
        std::vector<std::shared_ptr<managers::vo::ElementVO>> elements;
        std::vector<std::shared_ptr<engine::TalismanRecipeTag>> recipes;
        std::vector<std::shared_ptr<engine::LootTag>> loot;
        for (int32_t id = 1; id <= 6; ++id) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            rarity->m_Id = id;
            rarity->m_Name = kRarities[id - 1];
            rarities.push_back(rarity);
            auto element = std::make_shared<managers::vo::ElementVO>();
            element->m_Id = id;
            element->m_Name = kElements[id - 1];
            elements.push_back(element);
            auto recipe = std::make_shared<engine::TalismanRecipeTag>();
            recipe->id = id;
            recipe->name = "recipe_" + std::to_string(id);
            recipe->m_Rarity = id;
            recipe->m_TalismanType = id % 2 == 0 ? "guardian" : "elemental";
            recipes.push_back(recipe);
            auto item = std::make_shared<engine::LootTag>();
            item->id = 100 + id;
            item->name = "talisman_" + std::to_string(id);
            item->type = "inventory";
            item->invenType = "talisman";
            item->m_ItemRarityId = id;
            auto file = std::make_shared<engine::vo::FilenameTagVO>();
            file->_filename = "loot/talisman_" + std::to_string(id) + ".png";
            item->filenames = rt::Value(rt::Array::create({rt::Value(file)}));
            loot.push_back(item);
        }
        auto table = rt::Object::create();
        table->set(managers::MonsterRarityManager::kDataKey,
                   hudBenchVector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
        table->set(managers::ElementManager::kDataKey,
                   hudBenchVector(managers::vo::ElementVO::kAlias, elements));
        table->set(managers::TalismanManager::kDataKey,
                   hudBenchVector(engine::TalismanRecipeTag::kAlias, recipes));
        table->set("LootManager.lootTags", hudBenchVector(engine::LootTag::kAlias, loot));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::TalismanManager::init();
        managers::LootManager::reset();
        managers::LootManager::init();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        ready = true;
    }
    ~HudBenchCollection() {
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::hud::PetRarityBorder::resetNames();
        managers::LootManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        art::ArtLibrary::reset();
    }
    static std::shared_ptr<engine::Pet> pet(int32_t elementId, int32_t rarityId, int32_t echelon) {
        auto tag = std::make_shared<engine::MonsterTag>();
        tag->id = 1000 + elementId;
        tag->elementId = elementId;
        tag->rarityId = rarityId;
        auto made = std::make_shared<engine::Pet>(tag, 1, rt::Value::null());
        made->setEchelon(echelon);
        return made;
    }
    static std::shared_ptr<game::tracked::TalismanDataVO> talisman(int32_t recipeId, int sockets) {
        auto made = std::make_shared<game::tracked::TalismanDataVO>();
        made->m_RecipeId = recipeId;
        made->m_CrystalSlots = rt::VectorObject::create(game::tracked::TalismanCrystalDataVO::kAlias);
        for (int index = 0; index < sockets; ++index)
            made->m_CrystalSlots->push(rt::Value(std::make_shared<game::tracked::TalismanCrystalDataVO>()));
        return made;
    }
};

void BM_PetBadgesRedraw(benchmark::State& state) {
    HudBenchCollection collection;
    auto portrait = collection.ready ? art::ArtLibrary::create("PetProfileIconMC") : nullptr;
    if (!portrait) {
        state.SkipWithError("no portrait art in " VEX_BUNDLED_ART);
        return;
    }
    portrait->setName("portrait");
    auto root = game::hud::HudElement::create<game::hud::HudElement>(portrait, nullptr);
    std::vector<std::shared_ptr<game::hud::HudElement>> badges;
    for (const auto& child : root->children()) {
        if (std::dynamic_pointer_cast<game::hud::PetElementBG>(child) ||
            std::dynamic_pointer_cast<game::hud::PetRarityBorder>(child) ||
            std::dynamic_pointer_cast<game::hud::PetEchelonElement>(child))
            badges.push_back(child);
    }
    if (badges.size() != 3) {
        state.SkipWithError("the portrait has not its three badges");
        return;
    }
    const std::array<rt::Value, 2> pets = {game::hud::MonsterBinding::of(HudBenchCollection::pet(1, 3, 0)),
                                           game::hud::MonsterBinding::of(HudBenchCollection::pet(4, 6, 2))};
    size_t turn = 0;
    for (auto _ : state) {
        game::hud::HudVariableManager::addToHash("portrait.pet", pets[++turn % pets.size()]);
        for (const auto& badge : badges)
            badge->updateDisplay();
        game::hud::HudManager::update();
    }
    root->cleanup();
}
BENCHMARK(BM_PetBadgesRedraw)->Unit(benchmark::kMicrosecond);

void BM_TalismanImageRedraw(benchmark::State& state) {
    HudBenchCollection collection;
    auto screen = rt::Sprite::create();
    screen->setName("talismans");
    for (const char* symbol : {"TalismanImageMC", "TalismanSymbolsMC", "TalismanNumbersMC"}) {
        auto instance = collection.ready ? art::ArtLibrary::create(symbol) : nullptr;
        if (!instance) {
            state.SkipWithError("no talisman art in " VEX_HUD_TEST_ART);
            return;
        }
        instance->setName(symbol);
        screen->addChild(instance);
    }
    const std::array<rt::Value, 2> talismans = {rt::Value(HudBenchCollection::talisman(2, 3)),
                                                rt::Value(HudBenchCollection::talisman(5, 1))};
    game::hud::HudVariableManager::addToHash("talismans.centerSelectItem", talismans[0]);
    auto root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
    game::hud::HudManager::update();
    auto image = root->getChildElement<game::hud::TalismanImage>();
    if (!image || !image->leftClaw()) {
        state.SkipWithError("the talisman picture has no claws");
        return;
    }
    size_t turn = 0;
    for (auto _ : state) {
        game::hud::HudVariableManager::addToHash("talismans.centerSelectItem",
                                                 talismans[++turn % talismans.size()]);
        root->updateDisplay();
        game::hud::HudManager::update();
    }
    root->cleanup();
}
BENCHMARK(BM_TalismanImageRedraw)->Unit(benchmark::kMicrosecond);

// ---- laboratory slots and talisman recipes ----

// The laboratory scenario's "lab" with a symbol "w" under a root "R" bound to it.
struct HudBenchLaboratory {
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<engine::Tile> lab;
    std::shared_ptr<game::hud::HudElement> root;

    // `bind` runs before the root is built, with the laboratory known.
    explicit HudBenchLaboratory(const char* symbol, const std::function<void(const std::shared_ptr<engine::Tile>&)>& bind = {}) {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/laboratory.json", home);
        if (!stage)
            return;
        lab = home->buildings().front().second;
        auto holder = rt::Sprite::create();
        holder->setName("R");
        auto widget = art::ArtLibrary::create(symbol);
        if (!widget)
            return;
        widget->setName("w");
        holder->addChild(widget);
        stage->addChild(holder);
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
        home.reset();
    }
};

void BM_CraftingSlotSecond(benchmark::State& state) {
    using BM = managers::BuildingManager;
    HudBenchLaboratory bench("CraftingItemDialogButtonMC");
    const auto item = bench.lab ? BM::getBuildingItemFromLootId(BM::getTag(bench.lab->getBuildingTag()->id), 1002)
                                : nullptr;
    if (!bench.root || !item) {
        state.SkipWithError("no laboratory slot over " VEX_BUNDLED_ART);
        return;
    }
    BM::beginUpgradingItemConfirmation(bench.lab, item, nullptr, BM::kAnswerTrue);
    game::hud::HudVariableManager::addToHash("R.w.buildingItem", rt::Value(item));
    game::hud::HudManager::update();
    const auto slot = bench.root->getChildElement<game::hud::CraftingItemDialogButton>();
    if (!slot || !slot->isListeningToTimer()) {
        state.SkipWithError("the slot shows no running upgrade");
        return;
    }
    // Two server seconds in turn, so the countdown's text changes every tick.
    const double now = managers::TimeManager::getServerTime();
    rt::Event tick{rt::Event::kTimer};
    size_t turn = 0;
    for (auto _ : state) {
        managers::TimeManager::setServerTime(now + static_cast<double>(++turn % 2));
        managers::TimeManager::secondTimer()->dispatchEvent(tick);
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_CraftingSlotSecond)->Unit(benchmark::kMicrosecond);

void BM_RecipeListBuild(benchmark::State& state) {
    auto recipes = rt::VectorObject::create(engine::TalismanRecipeTag::kAlias);
    HudBenchLaboratory bench("RecipeScrollCollectionMC", [&recipes](const std::shared_ptr<engine::Tile>&) {
        for (int32_t id = 1; id <= 6; ++id)
            if (const auto recipe = managers::TalismanManager::getRecipeTag(id))
                recipes->push(rt::Value(recipe));
        game::hud::HudVariableManager::addToHash("R.w.centerSelectList", rt::Value(recipes));
    });
    if (!bench.root || recipes->items().size() != 6) {
        state.SkipWithError("no recipe list or not six recipes in the bundled content");
        return;
    }
    game::hud::HudManager::update();
    const auto list = bench.root->getChildElement<game::hud::RecipeScrollCollection>();
    if (!list || list->selectableObjects().size() != 6) {
        state.SkipWithError("the recipe list did not build six entries");
        return;
    }
    for (auto _ : state) {
        list->resetList();
        game::hud::HudManager::update();
        benchmark::DoNotOptimize(list->getSelectedObject());
    }
}
BENCHMARK(BM_RecipeListBuild)->Unit(benchmark::kMicrosecond);

// ---- the bestiary ----

// A bestiary row "row" of the element over the species given, before its icons exist.
std::shared_ptr<game::hud::BeastsByType> hudBenchBestiaryEmptyRow(const std::string& element,
                                                                  const rt::Value& species) {
    auto display = art::ArtLibrary::create("BeastsByTypeMC");
    if (!display)
        return nullptr;
    display->setName("row");
    game::hud::HudVariableManager::addToHash("row.petList", species);
    game::hud::HudVariableManager::addToHash("row.slot", rt::Value(element));
    return game::hud::HudElement::create<game::hud::BeastsByType>(std::shared_ptr<rt::DisplayObject>(display),
                                                                   nullptr);
}

// Its icons created in frames and bound.
void hudBenchCreateIcons(game::hud::BeastsByType& row) {
    row.updateBeasts();
    // The clock stands still, so one frame creates the whole row.
    for (int frame = 0; frame < 50 && !row.isBeastListCreated(); ++frame)
        rt::DisplayObject::broadcast(rt::Event::kEnterFrame);
    game::hud::HudManager::update();
}

std::shared_ptr<game::hud::BeastsByType> hudBenchBestiaryRow(const std::string& element, const rt::Value& species) {
    auto row = hudBenchBestiaryEmptyRow(element, species);
    if (row)
        hudBenchCreateIcons(*row);
    return row;
}

rt::Value hudBenchSpecies(int32_t elementId, size_t most) {
    auto list = rt::Array::create();
    if (const auto found = managers::MonsterManager::getMonstersWithElement(elementId))
        for (const auto& tag : *found)
            if (list->length() < most)
                list->push(rt::Value(tag));
    return rt::Value(list);
}

void BM_BestiaryLayout(benchmark::State& state) {
    HudBenchLaboratory bench("BeastsByTypeMC");
    game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueMonsterElement, rt::Value(5));
    game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueRarityMask, rt::Value(0));
    const auto row = bench.root ? hudBenchBestiaryRow("terra", hudBenchSpecies(managers::ElementManager::nameToId("terra"), 1000))
                                : nullptr;
    if (!row || row->allBeastsInList().size() != 22) {
        state.SkipWithError("no terra row of 22 icons over the bundled content");
        return;
    }
    // Two masks in turn: everything, then the common species only.
    size_t turn = 0;
    for (auto _ : state) {
        game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueRarityMask,
                                                 rt::Value(++turn % 2 == 0 ? 0 : 1));
        row->updateBeasts();
        game::hud::HudManager::update();
    }
    row->cleanup();
}
BENCHMARK(BM_BestiaryLayout)->Unit(benchmark::kMicrosecond);

void BM_BestiarySpeciesIcons(benchmark::State& state) {
    HudBenchLaboratory bench("BeastsByTypeMC");
    game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueMonsterElement, rt::Value(1));
    game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValueRarityMask, rt::Value(0));
    // Flame's first species has three forms.
    const rt::Value species = hudBenchSpecies(managers::ElementManager::nameToId("flame"), 1);
    const auto probe = bench.root ? hudBenchBestiaryRow("flame", species) : nullptr;
    if (!probe || probe->allBeastsInList().size() != 3) {
        state.SkipWithError("no flame species of three forms in the bundled content");
        return;
    }
    probe->cleanup();
    for (auto _ : state) {
        state.PauseTiming();
        const auto row = hudBenchBestiaryEmptyRow("flame", species);
        state.ResumeTiming();
        hudBenchCreateIcons(*row);
        state.PauseTiming();
        row->cleanup();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BestiarySpeciesIcons)->Unit(benchmark::kMicrosecond);

// ---- the tournament lists ----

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
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        auto art = art::ArtLibrary::create(symbol);
        if (!art)
            return;
        screen->addChild(art);
        list = game::hud::HudElement::create<List>(art, holder.get());
        holder->addChildElement(list);
        list->initVariables();
        list->updateDisplay();
        list->initCompleted();
        game::hud::HudManager::update();
    }
    ~HudBenchTournamentList() {
        if (holder)
            holder->cleanup();
        game::MPTournamentManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
    }
};

void BM_TournamentTypeListBuild(benchmark::State& state) {
    HudBenchTournamentList<game::hud::TournamentChallengeTypeScrollCollection> bench(
        "TournamentChallengeTypeScrollCollectionMC");
    if (!bench.list) {
        state.SkipWithError("no tournament type list over " VEX_BUNDLED_ART);
        return;
    }
    // Twelve open events as the tournament reply brings them.
    auto events = rt::Array::create();
    for (int32_t id = 1; id <= 12; ++id) {
        auto event = rt::Object::create();
        event->set("id", rt::Value(id));
        event->set("rarity", rt::Value(id % 2 ? "rare" : "common"));
        event->set("status", rt::Value(1));
        event->set("namespace", rt::Value("default"));
        events->push(rt::Value(event));
    }
    auto reply = rt::Array::create();
    reply->push(rt::Value("getTournamentInfo"));
    reply->push(rt::Value(events));
    game::MPTournamentManager::onLoadTournamentsComplete(reply);
    bench.list->setEvents(1);
    if (bench.list->getListCount() != 12) {
        state.SkipWithError("the type list did not list twelve events");
        return;
    }
    for (auto _ : state) {
        bench.list->setEvents(1);
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_TournamentTypeListBuild)->Unit(benchmark::kMicrosecond);

void BM_TrialListBuild(benchmark::State& state) {
    HudBenchTournamentList<game::hud::TournamentListScrollColleciton> bench("TournamentListScrollMC");
    const auto content = managers::ChallengeManager::getTournament(1);
    if (!bench.list || !content) {
        state.SkipWithError("no trial list over " VEX_BUNDLED_ART " or no tournament 1 in the content");
        return;
    }
    // Ten trials: the content's ladder, repeated.
    const std::vector<double> ids = engine::TagListFields::numbers(content->m_ChallengeList);
    std::vector<int32_t> ladder;
    for (size_t index = 0; ladder.size() < 10 && !ids.empty(); ++index)
        ladder.push_back(static_cast<int32_t>(ids[index % ids.size()]));
    auto tournament = std::make_shared<managers::vo::TournamentTag>();
    tournament->id = content->id;
    tournament->m_NameTag = content->m_NameTag;
    tournament->m_Rarity = content->m_Rarity;
    tournament->m_ChallengeList = rt::Value(rt::Vector<int32_t>::create(std::move(ladder)));
    bench.list->setTourny(tournament);
    if (!bench.list->entries() || bench.list->entries()->size() != 10) {
        state.SkipWithError("the trial list did not list ten trials");
        return;
    }
    for (auto _ : state) {
        bench.list->setTourny(tournament);
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_TrialListBuild)->Unit(benchmark::kMicrosecond);

void BM_ResultsListBuild(benchmark::State& state) {
    HudBenchTournamentList<game::hud::TournamentResultsScrollList> bench("TournamentResultListScrollMC");
    if (!bench.list) {
        state.SkipWithError("no standings list over " VEX_BUNDLED_ART);
        return;
    }
    game::MPTournamentManager::init();
    auto reply = rt::Object::create();
    reply->set("tournamentPoolId", rt::Value(9));
    reply->set("tournamentId", rt::Value(3));
    reply->set("cup", rt::Value(0));
    reply->set("tier", rt::Value(1));
    reply->set("battles", rt::Value(rt::Array::create()));
    auto pool = std::make_shared<game::TournamentPool>(rt::Value(reply));
    for (int32_t place = 1; place <= 9; ++place) {
        auto player = rt::Object::create();
        player->set("player_id", rt::Value(100 + place));
        player->set("username", rt::Value("P" + std::to_string(place)));
        player->set("token", rt::Value(100 - place));
        pool->updatePlayer(rt::Value(player));
    }
    game::hud::HudVariableManager::addToHash("tournamentPool", rt::Value(pool));
    bench.list->createList();
    game::hud::HudManager::update();
    if (!bench.list->items() || bench.list->items()->size() != 9) {
        state.SkipWithError("the standings did not list nine players");
        return;
    }
    for (auto _ : state) {
        bench.list->createList();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_ResultsListBuild)->Unit(benchmark::kMicrosecond);

void BM_TournamentLeaderboardSwitch(benchmark::State& state) {
    HudBenchTournamentList<game::hud::LeaderboardsTournamentScrollCollection> bench(
        "LeaderboardTournamentScrollCollectionMC");
    if (!bench.list) {
        state.SkipWithError("no leaderboard list over " VEX_BUNDLED_ART);
        return;
    }
    std::vector<int32_t> common;
    std::vector<int32_t> uncommon;
    for (int32_t k = 0; k < 50; ++k) {
        for (const bool isCommon : {true, false}) {
            const int32_t id = (isCommon ? 1000 : 2000) + k;
            auto leader = rt::Object::create();
            leader->set("player_id", rt::Value(id));
            leader->set("username", rt::Value("L" + std::to_string(id)));
            leader->set("alliance_name", rt::Value("A" + std::to_string(k % 7)));
            leader->set("playerTitle", rt::Value(k % 4));
            leader->set(isCommon ? "commonMedals" : "uncommonMedals", rt::Value(k % 6));
            game::MPTournamentManager::addTournamentPlayer(std::make_shared<game::TournamentPlayer>(rt::Value(leader)));
            (isCommon ? common : uncommon).push_back(id);
        }
    }
    managers::LeaderboardManager::s_TopCommonPlayers = common;
    managers::LeaderboardManager::s_TopUncommonPlayers = uncommon;
    bench.list->refreshList();
    game::hud::HudManager::update();
    if (bench.list->rows().size() != 50) {
        state.SkipWithError("the leaderboard did not list 50 rows");
        managers::LeaderboardManager::reset();
        return;
    }
    int32_t rarity = 1;
    for (auto _ : state) {
        rarity = rarity == 1 ? 2 : 1;
        bench.list->setState(rarity);
        game::hud::HudManager::update();
    }
    if (bench.list->rows().size() != 50)
        state.SkipWithError("a switch changed the number of rows");
    managers::LeaderboardManager::reset();
}
BENCHMARK(BM_TournamentLeaderboardSwitch)->Unit(benchmark::kMicrosecond);

// ---- the friends window's list ----

void BM_FriendsMerge(benchmark::State& state) {
    using managers::ios::FacebookManager;
    using managers::ios::FriendPlayerInfo;
    using managers::ios::GameCenterManager;
    HudBenchTournamentList<game::hud::FriendsScrollCollection> bench("FriendsScrollCollectionMC");
    if (!bench.list) {
        state.SkipWithError("no friends list over " VEX_BUNDLED_ART);
        return;
    }
    managers::ios::FriendPlayerInfos gamecenter;
    managers::ios::FriendPlayerInfos facebook;
    for (int32_t k = 0; k < 200; ++k) {
        for (const bool isGameCenter : {true, false}) {
            // Ids 1000..1199 on Game Center, 1100..1299 on Facebook.
            const int32_t id = 1000 + k + (isGameCenter ? 0 : 100);
            auto object = rt::Object::create();
            object->set("player_id", rt::Value(id));
            object->set("username", rt::Value("F" + std::to_string(id)));
            object->set("medals", rt::Value((id * 37) % 500));
            managers::PlayerInfoManager::playerInfoFromObject(rt::Value(object));
            auto info = std::make_shared<FriendPlayerInfo>();
            info->m_PlayerId = id;
            info->m_FriendSource = isGameCenter ? 1u : 2u;
            (isGameCenter ? gamecenter : facebook).push_back(info);
        }
    }
    GameCenterManager::s_CanViewGameCenter = true;
    FacebookManager::s_CanAccessFacebook = true;
    GameCenterManager::s_PlayerFriends = gamecenter;
    FacebookManager::s_PlayerFriends = facebook;
    bench.list->createTotalFriendList();
    if (bench.list->getTotalFriendsCount() != 300)
        state.SkipWithError("the merge did not keep 300 friends");
    for (auto _ : state) {
        bench.list->createTotalFriendList();
        benchmark::DoNotOptimize(bench.list->getTotalFriendsCount());
    }
    GameCenterManager::s_PlayerFriends.reset();
    FacebookManager::s_PlayerFriends.reset();
    GameCenterManager::s_CanViewGameCenter = false;
    FacebookManager::s_CanAccessFacebook = false;
    managers::PlayerInfoManager::reset();
}
BENCHMARK(BM_FriendsMerge)->Unit(benchmark::kMicrosecond);

void BM_GiftsPageBuild(benchmark::State& state) {
    using game::hud::FriendsScrollCollection;
    HudBenchTournamentList<FriendsScrollCollection> bench("FriendsScrollCollectionMC");
    if (!bench.list) {
        state.SkipWithError("no friends list over " VEX_BUNDLED_ART);
        return;
    }
    const auto lunar = [](double value) {
        auto reward = std::make_shared<engine::RewardTag>();
        reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = "currency";
        reward->m_Value = value;
        return reward;
    };
    FriendsScrollCollection::reset();
    FriendsScrollCollection::setDailyBonusGift(lunar(500));
    for (int32_t k = 0; k < 10; ++k)
        FriendsScrollCollection::addRewardGift("g" + std::to_string(k), FriendsScrollCollection::kGiftSourceSpecialEvent,
                                               lunar(100 + k), "", 10 - k);
    auto gifts = rt::Array::create();
    for (int32_t k = 0; k < 20; ++k) {
        auto gift = std::make_shared<managers::vo::GiftVO>();
        gift->m_GiftType = managers::vo::GiftVO::kGiftTypeLunar;
        gift->m_GiftValue = 100;
        gift->m_GiftStatus = k % 5 == 0 ? managers::vo::GiftVO::kGiftStatusAdmin : 0;
        gifts->push(rt::Value(gift));
    }
    FriendsScrollCollection::populateGiftsFromLoad(gifts);
    bench.list->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
    bench.list->onSwitchFriendsDialogState(FriendsScrollCollection::kStateGifts);
    game::hud::HudManager::update();
    if (bench.list->rowElements().size() != 31) {
        state.SkipWithError("the gifts page did not show 31 rows");
        FriendsScrollCollection::reset();
        return;
    }
    for (auto _ : state) {
        bench.list->onSwitchFriendsDialogState(FriendsScrollCollection::kStateNews);
        bench.list->onSwitchFriendsDialogState(FriendsScrollCollection::kStateGifts);
        game::hud::HudManager::update();
    }
    FriendsScrollCollection::reset();
}
BENCHMARK(BM_GiftsPageBuild)->Unit(benchmark::kMicrosecond);

void BM_PlayerLeaderboardRefresh(benchmark::State& state) {
    using game::hud::LeaderboardsPlayerScrollCollection;
    for (int32_t k = 0; k < 50; ++k) {
        auto player = std::make_shared<managers::PlayerInfoVO>(3000 + k);
        player->m_Name = "P" + std::to_string(k);
        player->m_Medals = 100000 - 37 * k;
        player->m_TotalLunarJacked = 5000.0 * k;
        player->m_AllianceName = "A" + std::to_string(k % 7);
        player->m_AllianceRank = k % 9;
        player->m_PlayerTitle = k % 4;
        managers::LeaderboardManager::s_TopPlayersMedals.push_back(player);
    }
    HudBenchTournamentList<LeaderboardsPlayerScrollCollection> bench("LeaderboardPlayerScrollCollection");
    if (!bench.list || bench.list->rows().size() != 50) {
        state.SkipWithError("no players list of 50 rows over " VEX_BUNDLED_ART);
        managers::LeaderboardManager::reset();
        return;
    }
    for (auto _ : state) {
        bench.list->refreshList();
        game::hud::HudManager::update();
    }
    if (bench.list->rows().size() != 50)
        state.SkipWithError("a refresh changed the number of rows");
    managers::LeaderboardManager::reset();
}
BENCHMARK(BM_PlayerLeaderboardRefresh)->Unit(benchmark::kMicrosecond);

void BM_AllianceChallengePairs(benchmark::State& state) {
    using game::hud::LeaderboardsAllianceScrollCollection;
    std::vector<std::shared_ptr<managers::vo::LeaderboardAllianceVO>> entries;
    for (int32_t k = 0; k < 50; ++k) {
        auto alliance = std::make_shared<managers::vo::LeaderboardAllianceVO>();
        alliance->m_Id = 500 + k;
        alliance->m_Name = "L" + std::to_string(k);
        alliance->m_Description = "motto";
        alliance->m_ChallengesWon = 50 - k;
        entries.push_back(alliance);
    }
    // Entry k fights entry k ^ 1, each named by the other's entry.
    for (size_t k = 0; k < entries.size(); ++k) {
        auto opponent = std::make_shared<managers::vo::LeaderboardAllianceVO>(*entries[k ^ 1]);
        opponent->m_OpposingAlliance = nullptr;
        entries[k]->m_OpposingAlliance = opponent;
    }
    managers::LeaderboardManager::s_TopAlliancesChallenges = entries;
    HudBenchTournamentList<LeaderboardsAllianceScrollCollection> bench("LeaderboardAllianceScrollCollectionMC");
    if (!bench.list) {
        state.SkipWithError("no alliances list over " VEX_BUNDLED_ART);
        managers::LeaderboardManager::reset();
        return;
    }
    bench.list->setNewList(LeaderboardsAllianceScrollCollection::kPlayerLeaderboardStateChallengeStatus);
    game::hud::HudManager::update();
    for (auto _ : state) {
        bench.list->refreshList();
        game::hud::HudManager::update();
    }
    if (bench.list->rows().size() != 25)
        state.SkipWithError("the challenge list did not show 25 pairs");
    managers::LeaderboardManager::reset();
}
BENCHMARK(BM_AllianceChallengePairs)->Unit(benchmark::kMicrosecond);
// ---- the store's item buttons ----

// A dust fill for 30 lunar, bought 600 s ago with an hour's cooldown, behind
// a level and a tutorial condition the player has not met.
std::shared_ptr<managers::vo::StoreItemVO> hudBenchStoreItem(int32_t id) {
    auto item = std::make_shared<managers::vo::StoreItemVO>();
    item->id = id;
    item->name = "store_item_" + std::to_string(id);
    item->m_Limit = -1;
    item->m_PurchaseCooldown = std::make_shared<engine::vo::TimeLengthVO>(0, 0, 1);
    auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeFill;
    reward->m_GameVar = "dust";
    reward->m_Value = 50;
    rewards->push(rt::Value(reward));
    item->m_Rewards = rt::Value(rewards);
    auto costs = rt::VectorObject::create(engine::vo::CostVO::kAlias);
    costs->push(rt::Value(std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeCurrency, 30)));
    item->m_Costs = rt::Value(costs);
    auto conditions = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
    for (const char* type : {"player level", "tutorial complete"}) {
        auto condition = std::make_shared<managers::vo::GameConditionVO>();
        condition->m_Type = type;
        condition->m_Count = 30;
        conditions->push(rt::Value(condition));
    }
    item->m_Conditions = rt::Value(conditions);
    return item;
}

void BM_StoreItemRedraw(benchmark::State& state) {
    HudBenchHome home(std::initializer_list<const char*>{});
    if (!home.ready) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    managers::TimeManager::postInit();
    const auto item = hudBenchStoreItem(2602);
    home.player->addStoreItemData(item->id)->setLastPurchaseTime(1000000 - 600);
    game::hud::HudVariableManager::addToHash("store.it.storeItem", rt::Value(item));
    auto instance = art::ArtLibrary::create("StoreItemButtonMC");
    if (!instance) {
        state.SkipWithError("no store item art in " VEX_BUNDLED_ART);
        return;
    }
    instance->setName("it");
    auto screen = rt::Sprite::create();
    screen->setName("store");
    screen->addChild(instance);
    auto root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
    game::hud::HudManager::update();
    auto button = root->getChildElement<game::hud::StoreItemButton>();
    if (!button) {
        state.SkipWithError("the store item art made no button");
        return;
    }
    for (auto _ : state) {
        button->updateDisplay();
        game::hud::HudManager::update();
    }
    root->cleanup();
}
BENCHMARK(BM_StoreItemRedraw)->Unit(benchmark::kMicrosecond);

void BM_StoreItemButtons30(benchmark::State& state) {
    HudBenchHome home(std::initializer_list<const char*>{});
    if (!home.ready) {
        state.SkipWithError("no bundled art at " VEX_BUNDLED_ART);
        return;
    }
    managers::TimeManager::postInit();
    constexpr int kButtons = 30;
    for (int index = 0; index < kButtons; ++index) {
        const auto item = hudBenchStoreItem(2700 + index);
        home.player->addStoreItemData(item->id)->setLastPurchaseTime(1000000 - 600);
        game::hud::HudVariableManager::addToHash("store.item" + std::to_string(index) + ".storeItem",
                                                 rt::Value(item));
    }
    for (auto _ : state) {
        auto screen = rt::Sprite::create();
        screen->setName("store");
        for (int index = 0; index < kButtons; ++index) {
            auto instance = art::ArtLibrary::create("StoreItemButtonMC");
            if (!instance) {
                state.SkipWithError("no store item art in " VEX_BUNDLED_ART);
                return;
            }
            instance->setName("item" + std::to_string(index));
            instance->setX(190.0 * (index % 6));
            instance->setY(240.0 * (index / 6));
            screen->addChild(instance);
        }
        auto root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        game::hud::HudManager::update();
        benchmark::DoNotOptimize(root->children().size());
        root->cleanup();
    }
}
BENCHMARK(BM_StoreItemButtons30)->Unit(benchmark::kMillisecond);

// ---- the crystallizer's list, the rune panels and the two pickers ----

// A crystallizer of the scenario's player holding that many crystals of the six
// elements; null when the content has none.
std::shared_ptr<engine::Tile> hudBenchCrystallizer(int32_t crystals) {
    using BM = managers::BuildingManager;
    const auto& player = game::Player::player();
    const auto tag = engine::TileTag::getTagByID(310);
    if (!player || !tag)
        return nullptr;
    auto tile = player->newBuildTableTile(tag, engine::GameObj::getNewBuildUID(),
                                          std::make_shared<engine::IsoVec>(30, 30, 0));
    if (!tile)
        return nullptr;
    auto record = player->createBuildingData(tile->luid(), managers::EconomyServices::get().getCurLevel());
    if (!record)
        return nullptr;
    record->setTileId(tile->id());
    tile->setBuildingData(record);
    // More crystals than any storage level holds: the slots are added.
    BM::getAppointmentDatasForType(tile, BM::kAppointmentTypeCrystalStorage);
    auto& slots = record->getAppointmentDatasForType(static_cast<int32_t>(BM::kAppointmentTypeCrystalStorage));
    for (auto index = static_cast<int32_t>(slots.size()); index < crystals; ++index)
        record->addAppointmentData(static_cast<int32_t>(BM::kAppointmentTypeCrystalStorage), index);
    for (int32_t index = 0; index < crystals; ++index) {
        managers::AppointmentOptions options;
        options.crystalData = std::make_shared<game::tracked::CrystalDataVO>();
        options.crystalData->setElementId(1 + index % 6);
        options.crystalData->setAttack(1 + (index * 7) % 13);
        options.crystalData->setDefense(1 + (index * 5) % 11);
        if (BM::scheduleAppointment(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle, options) != 0)
            return nullptr;
    }
    return tile;
}

// A screen under the stage holding one art symbol, built as the HUD builds it.
struct HudBenchScreen {
    std::shared_ptr<game::hud::HudElement> root;
    std::shared_ptr<rt::DisplayObject> art;

    HudBenchScreen(rt::NativeStage& stage, const char* name, const char* symbol) {
        auto screen = rt::Sprite::create();
        screen->setName(name);
        stage.addChild(screen);
        art = art::ArtLibrary::create(symbol);
        if (!art)
            return;
        art->setName("item");
        screen->addChild(art);
        root = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        game::hud::HudManager::update();
    }
    ~HudBenchScreen() {
        if (root)
            root->cleanup();
    }
    template <typename T> std::shared_ptr<T> item() const {
        return root ? std::dynamic_pointer_cast<T>(root->getChildElementByName("item")) : nullptr;
    }
};

void BM_CrystalListBuild30(benchmark::State& state) {
    std::unique_ptr<econsim::EconSimHome> home;
    const auto stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
    const auto tile = stage ? hudBenchCrystallizer(30) : nullptr;
    if (!tile) {
        state.SkipWithError("no crystallizer of 30 crystals over " VEX_BUNDLED_ART);
        return;
    }
    game::hud::HudVariableManager::addToHash("crystals.tile", game::hud::TileValue::wrap(tile));
    {
        const HudBenchScreen screen(*stage, "crystals", "CrystalSelectorVerticalCenterMC");
        const auto list = screen.item<game::hud::CrystalListVerticalCenterSelect>();
        if (!list || list->crystalSelectors().size() != 30) {
            state.SkipWithError("the crystal list over " VEX_BUNDLED_ART " did not list 30 crystals");
            return;
        }
        for (auto _ : state) {
            list->resetCrystalList();
            game::hud::HudManager::update();
            benchmark::DoNotOptimize(list->getSelectedObject());
        }
    }
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::Globals::nativeStage = nullptr;
    art::ArtLibrary::reset();
}
BENCHMARK(BM_CrystalListBuild30)->Unit(benchmark::kMillisecond);

void BM_RunePanelsRedraw(benchmark::State& state) {
    std::unique_ptr<econsim::EconSimHome> home;
    const auto stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
    const auto& player = game::Player::player();
    // A starter creature whose first stage asks for runes.
    std::shared_ptr<engine::Pet> pet;
    int32_t rune = -1;
    for (const int32_t species : engine::MonsterTag::STARTER_PET_IDS) {
        if (!player || pet)
            break;
        auto made = player->newPetById(species, 1, rt::Value::null(), "bench", rt::Value::null());
        const auto evo = made ? made->getEvolution(-1) : nullptr;
        if (evo && evo->m_RequiredLootIds && !evo->m_RequiredLootIds->items().empty()) {
            pet = made;
            rune = evo->m_RequiredLootIds->items().front();
        }
    }
    if (!stage || !pet) {
        state.SkipWithError("no creature asking for runes over " VEX_BUNDLED_ART);
        return;
    }
    game::hud::HudVariableManager::addToHash("runes.player", rt::Value(player));
    game::hud::HudVariableManager::addToHash("runes.pet", game::hud::MonsterBinding::of(pet));
    for (int index = 0; index < 5; ++index)
        game::hud::HudVariableManager::addToHash("runes.item.EvoItem" + std::to_string(index) + ".index",
                                                 rt::Value(index));
    {
        const HudBenchScreen screen(*stage, "runes", "PurchaseMissingRunesDialogMC");
        // The window art has no class of its own: its panels hang from the screen, or from an element over it.
        const auto dialog = screen.item<game::hud::HudElement>();
        auto panel = screen.root ? screen.root->getChildElementByName("EvoItem0") : nullptr;
        if (!panel && dialog)
            panel = dialog->getChildElementByName("EvoItem0");
        const auto runePanel = std::dynamic_pointer_cast<game::hud::PetEvoItemRequirement>(panel);
        if (!runePanel || runePanel->lootId() != rune) {
            state.SkipWithError("no rune panels showing the creature's first rune in " VEX_BUNDLED_ART);
            return;
        }
        for (auto _ : state) {
            player->incEvoItemCount(rune, 1);
            game::hud::HudManager::update();
        }
    }
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::Globals::nativeStage = nullptr;
    art::ArtLibrary::reset();
}
BENCHMARK(BM_RunePanelsRedraw)->Unit(benchmark::kMicrosecond);

void BM_CrystalPickerOpen(benchmark::State& state) {
    std::unique_ptr<econsim::EconSimHome> home;
    const auto stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
    if (!stage || !hudBenchCrystallizer(20)) {
        state.SkipWithError("no crystallizer of 20 crystals over " VEX_BUNDLED_ART);
        return;
    }
    auto socket = std::make_shared<game::tracked::TalismanCrystalDataVO>();
    socket->setUnlocked(true);
    socket->setType(2);
    socket->setElementLock(0);
    game::hud::HudVariableManager::addToHash("socket.item.crystal", rt::Value(socket));
    {
        const HudBenchScreen screen(*stage, "socket", "TalismanCrystalButtonMC");
        const auto button = screen.item<game::hud::TalismanCrystalButton>();
        if (!button) {
            state.SkipWithError("no crystal socket button in " VEX_BUNDLED_ART);
            return;
        }
        for (auto _ : state) {
            button->trigger();
            game::hud::HudManager::update();
            if (!button->crystalSelector()) {
                state.SkipWithError("the press opened no crystal picker");
                return;
            }
            state.PauseTiming();
            button->stopCrystalSelection();
            game::hud::HudManager::update();
            state.ResumeTiming();
        }
    }
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::Globals::nativeStage = nullptr;
    art::ArtLibrary::reset();
}
BENCHMARK(BM_CrystalPickerOpen)->Unit(benchmark::kMillisecond);

void BM_TalismanPickerOpen(benchmark::State& state) {
    std::unique_ptr<econsim::EconSimHome> home;
    const auto stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
    const auto& player = game::Player::player();
    if (!stage || !player) {
        state.SkipWithError("no scenario player over " VEX_BUNDLED_ART);
        return;
    }
    for (int32_t index = 0; index < 30; ++index) {
        if (auto talisman = managers::TalismanManager::createTalismanDataFromRecipe(1 + index % 6, true))
            player->addTalismanData(talisman);
    }
    game::hud::HudVariableManager::addToHash("recipe.item.talismanRarity", rt::Value(-1));
    {
        const HudBenchScreen screen(*stage, "recipe", "TalismanSelectButtonMC");
        const auto button = screen.item<game::hud::TalismanSelectButton>();
        if (!button || player->getTalismansList().size() < 30) {
            state.SkipWithError("no talisman slot button or 30 talismans over " VEX_BUNDLED_ART);
            return;
        }
        for (auto _ : state) {
            button->trigger();
            game::hud::HudManager::update();
            if (!button->talismanSelector()) {
                state.SkipWithError("the press opened no talisman picker");
                return;
            }
            state.PauseTiming();
            button->stopTalismanSelection();
            game::hud::HudManager::update();
            state.ResumeTiming();
        }
    }
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::Globals::nativeStage = nullptr;
    art::ArtLibrary::reset();
}
BENCHMARK(BM_TalismanPickerOpen)->Unit(benchmark::kMillisecond);
// The campaign's planet list of 20 planets over the breeding scenario's home,
// each planet's picture (a 100 x 80 PNG) answered at once by a fake delivery
// network; the list's tap handler opened for the tap benchmark.
class HudBenchPlanetMap : public game::hud::PlanetMapScrollCollection {
public:
    using PlanetMapScrollCollection::PlanetMapScrollCollection;
    void tap(rt::Event& event) { onClick(event); }
};

struct HudBenchPlanetList {
    static constexpr int kPlanets = 20;
    // Enough asset updates for every picture to arrive.
    static constexpr int kMaxUpdates = 200;
    std::unique_ptr<econsim::EconSimHome> home;
    std::shared_ptr<rt::NativeStage> stage;
    std::shared_ptr<game::hud::HudElement> holder;
    std::string storage;
    bool ready = false;

    HudBenchPlanetList() {
        stage = hudBenchHome(VEX_HUD_BENCH_SCENARIOS "/breeding-idle.json", home);
        if (!stage)
            return;
        storage = (std::filesystem::temp_directory_path() / ("hud_bench_planets_" + std::to_string(::getpid())))
                      .string();
        rt::Config& config = rt::Config::instance();
        config.set("storageDir", storage);
        config.set("cdnUrl", "http://cdn.bench/");
        game::Globals::loadSettings();
        auto picture = rt::BitmapData::create(100, 80, true, 0xFF40A040);
        const auto encoded = rt::PngWriter::encode(*picture);
        const std::string png(encoded.bytes.begin(), encoded.bytes.end());
        auto transport = rt::FakeHttpTransport::install();
        transport->setResponder(
            [png](const rt::HttpRequest&) -> std::optional<rt::FakeHttpReply> { return rt::FakeHttpReply::ok(png); });
        rt::Application::reset();
        stage->attachToApplication(rt::Application::instance());
        managers::AssetManager::init();
        managers::MovieClipAssetManager::init();
        auto planets = rt::VectorObject::create(engine::CampaignPlanetTag::kAlias);
        for (int index = 0; index < kPlanets; ++index) {
            auto planet = std::make_shared<engine::CampaignPlanetTag>();
            planet->id = 9000 + index;
            planet->name = "planet_bench_" + std::to_string(index);
            planet->m_LocName = planet->name;
            planet->m_X = 120 * (index % 5);
            planet->m_Y = 200 * (index / 5);
            planet->m_Scale = 1;
            planet->m_BattleIds = rt::Value(rt::Vector<int32_t>::create({11, 12, 13}));
            auto file = std::make_shared<engine::vo::FilenameTagVO>();
            file->_filename = "planets/bench_" + std::to_string(index) + ".png";
            auto files = rt::VectorObject::create(engine::vo::FilenameTagVO::kAlias);
            files->items().emplace_back(file);
            planet->m_Filenames = rt::Value(files);
            planets->items().emplace_back(planet);
        }
        managers::GlobalDataManager::setData(managers::CampaignManager::kDataKeyPlanets, rt::Value(planets));
        managers::CampaignManager::init();
        auto screen = rt::Sprite::create();
        screen->setName("campaign");
        stage->addChild(screen);
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        // One build ahead: the pictures are in the download cache from here on.
        const auto first = build();
        ready = first && first->isFlattened() && first->planetEntries().size() == kPlanets;
        if (first)
            first->cleanup();
    }
    ~HudBenchPlanetList() {
        if (holder)
            holder->cleanup();
        managers::MovieClipAssetManager::reset();
        managers::AssetManager::reset();
        rt::setHttpTransport(nullptr);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        if (stage)
            stage->detachFromApplication();
        rt::Application::reset();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        home.reset();
        std::error_code ignored;
        if (!storage.empty())
            std::filesystem::remove_all(storage, ignored);
    }
    // The list built at the stage's top and run until it flattened.
    std::shared_ptr<HudBenchPlanetMap> build() {
        auto art = art::ArtLibrary::create("PlanetMapScrollCollectionMC");
        if (!art)
            return nullptr;
        holder->getDisplayAsContainer()->addChild(art);
        auto list = game::hud::HudElement::create<HudBenchPlanetMap>(art, holder.get());
        for (int update = 0; update < kMaxUpdates && !list->isFlattened(); ++update) {
            rt::Application::instance().runFrame();
            managers::AssetManager::update(34, managers::AssetManager::kUpdateFlagNone);
        }
        return list;
    }
};

void BM_PlanetListBuild(benchmark::State& state) {
    HudBenchPlanetList bench;
    if (!bench.ready) {
        state.SkipWithError("no flattened planet list of 20 planets over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        const auto list = bench.build();
        benchmark::DoNotOptimize(list->isFlattened());
        list->cleanup();
    }
}
BENCHMARK(BM_PlanetListBuild)->Unit(benchmark::kMillisecond);

void BM_PlanetListTap(benchmark::State& state) {
    HudBenchPlanetList bench;
    const auto list = bench.ready ? bench.build() : nullptr;
    if (!list || !list->isFlattened()) {
        state.SkipWithError("no flattened planet list of 20 planets over " VEX_BUNDLED_ART);
        return;
    }
    // Beside every rectangle: each is looked at.
    bench.stage->injectMouse("mouseMove", 1000, 760);
    rt::Event tap("click", false, false);
    for (auto _ : state)
        list->tap(tap);
    list->cleanup();
}
BENCHMARK(BM_PlanetListTap)->Unit(benchmark::kMicrosecond);

// ---- the alliance chat page ----

// The player (42) leads alliance 57 of these members, as its reply sets it.
static void hudBenchJoinAlliance57(const rt::ArrayPtr& members) {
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
        member->set("alliance_rank", rt::Value(id == 42 ? 0 : 4));
        members->push(rt::Value(member));
    }
    hudBenchJoinAlliance57(members);
}

// A poll's reply of `count` new lines from `nextId` on, merged as the service
// merges it; the next id after them.
static int32_t hudBenchAllianceLines(int32_t nextId, int32_t count) {
    auto list = rt::Array::create();
    for (int32_t k = 0; k < count; ++k, ++nextId) {
        auto object = rt::Object::create();
        object->set("id", rt::Value(nextId));
        object->set("player_id", rt::Value(900001 + nextId % 3));
        object->set("type", rt::Value(1));
        object->set("content", rt::Value("line " + std::to_string(nextId)));
        object->set("timestamp", rt::Value(900000.0 + nextId * 10));
        list->push(rt::Value(object));
    }
    auto data = rt::Array::create();
    data->push(rt::Value(true));
    data->push(rt::Value(list));
    managers::AllianceManager::onMessageCallComplete(nullptr, data);
    return nextId;
}

// The page enabled over the bundled art for a member of alliance 57, with
// `count` chat lines cached (ids from 1, ten seconds apart).
struct HudBenchAllianceChat {
    HudBenchTournamentList<game::hud::AllianceChatPanel> bench{"AllianceChatPanelMC"};
    int32_t nextId = 1;

    explicit HudBenchAllianceChat(int32_t count) {
        if (!bench.list || !bench.list->chatLog())
            return;
        hudBenchJoinAlliance57();
        nextId = hudBenchAllianceLines(nextId, count);
        bench.list->enable();
        game::hud::HudManager::update();
    }
    ~HudBenchAllianceChat() { managers::AllianceManager::reset(); }

    void deliver(int32_t count) { nextId = hudBenchAllianceLines(nextId, count); }
    void redraw() {
        bench.list->updateDisplay();
        game::hud::HudManager::update();
    }
};

void BM_AllianceChatUpdate(benchmark::State& state) {
    HudBenchAllianceChat chat(60);
    if (!chat.bench.list || !chat.bench.list->chatLog() || chat.bench.list->chatLog()->rows().size() != 50) {
        state.SkipWithError("no alliance chat page of 50 rows over " VEX_BUNDLED_ART);
        return;
    }
    const auto& log = *chat.bench.list->chatLog();
    const auto before = log.counts();
    for (auto _ : state) {
        chat.deliver(10);
        chat.redraw();
    }
    // Each poll: ten rows made, ten gone, one layout.
    const auto after = log.counts();
    const auto polls = static_cast<int32_t>(state.iterations());
    if (after.made - before.made != 10 * polls || after.layouts - before.layouts != polls)
        state.SkipWithError("a poll rebuilt rows or laid them out more than once");
}
BENCHMARK(BM_AllianceChatUpdate)->Unit(benchmark::kMicrosecond);

void BM_AllianceChatIdleRedraw(benchmark::State& state) {
    HudBenchAllianceChat chat(60);
    if (!chat.bench.list || !chat.bench.list->chatLog() || chat.bench.list->chatLog()->rows().size() != 50) {
        state.SkipWithError("no alliance chat page of 50 rows over " VEX_BUNDLED_ART);
        return;
    }
    const auto& log = *chat.bench.list->chatLog();
    chat.redraw();
    const auto before = log.counts();
    for (auto _ : state)
        chat.redraw();
    if (log.counts().layouts != before.layouts || log.counts().made != before.made)
        state.SkipWithError("a redraw with nothing new touched the rows");
}
BENCHMARK(BM_AllianceChatIdleRedraw)->Unit(benchmark::kMicrosecond);

// ---- the global chat page ----

// The page enabled over the bundled art with `count` messages of the
// current room cached (ids from 1, ten seconds apart, three authors).
struct HudBenchGlobalChat {
    HudBenchTournamentList<game::hud::GlobalChatPanel> bench{"GlobalChatWindowMC"};
    int32_t nextId = 1;

    explicit HudBenchGlobalChat(int32_t count) {
        if (!bench.list || !bench.list->chatLog())
            return;
        managers::GlobalChatManager::reset();
        managers::GlobalChatManager::setChatLanguage("en");
        deliver(count);
        bench.list->enable();
        game::hud::HudManager::update();
    }
    ~HudBenchGlobalChat() { managers::GlobalChatManager::reset(); }

    // A poll's reply of `count` new messages, merged as the manager merges it.
    void deliver(int32_t count) {
        auto list = rt::Array::create();
        for (int32_t k = 0; k < count; ++k, ++nextId) {
            auto object = rt::Object::create();
            object->set("id", rt::Value(nextId));
            object->set("type", rt::Value(1));
            object->set("authorId", rt::Value(900001 + nextId % 5));
            object->set("authorName", rt::Value("A" + std::to_string(nextId % 5)));
            object->set("content", rt::Value("line " + std::to_string(nextId)));
            object->set("creationTime", rt::Value(900000.0 + nextId * 10));
            list->push(rt::Value(object));
        }
        auto data = rt::Array::create();
        data->push(rt::Value(true));
        data->push(rt::Value(list));
        managers::GlobalChatManager::onGetMessagesComplete(nullptr, data);
    }
    void redraw() {
        bench.list->updateDisplay();
        game::hud::HudManager::update();
    }
};

void BM_GlobalChatUpdate(benchmark::State& state) {
    HudBenchGlobalChat chat(60);
    if (!chat.bench.list || !chat.bench.list->chatLog() || chat.bench.list->chatLog()->rows().size() != 50) {
        state.SkipWithError("no global chat page of 50 rows over " VEX_BUNDLED_ART);
        return;
    }
    const auto& log = *chat.bench.list->chatLog();
    const auto before = log.counts();
    for (auto _ : state) {
        chat.deliver(5);
        chat.redraw();
    }
    // Each poll: five rows made, five gone, one layout.
    const auto after = log.counts();
    const auto polls = static_cast<int32_t>(state.iterations());
    if (after.made - before.made != 5 * polls || after.layouts - before.layouts != polls)
        state.SkipWithError("a poll rebuilt rows or laid them out more than once");
}
BENCHMARK(BM_GlobalChatUpdate)->Unit(benchmark::kMicrosecond);

void BM_GlobalChatMuteAuthor(benchmark::State& state) {
    HudBenchGlobalChat chat(50);
    if (!chat.bench.list || !chat.bench.list->chatLog() || chat.bench.list->chatLog()->rows().size() != 50) {
        state.SkipWithError("no global chat page of 50 rows over " VEX_BUNDLED_ART);
        return;
    }
    auto& log = *chat.bench.list->chatLog();
    // One author in five: ten of the fifty rows darken and come back.
    for (auto _ : state) {
        log.onPlayerMuted(900001);
        log.onPlayerUnmuted(900001);
    }
    log.onPlayerMuted(900001);
    int32_t dark = 0;
    for (const auto& row : log.rows())
        dark += game::hud::GlobalChatScrollCollection::isDarkened(*row->getDisplay()) ? 1 : 0;
    if (dark != 10)
        state.SkipWithError("muting one author did not darken exactly their ten rows");
}
BENCHMARK(BM_GlobalChatMuteAuthor)->Unit(benchmark::kMicrosecond);

// ---- the alliance window's member list ----

// The list over the bundled art bound to the player's alliance 57 of 50
// members (medals all different), as the alliance panel binds it.
struct HudBenchMemberList {
    HudBenchTournamentList<game::hud::AllianceMemberScrollCollection> bench{"AllianceMemberListMC"};

    HudBenchMemberList() {
        if (!bench.list)
            return;
        auto members = rt::Array::create();
        for (int32_t index = 0; index < 50; ++index) {
            auto member = rt::Object::create();
            member->set("player_id", rt::Value(index == 0 ? 42 : 900000 + index));
            member->set("name", rt::Value("M" + std::to_string(index)));
            member->set("alliance_id", rt::Value(57));
            member->set("alliance_rank", rt::Value(index == 0 ? 0 : 4));
            member->set("medals", rt::Value((index * 37) % 50 * 10));
            members->push(rt::Value(member));
        }
        hudBenchJoinAlliance57(members);
        game::hud::HudVariableManager::addToHash(bench.list->getRootName() + ".alliance",
                                                 game::hud::AllianceBinding::of(managers::AllianceManager::playerAlliance()));
    }
    ~HudBenchMemberList() { managers::AllianceManager::reset(); }
};

void BM_MemberListRebuild50(benchmark::State& state) {
    HudBenchMemberList members;
    if (!members.bench.list) {
        state.SkipWithError("no member list over " VEX_BUNDLED_ART);
        return;
    }
    for (auto _ : state) {
        members.bench.list->rebuildCollection();
        game::hud::HudManager::update();
    }
    if (members.bench.list->rows().size() != 50)
        state.SkipWithError("not 50 rows");
}
BENCHMARK(BM_MemberListRebuild50)->Unit(benchmark::kMicrosecond);

void BM_MemberRowRedraw(benchmark::State& state) {
    HudBenchMemberList members;
    if (!members.bench.list) {
        state.SkipWithError("no member list over " VEX_BUNDLED_ART);
        return;
    }
    members.bench.list->rebuildCollection();
    game::hud::HudManager::update();
    const auto rows = members.bench.list->rows();
    if (rows.size() != 50) {
        state.SkipWithError("not 50 rows");
        return;
    }
    const auto& row = rows[7];
    for (auto _ : state) {
        row->updateDisplay();
        game::hud::HudManager::update();
    }
}
BENCHMARK(BM_MemberRowRedraw)->Unit(benchmark::kMicrosecond);

// ---- the inbox's list and the gift rows ----

// A battle record of bundled species, as the server stores it.
static std::string hudBenchBattleRecordText() {
    auto record = std::make_shared<game::battle::BattleRecordData>();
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
    side(record->m_EnemyMonsters, {712, 21, 484, 711, 712, 21});
    return game::battle::BattleRecordData::toString(*record);
}

// One loader frame of the defence log: three rows built with their decoded
// records (the list rebuilt between frames, untimed).
void BM_InboxLoaderFrame(benchmark::State& state) {
    HudBenchTournamentList<game::hud::HudElement> bench("InboxDialogHolderMC");
    if (!bench.stage) {
        state.SkipWithError("no home over " VEX_BUNDLED_ART);
        return;
    }
    game::battle::BattleRecordData::init();
    const std::string recordText = hudBenchBattleRecordText();
    auto log = rt::Array::create();
    auto players = rt::Array::create();
    for (int32_t k = 0; k < 3; ++k) {
        auto entry = rt::Object::create();
        entry->set("battleId", rt::Value(500 + k));
        entry->set("battleType", rt::Value(managers::PvpManager::kBattleTypePvp));
        entry->set("attackerId", rt::Value(77 + k));
        entry->set("defenderId", rt::Value(42));
        entry->set("battleTime", rt::Value(static_cast<int32_t>(managers::TimeManager::getServerTime()) - 600 - k));
        entry->set("finalized", rt::Value(1));
        entry->set("record", rt::Value(recordText));
        log->push(rt::Value(entry));
    }
    for (const int32_t id : {42, 77, 78, 79}) {
        auto player = rt::Object::create();
        player->set("player_id", rt::Value(id));
        player->set("username", rt::Value("P" + std::to_string(id)));
        players->push(rt::Value(player));
    }
    managers::PlayerInfoManager::playerInfosFromArray(players);
    auto reply = rt::Array::create();
    reply->push(rt::Value(true));
    reply->push(rt::Value(log));
    managers::PvpManager::onBattleLogReply(reply);
    // The summaries on their records, as the log's lookup leaves them.
    for (const auto& record : managers::PvpManager::battleLog()) {
        record->m_AttackerPlayerInfo = managers::PlayerInfoManager::findCached(record->m_AttackerId);
        record->m_DefenderPlayerInfo = managers::PlayerInfoManager::findCached(record->m_DefenderId);
    }
    auto screen = rt::Sprite::create();
    screen->setName("inbox");
    bench.stage->addChild(screen);
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        auto art = art::ArtLibrary::create("InboxScrollCollectionMC");
        if (!art) {
            state.ResumeTiming();
            state.SkipWithError("no InboxScrollCollectionMC in " VEX_BUNDLED_ART);
            break;
        }
        screen->addChild(art);
        game::hud::HudManager::checkDisplay(art, holder.get(), true);
        auto list = holder->getChildElement<game::hud::InboxScrollCollection>();
        game::hud::HudManager::update();
        state.ResumeTiming();
        bench.stage->runFrameEvents();
        state.PauseTiming();
        rows = list ? list->rowElements().size() : 0;
        // The clean-up releases the list's wait.
        holder->cleanup();
        screen->removeChild(art.get());
        state.ResumeTiming();
        if (rows != 3) {
            state.SkipWithError("the loader's first frame did not place three rows");
            break;
        }
    }
    managers::PvpManager::reset();
    managers::PlayerInfoManager::reset();
}
BENCHMARK(BM_InboxLoaderFrame)->Unit(benchmark::kMicrosecond);

// One player gift row made and converted over the bundled art, bound to its gift.
void BM_GiftRowBuild(benchmark::State& state) {
    HudBenchTournamentList<game::hud::HudElement> bench("GiftRowHolderMC");
    if (!bench.stage) {
        state.SkipWithError("no home over " VEX_BUNDLED_ART);
        return;
    }
    auto gift = std::make_shared<managers::vo::GiftVO>();
    gift->m_GiftType = managers::vo::GiftVO::kGiftTypeRune;
    gift->m_GiftValue = 7;
    gift->m_GiftStatus = managers::vo::GiftVO::kGiftStatusGiven;
    gift->m_TheGiver = std::make_shared<managers::PlayerInfoVO>(501);
    gift->m_TheGiver->m_Name = "Bea";
    auto screen = rt::Sprite::create();
    screen->setName("gifts");
    bench.stage->addChild(screen);
    auto holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
    bool made = true;
    for (auto _ : state) {
        auto art = art::ArtLibrary::create("GiftInboxObjectMC");
        if (!art) {
            made = false;
            break;
        }
        screen->addChild(art);
        const std::string key = holder->getHudElementName("gift", art->name());
        game::hud::HudVariableManager::addToHash(key, rt::Value(gift));
        game::hud::HudManager::checkDisplay(art, holder.get(), true);
        made = made && holder->getChildElement<game::hud::GiftInboxElement>() != nullptr;
        state.PauseTiming();
        holder->cleanup();
        screen->removeChild(art.get());
        game::hud::HudVariableManager::removeHashValue(key);
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        state.ResumeTiming();
    }
    if (!made)
        state.SkipWithError("no gift row over " VEX_BUNDLED_ART);
    holder->cleanup();
}
BENCHMARK(BM_GiftRowBuild)->Unit(benchmark::kMicrosecond);

// ---- the battle log row and the chat's replay card ----

// A raid of 42 on 77 with the bench's record (the row shows the defender's
// six pets), as the server's log entry brings it, and both players'
// summaries cached.
static std::shared_ptr<managers::vo::BattleLogRecordVO> hudBenchRaid(const std::string& recordText) {
    auto players = rt::Array::create();
    for (const int32_t id : {42, 77}) {
        auto player = rt::Object::create();
        player->set("player_id", rt::Value(id));
        player->set("username", rt::Value("P" + std::to_string(id)));
        players->push(rt::Value(player));
    }
    managers::PlayerInfoManager::playerInfosFromArray(players);
    auto entry = rt::Object::create();
    entry->set("battleId", rt::Value(500));
    entry->set("battleType", rt::Value(managers::PvpManager::kBattleTypePvp));
    entry->set("attackerId", rt::Value(42));
    entry->set("defenderId", rt::Value(77));
    entry->set("battleTime", rt::Value(static_cast<int32_t>(managers::TimeManager::getServerTime()) - 3725));
    entry->set("finalized", rt::Value(1));
    entry->set("starRating", rt::Value(5));
    entry->set("lunarStolen", rt::Value(1234));
    entry->set("record", rt::Value(recordText));
    auto record = managers::PvpManager::recordFromObject(rt::Value(entry));
    if (record) {
        record->m_AttackerPlayerInfo = managers::PlayerInfoManager::findCached(42);
        record->m_DefenderPlayerInfo = managers::PlayerInfoManager::findCached(77);
    }
    return record;
}

// A row of the inbox over the bundled art, bound to a record as the inbox binds it.
struct HudBenchBattleRow {
    HudBenchTournamentList<game::hud::HudElement> bench{"BattleLogRowHolderMC"};
    std::shared_ptr<rt::Sprite> screen;
    std::shared_ptr<game::hud::HudElement> holder;
    std::shared_ptr<rt::DisplayObject> art;
    std::string key;

    HudBenchBattleRow() {
        if (!bench.stage)
            return;
        game::battle::BattleRecordData::init();
        screen = rt::Sprite::create();
        screen->setName("inbox");
        bench.stage->addChild(screen);
    }
    ~HudBenchBattleRow() {
        drop();
        managers::PlayerInfoManager::reset();
    }
    void bind(const std::shared_ptr<managers::vo::BattleLogRecordVO>& record) {
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        art = art::ArtLibrary::create("BattleAttackRecordMC");
        if (!art)
            return;
        screen->addChild(art);
        key = holder->getHudElementName("attackRecord", art->name());
        game::hud::HudVariableManager::addToHash(
            key, rt::Value(std::make_shared<game::hud::dialog::PendingArgument>(record, "$battleLogRecord", record->m_Id)));
    }
    std::shared_ptr<game::hud::BattleAttackRecord> make() {
        if (!art)
            return nullptr;
        game::hud::HudManager::checkDisplay(art, holder.get(), true);
        game::hud::HudManager::update();
        return holder->getChildElement<game::hud::BattleAttackRecord>();
    }
    void drop() {
        if (holder)
            holder->cleanup();
        if (art)
            screen->removeChild(art.get());
        if (!key.empty())
            game::hud::HudVariableManager::removeHashValue(key);
        holder.reset();
        art.reset();
        key.clear();
    }
    static size_t pets(const game::hud::BattleAttackRecord& row) {
        size_t count = 0;
        for (const auto& pet : row.pets())
            count += pet ? 1 : 0;
        return count;
    }
};

// A row's first redraw: the record decoded, six portraits built, the texts set.
void BM_BattleLogRowFirstRedraw(benchmark::State& state) {
    HudBenchBattleRow row;
    if (!row.bench.stage) {
        state.SkipWithError("no home over " VEX_BUNDLED_ART);
        return;
    }
    const std::string recordText = hudBenchBattleRecordText();
    bool made = true;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh record each time: its decoding and portraits are not kept from the last one.
        const auto record = hudBenchRaid(recordText);
        if (!record) {
            made = false;
            state.ResumeTiming();
            break;
        }
        row.bind(record);
        state.ResumeTiming();
        const auto built = row.make();
        state.PauseTiming();
        made = made && built && built->battleRecord() && HudBenchBattleRow::pets(*built) == 6;
        row.drop();
        state.ResumeTiming();
        if (!made)
            break;
    }
    if (!made)
        state.SkipWithError("the row did not decode its record into six portraits over " VEX_BUNDLED_ART);
}
BENCHMARK(BM_BattleLogRowFirstRedraw)->Unit(benchmark::kMicrosecond);

// The same record's row redrawn: nothing decoded or built again.
void BM_BattleLogRowRedraw(benchmark::State& state) {
    HudBenchBattleRow row;
    if (!row.bench.stage) {
        state.SkipWithError("no home over " VEX_BUNDLED_ART);
        return;
    }
    const auto record = hudBenchRaid(hudBenchBattleRecordText());
    if (!record) {
        state.SkipWithError("the raid's entry made no record");
        return;
    }
    row.bind(record);
    const auto made = row.make();
    if (!made || HudBenchBattleRow::pets(*made) != 6) {
        state.SkipWithError("no row of six portraits over " VEX_BUNDLED_ART);
        return;
    }
    const auto first = made->pets()[0];
    for (auto _ : state) {
        made->updateDisplay();
        game::hud::HudManager::update();
    }
    if (made->pets()[0] != first)
        state.SkipWithError("a redraw of the same record built its portraits again");
}
BENCHMARK(BM_BattleLogRowRedraw)->Unit(benchmark::kMicrosecond);

// One second's tick of a chat card waiting for its opponent's summary.
void BM_ReplayShareTick(benchmark::State& state) {
    HudBenchTournamentList<game::hud::HudElement> bench("ReplayShareHolderMC");
    if (!bench.stage || !managers::TimeManager::secondTimer()) {
        state.SkipWithError("no home with a second timer over " VEX_BUNDLED_ART);
        return;
    }
    game::battle::BattleRecordData::init();
    auto message = std::make_shared<managers::vo::AllianceMessageVO>();
    message->m_ReplayRecord = hudBenchRaid(hudBenchBattleRecordText());
    // The opponent's summary has not come: the card checks each second.
    managers::PlayerInfoManager::reset();
    auto screen = rt::Sprite::create();
    screen->setName("chat");
    bench.stage->addChild(screen);
    auto holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
    auto art = art::ArtLibrary::create("ReplayShareMC");
    if (!art || !message->m_ReplayRecord) {
        state.SkipWithError("no ReplayShareMC in " VEX_BUNDLED_ART);
        holder->cleanup();
        return;
    }
    screen->addChild(art);
    const std::string key = holder->getHudElementName("chatMessage", art->name());
    game::hud::HudVariableManager::addToHash(key, game::hud::AllianceMessageBinding::of(message));
    game::hud::HudManager::checkDisplay(art, holder.get(), true);
    game::hud::HudManager::update();
    const auto card = holder->getChildElement<game::hud::ReplayShare>();
    if (!card || !card->isWaiting()) {
        state.SkipWithError("the card does not wait for its opponent");
        holder->cleanup();
        return;
    }
    rt::Event tick(rt::Event::kTimer);
    for (auto _ : state) {
        managers::TimeManager::secondTimer()->dispatchEvent(tick);
        game::hud::HudManager::update();
    }
    if (!card->isWaiting())
        state.SkipWithError("the card stopped waiting without its opponent");
    holder->cleanup();
    game::hud::HudVariableManager::removeHashValue(key);
}
BENCHMARK(BM_ReplayShareTick)->Unit(benchmark::kMicrosecond);

// ---- the chat window ----

// The window over the bundled art under a host at x 0, taken off as the
// hosts take it off while closed, for the player of alliance 57 with
// `lines` chat lines cached; time moves only when the bench moves it.
struct HudBenchChatWindow {
    HudBenchTournamentList<game::hud::HudElement> bench{"ChatWindowHolderMC"};
    std::shared_ptr<HudBenchClock> clock = std::make_shared<HudBenchClock>();
    std::shared_ptr<rt::Clock> previousClock;
    std::shared_ptr<rt::Sprite> screen;
    std::shared_ptr<game::hud::HudElement> holder;
    std::shared_ptr<rt::DisplayObject> art;
    std::shared_ptr<game::hud::ChatWindow> window;

    explicit HudBenchChatWindow(int32_t lines) {
        if (!bench.stage)
            return;
        previousClock = rt::setClock(clock);
        game::hud::ChatWindow::reset();
        hudBenchJoinAlliance57();
        hudBenchAllianceLines(1, lines);
        screen = rt::Sprite::create();
        screen->setName("chatHost");
        bench.stage->addChild(screen);
        holder = game::hud::HudElement::create<game::hud::HudElement>(screen, nullptr);
        art = art::ArtLibrary::create("ChatWindowDialogMC");
        if (!art)
            return;
        art->setX(-600);
        screen->addChild(art);
        game::hud::HudManager::checkDisplay(art, holder.get(), true);
        game::hud::HudManager::update();
        window = holder->getChildElement<game::hud::ChatWindow>();
        screen->removeChild(art.get());
    }
    ~HudBenchChatWindow() {
        if (holder)
            holder->cleanup();
        game::hud::ChatWindow::reset();
        managers::AllianceManager::reset();
        if (previousClock)
            rt::setClock(previousClock);
    }
    // The host's open: the window back on its display, then extend.
    void open() {
        if (!art->parent())
            screen->addChild(art);
        window->extend();
    }
    // One "enterFrame" 33 ms on.
    void frame() {
        clock->m_Now += 33;
        bench.stage->runFrameEvents();
    }
};

// One step of the slide in.
void BM_ChatWindowSlideStep(benchmark::State& state) {
    HudBenchChatWindow chat(0);
    if (!chat.window) {
        state.SkipWithError("no chat window over " VEX_BUNDLED_ART);
        return;
    }
    chat.open();
    // The first frame after extend moves nothing (no time has passed).
    chat.bench.stage->runFrameEvents();
    int64_t steps = 0;
    for (auto _ : state) {
        // A 1 ms step: the slide (600 units at 2700 a second) lasts past any run.
        chat.clock->m_Now += 1;
        chat.bench.stage->runFrameEvents();
        ++steps;
        if (!chat.window->isSliding()) {
            state.PauseTiming();
            chat.window->getDisplay()->setX(chat.window->startX());
            chat.window->retract();
            chat.window->getDisplay()->setX(chat.window->startX());
            chat.open();
            chat.bench.stage->runFrameEvents();
            state.ResumeTiming();
        }
    }
    if (steps > 0 && chat.window->getDisplay()->x() <= chat.window->startX() && chat.window->isSliding())
        state.SkipWithError("the steps did not move the window");
}
BENCHMARK(BM_ChatWindowSlideStep)->Unit(benchmark::kMicrosecond);

// The whole slide in at 33 ms a frame, ending with the alliance page of 50 lines enabled.
void BM_ChatWindowOpenToEnabled(benchmark::State& state) {
    HudBenchChatWindow chat(60);
    if (!chat.window || !chat.window->allianceChatPanel()) {
        state.SkipWithError("no chat window with an alliance page over " VEX_BUNDLED_ART);
        return;
    }
    size_t rows = 0;
    for (auto _ : state) {
        chat.open();
        for (int frame = 0; frame < 40 && chat.window->isSliding(); ++frame)
            chat.frame();
        game::hud::HudManager::update();
        state.PauseTiming();
        const auto& log = chat.window->allianceChatPanel()->chatLog();
        rows = log ? log->rows().size() : 0;
        const bool enabled = chat.window->isExtended() && !chat.window->isSliding() &&
                             chat.window->isActivePanel(game::hud::ChatWindow::kChatPanelAlliance);
        // Closed again, off the display, for the next opening.
        chat.window->retract();
        for (int frame = 0; frame < 40 && chat.window->isSliding(); ++frame)
            chat.frame();
        state.ResumeTiming();
        if (!enabled || rows != 50) {
            state.SkipWithError("the slide did not end on the alliance page of 50 rows");
            break;
        }
    }
}
BENCHMARK(BM_ChatWindowOpenToEnabled)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
