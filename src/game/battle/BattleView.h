#pragma once

#include "gpu2d/display/Sprite.h"
#include "rt/geom/Point.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gpu2d::animation {
class Juggler;
}
namespace gpu2d::display {
class DisplayObject;
class Image;
class Quad;
} // namespace gpu2d::display
namespace gpu2d::events {
class Event;
class TouchEvent;
} // namespace gpu2d::events
namespace gpu2d::text {
class TextField;
}
namespace engine {
class Model;
}
namespace rt {
class Value;
}

namespace game::battle {

class BattleAttackInfo;
class BattleCharge;
class BattleElementWheel;
class BattleEntity;
class BattleItem;
class BattleEvent;
class BattleMonsterHud;
class BattleReadyText;
class BattleSkill;
class BattleStatChange;
class BattleStatusEffect;
class IBattleAttacker;
class StartBattleOptionsVO;
class TimeActiveSimulation;
class ViewEntity;

// The battle on the GPU layer: eight layers (background, fighters, attacks
// and effects, bars and texts, names, touchable HUD, items, the black
// cover), the fighters' graphics and bars, the fade-in and the countdown
// that start the simulation, and what every battle event looks and sounds
// like. It reads the simulation and writes only its start (and, later, its
// speed). The layout every view shares is class-wide: each construction sets
// it from the stage. Files by concern: BattleView.cpp (layout and cells),
// BattleViewLife.cpp (layers, start, update, restart, destroy),
// BattleViewEvents.cpp (event presentation), BattleViewControls.cpp (the
// speed buttons, the element wheel, the names and the item bar).
class BattleView : public gpu2d::display::Sprite {
public:
    static constexpr int32_t kBufferTime = 2;
    static constexpr int32_t kShakeFrameTime = 25;
    static constexpr double kShakeDistance = 30;
    static constexpr double kEntityOffsetX = 0;
    static constexpr double kEntityOffsetY = 40;
    static constexpr double kClickRangeX = 210;
    static constexpr double kClickRangeY = 230;
    static constexpr double kHudPaddingY = 25;
    static constexpr double kFadeSeconds = 0.5;
    static constexpr double kChargeFadeStep = 0.04;
    static constexpr int32_t kReadyTextOffsetX = 40;
    static constexpr int32_t kReadyTextOffsetY = 64;
    static constexpr const char* kBackgroundAnimName = "idle";
    static constexpr const char* kPoolEffects = "battleEffectPool";
    static constexpr const char* kEffectKoTextTag = "ko_text";
    static constexpr const char* kSpeedOneSymbol = "SpeedOneButtonMC";
    static constexpr const char* kSpeedTwoSymbol = "SpeedTwoButtonMC";
    static constexpr const char* kSpeedFourSymbol = "SpeedFourButtonMC";
    static constexpr double kSpeedButtonY = 0.73;
    static constexpr double kNamesBottom = 50;
    static constexpr double kNamesScale = 1.4;
    static constexpr double kItemSpacingX = 100;
    static constexpr double kItemBottom = 70;
    static constexpr double kItemIconSize = 80;
    static constexpr double kItemClickYOffset = -15;
    static constexpr double kItemClickY = 110;
    static constexpr double kItemFadedAlpha = 0.3;
    static constexpr double kItemCooldownBrightness = -0.8;
    static constexpr int32_t kItemCounterSize = 100;
    static constexpr double kItemCounterFontSize = 36;

    // {"scaleX": 1, "scaleY": 1}: one-shot effects, beast and chest art.
    static const rt::Value& effectImageManagerOptions();
    static const rt::Value& monsterImageManagerOptions();

    // The class-wide layout, from a stage W wide and H high.
    static void setLayoutFromStage(double width, double height);
    // The values held before any view was made.
    static void resetForTests();

    // The stage size the layout was last set from.
    static double stageWidth() { return s_StageWidth; }
    static double stageHeight() { return s_StageHeight; }

    // The screen point of a cell: side 1 on the left, side 2 mirrored on the right.
    static rt::Point getScreenPosition(int32_t side, int32_t position);
    // 1 on the left half of the stage, 2 on the right.
    static int32_t getSideAtScreenPosition(double x, double y);
    // The cell 0..5 whose touch box holds the point, or -1.
    static int32_t getPositionAtScreenPosition(double x, double y);

    // A button of the battle's HUD: the art symbol with its texts in the
    // player's language, drawn into one picture (empty without the symbol).
    static std::shared_ptr<gpu2d::display::Sprite> createSymbolButton(const char* symbolName);

    static inline double kSidePlayerX = std::numeric_limits<double>::quiet_NaN();
    static inline double kSidePlayerY = 100;
    static inline double kSideEnemyX = std::numeric_limits<double>::quiet_NaN();
    static inline double kSideEnemyY = 100;
    static inline double kMonsterSpacingX = 210;
    static inline double kMonsterSpacingY = 210;
    static inline double kTreasureBackDistance = 200;

    // ---- hooks ----
    // The coin burst of a hit chest: the picture for an amount of lunar
    // (placed by the view at the chest's cell, on the touchable HUD). Null
    // or an empty answer: no picture, one log line.
    using BurstFactory = std::function<std::shared_ptr<gpu2d::display::DisplayObject>(int32_t amount)>;
    static inline BurstFactory s_CreateBurst;
    // Where the view's presentation lines go ("charge 1:0 -> 2:3", "sound
    // battle_attack_hit", ...): battlerun's --trace-view. Null: nowhere.
    using TraceSink = std::function<void(const std::string&)>;
    static inline TraceSink s_Trace;
    // Overrides the device's low-memory answer (battlerun --low-memory); null: the device's.
    static inline std::function<bool()> s_IsLowMemory;

    enum class State { Covered, Fading, Countdown, Running, Ended, Destroyed };
    static std::string_view stateName(State state);

    // Options may be null.
    BattleView(std::shared_ptr<TimeActiveSimulation> simulation, const StartBattleOptionsVO* options);
    ~BattleView() override;

    virtual void startBattle();
    virtual void restart();
    // Once a frame; nothing while the application is in the background.
    virtual void update();
    virtual void destroy();
    void onBackgroundLoaded(const std::shared_ptr<engine::Model>& model);
    virtual void setPlayersNames(const std::string& first, const std::string& second);

    // ---- speed buttons, wheel, names, item bar (BattleViewControls.cpp) ----
    // The button of the current speed, or none.
    void setSpeedOptionsAvailable(bool available);
    void hideSpeedButton();
    // Speeds 1, 2 and 4 have a button; the frenzy's 3 and 5 none.
    void showSpeedButton();
    // A tap cycles the speed 1, 2, 4, 1; nothing while a dialog is open.
    void onSpeedButtonTouch(gpu2d::events::TouchEvent& event);
    rt::Point getElementChartPos() const;
    // Slot i of n: centre x = W/2 + (i - (n - 1)/2) * 100 * s, y = H - 70.
    rt::Point getScreenPositionForItemIndex(int32_t index) const;
    rt::Point getScreenPositionFromItem(const BattleItem* item) const;
    // The slot whose box (100 * s wide around its centre, H - 110 to H) holds the point.
    std::shared_ptr<BattleItem> getItemAtScreenPosition(double x, double y) const;
    void fadeItem(const BattleItem* item);
    void unfadeItem(const BattleItem* item);
    gpu2d::text::TextField* getItemTimer(const BattleItem* item) const;

    const std::shared_ptr<gpu2d::display::Sprite>& speedOneButton() const { return m_SpeedOneButton; }
    const std::shared_ptr<gpu2d::display::Sprite>& speedTwoButton() const { return m_SpeedTwoButton; }
    const std::shared_ptr<gpu2d::display::Sprite>& speedFourButton() const { return m_SpeedFourButton; }
    const std::shared_ptr<BattleElementWheel>& elementChart() const { return m_ElementChart; }
    const std::shared_ptr<gpu2d::display::Image>& leftPlayerName() const { return m_LeftPlayerName; }
    const std::shared_ptr<gpu2d::display::Image>& rightPlayerName() const { return m_RightPlayerName; }

    ViewEntity* getEntityGraphic(const BattleEntity* entity) const;
    BattleMonsterHud* getMonsterHud(const BattleEntity* entity) const;
    // Where the entity's graphic stands: its cell, 40 lower, plus the graphic's offsets.
    rt::Point getMonsterPosition(const BattleEntity& entity) const;
    BattleEntity* getEntityAtScreenPosition(double x, double y) const;
    void shakeEntity(const BattleEntity* entity);

    State state() const;
    double overlayAlpha() const;
    const std::shared_ptr<TimeActiveSimulation>& simulation() const { return m_Simulation; }

    // ---- what is on screen (tests, battlerun) ----
    const std::shared_ptr<gpu2d::display::Sprite>& backgroundLayer() const { return m_DisplayBackground; }
    const std::shared_ptr<gpu2d::display::Sprite>& monstersLayer() const { return m_DisplayMonsters; }
    const std::shared_ptr<gpu2d::display::Sprite>& effectsLayer() const { return m_DisplayEffects; }
    const std::shared_ptr<gpu2d::display::Sprite>& hudLayer() const { return m_DisplayHud; }
    const std::shared_ptr<gpu2d::display::Sprite>& namesLayer() const { return m_PlayersNames; }
    const std::shared_ptr<gpu2d::display::Sprite>& touchableHudLayer() const { return m_TouchableHud; }
    const std::shared_ptr<gpu2d::display::Sprite>& itemsLayer() const { return m_DisplayItems; }
    const std::shared_ptr<gpu2d::display::Quad>& blackOverlay() const { return m_DisplayBlackOverlay; }
    const std::shared_ptr<engine::Model>& background() const { return m_DisplayImage; }
    const std::shared_ptr<engine::Model>& countdown() const { return m_BattleCountdown; }
    const std::shared_ptr<engine::Model>& lunarFrenzy() const { return m_LunarFrenzy; }
    const std::vector<std::shared_ptr<BattleCharge>>& charges() const { return m_AttackCharges; }
    const std::vector<std::shared_ptr<engine::Model>>& effects() const { return m_Effects; }
    const std::vector<std::shared_ptr<BattleStatChange>>& statChanges() const { return m_StatusNumbers; }
    size_t readyTextCount() const { return m_ReadyTexts.size(); }
    BattleReadyText* getReadyText(const BattleEntity* entity) const;
    const std::vector<std::shared_ptr<gpu2d::display::DisplayObject>>& lunarAnimations() const {
        return m_LunarAnimations;
    }
    gpu2d::animation::Juggler& juggler() const { return *m_Juggler; }

    bool m_ShowLunarFrenzy = true;

protected:
    // ---- life (BattleViewLife.cpp) ----
    virtual void onFadeComplete();
    virtual void onCountdownComplete();
    void updateJuggler();
    void updateHud();
    void updateCharacters();
    void updateTreasure();
    virtual void addEntity(const std::shared_ptr<BattleEntity>& entity);
    void removeEntity(const BattleEntity* entity);
    void addListeners();
    void removeListeners();
    void createCountdown();
    void createSpeedButton();
    void createElementChart();
    void updateItemCounters();
    engine::Model* getItemGraphic(const BattleItem* item) const;
    std::shared_ptr<BattleItem> getItemFromGraphic(const engine::Model* model) const;
    gpu2d::text::TextField* addItemTimer(const std::shared_ptr<BattleItem>& item);
    void checkItemTimers();
    void removeCharge(size_t index);

    // ---- events (BattleViewEvents.cpp) ----
    virtual void onAddEntity(BattleEvent& event);
    virtual void onRemoveEntity(BattleEvent& event);
    virtual void onStartAttack(BattleEvent& event);
    virtual void onKillMonster(BattleEvent& event);
    virtual void onReviveMonster(BattleEvent& event);
    virtual void onTakeDamage(BattleEvent& event);
    virtual void onItemAdded(BattleEvent& event);
    virtual void onItemRemoved(BattleEvent& event);
    virtual void onApplySkill(BattleEvent& event);
    virtual void onApplyStatus(BattleEvent& event);
    virtual void onTakeHeal(BattleEvent& event);
    virtual void onLunarFrenzy(BattleEvent& event);
    virtual void onBattleEnded(BattleEvent& event);
    void onLunarFrenzyComplete();
    void showDamage(const BattleAttackInfo& info);
    void showStatus(const BattleStatusEffect& status);
    void showSkill(const BattleSkill& skill);
    std::shared_ptr<engine::Model> addEffect(const std::string& filename, const std::string& animName,
                                             const gpu2d::display::DisplayObject& target);
    void showStatChange(const BattleEntity& entity, const std::string& text, const std::string& iconFilename,
                        const std::string& traceSuffix = {});
    void removeStatChange(const std::shared_ptr<BattleStatChange>& text);
    void updateAttackCharges();
    void updateEffects();
    void updateStatChanges();
    virtual void updateReadyTexts();
    void addReadyText(const BattleEntity& attacker);
    void removeReadyText(const BattleEntity* entity);
    void createLunarFrenzy();
    void startDance();
    void playSoundAttackStart(const BattleAttackInfo& info);
    void playSound(std::string_view name);
    void playSoundById(int32_t id);
    static bool isLowMemory();
    static void trace(const std::string& line);

    std::shared_ptr<TimeActiveSimulation> m_Simulation;
    std::shared_ptr<engine::Model> m_DisplayImage;
    std::shared_ptr<gpu2d::display::Sprite> m_DisplayBackground;
    std::shared_ptr<gpu2d::display::Sprite> m_DisplayMonsters;
    std::shared_ptr<gpu2d::display::Sprite> m_DisplayEffects;
    std::shared_ptr<gpu2d::display::Sprite> m_DisplayHud;
    std::shared_ptr<gpu2d::display::Sprite> m_PlayersNames;
    std::shared_ptr<gpu2d::display::Sprite> m_TouchableHud;
    std::shared_ptr<gpu2d::display::Sprite> m_DisplayItems;
    std::shared_ptr<gpu2d::display::Quad> m_DisplayBlackOverlay;
    std::shared_ptr<BattleElementWheel> m_ElementChart;

private:
    struct Shown {
        std::shared_ptr<BattleEntity> entity;
        std::shared_ptr<ViewEntity> graphic;
        std::shared_ptr<BattleMonsterHud> bar;
    };
    struct Ready {
        const BattleEntity* entity;
        std::shared_ptr<BattleReadyText> marker;
    };
    struct NextText {
        const BattleEntity* entity;
        int32_t time;
    };
    const Shown* findShown(const BattleEntity* entity) const;
    void addItem(const std::shared_ptr<BattleItem>& item);
    void removeItem(const std::shared_ptr<BattleItem>& item);
    void positionItems();
    void removeItemTimer(const BattleItem* item);
    void positionTimer(const BattleItem* item);
    void destroyControls();

    std::vector<Shown> m_Shown;
    std::vector<std::shared_ptr<BattleMonsterHud>> m_MonsterHuds;
    std::shared_ptr<engine::Model> m_BattleCountdown;
    std::shared_ptr<engine::Model> m_LunarFrenzy;
    std::vector<std::shared_ptr<BattleCharge>> m_AttackCharges;
    std::vector<std::shared_ptr<BattleAttackInfo>> m_AttackInfos;
    std::vector<std::shared_ptr<engine::Model>> m_Effects;
    std::vector<Ready> m_ReadyTexts;
    std::vector<std::shared_ptr<BattleStatChange>> m_StatusNumbers;
    std::vector<NextText> m_EntityStatusStartTime;
    std::vector<std::shared_ptr<gpu2d::display::DisplayObject>> m_LunarAnimations;
    std::unique_ptr<gpu2d::animation::Juggler> m_Juggler;
    // The countdown's animation while it runs on m_Juggler.
    std::shared_ptr<gpu2d::display::DisplayObject> m_CountdownAnimation;
    std::vector<std::pair<std::string, gpu2d::events::EventListener>> m_Listeners;
    gpu2d::events::EventListener m_CountdownListener;
    gpu2d::events::EventListener m_FrenzyListener;
    // Lets the background's load callback and the fade's completion find out
    // whether the view still exists.
    std::shared_ptr<bool> m_Alive;
    std::shared_ptr<gpu2d::display::Sprite> m_SpeedOneButton;
    std::shared_ptr<gpu2d::display::Sprite> m_SpeedTwoButton;
    std::shared_ptr<gpu2d::display::Sprite> m_SpeedFourButton;
    std::vector<std::pair<gpu2d::display::Sprite*, gpu2d::events::EventListener>> m_SpeedListeners;
    std::shared_ptr<gpu2d::display::Image> m_LeftPlayerName;
    std::shared_ptr<gpu2d::display::Image> m_RightPlayerName;
    // In the order the icons arrived; the bar's order is the simulation's.
    std::vector<std::pair<std::shared_ptr<BattleItem>, std::shared_ptr<engine::Model>>> m_ItemHash;
    std::vector<std::pair<std::shared_ptr<BattleItem>, std::shared_ptr<gpu2d::text::TextField>>> m_ItemTimers;
    bool m_BackgroundShown = false;
    bool m_Fading = false;
    bool m_CountingDown = false;
    bool m_Destroyed = false;

    // The stage size the layout was set from (the screen halves).
    static inline double s_StageWidth = std::numeric_limits<double>::quiet_NaN();
    static inline double s_StageHeight = std::numeric_limits<double>::quiet_NaN();
};

} // namespace game::battle
