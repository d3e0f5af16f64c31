/*
 * Shows the ready marker with two models borrowed from a named pool. The constructor acquires both
 * and starts the pop; update watches the pop's completion count and swaps in the loop unless the
 * marker waits. poolAnims stocks the pool beforehand, and cleanup hands the models back.
 */
#include "game/battle/BattleReadyText.h"

#include "engine/app/Globals.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/Model.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/UIManager.h"
#include "rt/lang/Object.h"

namespace game::battle {

namespace {

// Null when the image list has no usable file for the entry; the marker then goes without that
// animation.
std::shared_ptr<engine::Model> battleReadyTextAcquire(int32_t entry) {
    const auto file = managers::UIManager::getImageFile(BattleReadyText::kFilenameTagName, entry);
    if (!file || !file->isSet())
        return nullptr;
    return managers::ModelManager::acquireModelFromSimplePool(BattleReadyText::kPoolReadyText,
                                                              file->getFilename(), file->animName,
                                                              BattleReadyText::baseSizeObject());
}

void battleReadyTextRelease(std::shared_ptr<engine::Model>& model) {
    if (!model)
        return;
    model->removeFromParent(false);
    // update reads this count to tell that the pop is over, so a reused model with an old count
    // would end its pop at once.
    model->resetCompleteCount();
    managers::ModelManager::releaseModelToSimplePool(BattleReadyText::kPoolReadyText, model);
    model.reset();
}

} // namespace

const rt::Value& BattleReadyText::baseSizeObject() {
    static const rt::Value s_BaseSizeObject = [] {
        auto options = rt::Object::create();
        options->set("scaleX", rt::Value(1));
        options->set("scaleY", rt::Value(1));
        return rt::Value(options);
    }();
    return s_BaseSizeObject;
}

void BattleReadyText::poolAnims() {
    for (const int32_t entry : {kAnimationLoop, kAnimationPop}) {
        const auto file = managers::UIManager::getImageFile(kFilenameTagName, entry);
        if (!file || !file->isSet())
            continue;
        if (managers::ModelManager::getPoolSize(kPoolReadyText, file->getFilename(), file->animName) <
            kPoolTarget)
            managers::ModelManager::addModelToSimplePool(kPoolReadyText, file->getFilename(), file->animName,
                                                         baseSizeObject());
    }
}

void BattleReadyText::destroyPool() {
    managers::ModelManager::destroyPool(kPoolReadyText);
}

BattleReadyText::BattleReadyText() {
    m_TextLoop = battleReadyTextAcquire(kAnimationLoop);
    m_TextPop = battleReadyTextAcquire(kAnimationPop);
    if (m_TextPop) {
        m_TextPop->gotoAndPlay(0);
        addChild(m_TextPop);
    }
    setScaleX(scaleX() * Globals::s_GlobalScale);
    setScaleY(scaleY() * Globals::s_GlobalScale);
    m_IsWaiting = false;
}

// Does not return the models to the pool; cleanup has to be called for that.
BattleReadyText::~BattleReadyText() = default;

void BattleReadyText::update() {
    // After the swap the pop has no parent, so further calls stop here and the loop is not
    // restarted.
    if (!m_TextPop || m_TextPop->parent() != this || m_TextPop->getCompleteCount() < 1)
        return;
    m_TextPop->stop();
    // A waiting marker keeps the stopped pop on show. Its parent and count stay as they are, so a
    // later call can still make the swap.
    if (m_IsWaiting)
        return;
    m_TextPop->removeFromParent(false);
    if (m_TextLoop) {
        addChild(m_TextLoop);
        m_TextLoop->gotoAndPlay(0);
    }
}

void BattleReadyText::setIsWaiting(bool isWaiting) {
    if (isWaiting == m_IsWaiting)
        return;
    m_IsWaiting = isWaiting;
    // Makes the swap at once when waiting ends after the pop has completed.
    update();
}

void BattleReadyText::cleanup() {
    battleReadyTextRelease(m_TextPop);
    battleReadyTextRelease(m_TextLoop);
}

} // namespace game::battle
