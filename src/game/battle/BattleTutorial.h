#pragma once

#include "game/battle/PlayerBattle.h"

#include "gpu2d/events/EventListener.h"
#include "rt/geom/Point.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class DisposableImage;
class Model;
} // namespace engine
namespace rt {
class Shape;
}
namespace gpu2d::animation {
class Juggler;
class Tween;
} // namespace gpu2d::animation
namespace gpu2d::display {
class DisplayObject;
class Sprite;
} // namespace gpu2d::display
namespace gpu2d::textures {
class Texture;
}

namespace game::battle {

class BattleAttackInfo;
class BattleEntity;
class IBattleEntity;

// The common base of the scripted first battles: a player battle with a
// black veil that has soft round holes over chosen beasts, text boxes, a
// finger that shows the drag from the player's beast to the enemy, and
// damage steering (enemy attacks do half). The scripts hold the simulation
// while they wait; fades and the finger run on the framework's juggler in
// real seconds, so they move while the battle is held.
//
// Layers over the view, in this order and never touchable: veils, finger, texts.
class BattleTutorial : public PlayerBattle {
public:
    static constexpr double kSpotlightSize = 220;
    static constexpr double kAnchorDrop = 20;
    static constexpr double kFingerFadeTime = 0.3;
    static constexpr double kFingerMoveTime = 1.3;
    static constexpr double kFingerPauseTime = 2.0;
    static constexpr double kEnemyDamageFactor = 0.5;
    static constexpr int32_t kTextFontSize = 18;
    static constexpr double kTextX = 58;
    static constexpr double kTextWidth = 332;
    static constexpr double kTextRaise = 5;
    static constexpr const char* kTextBoxSymbol = "TutorialBoxMC";
    static constexpr const char* kFingerImage = "finger pointer";

    explicit BattleTutorial(const StartBattleOptionsVO* options);
    ~BattleTutorial() override;

    // Chooses the followed beast once the battle has started; neither advances
    // the simulation nor updates the view (each script does both itself).
    void updateBattle() override;
    void destroy() override;

    virtual std::shared_ptr<engine::DisposableImage> createTextBox(std::string_view key, int32_t frame);
    virtual void hideText(const std::shared_ptr<engine::DisposableImage>& box);
    virtual void showText(const std::shared_ptr<engine::DisposableImage>& box);
    // Null transition: "linear".
    virtual std::shared_ptr<gpu2d::animation::Tween>
    dimTarget(const std::shared_ptr<gpu2d::display::Sprite>& veil,
              const std::optional<std::string>& transition);
    // Null veil: the holder's first. Null when the veil is not in the holder.
    virtual std::shared_ptr<gpu2d::animation::Tween>
    removeDimTarget(std::shared_ptr<gpu2d::display::Sprite> veil,
                    const std::optional<std::string>& transition);
    virtual void clearDim();
    virtual IBattleTarget* getEnemy() const;
    virtual std::shared_ptr<gpu2d::display::Sprite> createEnemyDim();
    virtual std::shared_ptr<gpu2d::display::Sprite> createTwoBeastDim();
    virtual void showDragAction();
    virtual void removeDragAction();
    virtual void handleStartAttack(BattleAttackInfo& attack);

    // An entity's screen point, moved kAnchorDrop down: where holes are centred.
    static rt::Point anchorOf(const IBattleEntity& entity);

    const std::shared_ptr<gpu2d::display::Sprite>& dimHolder() const { return m_DimHolder; }
    const std::shared_ptr<gpu2d::display::Sprite>& dragHolder() const { return m_DragHolder; }
    const std::shared_ptr<gpu2d::display::Sprite>& textHolder() const { return m_TextHolder; }
    const std::shared_ptr<gpu2d::textures::Texture>& spotlightTexture() const { return m_SpotlightTexture; }
    const std::shared_ptr<engine::Model>& finger() const { return m_Finger; }
    const std::shared_ptr<gpu2d::animation::Tween>& fingerTween() const { return m_FingerTween; }
    const std::shared_ptr<engine::DisposableImage>& tutorialText() const { return m_TutorialText; }
    IBattleAttacker* playerMonster() const { return m_PlayerMonster; }
    const std::optional<rt::Point>& playerPos() const { return m_PlayerPos; }
    bool isDimmed() const { return m_Dimmed; }
    bool isShowingDrag() const { return m_ShowingDrag; }
    int32_t textStage() const { return m_TextStage; }

    // The spotlight's side in pixels at a global scale.
    static int32_t spotlightSizeFor(double scale);
    // The soft hole: clear to 200/255 of the radius, 0.7 black at the rim and outside.
    static std::shared_ptr<rt::Shape> makeSpotlightShape(int32_t size);
    // A soft hole clear to clearRatio/255 of its radius.
    static std::shared_ptr<rt::Shape> makeSpotlightShape(int32_t size, double clearRatio);
    static std::shared_ptr<gpu2d::textures::Texture> makeSpotlightTexture(int32_t size);
    // The stage's size as the veils see it.
    static double stageWidth();
    static double stageHeight();

protected:
    // The veil building blocks: a hole image at an anchor, a quad when it has area.
    void addHole(gpu2d::display::Sprite& veil, const rt::Point& anchor, double& cornerX,
                 double& cornerY) const;
    // The same with another hole texture.
    static void addHole(gpu2d::display::Sprite& veil,
                        const std::shared_ptr<gpu2d::textures::Texture>& texture, const rt::Point& anchor,
                        double& cornerX, double& cornerY);
    void addQuad(gpu2d::display::Sprite& veil, double left, double top, double width, double height) const;
    // The juggler of the running framework; null without one.
    static gpu2d::animation::Juggler* juggler();
    void traceTutorial(const std::string& line) const;
    // A fresh veil at opacity 0, named by its number in this battle (for the trace).
    std::shared_ptr<gpu2d::display::Sprite> newVeil();
    // A stripe of a veil from left to right: a hole at the anchor with quads
    // round it, or one quad over the stripe when there is no anchor.
    void buildStripe(gpu2d::display::Sprite& veil, const std::optional<rt::Point>& anchor, double left,
                     double right) const;
    void traceVeil(const gpu2d::display::Sprite& veil, int32_t id) const;
    std::optional<rt::Point> enemyAnchor() const;

    bool m_Dimmed = false;
    bool m_ShowingDrag = false;
    const double m_MaxAlpha = 0.7;
    const double m_FadeTime = 0.5;
    std::shared_ptr<gpu2d::textures::Texture> m_SpotlightTexture;
    std::shared_ptr<gpu2d::display::Sprite> m_DimHolder;
    std::shared_ptr<gpu2d::display::Sprite> m_DragHolder;
    std::shared_ptr<gpu2d::display::Sprite> m_TextHolder;
    std::shared_ptr<engine::Model> m_Finger;
    std::shared_ptr<gpu2d::animation::Tween> m_FingerTween;
    int32_t m_TextStage = 0;
    std::shared_ptr<engine::DisposableImage> m_TutorialText;
    IBattleAttacker* m_PlayerMonster = nullptr;
    std::optional<rt::Point> m_PlayerPos;

private:
    void createSpotlightTexture();
    void onTextFadeOutComplete(engine::DisposableImage* box);
    void startDragAction();
    void dragFadeInComplete();
    void dragMoveComplete();
    void fadeOutComplete();
    void onStartAttack(gpu2d::events::Event& event);
    // A finger step: a tween on the juggler that runs next when it ends.
    void fingerStep(std::shared_ptr<gpu2d::animation::Tween> tween, void (BattleTutorial::*next)());
    void dropFades(gpu2d::display::Sprite& holder);

    std::vector<std::shared_ptr<engine::DisposableImage>> m_FadingTexts;
    std::vector<std::weak_ptr<engine::DisposableImage>> m_ReleasedTexts;
    // Keeps the followed beast alive for its pointer.
    std::shared_ptr<BattleEntity> m_PlayerEntity;
    int32_t m_VeilCount = 0;
    gpu2d::events::EventListener m_StartAttackListener;
    bool m_TutorialDestroyed = false;
};

// The first battle: order an attack by dragging, watch it charge, then hit the chest.
class BattleTutorialOne : public BattleTutorial {
public:
    static constexpr int32_t kBattleSpeed = 3;
    static constexpr double kPlayerDamageFactor = 5;
    static constexpr const char* kFirstTextKey = "tutorial_charging_0";
    static constexpr const char* kSecondTextKey = "tutorial_charging_1";
    static constexpr const char* kThirdTextKey = "tutorial_charging_2";
    static constexpr const char* kChestTextKey = "tutorial_treasure_0";

    explicit BattleTutorialOne(const StartBattleOptionsVO* options);
    ~BattleTutorialOne() override;

    void updateBattle() override;
    void handleStartAttack(BattleAttackInfo& attack) override;
    void destroy() override;
    virtual void onRemoveDimComplete(const std::shared_ptr<gpu2d::display::Sprite>& veil);
    virtual void dimTargets();

    int32_t attackCount() const { return m_AttackCount; }
    // The middle charging text; the script never selects it.
    void showSecondText();

private:
    void updateDimAndDrag();
    void showFirstText();
    void showThirdText();
    void showChestText();
    void showStageText(int32_t stage, const char* key, int32_t frame, double x, double y);
    void onBattleStarted(gpu2d::events::Event& event);
    void advance();
    void updateView();

    int32_t m_AttackCount = 0;
    gpu2d::events::EventListener m_StartedListener;
};

// The second battle: arrows at the player's beast and at an enemy it is strong
// against, the element chart uncovered while the player drags an order, and a
// hold once only chests are left to tell of the lunar frenzy. Player attacks
// with element advantage do five times their factor.
class BattleTutorialTwo : public BattleTutorial {
public:
    static constexpr double kElementSpotlightSize = 300;
    static constexpr double kPlayerDamageFactor = 5;
    static constexpr double kArrowFadeTime = 0.4;
    // The frenzy hold lasts at least kFrenzyMinFrames + 1 frames (a touch ends it from then
    // on) and at most kFrenzyMaxFrames + 1; frames, not ticks, so battle speed does not shorten it.
    static constexpr int32_t kFrenzyMinFrames = 30;
    static constexpr int32_t kFrenzyMaxFrames = 120;
    static constexpr int32_t kPositionMidFront = 4;
    static constexpr const char* kArrowImage = "tutorial arrow";
    static constexpr const char* kElementTextKey = "tutorial_element_0";
    static constexpr const char* kChartTextKey = "tutorial_element_1";
    static constexpr const char* kFrenzyTextKey = "tutorial_frenzy_1";

    explicit BattleTutorialTwo(const StartBattleOptionsVO* options);
    ~BattleTutorialTwo() override;

    void updateBattle() override;
    void handleStartAttack(BattleAttackInfo& attack) override;
    void destroy() override;
    // Fades an arrow (or any object) to the opacity over 0.4 s from where it is.
    virtual void fadeArrow(const std::shared_ptr<gpu2d::display::DisplayObject>& object, double alpha);
    // The three-hole veil: the element chart, the player's beast and the enemy.
    virtual std::shared_ptr<gpu2d::display::Sprite> createElementDimmer();

    // The element hole's side in pixels at a global scale.
    static int32_t elementSpotlightSizeFor(double scale);
    // The larger soft hole: clear to 220/255 of the radius.
    static std::shared_ptr<rt::Shape> makeElementSpotlightShape(int32_t size);

    int32_t attackCount() const { return m_AttackCount; }
    const std::shared_ptr<gpu2d::display::Sprite>& characterDim() const { return m_CharacterDim; }
    const std::shared_ptr<gpu2d::display::Sprite>& elementDim() const { return m_ElementDim; }
    bool isCharDimmed() const { return m_CharDimmed; }
    const std::shared_ptr<gpu2d::textures::Texture>& elementSpotlightTexture() const {
        return m_ElementSpotlightTexture;
    }
    const std::shared_ptr<engine::Model>& playerArrow() const { return m_PlayerArrow; }
    const std::shared_ptr<engine::Model>& enemyArrow() const { return m_EnemyArrow; }
    const std::shared_ptr<gpu2d::display::Sprite>& arrowHolder() const { return m_ArrowHolder; }
    bool isLunarFrenzyShown() const { return m_LunarFrenzyShown; }
    int32_t lunarFrenzyTimer() const { return m_LunarFrenzyTimer; }
    // The veils built so far (each once per battle).
    int32_t veilsBuilt() const { return m_VeilsBuilt; }

private:
    void createSpotlightTexture();
    void showArrowStep();
    void showChartStep();
    void showCentredText(const char* key, int32_t frame, double y);
    void showTextAt(const char* key, int32_t frame, double x, double y);
    void traceArrow(const char* which, const engine::Model& arrow, double alpha) const;

    int32_t m_AttackCount = 0;
    std::shared_ptr<gpu2d::display::Sprite> m_CharacterDim;
    std::shared_ptr<gpu2d::display::Sprite> m_ElementDim;
    bool m_CharDimmed = false;
    std::shared_ptr<gpu2d::textures::Texture> m_ElementSpotlightTexture;
    std::shared_ptr<engine::Model> m_PlayerArrow;
    std::shared_ptr<engine::Model> m_EnemyArrow;
    std::shared_ptr<gpu2d::display::Sprite> m_ArrowHolder;
    bool m_LunarFrenzyShown = false;
    int32_t m_LunarFrenzyTimer = 0;
    // The order's fades run once per order, not again on every frame of its charge.
    bool m_OrderFaded = false;
    int32_t m_VeilsBuilt = 0;
    bool m_TwoDestroyed = false;
};

// The third battle: the first target is chosen by tapping (drags are off),
// switched with a double tap at half charge, then drags come back and a last
// text shows for a while. A finger shows the taps on the enemy to choose.
class BattleTutorialThree : public BattleTutorial {
public:
    static constexpr double kFingerScale = 2;
    static constexpr double kPressTime = 0.5;
    static constexpr double kSecondTapTime = 0.2;
    static constexpr double kSecondTapSwell = 0.3;
    static constexpr double kLiftTime = 0.5;
    static constexpr double kTapPauseTime = 2.0;
    static constexpr double kSwitchCharge = 0.5;
    // Ticks after the switch before the closing text shows, and before it goes.
    static constexpr int32_t kClosingTextShow = 60;
    static constexpr int32_t kClosingTextHide = 180;
    static constexpr const char* kPickTextKey = "tutorial_click_1";
    static constexpr const char* kClosingTextKey = "tutorial_click_2";
    static constexpr const char* kSwitchTextKey = "tutorial_click_3";

    explicit BattleTutorialThree(const StartBattleOptionsVO* options);
    ~BattleTutorialThree() override;

    void updateBattle() override;
    // The last enemy target that the followed beast does not aim at.
    IBattleTarget* getEnemy() const override;
    void destroy() override;
    virtual void showClickAction();
    virtual void removeClickAction();

    int32_t targetPhase() const { return m_TargetPhase; }
    const IBattleEntity* phaseOneTarget() const { return m_PhaseOneTarget; }
    const std::shared_ptr<gpu2d::display::Sprite>& characterDim() const { return m_CharacterDim; }
    bool isCharDimmed() const { return m_CharDimmed; }
    const std::shared_ptr<gpu2d::animation::Tween>& clickTween() const { return m_ClickTween; }
    const std::shared_ptr<gpu2d::display::Sprite>& clickHolder() const { return m_ClickHolder; }
    bool isShowingClick() const { return m_ShowingClick; }
    int32_t switchTargetStartTime() const { return m_SwitchTargetStartTime; }

private:
    void startClickAction();
    void onDownTweenUpdate();
    void onDoubleClickStart();
    void onDoubleTweenUpdate();
    void onClickFadeOut();
    void onUpTweenUpdate();
    void clickComplete();
    void clickStep(std::shared_ptr<gpu2d::animation::Tween> tween, void (BattleTutorialThree::*next)());
    void traceTap(int32_t step) const;
    void setFingerScale(double scale);
    void setPhase(int32_t phase);
    // A box whose left edge is at x, or whose right edge is when it lies left of x.
    void showTextAt(const char* key, int32_t frame, double x, double y, bool leftOfX);
    void hideCurrentText();
    void endPhaseOne();
    // Whether the enemy to switch to can still be chosen.
    bool phaseOneTargetIsThere() const;

    int32_t m_TargetPhase = 0;
    IBattleEntity* m_PhaseOneTarget = nullptr;
    std::shared_ptr<gpu2d::display::Sprite> m_CharacterDim;
    bool m_CharDimmed = false;
    std::shared_ptr<gpu2d::animation::Tween> m_ClickTween;
    std::shared_ptr<gpu2d::display::Sprite> m_ClickHolder;
    bool m_ShowingClick = false;
    int32_t m_SwitchTargetStartTime = -1;
    // Veils faded out of phase 0, released when their fade ends (or with the scene).
    std::vector<std::shared_ptr<gpu2d::display::Sprite>> m_DroppedDims;
    bool m_ThreeDestroyed = false;
};

} // namespace game::battle
