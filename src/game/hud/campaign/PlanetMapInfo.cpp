/*
 * Loads and places the art of one planet in the list, and tells the list when that art is ready.
 * Construction settles whether the planet is unlocked and inserts an empty sprite; the clip is put
 * into that sprite when the loader calls back. The callback path then fixes the tap rectangle,
 * moves the lock, applies the filter and reports to the parent list, in that order. Cleanup gives
 * the clip back to the asset manager.
 */
#include "game/hud/campaign/PlanetMapInfo.h"

#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/objects/vo/LoadArgumentsVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/campaign/PlanetMapScrollCollection.h"
#include "game/hud/common/NotificationAmountElement.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/filters/ColorMatrixFilter.h"

#include <cmath>

namespace game::hud {

RT_DEFINE_CLASS(PlanetMapInfo, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<PlanetMapInfo>&) {})

const std::vector<double> PlanetMapInfo::s_DesaturateMatrix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 0, 0, 0, 0, 1, 0};

// One filter is created on the first call and shared by the locked planets.
const std::shared_ptr<rt::ColorMatrixFilter>& PlanetMapInfo::s_DesaturateFilter() {
    static const auto filter = rt::ColorMatrixFilter::create(s_DesaturateMatrix);
    return filter;
}

PlanetMapInfo::PlanetMapInfo(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

PlanetMapInfo::~PlanetMapInfo() = default;

std::shared_ptr<engine::CampaignPlanetTag> PlanetMapInfo::planet() const {
    return getValue("planet").as<engine::CampaignPlanetTag>();
}

void PlanetMapInfo::constructed() {
    HudElement::constructed();
    auto* container = getDisplayAsContainer();
    if (container)
        container->setMouseChildren(false);
    const auto tag = planet();
    auto* player = managers::CampaignPlayer::current();
    // Settled once, before the art is requested, because spriteLoadComplete reads it to choose the
    // filter. Without a planet or a player the entry counts as locked.
    m_IsUnlocked = tag && player && managers::CampaignManager::isUnlocked(*player, *tag);
    if (container)
        container->addChildAt(createPlanetSprite(), 0);
}

// Returns the holder sprite at once, still empty. With no planet or no file name nothing is
// loaded, so such an entry never gets a rectangle and never reports to the list.
std::shared_ptr<rt::Sprite> PlanetMapInfo::createPlanetSprite() {
    auto sprite = rt::Sprite::create();
    const auto tag = planet();
    if (!tag)
        return sprite;
    const std::string file = tag->getFilename();
    if (file.empty())
        return sprite;
    auto args = std::make_shared<managers::loader::LoadArgumentsVO>();
    args->m_Priority = managers::loader::LoadArgumentsVO::kPriorityLow;
    // Weak pointers keep a pending load from prolonging the life of the entry or its sprite; the
    // callback checks both before using them.
    std::weak_ptr<rt::Object> weakSelf = shared_from_this();
    std::weak_ptr<rt::Sprite> weakSprite = sprite;
    args->m_OnAssetComplete = [weakSelf, weakSprite](const rt::ObjectPtr&, const std::vector<rt::Value>&) {
        const auto self = std::static_pointer_cast<PlanetMapInfo>(weakSelf.lock());
        const auto holder = weakSprite.lock();
        // Art for an entry already cleaned up is not shown.
        if (!self || !holder || self->isCleanedUp())
            return;
        self->spriteLoadComplete(holder);
    };
    m_PlanetClip = managers::MovieClipAssetManager::load(file, args);
    // Scaled before the art is measured, so the tap rectangle follows the planet's scale. A scale
    // that is not finite is ignored.
    if (m_PlanetClip && std::isfinite(tag->m_Scale)) {
        m_PlanetClip->setScaleX(tag->m_Scale);
        m_PlanetClip->setScaleY(tag->m_Scale);
    }
    return sprite;
}

void PlanetMapInfo::spriteLoadComplete(const std::shared_ptr<rt::Sprite>& sprite) {
    // One report per entry: a second completion changes nothing.
    if (!m_PlanetClip || m_ClickRectangle)
        return;
    const double clipHeight = m_PlanetClip->height();
    m_PlanetClip->setX(0);
    m_PlanetClip->setY(clipHeight / 2);
    sprite->addChildAt(m_PlanetClip, 0);
    // Taken after the clip has joined the sprite, so the display's width includes the art. With
    // the display at (300, 500) and 120 wide, and a clip of 120 by 100, the rectangle starts at
    // (240, 500) and measures 120 by 100.
    m_ClickRectangle = rt::Rectangle(m_Display->x() - m_Display->width() / 2, m_Display->y(), m_PlanetClip->width(),
                                     m_PlanetClip->height());
    // The lock goes down by the same half height as the clip, which keeps the two aligned.
    if (const auto lock = getChildElement<LockElement>())
        lock->getDisplay()->setY(lock->getDisplay()->y() + clipHeight / 2);
    if (m_IsUnlocked)
        m_PlanetClip->setFilters({});
    else
        m_PlanetClip->setFilters({s_DesaturateFilter()});
    // The report comes last because the final one makes the list draw its content into a bitmap:
    // position, lock and filter must be in place by then or the picture would keep the wrong look.
    if (auto* list = dynamic_cast<PlanetMapScrollCollection*>(m_Parent))
        list->loadedPlanet(*m_ClickRectangle);
}

void PlanetMapInfo::onThisPlanetClicked(rt::Event&) {
    const auto tag = planet();
    if (!tag)
        return;
    const size_t battles = engine::TagListFields::values(tag->m_BattleIds).size();
    // Both limits are allowed: 2 and 5 battles pass, while 1 or 6 opens the dialog.
    if (battles < 2 || battles > 5) {
        HudCreationManager::infoDialog(kInvalidPlanetTitle, kInvalidPlanetText);
        return;
    }
    // Locked planets ignore the tap; unlocked ones are opened by the planet map.
    // The tap is no art report: the loading count stays as it is.
}

void PlanetMapInfo::cleanupInternal() {
    removeVariable("planet");
    // Clearing the pointer after the unload also makes a later spriteLoadComplete return at its
    // first check.
    if (m_PlanetClip) {
        managers::MovieClipAssetManager::unload(m_PlanetClip);
        m_PlanetClip = nullptr;
    }
    HudElement::cleanupInternal();
}

} // namespace game::hud
