#pragma once

#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/DefsCatalogue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class BattleBackgroundVO;
class BattleFormationTag;
class BattleTag;
class CampaignPlanetTag;
class DisposableImage;
class Monster;
class Rand;
class RewardTag;
} // namespace engine

namespace managers {

class CampaignPlayer;
class CreaturePlayer;

namespace vo {
class CampaignManagerSettingsVO;
class SpawnInfoVO;
} // namespace vo

// The single-player campaign: the planet, battle, formation, background and
// settings catalogues; which planets and battles are open; the enemy
// line-up of a battle in its formation; the rewards of a won battle (one per
// newly earned star, and by chance one random reward); and the campaign map
// shown through the installed CampaignView. The player's progress lives in
// the player's records (CampaignPlayer). Star ratings are bit masks: 1, 2
// and 4 for the three stars, 7 for all.
class CampaignManager : public engine::DefsCatalogue<CampaignManager, engine::CampaignBattleTag> {
public:
    static constexpr std::string_view kCatalogueName = "CampaignManager";
    static constexpr std::string_view kDataKey = "CampaignManager.m_BattleTags";
    static constexpr std::string_view kDataKeyPlanets = "CampaignManager.m_PlanetTags";
    static constexpr std::string_view kDataKeyFormations = "CampaignManager.m_FormationTags";
    static constexpr std::string_view kDataKeyBackgrounds = "CampaignManager.m_BattleBackgrounds";
    static constexpr std::string_view kDataKeySettings = "CampaignManager.m_CampaignManagerSettings";

    static constexpr std::string_view kDefaultSettingsName = "main";
    static constexpr int32_t s_DefaultBackgroundId = 613;
    static constexpr int32_t kBattleTypeNpc = 0;
    static constexpr int32_t kBattleTypeBattle = 1;
    static constexpr std::string_view kBattleTypeNpcString = "npc";
    static constexpr std::string_view kBattleTypeBattleString = "battle";
    static constexpr int32_t kPositions[] = {0, 1, 2, 3, 4, 5};
    static constexpr int32_t kPositionCount = 6;
    // The egg shown for a spawn no egg fits.
    static constexpr int32_t kDefaultEggLootId = 326;
    static constexpr uint32_t kInitialMapStatusHash = 117708662;
    static constexpr int32_t kBackgroundWidth = 514;
    static constexpr int32_t kBackgroundHeight = 2048;
    // The picture side by side (every other one mirrored, so no seam shows):
    // wide enough to cover the stage behind the map at every stage shape.
    static constexpr int32_t kBackgroundTiles = 3;
    // The campaign map's layer and the tutorial dialogs it opens.
    static constexpr std::string_view kCampaignLayer = "campaignLayer";
    static constexpr int32_t kTutorialDialogPartyInBreeding = 309;
    static constexpr int32_t kTutorialDialogTotalControl = 173;
    static constexpr int32_t kBreedingTutorialMinLevel = 3;
    static constexpr uint32_t kFlushDialogFlags = 1;

    using PlanetPtr = std::shared_ptr<engine::CampaignPlanetTag>;
    using FormationPtr = std::shared_ptr<engine::BattleFormationTag>;
    using BackgroundPtr = std::shared_ptr<engine::BattleBackgroundVO>;
    using SettingsPtr = std::shared_ptr<vo::CampaignManagerSettingsVO>;
    using RewardPtr = std::shared_ptr<engine::RewardTag>;
    // Null (no list) and empty are different answers.
    using RewardList = std::optional<std::vector<RewardPtr>>;
    using MonsterPtr = std::shared_ptr<engine::Monster>;
    using MonsterList = std::vector<MonsterPtr>;

    struct State : engine::DefsState<engine::CampaignBattleTag> {
        engine::DefsList<engine::CampaignPlanetTag> m_PlanetTags;
        engine::DefsList<engine::BattleFormationTag> m_FormationTags;
        engine::DefsList<engine::BattleBackgroundVO> m_BattleBackgrounds;
        engine::DefsList<vo::CampaignManagerSettingsVO> m_CampaignManagerSettings;
        std::unordered_map<int32_t, PlanetPtr> m_PlanetTagHash;
        std::unordered_map<std::string, PlanetPtr> m_PlanetTagNameHash;
        std::unordered_map<int32_t, FormationPtr> m_FormationHash;
        std::unordered_map<int32_t, RecordPtr> m_BattleTagHash;
        std::unordered_map<std::string, RecordPtr> m_BattleTagNameHash;
        std::unordered_map<int32_t, BackgroundPtr> m_BattleBackgroundHash;
        // Every planet and battle counts as open.
        bool s_DebugAllowAllCampaignBattle = false;
        // The map's background, made when a 2D context first exists.
        std::shared_ptr<engine::DisposableImage> s_Background;
        // ---- the map ----
        rt::ObjectPtr s_CampaignHud;
        rt::ObjectPtr s_CampaignPlanets;
        bool s_EnteredPvp = false;
        uint32_t s_MapStatusHash = kInitialMapStatusHash;
    };

    CampaignManager() = delete;

    // ---- life cycle hooks ----
    // The five lists (planets, formations, battles, backgrounds, settings),
    // the indexes, then each battle's background file.
    static void loadLocal();
    static void loadFinalize();
    // Planet titles and battle texts become display texts.
    static void localizeTags();

    // ---- lookups (null when absent) ----
    static RecordPtr getBattleTagById(int32_t id);
    static FormationPtr getFormationTagById(int32_t id);
    static PlanetPtr getCampaignPlanetTagById(int32_t id);
    static BackgroundPtr getBattleBackground(int32_t id);
    // The "main" settings' background, else background 613.
    static BackgroundPtr getPvpBattleBackground();
    static BackgroundPtr getDefaultBattleBackground();
    static RecordPtr getBattleByIndex(int32_t index);
    static PlanetPtr getPlanetFromBattle(int32_t battleId);
    static const engine::DefsList<engine::CampaignPlanetTag>& planetTags() { return state().m_PlanetTags; }
    static void setDebugAllowAllCampaignBattle(bool allow) { state().s_DebugAllowAllCampaignBattle = allow; }

    // The campaign map's background; null until a 2D context exists.
    static std::shared_ptr<engine::DisposableImage> getBackground();

    // ---- drop rules ----
    // Grows with the battles won past this one, up to the tuned cap.
    static double getBonusRuneDropRate(const engine::CampaignBattleTag& battle);
    // The egg of a spawn's rarity and element (or its monster); 326 when none fits.
    static int32_t getEggLootId(const vo::SpawnInfoVO& spawnInfoVO);

    // ---- unlocking ----
    static bool isUnlocked(CampaignPlayer& player, const engine::CampaignPlanetTag& campaignPlanetTag);
    static bool isBattleUnlocked(const engine::CampaignPlanetTag& campaignPlanetTag,
                                 const engine::CampaignBattleTag& battleTag);
    // Records three stars on every battle of the required planets, recursively.
    static void debugUnlockPrerequisitePlanet(const engine::CampaignPlanetTag& campaignPlanetTag);

    // ---- enemy teams ----
    // Six positions: the formation's position of each monster; null where none stands.
    static MonsterList createMonstersFromBattleTag(const engine::BattleTag& battleTag,
                                                   const CreaturePlayer* player, engine::Rand* rand = nullptr,
                                                   bool loadAnims = true);
    // As above, drawn from the default seeded generator; a boss battle's
    // monsters wear their second skin.
    static MonsterList createMonstersFromCampaignBattleTag(const engine::CampaignBattleTag& battleTag,
                                                           const CreaturePlayer* player,
                                                           bool loadAnims = true);
    static MonsterList positionMonsters(const MonsterList& monsters,
                                        const engine::BattleFormationTag* formation);
    // Gives every monster whose definition has two skins or more its second skin.
    static void applySecondSkins(const MonsterList& monsters);

    // ---- battle end ----
    // Pays the stars earned for the first time and perhaps a random reward,
    // then records the rating (stars are never lost). Each reward handed out
    // is a copy of its definition, so granting it changes no definition.
    static RewardList endBattleCallback(bool isVictory, const MonsterList& monsters, uint32_t starRating,
                                        const engine::CampaignPlanetTag& campaignPlanetTag,
                                        const engine::CampaignBattleTag& battleTag);
    // One reward per star bit (1, 2, 4) set in newStars, marked with its star
    // (0, 1, 2); null for no new stars.
    static RewardList giveVictoryAwards(uint32_t newStars, const engine::CampaignBattleTag& battleTag);

    // ---- the campaign map ----
    static void showMap(const PlanetPtr& campaignTag = nullptr, const RecordPtr& battleTag = nullptr,
                        bool removePvpFlag = false, bool firstTimeBossDefeated = false);
    static void hideMap();
    static void initHideMap();
    // The campaign screen's view of the planet; false when there is no
    // campaign screen to show it (nothing opened).
    static bool showSelectedPlanet(const PlanetPtr& campaign);
    static void enableCampaignPlanets();
    static void disableCampaignPlanets();
    static void showPvpScreen(bool startSearch = true);
    static void hidePvpScreen();
    static bool isCampaignHudCovered();
    // Prepares the planet art again when any planet's stars changed since the last time.
    static void onGameLoadComplete();
    static uint32_t mapStatusHash() { return state().s_MapStatusHash; }
    static bool enteredPvp() { return state().s_EnteredPvp; }

private:
    static SettingsPtr getSettingsByName(std::string_view name);
    static BackgroundPtr getSettingsBackground(bool pvp);
    static RewardList giveRandomReward(const engine::CampaignBattleTag& battleTag, RewardList rewards);
    static void initShowMap(const PlanetPtr& campaignTag, const RecordPtr& battleTag, bool removePvpFlag,
                            bool firstTimeBossDefeated);
    static uint32_t calcMapStatusHash(CampaignPlayer& player);
    static void makeBackground();
};

} // namespace managers
