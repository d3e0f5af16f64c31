/*
 * Holds the whole tutorial script as static methods over one shared State record, so every call
 * sees what earlier calls left behind. Callers register screen objects under the kTarget names.
 * Each registration or removal re-runs checkArrowDisplay, which picks the object the current
 * tutorial should point at, and update then places the arrow from that stored choice. The registry
 * keeps its objects weakly, so registering one does not extend its life. The remaining
 * declarations cover loading, the position in the script, start and end progress, dialogs, and
 * yes-or-no questions about features.
 */
#pragma once

#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
// Forward declarations are enough because this header uses these types only through pointers,
// references and smart pointers. A source file that looks inside one of them must include its full
// definition.
class CampaignBattleTag;
class CampaignPlanetTag;
} // namespace engine
namespace gpu2d::display {
class DisplayObject;
}
namespace gpu2d::events {
class Event;
}
namespace rt {
class DisplayObject;
class Event;
class Sprite;
} // namespace rt
namespace managers::vo {
class TutorialDialogTag;
class TutorialSetTag;
class TutorialTag;
class TutorialTarget;
} // namespace managers::vo

namespace managers {

// The onboarding script: the tutorials of the data file's first set run one
// after the other from the player's saved position, each starting when its
// start conditions hold, ending when its end conditions hold and withdrawn
// when its unstart conditions hold. It answers the feature gates that wait
// for tutorials, shows the one-time tutorial dialogs (a bit mask of the
// viewed ones), chooses the scripted first battles, and points an arrow at
// the element the running tutorial names (TutorialManagerTargets.cpp: the
// registry of target objects, their visibility rules, the choice, the
// per-frame placement and the playfield pan). Static; reset() for tests.
class TutorialManager {
public:
    using TagPtr = std::shared_ptr<vo::TutorialTag>;
    using SetPtr = std::shared_ptr<vo::TutorialSetTag>;
    using DialogPtr = std::shared_ptr<vo::TutorialDialogTag>;
    using TargetPtr = std::shared_ptr<vo::TutorialTarget>;
    using NativePtr = std::shared_ptr<rt::DisplayObject>;
    using FrameworkPtr = std::shared_ptr<gpu2d::display::DisplayObject>;

    // A registered target: an object of the native display list or of the
    // 2D framework (at most one set).
    struct Target {
        // Readers test native first and fall back to framework, so an object with both set would
        // be treated as native.
        NativePtr native;
        FrameworkPtr framework;
        // A name never registered and an object already destroyed both give an empty Target, so
        // this one test covers both. Helpers that dereference a Target without checking rely on it
        // having passed.
        explicit operator bool() const { return native || framework; }
        // Compares identity, not content: two Targets are equal when they point at the same
        // objects, and two empty ones are equal as well.
        bool operator==(const Target& other) const {
            return native == other.native && framework == other.framework;
        }
    };

    static constexpr std::string_view kDataKeyTags = "TutorialManager.s_TutorialTags";
    static constexpr std::string_view kDataKeySetTags = "TutorialManager.s_TutorialSetTags";
    static constexpr std::string_view kDataKeyDialogTags = "TutorialManager.s_TutorialDialogTags";

    static constexpr std::string_view kEventStartTutorial = "kEventStartTutorial";
    static constexpr std::string_view kEventFinishTutorial = "kEventFinishTutorial";
    static constexpr std::string_view kEventUnstartTutorial = "kEventUnstartTutorial";

    // ---- tutorials ----
    static constexpr int32_t kTutorialBuyBreeder = 46;
    static constexpr int32_t kTutorialFinishBreeding = 57;
    static constexpr int32_t kTutorialTrainBeastStart = 315;
    static constexpr int32_t kTutorialTrainBeastEnd = 75;
    static constexpr int32_t kTutorialAutoBattle = 258;
    static constexpr int32_t kTutorial013_FinishInceptis_B = 64;
    static constexpr int32_t kTutorialAddBeastFour = 22;
    // Same value as kTutorial013_FinishInceptis_B, so the two names cannot be separate cases of
    // one switch.
    static constexpr int32_t kTutorialLAST = 64;
    // A battle id: the battle that finishes the tutorials.
    static constexpr int32_t kTutorialLastBattleId = 334;
    // Both save markers are negative, so neither can equal one of the positive tutorial ids listed
    // above.
    static constexpr int32_t kTutorialSaveIdDefault = -1;
    static constexpr int32_t kTutorialSaveIdEnd = -2;

    // ---- tutorial dialogs ----
    static constexpr int32_t kDialogIntro = 85;
    static constexpr int32_t kDialogEvolution = 462;
    static constexpr int32_t kDialogSpaceship = 484;
    static constexpr int32_t kDialogCrystallizer = 304;
    static constexpr int32_t kDialogFusion = 275;
    static constexpr int32_t kDialogLab = 290;
    static constexpr int32_t kDialogUncommonEgg = 325;
    static constexpr int32_t kDialogMission = 417;
    static constexpr int32_t kDialogEndOne = 205;
    static constexpr int32_t kDialogEndTwo = 190;
    static constexpr int32_t kDialogShieldUp = 355;
    static constexpr int32_t kDialogEggIncubatorFull = 505;
    static constexpr int32_t kDialogEditTeam = 37;
    static constexpr int32_t kDialogBreedingBattle = 309;
    static constexpr int32_t kDialogPvpUnlocked = 283;
    static constexpr int32_t kDialogFirstRune = 395;
    static constexpr int32_t kDialogEnteredPvp = 319;
    static constexpr int32_t kDialogShipUpgradeNeeded = 381;
    static constexpr int32_t kDialogShipEdited = 445;
    static constexpr int32_t kDialogAllianceChallenge = 142;
    static constexpr int32_t kDialogRecommendCrystallizer = 67;
    static constexpr int32_t kDialogFuseBeastNotMax = 496;
    static constexpr int32_t kDialogFuseFeederNotMax = 4;
    static constexpr int32_t kDialogCrystalizeLowBeast = 316;
    static constexpr int32_t kDialogLowCrystal = 259;
    static constexpr int32_t kDialogDailyBonus = 188;
    static constexpr int32_t kDialogFirstCosmicDust = 328;
    static constexpr int32_t kDialogTalismanEquip = 183;
    static constexpr int32_t kDialogTalismanCraft = 367;
    static constexpr int32_t kDialogTalismanModify = 292;
    static constexpr int32_t kDialogCrystalizeTopTen = 119;
    static constexpr int32_t kDialogTournamentSignup = 7;
    static constexpr int32_t kDialogTournamentStart = 134;
    static constexpr int32_t kDialogPrecisionModeUnlocked = 173;

    // ---- arrow directions ----
    static constexpr std::string_view kTargetDirectionTopLeft = "top left";
    // convertBounds compares these strings exactly. The three top directions anchor the arrow on
    // the lower edge of the target's bounds, the three bottom ones on the upper edge.
    static constexpr std::string_view kTargetDirectionTopCenter = "top center";
    static constexpr std::string_view kTargetDirectionTopRight = "top right";
    static constexpr std::string_view kTargetDirectionBottomLeft = "bottom left";
    static constexpr std::string_view kTargetDirectionBottomCenter = "bottom center";
    static constexpr std::string_view kTargetDirectionBottomRight = "bottom right";
    // Has no branch of its own in convertBounds: like an unknown string, it falls through to the
    // center of the bounds.
    static constexpr std::string_view kTargetDirectionNone = "none";

    // ---- target names ----
    static constexpr std::string_view kTargetStoreButton = "store button";
    // A name is the key both for addTarget and for the m_Target text of a tutorial's target entry.
    // Changing a literal here without changing the matching data leaves the arrow with no object
    // to find.
    static constexpr std::string_view kTargetBuildingTab = "building tab";
    static constexpr std::string_view kTargetHabitatButton = "store habitat button";
    static constexpr int32_t kTargetHabitatId = 24;
    static constexpr std::string_view kTargetBreederButton = "store breeder button";
    static constexpr int32_t kTargetBreederId = 9;
    static constexpr std::string_view kTargetConfirmBuyTileButton = "confirm buy tile";
    static constexpr std::string_view kTargetStartingHabitat = "starting habitat";
    static constexpr int32_t kTargetStartingHabitatLuid = 24;
    static constexpr std::string_view kTargetHabitatBeastSlot1 = "habitat beast slot 1";
    static constexpr std::string_view kTargetTrainBeastButton = "train beast button";
    static constexpr std::string_view kTargetCampaignButton = "campaign button";
    static constexpr std::string_view kTargetFirstCampaignPlanet = "first campaign planet";
    static constexpr int32_t kTargetFirstCampaignPlanetId = 386;
    static constexpr std::string_view kTargetFirstCampaignStart = "first campaign start battle";
    static constexpr int32_t kTargetFirstCampaignBattleId = 464;
    static constexpr std::string_view kTargetCloseDialog = "close dialog";
    static constexpr std::string_view kTargetConfirmButton = "confirm button";
    static constexpr std::string_view kTargetStartingIncubator = "starting incubator";
    static constexpr int32_t kTargetStartingIncubatorLuid = 5;
    static constexpr std::string_view kTargetIncubatorEggSlot1 = "incubator egg slot 1";
    static constexpr std::string_view kTargetPlaceBeastButton = "place beast button";
    static constexpr std::string_view kTargetPlaceInHabitat = "place in habitat";
    static constexpr std::string_view kTargetFirstBreeder = "first breeder";
    static constexpr std::string_view kTargetStartBreedButton = "start breed button";
    static constexpr std::string_view kTargetSpeedUpBreeding = "speed up breeding";
    static constexpr std::string_view kTargetIncubateButton = "incubate button";
    static constexpr std::string_view kTargetSpaceShip = "space ship";
    static constexpr int32_t kTargetStartingSpaceShipLuid = 10;
    static constexpr std::string_view kTargetCreatePartyButton = "create party button";
    static constexpr std::string_view kTargetRandomizeParty = "randomize party";
    static constexpr std::string_view kTargetBreedButton = "breed button";
    static constexpr std::string_view kTargetSkillPointsButton = "skill points button";
    static constexpr std::string_view kTargetFirstSkillPointCollectButton =
        "first skill point collect button";
    static constexpr int32_t kTargetFirstSkillPointId = 329;
    static constexpr std::string_view kTargetPartyWindowHidden = "party window hidden";
    static constexpr std::string_view kTargetPreBattleHidden = "pre battle hidden";
    static constexpr std::string_view kTargetAutoBattleButton = "auto battle button";
    static constexpr std::string_view kTargetBattleNowButton = "battle now button";
    static constexpr std::string_view kTargetFinishConstruction = "finish construction";
    static constexpr std::string_view kTargetBreedingClose = "breeding cloase";
    static constexpr std::string_view kTargetCancelConfirmation = "cancel confirmation";
    static constexpr std::string_view kTargetSpaceshipPet = "spaceship pet";
    static constexpr std::string_view kTargetSpaceshipConfirm = "spaceship confirm";

    // The game modes the visibility rules read.
    static constexpr int32_t GAME_MODE_PLAY = 15;
    // Tested for equality, while GAME_MODE_PLAY also serves as an upper limit in
    // gameInPlayOrLoading, where modes 0 to 14 pass too. Mode 18 fails that test, so a home world
    // target and a campaign planet target are not offered at the same time.
    static constexpr int32_t GAME_MODE_MAP = 18;

    // No instance can exist; what would be member data lives in the State record returned by
    // state().
    TutorialManager() = delete;

    // ---- life cycle ----
    static void registerClassAliases();
    static void init();
    static bool inited();
    static void loadLocal();
    static void loadFinalize();
    // Back to the process's first state: listeners removed, arrows and
    // registry dropped (tests and tools).
    static void reset();

    // ---- lookups and position ----
    static TagPtr getTutorial(int32_t id);
    static SetPtr getTutorialSet(int32_t id);
    static DialogPtr getTutorialDialog(int32_t id);
    static int32_t getTutorialIndex();
    static int32_t getTutorialId();
    static int32_t getTutorialLastId();
    static void setTutorialIndex(int32_t index);
    static void setTutorialLastId(int32_t id);
    static bool tutorialStarted(int32_t tutorialId);
    static bool tutorialComplete(int32_t tutorialId);
    static bool finishedTutorial();
    static int32_t activeTutorialSet();
    static bool inTutorial();
    static int32_t currentTutorial();

    // ---- running ----
    // Every load and every activation: reconciles the saved position with
    // the data, then withdraws a running tutorial or sets the next one up.
    static void onGameLoadComplete();
    static void initTutorials();
    static void setUpActiveTutorial();
    static void startTutorial(int32_t tutorialId);
    static void completeTutorial();
    static void checkUnstart(rt::Event& event);
    static void forceUnstart();
    static void unstartTutorial();
    static void onTutorialStartProgress(const gpu2d::events::Event* event, int32_t id, int32_t progress,
                                        const rt::Value& data);
    static void onTutorialEndProgress(const gpu2d::events::Event* event, int32_t id, int32_t progress,
                                      const rt::Value& data);
    // Skips every tutorial (the debug control, administrator actions).
    static void debugCompleteTutorial();
    static void onStartReload();

    // ---- tutorial dialogs ----
    static void showTutorialDialog(int32_t dialogId);
    static bool isTutorialDialogViewed(int32_t dialogId);
    static void setTutorialDialogViewed(int32_t dialogId);

    // ---- feature gates ----
    static bool showDailyBonus();
    static bool canLevelToMax();
    static bool canEditTeam();
    static bool showGlobalChat();
    static bool canViewTournamentAnnouncementDialogs();
    static bool canAccessArena();
    static bool canFilterBreeder();
    static bool canReBattle();
    static bool canUpgradeBuilding();
    static bool showSocialButton();
    static bool canBreed();
    static bool canCancelBreeding();
    static bool canTrain();
    static bool showLunarCollect();
    static bool canSeeAttackButton();
    static bool showShopButton();
    static bool showShipFilter();
    static bool showTotalControlButton();
    static bool showBattleButton();
    static bool showAutoBattleButton();
    static bool allowClickTarget();
    static bool showBeastPowerDialog();

    // ---- battles ----
    static bool showFirstBattleTutorial();
    static bool showSecondBattleTutorial();
    static bool showThirdBattleTutorial();
    static bool isFinishingTutorial(const engine::CampaignBattleTag* battle);
    static bool canFightBattle(const engine::CampaignPlanetTag& planet);

    // ---- targets and the arrow (TutorialManagerTargets.cpp) ----
    // A null target registers the hidden target (never on the stage).
    static void addTarget(std::string_view name, const NativePtr& target);
    // The overload is chosen by the static type of the pointer. A bare nullptr fits both equally
    // and does not compile, so a caller without an object passes a typed null such as NativePtr().
    static void addTarget(std::string_view name, const FrameworkPtr& target);
    // A null target deletes the entry; another object than the registered one leaves it.
    static void removeTarget(std::string_view name, const NativePtr& target);
    // A null of either type deletes the entry whichever kind of object it holds, because both
    // overloads end in the same unregisterTarget.
    static void removeTarget(std::string_view name, const FrameworkPtr& target);
    // The registered object when its visibility rule allows it.
    static Target getTarget(std::string_view name);
    // Makes the choice but does not follow the object. A change in something the visibility rules
    // read, such as the game mode or the dialog queue, reaches the arrow at the next call and not
    // before.
    static void checkArrowDisplay();
    // Once per frame: places the arrow.
    static void update();
    // Returns a reference to one shared point that the next call overwrites, so copy the result
    // before converting a second rectangle.
    static const rt::Point& convertBounds(const rt::Rectangle& bounds, std::string_view direction);
    // Reads the choice already stored in State, so that must be written first; with no active
    // target it returns at once.
    static void panPlayfield();
    // Creates an arrow only where its pointer is still null, so repeated calls keep the existing
    // objects.
    static void createArrows();
    // A finished touch may have opened or closed something the visibility rules depend on, so it
    // re-runs the choice.
    static void onStageClick(gpu2d::events::Event& event);
    // Takes the current arrow off the display and forgets its object, but keeps the registry and
    // both arrow objects for later use.
    static void cleanupTutorial();

    // What the arrow shows now (the probe, tests).
    static const NativePtr& activeArrow();
    // Null until createArrows has run. The active arrow is either this one or the text arrow,
    // never a third object.
    static const NativePtr& tutorialArrow();
    static const NativePtr& tutorialArrowText();
    // Locks the weak entry on each call, so it turns empty once the object is destroyed, even
    // while an arrow is still recorded as active.
    static Target activeArrowTarget();
    // The data entry behind the choice, with its text tag, direction and offsets, as opposed to
    // the object on the screen.
    static const TargetPtr& activeTarget();
    // The bounds of the current frame; nothing when the target is off the stage.
    static const std::optional<rt::Rectangle>& arrowBounds();
    // Looks for the key only, so it stays true for a name whose object has been destroyed.
    static bool hasRegisteredTarget(std::string_view name);
    // Skips the visibility rules that getTarget applies; empty for an unknown name or a destroyed
    // object.
    static Target registeredTarget(std::string_view name);

private:
    // The stored, weak form of Target. It must be locked before the object can be used.
    struct Entry {
        std::weak_ptr<rt::DisplayObject> native;
        std::weak_ptr<gpu2d::display::DisplayObject> framework;
        // The result holds strong references, so the object stays alive for as long as the caller
        // keeps the Target.
        Target lock() const { return {native.lock(), framework.lock()}; }
        // Compares ownership instead of locked pointers, since locking would make any two dead
        // entries look alike.
        bool same(const Entry& other) const;
    };

    static void dispatch(std::string_view type, const rt::Value& payload);
    static void removeRunningListeners(int32_t id);
    static int32_t positionInSet(int32_t tutorialId);
    // Adds no logic of its own, so a change to tutorialComplete reaches the callers of this short
    // form too.
    static bool complete(int32_t id) { return tutorialComplete(id); }
    static bool started(int32_t id) { return tutorialStarted(id); }
    // Both addTarget overloads end here. A second registration under the same name replaces the
    // first.
    static void registerTarget(std::string_view name, Entry entry);
    static void unregisterTarget(std::string_view name, const Target& target);
    // On true, s_ArrowBounds holds the new rectangle. On false it still holds the old one, and the
    // caller has to clear it, as update does.
    static bool computeBounds(const Target& target);
    static bool gameInPlayOrLoading();
    // Does nothing while there is no stage or while the listener is already on, so it may be
    // called repeatedly.
    static void addStageListener();

    // The default values describe the state before anything is loaded: empty lists, no running
    // tutorial, no listeners and no arrows.
    struct State {
        std::vector<TagPtr> s_TutorialTags;
        // Holds shared pointers, so the map and the list above can refer to the same tag without a
        // copy.
        std::unordered_map<int32_t, TagPtr> s_TutorialHash;
        std::vector<SetPtr> s_TutorialSetTags;
        std::unordered_map<int32_t, SetPtr> s_TutorialSetHash;
        std::vector<DialogPtr> s_TutorialDialogTags;
        std::unordered_map<int32_t, DialogPtr> s_TutorialDialogHash;
        int32_t s_ActiveTutorialSet = 0;
        // Gates the arrow: checkArrowDisplay and update both return at once while this is false.
        // Targets registered meanwhile are stored but not evaluated.
        bool s_InTutorial = false;
        int32_t s_CurrentTutorial = 0;
        bool s_Finished = false;
        bool s_Inited = false;
        bool s_TimerListening = false;
        // Mirrors whether onStageClick is attached to the stage, so that the listener is not added
        // twice.
        bool s_StageListening = false;

        // Weakly: a registrant that goes away without removing its entry
        // leaves nothing dangling.
        std::unordered_map<std::string, Entry> s_TutorialTargets;
        // This strong reference is what keeps the sprite alive. The registry holds it only weakly,
        // so without this member it would be destroyed as soon as addTarget returned.
        std::shared_ptr<rt::Sprite> m_HiddenTarget;
        TargetPtr s_ActiveTarget;
        // Doubles as the memory of the last choice: checkArrowDisplay compares against it and
        // stops when nothing changed. Being weak, it does not keep a removed screen object alive.
        Entry s_ActiveArrowTarget;
        // Points to the same object as one of the two arrows below, or is null; it is not a third
        // arrow.
        NativePtr s_ActiveArrow;
        NativePtr s_TutorialArrow;
        NativePtr s_TutorialArrowText;
        // Empty means that the last placement found the target off the stage, or that nothing has
        // been measured yet.
        std::optional<rt::Rectangle> s_ArrowBounds;
        // Storage behind the reference that convertBounds returns.
        rt::Point s_ConvertPoint;
    };
    static State& state();
};

} // namespace managers
