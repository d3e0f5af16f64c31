/*
 * Draws an attack as a shaft and a tip whose reach follows the time left until the attack's
 * m_AttackTime. The view calls setLength for the distance and update for each step; both end in
 * updateGraphic, which scales and places the models. The count of updates holds the drawing back
 * at first and also delays attackDone, so a very quick attack is still seen.
 */
#include "game/battle/BattleCharge.h"

#include "engine/app/Globals.h"
#include "engine/objects/Model.h"
#include "game/battle/BattleAttackInfo.h"
#include "game/battle/IBattleAttacker.h"
#include "managers/assets/ModelManager.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>

namespace game::battle {

BattleCharge::BattleCharge(std::shared_ptr<BattleAttackInfo> attackInfo)
    : m_AttackInfo(std::move(attackInfo)) {
    const double scale = Globals::s_GlobalScale;
    auto options = rt::Object::create();
    options->set("scaleX", rt::Value(scale));
    options->set("scaleY", rt::Value(scale));
    // Without an attacker there are no models, and updateGraphic then just records the length.
    if (IBattleAttacker* attacker = m_AttackInfo->getAttacker()) {
        m_Shaft = managers::ModelManager::getModel(attacker->getShaftEffect(), "", rt::Value(options));
        m_Tip = managers::ModelManager::getModel(attacker->getTipEffect(), "", rt::Value(options));
        addChild(m_Shaft);
        addChild(m_Tip);
    }
    m_UpdateCount = 0;
}

BattleCharge::~BattleCharge() = default;

void BattleCharge::setLength(double length) {
    m_Length = length + kShaftAttackerOffset;
    updateGraphic(0);
}

void BattleCharge::update(int32_t battleTime) {
    // With m_AttackTime 20 and battle time 17, 3 ticks remain and the progress is 1 - 3 / 5 = 0.4.
    // Once the time has passed, it stays at 1.
    const int64_t remaining =
        std::max<int64_t>(static_cast<int64_t>(m_AttackInfo->m_AttackTime) - battleTime, 0);
    updateGraphic(1 - static_cast<double>(remaining) / kGrowTicks);
    // Counted after drawing, so the first update still sees 0.
    ++m_UpdateCount;
}

bool BattleCharge::attackDone(int32_t battleTime) const {
    return m_AttackInfo->m_AttackTime < battleTime && m_UpdateCount > kMinimumAttackSpeed;
}

void BattleCharge::updateGraphic(double progress) {
    // Nothing on the first update, at most half the way on the second.
    const double drawn = std::min(m_UpdateCount * 0.5, progress);
    double length = drawn * m_Length;
    // A zero length would set the shaft's scale to 0, and the scaleX test below would then block
    // later resizing.
    if (length == 0)
        length = 0.0001;
    m_DrawnLength = length;
    if (!m_Shaft || !m_Tip)
        return;
    // The shaft's width at its current scale, back to its width at scale 1.
    // Until its art has loaded it has no width and keeps its scale.
    const double width = m_Shaft->width();
    const double scaleX = m_Shaft->dynamicScaleX();
    // A shaft 50 wide at scale 0.5 is 100 wide at scale 1, so a length of 200 needs 200 * 0.5 / 50
    // = 2.
    if (width > 0 && std::isfinite(width) && scaleX != 0)
        m_Shaft->setDynamicScale(length * scaleX / width, kShaftThickness);
    // The shaft starts 100 behind the origin; setLength added the same 100, so at full progress
    // its end lies at the given distance.
    m_Shaft->setX(-kShaftAttackerOffset);
    const double shaftHeight = m_Shaft->height() * m_Shaft->scaleY();
    m_Shaft->setY(-shaftHeight / 2);
    // The tip grows from 0.4 to full size, and is scaled before its width and height are read for
    // placing.
    m_Tip->setDynamicScale(0.4 + 0.6 * drawn, 1);
    m_Tip->setX(length + m_Shaft->x() - m_Tip->width() + kTipOffsetX);
    m_Tip->setY(m_Shaft->y() + shaftHeight / 2 - m_Tip->height() / 2);
}

void BattleCharge::destroy() {
    for (std::shared_ptr<engine::Model>* model : {&m_Tip, &m_Shaft}) {
        if (!*model)
            continue;
        (*model)->removeFromParent(false);
        (*model)->cleanup();
        model->reset();
    }
}

} // namespace game::battle
