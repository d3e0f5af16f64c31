/*
 * Builds a stretchable pointer from five images laid along the x axis. The static textures come
 * from init, which the constructor calls itself, so the first line made pays for them. The
 * constructor fixes the ball and the start of the shaft; setWidth then stretches both shafts and
 * hangs the tips on their new end. After destroy, the next line makes the textures again.
 */
#include "game/battle/BattleAttackLine.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/display/Gpu2DUtils.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/textures/Texture.h"
#include "rt/display/Sprite.h"

#include <algorithm>

namespace game::battle {

namespace {

// A missing symbol or child gives the texture of an empty sprite, so a line can be built without
// its art.
std::shared_ptr<gpu2d::textures::Texture>
battleAttackLineTexture(const std::shared_ptr<art::SymbolInstance>& symbol, std::string_view name) {
    std::shared_ptr<rt::DisplayObject> child = symbol ? symbol->getChildByName(name) : nullptr;
    if (!child)
        child = rt::Sprite::create();
    return engine::Gpu2DUtils::textureFromFlashDisplayObject(*child, std::nullopt);
}

} // namespace

void BattleAttackLine::init() {
    // The ball texture stands for all five here and in destroy, as they are made and released
    // together.
    if (s_BallTexture)
        return;
    const std::shared_ptr<art::SymbolInstance> symbol = art::ArtLibrary::create(kSymbolName);
    s_BallTexture = battleAttackLineTexture(symbol, "ball");
    s_ShaftTopTexture = battleAttackLineTexture(symbol, "shaftTop");
    s_ShaftBackTexture = battleAttackLineTexture(symbol, "shaftBack");
    s_TipTopTexture = battleAttackLineTexture(symbol, "tipTop");
    s_TipBackTexture = battleAttackLineTexture(symbol, "tipBack");
}

void BattleAttackLine::destroy() {
    if (!s_BallTexture)
        return;
    for (auto* texture :
         {&s_BallTexture, &s_ShaftTopTexture, &s_ShaftBackTexture, &s_TipTopTexture, &s_TipBackTexture}) {
        (*texture)->dispose();
        texture->reset();
    }
}

BattleAttackLine::BattleAttackLine() {
    init();
    m_Ball = std::make_shared<gpu2d::display::Image>(s_BallTexture);
    m_ShaftTop = std::make_shared<gpu2d::display::Image>(s_ShaftTopTexture);
    m_ShaftBack = std::make_shared<gpu2d::display::Image>(s_ShaftBackTexture);
    m_TipTop = std::make_shared<gpu2d::display::Image>(s_TipTopTexture);
    m_TipBack = std::make_shared<gpu2d::display::Image>(s_TipBackTexture);
    // The top images over the back ones.
    addChild(m_ShaftBack);
    addChild(m_TipBack);
    addChild(m_Ball);
    addChild(m_ShaftTop);
    addChild(m_TipTop);
    m_Ball->setX(s_BallOffsetX - m_Ball->width() / 2);
    m_Ball->setY(-m_Ball->height() / 2);
    for (const auto& shaft : {m_ShaftBack, m_ShaftTop}) {
        // The start depends on the unstretched shaft: a ball 60 wide and a shaft 40 wide give 60 -
        // 20 + 100 - 20 = 120.
        shaft->setX(m_Ball->width() - shaft->width() / 2 + s_BallOffsetX + s_ShaftPaddingX);
        shaft->setY(-shaft->height() / 2);
    }
    for (const auto& tip : {m_TipBack, m_TipTop})
        tip->setY(-tip->height() / 2);
    // Places the tips, which needs the shaft's x set above.
    setWidth(0);
    setScaleX(scaleX() * Globals::s_GlobalScale);
    setScaleY(scaleY() * Globals::s_GlobalScale);
}

BattleAttackLine::~BattleAttackLine() = default;

void BattleAttackLine::setWidth(double width) {
    m_AimWidth = width;
    // Division by the global scale undoes the scale the constructor put on the line. At scale 0.5,
    // a width of 300 gives 600 - 100 - 100 = 400; a width of 0 gives the minimum of 20.
    const double length =
        std::max(width / Globals::s_GlobalScale - s_BallOffsetX - kTipLength, s_MinLineLength);
    m_ShaftBack->setWidth(length);
    m_ShaftTop->setWidth(length);
    m_TipBack->setX(m_ShaftBack->x() + m_ShaftBack->width() + s_TipPaddingX);
    m_TipTop->setX(m_TipBack->x() + s_TopTipOffsetX);
}

} // namespace game::battle
