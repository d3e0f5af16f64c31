#include "game/battle/BattleTutorial.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/DisposableImage.h"
#include "engine/objects/Model.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleTreasure.h"
#include "game/battle/BattleView.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/battle/TimeActiveSimulation.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/textures/Texture.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/UIManager.h"
#include "rt/display/Graphics.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace game::battle {

namespace {

using gpu2d::animation::Tween;
using gpu2d::display::Sprite;

constexpr const char* kBattleTutorialLinear = "linear";
constexpr int32_t kBattleTutorialTopFront = 3;

double battleTutorialStageWidth() {
    return Globals::stage ? Globals::stage->stageWidth() : BattleView::stageWidth();
}

double battleTutorialStageHeight() {
    return Globals::stage ? Globals::stage->stageHeight() : BattleView::stageHeight();
}

// Corners of hole images are rounded to the nearest pixel, halves upward.
double battleTutorialRoundHalfUp(double value) {
    return std::floor(value + 0.5);
}

std::string battleTutorialNumber(double value) {
    const double whole = std::round(value);
    if (std::abs(value - whole) < 1e-9)
        return std::to_string(static_cast<int64_t>(whole));
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

BattleTutorial::BattleTutorial(const StartBattleOptionsVO* options)
    : PlayerBattle(options), m_DimHolder(std::make_shared<Sprite>()),
      m_DragHolder(std::make_shared<Sprite>()), m_TextHolder(std::make_shared<Sprite>()) {
    if (view() && engine::Gpu2DUtils::gpu2d) {
        createSpotlightTexture();
        if (const auto filename = managers::UIManager::getImageFilename(kFingerImage, 0))
            m_Finger = managers::ModelManager::getModel(*filename, "");
    }
    for (const auto* holder : {&m_DimHolder, &m_DragHolder, &m_TextHolder}) {
        (*holder)->setTouchable(false);
        sprite()->addChild(*holder);
    }
    m_StartAttackListener = m_Simulation->addEventListener(
        BattleEvent::kStartAttack, [this](gpu2d::events::Event& event) { onStartAttack(event); });
}

BattleTutorial::~BattleTutorial() {
    // Fades hold callbacks into this battle: none may outlive it.
    if (!m_TutorialDestroyed) {
        removeDragAction();
        for (const auto* holder : {&m_DimHolder, &m_DragHolder, &m_TextHolder})
            dropFades(**holder);
        if (auto* clock = juggler()) {
            for (const auto& box : m_FadingTexts)
                clock->removeTweens(box.get());
        }
    }
}

double BattleTutorial::stageWidth() {
    return battleTutorialStageWidth();
}

double BattleTutorial::stageHeight() {
    return battleTutorialStageHeight();
}

gpu2d::animation::Juggler* BattleTutorial::juggler() {
    return engine::Gpu2DUtils::gpu2d ? &engine::Gpu2DUtils::gpu2d->juggler() : nullptr;
}

void BattleTutorial::traceTutorial(const std::string& line) const {
    if (BattleView::s_Trace)
        BattleView::s_Trace(line);
}

rt::Point BattleTutorial::anchorOf(const IBattleEntity& entity) {
    rt::Point point = BattleView::getScreenPosition(entity.getSide(), entity.getPosition());
    point.y += kAnchorDrop;
    return point;
}

int32_t BattleTutorial::spotlightSizeFor(double scale) {
    return static_cast<int32_t>(std::round(scale * kSpotlightSize));
}

std::shared_ptr<rt::Shape> BattleTutorial::makeSpotlightShape(int32_t size) {
    return makeSpotlightShape(size, 200);
}

std::shared_ptr<rt::Shape> BattleTutorial::makeSpotlightShape(int32_t size, double clearRatio) {
    auto shape = rt::Shape::create();
    rt::Graphics& graphics = shape->graphics();
    graphics.beginGradientFill("radial", {0x000000, 0x000000, 0x000000}, {0, 0, 0.7}, {0, clearRatio, 255},
                               rt::createGradientBox(size, size, 0, 0, 0), "pad", "rgb", 0);
    graphics.drawRect(0, 0, size, size);
    graphics.endFill();
    return shape;
}

std::shared_ptr<gpu2d::textures::Texture> BattleTutorial::makeSpotlightTexture(int32_t size) {
    return engine::Gpu2DUtils::textureFromFlashDisplayObject(*makeSpotlightShape(size), std::nullopt);
}

void BattleTutorial::createSpotlightTexture() {
    m_SpotlightTexture = makeSpotlightTexture(spotlightSizeFor(Globals::s_GlobalScale));
}

// ---- the frame step and damage ---------------------------------------------------------

void BattleTutorial::updateBattle() {
    if (!m_Simulation->isBattleStarted() || m_PlayerMonster)
        return;
    const std::vector<IBattleAttacker*> attackers = m_Simulation->getAttackers(kSidePlayer);
    IBattleAttacker* chosen = nullptr;
    if (attackers.size() < 2) {
        chosen = attackers.empty() ? nullptr : attackers.front();
    } else {
        const auto found =
            std::find_if(attackers.begin(), attackers.end(), [](const IBattleAttacker* attacker) {
                return attacker->getPosition() != kBattleTutorialTopFront;
            });
        chosen = found != attackers.end() ? *found : nullptr;
    }
    if (!chosen)
        return;
    m_PlayerMonster = chosen;
    m_PlayerEntity = m_Simulation->getEntityPtr(chosen->getSide(), chosen->getPosition());
    m_PlayerPos = anchorOf(*chosen);
}

void BattleTutorial::onStartAttack(gpu2d::events::Event& event) {
    auto* battleEvent = dynamic_cast<BattleEvent*>(&event);
    if (battleEvent && battleEvent->m_AttackInfo)
        handleStartAttack(*battleEvent->m_AttackInfo);
}

void BattleTutorial::handleStartAttack(BattleAttackInfo& attack) {
    const IBattleAttacker* attacker = attack.getAttacker();
    if (attacker && attacker->getSide() == kSideEnemy)
        attack.m_DamageMod *= kEnemyDamageFactor;
}

IBattleTarget* BattleTutorial::getEnemy() const {
    const std::vector<IBattleTarget*> targets = m_Simulation->getTargets(kSideEnemy);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        IBattleTarget* target = *it;
        if (dynamic_cast<BattleTreasure*>(target))
            return target;
        if (m_PlayerMonster && managers::ElementManager::getElementMultiplier(m_PlayerMonster->getElementId(),
                                                                              target->getElementId()) > 1)
            return target;
    }
    return nullptr;
}

// ---- veils --------------------------------------------------------------------------------

void BattleTutorial::addHole(Sprite& veil, const rt::Point& anchor, double& cornerX, double& cornerY) const {
    addHole(veil, m_SpotlightTexture, anchor, cornerX, cornerY);
}

void BattleTutorial::addHole(Sprite& veil, const std::shared_ptr<gpu2d::textures::Texture>& texture,
                             const rt::Point& anchor, double& cornerX, double& cornerY) {
    const double width = texture->width();
    const double height = texture->height();
    cornerX = battleTutorialRoundHalfUp(anchor.x - width / 2);
    cornerY = battleTutorialRoundHalfUp(anchor.y - height / 2);
    auto hole = std::make_shared<gpu2d::display::Image>(texture);
    hole->setX(cornerX);
    hole->setY(cornerY);
    veil.addChild(hole);
}

void BattleTutorial::addQuad(Sprite& veil, double left, double top, double width, double height) const {
    const auto wholeWidth = static_cast<int32_t>(width);
    const auto wholeHeight = static_cast<int32_t>(height);
    // A hole at or past an edge leaves no room on that side: the framework refuses empty quads.
    if (wholeWidth <= 0 || wholeHeight <= 0)
        return;
    auto quad = engine::Gpu2DUtils::drawQuad(wholeWidth, wholeHeight, 0x000000, m_MaxAlpha);
    quad->setX(left);
    quad->setY(top);
    veil.addChild(quad);
}

void BattleTutorial::buildStripe(Sprite& veil, const std::optional<rt::Point>& anchor, double left,
                                 double right) const {
    const double height = battleTutorialStageHeight();
    if (!anchor || !m_SpotlightTexture) {
        addQuad(veil, left, 0, right - left, height);
        return;
    }
    double x = 0;
    double y = 0;
    addHole(veil, *anchor, x, y);
    const double holeWidth = m_SpotlightTexture->width();
    const double holeHeight = m_SpotlightTexture->height();
    addQuad(veil, left, 0, x - left, height);
    addQuad(veil, x + holeWidth, 0, right - (x + holeWidth), height);
    addQuad(veil, x, 0, holeWidth, y);
    addQuad(veil, x, y + holeHeight, holeWidth, height - (y + holeHeight));
}

void BattleTutorial::traceVeil(const Sprite& veil, int32_t id) const {
    if (!BattleView::s_Trace)
        return;
    for (int32_t index = 0; index < veil.numChildren(); ++index) {
        const gpu2d::display::DisplayObject& child = *veil.getChildAt(index);
        const char* kind = dynamic_cast<const gpu2d::display::Image*>(&child) ? " hole " : " quad ";
        traceTutorial("veil " + std::to_string(id) + kind + battleTutorialNumber(child.x()) + " " +
                      battleTutorialNumber(child.y()) + " " + battleTutorialNumber(child.width()) + " " +
                      battleTutorialNumber(child.height()));
    }
}

std::shared_ptr<Sprite> BattleTutorial::newVeil() {
    auto veil = std::make_shared<Sprite>();
    veil->setAlpha(0);
    veil->setName(std::to_string(++m_VeilCount));
    return veil;
}

std::optional<rt::Point> BattleTutorial::enemyAnchor() const {
    const IBattleTarget* enemy = getEnemy();
    return enemy ? std::optional<rt::Point>(anchorOf(*enemy)) : std::nullopt;
}

std::shared_ptr<Sprite> BattleTutorial::createEnemyDim() {
    auto veil = newVeil();
    buildStripe(*veil, enemyAnchor(), 0, battleTutorialStageWidth());
    traceVeil(*veil, m_VeilCount);
    return veil;
}

std::shared_ptr<Sprite> BattleTutorial::createTwoBeastDim() {
    auto veil = newVeil();
    const double width = battleTutorialStageWidth();
    const double middle = width * 0.5;
    buildStripe(*veil, m_PlayerPos, 0, middle);
    buildStripe(*veil, enemyAnchor(), middle, width);
    traceVeil(*veil, m_VeilCount);
    return veil;
}

std::shared_ptr<Tween> BattleTutorial::dimTarget(const std::shared_ptr<Sprite>& veil,
                                                 const std::optional<std::string>& transition) {
    if (!veil)
        return nullptr;
    m_DimHolder->addChild(veil);
    auto tween = std::make_shared<Tween>(veil, m_FadeTime, transition.value_or(kBattleTutorialLinear));
    tween->fadeTo(1);
    if (auto* clock = juggler()) {
        clock->removeTweens(veil.get());
        clock->add(tween);
    }
    m_Dimmed = true;
    traceTutorial("veil " + veil->name() + " in");
    return tween;
}

std::shared_ptr<Tween> BattleTutorial::removeDimTarget(std::shared_ptr<Sprite> veil,
                                                       const std::optional<std::string>& transition) {
    if (!veil) {
        if (m_DimHolder->numChildren() == 0)
            return nullptr;
        veil = std::dynamic_pointer_cast<Sprite>(m_DimHolder->getChildAt(0));
    }
    if (!veil || veil->parent() != m_DimHolder.get())
        return nullptr;
    auto tween = std::make_shared<Tween>(veil, m_FadeTime, transition.value_or(kBattleTutorialLinear));
    tween->fadeTo(0);
    if (auto* clock = juggler()) {
        // A fade-in still running would fight the fade-out.
        clock->removeTweens(veil.get());
        clock->add(tween);
    }
    m_Dimmed = false;
    traceTutorial("veil " + veil->name() + " out");
    return tween;
}

void BattleTutorial::dropFades(Sprite& holder) {
    auto* clock = juggler();
    if (!clock)
        return;
    for (int32_t index = 0; index < holder.numChildren(); ++index)
        clock->removeTweens(holder.getChildAt(index).get());
}

void BattleTutorial::clearDim() {
    dropFades(*m_DimHolder);
    m_DimHolder->removeChildren(0, -1, true);
}

// ---- text boxes ---------------------------------------------------------------------------

std::shared_ptr<engine::DisposableImage> BattleTutorial::createTextBox(std::string_view key, int32_t frame) {
    if (!view() || !engine::Gpu2DUtils::gpu2d)
        return nullptr;
    std::shared_ptr<rt::MovieClip> box = art::ArtLibrary::create(kTextBoxSymbol);
    if (!box)
        box = rt::MovieClip::create();
    box->gotoAndStop(frame);
    const std::shared_ptr<rt::DisplayObject> background = box->getChildByName("bg");
    const double backgroundHeight = background ? background->height() : 0;
    const double backgroundY = background ? background->y() : 0;
    const std::string text = managers::LocalizationManager::msg(key);
    rt::TextFormat format(engine::TextUtils::fontNameForString(text), kTextFontSize, 0xFFFFFF);
    format.align = "center";
    auto field = rt::TextField::create();
    field->setHeight(backgroundHeight);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setDefaultTextFormat(format);
    field->setEmbedFonts(true);
    field->setX(kTextX);
    field->setY(backgroundY);
    field->setWidth(kTextWidth);
    field->setText(text);
    field->setTextFormat(format);
    engine::TextUtils::resizeTextToTextfield(*field);
    field->setY(field->y() + (backgroundHeight * 0.5 - field->textHeight() * 0.5 - kTextRaise));
    box->addChild(field);
    engine::Utils::resetRegPoint(box.get(), false);
    std::shared_ptr<engine::DisposableImage> image = engine::Gpu2DUtils::fromFlashDisplayObject(*box);
    if (image) {
        image->setScaleX(Globals::s_GlobalScale);
        image->setScaleY(Globals::s_GlobalScale);
    }
    return image;
}

void BattleTutorial::showText(const std::shared_ptr<engine::DisposableImage>& shown) {
    const std::shared_ptr<engine::DisposableImage> box = shown;
    if (!box || box == m_TutorialText)
        return;
    if (m_TutorialText)
        hideText(m_TutorialText);
    m_TutorialText = box;
    box->setAlpha(0);
    m_TextHolder->addChild(box);
    auto tween = std::make_shared<Tween>(box, m_FadeTime, kBattleTutorialLinear);
    tween->fadeTo(1);
    if (auto* clock = juggler())
        clock->add(tween);
    else
        box->setAlpha(1);
}

void BattleTutorial::hideText(const std::shared_ptr<engine::DisposableImage>& shown) {
    // A copy: the argument may be m_TutorialText itself, which is cleared below.
    const std::shared_ptr<engine::DisposableImage> box = shown;
    if (!box)
        return;
    if (std::find(m_FadingTexts.begin(), m_FadingTexts.end(), box) != m_FadingTexts.end())
        return;
    std::erase_if(m_ReleasedTexts, [](const auto& released) { return released.expired(); });
    for (const auto& released : m_ReleasedTexts) {
        if (released.lock() == box)
            return;
    }
    if (box == m_TutorialText)
        m_TutorialText.reset();
    m_FadingTexts.push_back(box);
    auto* clock = juggler();
    if (!clock) {
        onTextFadeOutComplete(box.get());
        return;
    }
    clock->removeTweens(box.get());
    auto tween = std::make_shared<Tween>(box, m_FadeTime, kBattleTutorialLinear);
    tween->fadeTo(0);
    engine::DisposableImage* fading = box.get();
    tween->setOnComplete([this, fading] { onTextFadeOutComplete(fading); });
    clock->add(tween);
}

void BattleTutorial::onTextFadeOutComplete(engine::DisposableImage* box) {
    const auto found = std::find_if(m_FadingTexts.begin(), m_FadingTexts.end(),
                                    [box](const auto& fading) { return fading.get() == box; });
    if (found == m_FadingTexts.end())
        return;
    const std::shared_ptr<engine::DisposableImage> released = *found;
    m_FadingTexts.erase(found);
    m_ReleasedTexts.push_back(released);
    if (released->parent())
        released->removeFromParent(true);
    else
        released->dispose();
}

// ---- the finger -----------------------------------------------------------------------

void BattleTutorial::fingerStep(std::shared_ptr<Tween> tween, void (BattleTutorial::*next)()) {
    m_FingerTween = tween;
    tween->setOnComplete([this, next] { (this->*next)(); });
    if (auto* clock = juggler())
        clock->add(tween);
}

void BattleTutorial::showDragAction() {
    if (m_FingerTween)
        removeDragAction();
    if (m_Finger)
        m_DragHolder->addChild(m_Finger);
    startDragAction();
    m_ShowingDrag = true;
}

void BattleTutorial::startDragAction() {
    const rt::Point from = m_PlayerPos.value_or(rt::Point{});
    if (m_Finger) {
        m_Finger->setAlpha(0);
        m_Finger->setX(from.x);
        m_Finger->setY(from.y);
    }
    traceTutorial("finger 1 " + battleTutorialNumber(from.x) + " " + battleTutorialNumber(from.y));
    auto tween = std::make_shared<Tween>(m_Finger, kFingerFadeTime, kBattleTutorialLinear);
    tween->fadeTo(1);
    fingerStep(tween, &BattleTutorial::dragFadeInComplete);
}

void BattleTutorial::dragFadeInComplete() {
    // The finger ends on the beast the veil uncovers (getEnemy), not on the
    // first enemy, which may lie under the veil. No such beast (the veil has no
    // enemy hole either): the travel ends at once.
    const IBattleTarget* enemy = getEnemy();
    if (!enemy) {
        dragMoveComplete();
        return;
    }
    const rt::Point to = BattleView::getScreenPosition(enemy->getSide(), enemy->getPosition());
    traceTutorial("finger 2 " + battleTutorialNumber(to.x) + " " + battleTutorialNumber(to.y));
    auto tween = std::make_shared<Tween>(m_Finger, kFingerMoveTime, kBattleTutorialLinear);
    tween->moveTo(to.x, to.y);
    fingerStep(tween, &BattleTutorial::dragMoveComplete);
}

void BattleTutorial::dragMoveComplete() {
    if (m_Finger)
        traceTutorial("finger 3 " + battleTutorialNumber(m_Finger->x()) + " " +
                      battleTutorialNumber(m_Finger->y()));
    auto tween = std::make_shared<Tween>(m_Finger, kFingerFadeTime, kBattleTutorialLinear);
    tween->fadeTo(0);
    fingerStep(tween, &BattleTutorial::fadeOutComplete);
}

void BattleTutorial::fadeOutComplete() {
    if (m_Finger)
        traceTutorial("finger 4 " + battleTutorialNumber(m_Finger->x()) + " " +
                      battleTutorialNumber(m_Finger->y()));
    fingerStep(std::make_shared<Tween>(nullptr, kFingerPauseTime, kBattleTutorialLinear),
               &BattleTutorial::startDragAction);
}

void BattleTutorial::removeDragAction() {
    if (m_Finger && m_Finger->parent())
        m_Finger->removeFromParent(false);
    if (m_FingerTween) {
        if (auto* clock = juggler())
            clock->remove(m_FingerTween.get());
        m_FingerTween->setOnComplete(Tween::Callback{});
        m_FingerTween->reset(nullptr, 0, kBattleTutorialLinear);
        m_FingerTween.reset();
    }
    m_ShowingDrag = false;
}

// ---- the end ------------------------------------------------------------------------------

void BattleTutorial::destroy() {
    if (m_TutorialDestroyed) {
        PlayerBattle::destroy();
        return;
    }
    m_TutorialDestroyed = true;
    removeDragAction();
    if (m_Finger) {
        m_Finger->cleanup();
        m_Finger.reset();
    }
    for (const auto* holder : {&m_DimHolder, &m_DragHolder, &m_TextHolder})
        dropFades(**holder);
    // Boxes fading out of no holder are released here; the rest go with their holder.
    auto* clock = juggler();
    for (const auto& box : m_FadingTexts) {
        if (clock)
            clock->removeTweens(box.get());
        if (!box->parent())
            box->dispose();
    }
    m_FadingTexts.clear();
    m_TutorialText.reset();
    m_DimHolder->removeFromParent(true);
    m_DragHolder->removeFromParent(true);
    m_TextHolder->removeFromParent(true);
    if (m_SpotlightTexture) {
        m_SpotlightTexture->dispose();
        m_SpotlightTexture.reset();
    }
    PlayerBattle::destroy();
    m_Simulation->removeEventListener(BattleEvent::kStartAttack, m_StartAttackListener);
}

} // namespace game::battle
