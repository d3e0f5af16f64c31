/*
 * Draws the vector art of the battle bar into textures once, then builds each fighter's bar from
 * images over those shared textures. The constructor calls init, which returns at once when the
 * background texture exists, so that texture is the mark that the whole set is ready. updateBar
 * takes health, attack interval and next attack time from the fighter, rescales the bar and the
 * badge fill, and ends by refreshing the status icon. The textures are static and outlive a single
 * bar, while the status icon belongs to one bar and is given up by cleanup.
 */
#include "game/battle/BattleMonsterHud.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/creatures/ElementManager.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/Model.h"
#include "game/battle/BattleMonster.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/filters/BlurFilter.h"
#include "gpu2d/textures/Texture.h"
#include "managers/assets/ModelManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>

namespace game::battle {

namespace {

// The named child of a vector container, or null.
std::shared_ptr<rt::DisplayObject> battleMonsterHudChild(rt::DisplayObject* parent, std::string_view name) {
    // The cast of a null parent gives null, so lookups can be chained through missing art without
    // a test at each step.
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(parent);
    return container ? container->getChildByName(name) : nullptr;
}

// drawItem of the child, or an empty texture when the art lacks it.
BattleMonsterHud::TexturePtr battleMonsterHudDraw(const std::shared_ptr<rt::DisplayObject>& item) {
    if (item)
        return BattleMonsterHud::drawItem(*item);
    // A missing part still takes its place in the texture list, which keeps the lists in step with
    // kElementIndexes.
    const auto empty = rt::Sprite::create();
    return engine::Gpu2DUtils::textureFromFlashDisplayObject(*empty, std::nullopt);
}

// Null for an index outside the list, which includes every index before init and after destroy,
// when the lists are empty.
BattleMonsterHud::TexturePtr battleMonsterHudTexture(const std::vector<BattleMonsterHud::TexturePtr>& list,
                                                     int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<size_t>(index)];
}

} // namespace

// ---- textures ------------------------------------------------------------------------

BattleMonsterHud::TexturePtr BattleMonsterHud::drawItem(rt::DisplayObject& item) {
    if (!s_TempSprite)
        s_TempSprite = rt::Sprite::create();
    // The topmost ancestor is staged for a moment, so that the concatenated matrix covers every
    // level between the item and its symbol.
    rt::DisplayObject* root = &item;
    while (root->parent())
        root = root->parent();
    // These references keep the item and its parent alive while they are out of the tree.
    const auto itemPtr = item.sharedAs<rt::DisplayObject>();
    rt::DisplayObjectContainer* parent = item.parent();
    const auto parentPtr = parent ? parent->sharedAs<rt::DisplayObjectContainer>() : nullptr;
    // The index must be noted before the item is removed, as it is needed to put the item back at
    // the same depth.
    const int index = parent ? parent->getChildIndex(&item) : -1;
    const rt::Matrix ownMatrix = item.matrix();

    const auto rootPtr = root->sharedAs<rt::DisplayObject>();
    s_TempSprite->addChild(rootPtr);
    const rt::Matrix concatenated = item.concatenatedMatrix();
    s_TempSprite->removeChild(rootPtr);
    // The item leaves its parent only after the matrix has been read; detached earlier, it would
    // lose the transforms of its ancestors.
    if (parentPtr)
        parentPtr->removeChild(itemPtr);
    s_TempSprite->addChild(itemPtr);
    // The staging sprite stands at the stage's origin, so the concatenated
    // matrix is the item's full transform within its symbol.
    item.setMatrix(concatenated);
    TexturePtr texture = engine::Gpu2DUtils::textureFromFlashDisplayObject(*s_TempSprite, std::nullopt);
    s_TempSprite->removeChild(itemPtr);
    item.setMatrix(ownMatrix);
    // An item that was itself the root has no parent and simply stays detached. The index is
    // capped at the current child count so that the insertion stays in range.
    if (parentPtr)
        parentPtr->addChildAt(itemPtr, std::min(index, parentPtr->numChildren()));
    return texture;
}

// The order matters: the badge parts are drawn while they are still in the symbol, then the badge
// and the health fill are taken out, and only then is the rest drawn as the background.
void BattleMonsterHud::init() {
    if (s_BgTexture)
        return;
    if (!s_TempSprite)
        s_TempSprite = rt::Sprite::create();
    // The staging sprite is on the native stage only while textures are drawn; the end of this
    // method takes it off again.
    if (Globals::nativeStage)
        Globals::nativeStage->addChild(s_TempSprite);
    const std::shared_ptr<art::SymbolInstance> symbol = art::ArtLibrary::create(kSymbolName);
    const std::shared_ptr<rt::DisplayObject> bar = battleMonsterHudChild(symbol.get(), "bar");
    const std::shared_ptr<rt::DisplayObject> element = battleMonsterHudChild(symbol.get(), "element");
    auto* elementClip = dynamic_cast<rt::MovieClip*>(element.get());

    // The gloss is taken from the frame the clip shows at first, before the loop below moves it,
    // and one texture serves all elements.
    std::shared_ptr<rt::DisplayObject> firstChild;
    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(element.get());
        container && container->numChildren() > 0)
        firstChild = container->getChildAt(0);
    s_ElementGlossTexture = battleMonsterHudDraw(battleMonsterHudChild(firstChild.get(), "gloss"));

    for (const std::string_view name : kElementIndexes) {
        // The clip is stopped at the element's label before the badge is looked up by the same
        // name. Without that label the clip stays where it was.
        if (elementClip && elementClip->hasLabel(name))
            elementClip->gotoAndStop(name);
        const std::shared_ptr<rt::DisplayObject> badge = battleMonsterHudChild(element.get(), name);
        s_ElementBgTextures.push_back(battleMonsterHudDraw(battleMonsterHudChild(badge.get(), "bg")));
        s_ElementFillTextures.push_back(battleMonsterHudDraw(battleMonsterHudChild(badge.get(), "fill")));
        s_ElementIconTextures.push_back(battleMonsterHudDraw(battleMonsterHudChild(badge.get(), "icon")));
    }

    if (element && element->parent())
        element->parent()->removeChild(element.get());
    if (const auto fill = battleMonsterHudChild(bar.get(), "fill"))
        fill->parent()->removeChild(fill.get());
    // Set last, so isInited turns true only after the badge textures have been made.
    s_BgTexture = symbol ? drawItem(*symbol) : battleMonsterHudDraw(nullptr);
    if (s_TempSprite->parent())
        s_TempSprite->parent()->removeChild(s_TempSprite.get());
}

// Disposes the textures for every bar at once, so no bar may still be drawing them. The staging
// sprite is kept for the next init.
void BattleMonsterHud::destroy() {
    if (!s_BgTexture)
        return;
    s_BgTexture->dispose();
    s_BgTexture.reset();
    for (auto* list : {&s_ElementBgTextures, &s_ElementFillTextures, &s_ElementIconTextures}) {
        for (const TexturePtr& texture : *list)
            texture->dispose();
        list->clear();
    }
    if (s_ElementGlossTexture)
        s_ElementGlossTexture->dispose();
    s_ElementGlossTexture.reset();
}

// destroy returns early when there is no background texture, so the lists and the gloss are
// emptied here as well.
void BattleMonsterHud::resetForTests() {
    destroy();
    s_ElementBgTextures.clear();
    s_ElementFillTextures.clear();
    s_ElementIconTextures.clear();
    s_ElementGlossTexture.reset();
    s_TempSprite.reset();
}

int32_t BattleMonsterHud::getElementIndex(int32_t elementId) {
    const auto element = managers::ElementManager::getElementById(elementId);
    if (!element)
        return kMysteryIndex;
    // The position in the name list is also the texture index: "flora" is third and gives 2.
    const auto found = std::find(kElementIndexes.begin(), kElementIndexes.end(), element->m_Name);
    // A name the badges do not know shows the mystery badge too, instead of
    // reading past the texture lists.
    if (found == kElementIndexes.end())
        return kMysteryIndex;
    return static_cast<int32_t>(found - kElementIndexes.begin());
}

BattleMonsterHud::TexturePtr BattleMonsterHud::getElementBgTexture(int32_t elementId) {
    return battleMonsterHudTexture(s_ElementBgTextures, getElementIndex(elementId));
}

BattleMonsterHud::TexturePtr BattleMonsterHud::getElementFillTexture(int32_t elementId) {
    return battleMonsterHudTexture(s_ElementFillTextures, getElementIndex(elementId));
}

BattleMonsterHud::TexturePtr BattleMonsterHud::getElementIconTexture(int32_t elementId) {
    return battleMonsterHudTexture(s_ElementIconTextures, getElementIndex(elementId));
}

const rt::Value& BattleMonsterHud::statusImageLoadOptions() {
    // Built on the first call and shared by all later ones, so a change to the object behind it
    // would reach every icon loaded afterwards.
    static const rt::Value s_StatusImageLoadOptions = [] {
        auto options = rt::Object::create();
        options->set("targetWidth", rt::Value(32.4));
        options->set("targetHeight", rt::Value(32.4));
        options->set("targetScaleMode", rt::Value(2));
        return rt::Value(options);
    }();
    return s_StatusImageLoadOptions;
}

// ---- a bar ---------------------------------------------------------------------------

BattleMonsterHud::BattleMonsterHud(std::shared_ptr<BattleMonster> monster) : m_Monster(std::move(monster)) {
    // Must come before the images below, which take the shared textures as they are at this
    // moment.
    init();
    m_Bg = std::make_shared<gpu2d::display::Image>(s_BgTexture);
    addChild(m_Bg);
    m_HealthBar = std::make_shared<gpu2d::display::Quad>(kHealthBarWidth, kHealthBarHeight, kHealthBarColor);
    m_HealthBar->setSkewX(kHealthBarSkewX);
    m_HealthBar->setX(kHealthBarX);
    m_HealthBar->setY(kHealthBarY);
    addChild(m_HealthBar);

    // The element is read once, so the badge keeps its art for the life of the bar. Background,
    // fill, gloss and icon are added in that order, each in front of the one before.
    const int32_t elementId = m_Monster->getElementId();
    m_ElementBg = std::make_shared<gpu2d::display::Image>(getElementBgTexture(elementId));
    m_ElementBg->setX(kElementBgX);
    m_ElementBg->setY(kElementBgY);
    addChild(m_ElementBg);
    m_ElementFill = std::make_shared<gpu2d::display::Image>(getElementFillTexture(elementId));
    m_ElementFill->setX(kElementFillX);
    m_ElementFill->setY(kElementFillY);
    addChild(m_ElementFill);
    m_ElementGloss = std::make_shared<gpu2d::display::Image>(s_ElementGlossTexture);
    m_ElementGloss->setX(kElementGlossX);
    m_ElementGloss->setY(kElementGlossY);
    addChild(m_ElementGloss);
    m_ElementIcon = std::make_shared<gpu2d::display::Image>(getElementIconTexture(elementId));
    // The icon constants give its centre, not its corner: an icon 24 wide and 20 high is placed at
    // x 18 and y 10.
    m_ElementIcon->setX(kElementIconX - m_ElementIcon->width() / 2);
    m_ElementIcon->setY(kElementIconY - m_ElementIcon->height() / 2);
    addChild(m_ElementIcon);
}

BattleMonsterHud::~BattleMonsterHud() = default;

void BattleMonsterHud::updateBar(int32_t battleTime) {
    const double health = m_Monster->getHealth();
    if (health != m_OldHealth) {
        const int32_t maxHealth = m_Monster->getMaxHealth();
        // Health 150 of 200 gives a scale of 0.75. A maximum of zero gives an empty bar instead of
        // a division by zero.
        m_HealthBar->setScaleX(maxHealth > 0 ? health / maxHealth : 0);
        m_OldHealth = health;
    }
    const int32_t interval = m_Monster->getSpeed();
    // A fighter without a positive interval shows a full badge.
    double share = 1;
    if (interval > 0) {
        // The subtraction is done in 64 bits so that it cannot overflow. With an interval of 100
        // and the attack due in 30 ticks the share is 0.7; an overdue attack gives 1, and one 100
        // ticks or more away gives 0.
        const int64_t untilAttack = static_cast<int64_t>(m_Monster->getAttackTime()) - battleTime;
        const int64_t remaining = std::min<int64_t>(std::max<int64_t>(untilAttack, 0), interval);
        share = 1 - static_cast<double>(remaining) / interval;
    }
    // The fill shows its bottom part, its bottom edge fixed, so it rises.
    m_ElementFill->setTexCoordsTo(0, 0, 1 - share);
    m_ElementFill->setTexCoordsTo(1, 1, 1 - share);
    m_ElementFill->setScaleY(share);
    // With a share of 0.75 and a texture 40 high, the top moves from 1 to 11 and the height
    // shrinks to 30, so the bottom edge stays at 41.
    m_ElementFill->setY(kElementFillY + (1 - share) * m_ElementFill->texture()->height());
    checkNegativeStatusEffect();
}

void BattleMonsterHud::checkNegativeStatusEffect() {
    std::optional<std::string> name = m_Monster->getNegativeEffectIcon(1);
    // An empty name counts as no icon, so both forms compare equal below.
    if (name && name->empty())
        name.reset();
    // An unchanged name ends the method here; otherwise each updateBar would load the model again.
    if (name == m_StatusName)
        return;
    if (m_StatusIcon) {
        m_StatusIcon->removeFromParent(false);
        m_StatusIcon->cleanup();
        m_StatusIcon.reset();
    }
    // Stored even when there is no icon, so that the next call compares with the present state.
    m_StatusName = std::move(name);
    if (!m_StatusName)
        return;
    m_StatusIcon = managers::ModelManager::getModel(*m_StatusName, "", statusImageLoadOptions());
    m_StatusIcon->setFilter(gpu2d::filters::BlurFilter::createDropShadow(4, 0.785, 0, 0.5, 1, 0.5));
    m_StatusIcon->setX(kStatusIconX);
    m_StatusIcon->setY(kStatusIconY);
    addChild(m_StatusIcon);
}

// The name is cleared with the icon, so a later updateBar would load the icon again if the status
// still holds. Call this after the last update.
void BattleMonsterHud::cleanup() {
    if (!m_StatusIcon)
        return;
    m_StatusIcon->removeFromParent(false);
    m_StatusIcon->cleanup();
    m_StatusIcon.reset();
    m_StatusName.reset();
}

} // namespace game::battle
