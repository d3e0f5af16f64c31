/*
 * Draws one tile of the challenge map, either an empty hex or a planet with its badge, owner and
 * art flattened into one picture, with a live cooldown shield and text on top. A render loads the
 * badge at once and then asks for the owner and the art, which may arrive later and in either
 * order. Each arrival calls renderIfReady, which composes the tile once all three pieces are
 * there; checkWait stops waiting for pieces that take too long. m_Render numbers the renders, so
 * an answer meant for an earlier one is dropped. The hex, shield and text textures are shared by
 * all tiles.
 */
#include "game/challenge/ChallengePlanetSprite.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/util/MathUtils.h"
#include "engine/util/TextUtils.h"
#include "game/challenge/ChallengeAlliance.h"
#include "game/hud/HudServices.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/textures/Texture.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/filters/DropShadowFilter.h"
#include "rt/geom/ColorTransform.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

namespace game::challenge {

namespace {

constexpr std::string_view kChallengePlanetSpriteLog = "ChallengePlanetSprite";
// Frame labels paired by position with rarityNamesInOrder(), so the order here matters: the third
// rarity shows the frame "rare", whatever its own name is.
constexpr std::array<std::string_view, 6> kChallengePlanetSpriteRarityLabels = {
    "common", "uncommon", "rare", "elite", "epic", "legendary"};

rt::TextField* challengePlanetSpriteText(const rt::DisplayObjectContainer& owner, std::string_view name) {
    return dynamic_cast<rt::TextField*>(owner.getChildByName(name).get());
}

// The text goes in first because the format is chosen for it and the resizing measures it. Art
// without the field loses only this text.
void challengePlanetSpriteFit(rt::TextField* field, std::string_view text) {
    if (!field)
        return;
    field->setText(text);
    engine::TextUtils::selectWhichTextFormatForTextField(text, *field, false);
    engine::TextUtils::resizeTextToTextfield(*field);
}

// The hex's corner markers only measure it: they are no part of the picture.
void challengePlanetSpriteHideMarkers(rt::DisplayObject* hex) {
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(hex);
    if (!container)
        return;
    for (const char* name : {"topLeft", "topRight", "bottomLeft", "bottomRight"}) {
        if (auto marker = container->getChildByName(name))
            marker->setVisible(false);
    }
}

// The cooldown texts' textures by text: the tiles of a map mostly show the
// same few texts, and a text's picture is the same on each tile. Bounded: a
// full cache starts again (the images showing a dropped texture keep it).
constexpr size_t kChallengePlanetSpriteMaxTexts = 64;

std::unordered_map<std::string, gpu2d::textures::TexturePtr>& challengePlanetSpriteTexts() {
    static std::unordered_map<std::string, gpu2d::textures::TexturePtr> s_Texts;
    return s_Texts;
}

// The text alone is the key, so all callers must pass the same options; otherwise one would get a
// picture made with another's. A failed texture is not stored, so a later call for the same text
// tries again.
gpu2d::textures::TexturePtr challengePlanetSpriteTextTexture(const std::string& text,
                                                             const rt::Value& options) {
    auto& texts = challengePlanetSpriteTexts();
    if (const auto found = texts.find(text); found != texts.end())
        return found->second;
    gpu2d::textures::TexturePtr texture = engine::Gpu2DUtils::textureFromText(text, options);
    if (!texture)
        return nullptr;
    // Clearing before the insert keeps the cache at 64 entries at most and never drops the texture
    // just made.
    if (texts.size() >= kChallengePlanetSpriteMaxTexts)
        texts.clear();
    texts.emplace(text, texture);
    return texture;
}

// Zero, negative and non-finite scales become 1, because renderIfReady divides by this value.
double challengePlanetSpriteScale() {
    const double scale = Globals::s_GlobalScale;
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

} // namespace

// Built on the first call and shared afterwards, so it must not be changed: texts already in the
// cache would keep the old look.
const rt::Value& ChallengePlanetSprite::kTextOptions() {
    static const rt::Value options = [] {
        auto object = rt::Object::create();
        object->set("size", rt::Value(16));
        object->set("color", rt::Value(0xFFFFFF));
        auto filters = rt::Array::create();
        filters->push(rt::Value(
            std::make_shared<rt::DropShadowFilter>(2, 45, 0x000000, 1, 4, 4, 3, 1, false, false, false)));
        object->set("filters", rt::Value(filters));
        return rt::Value(object);
    }();
    return options;
}

// s_Viewer, when set, replaces the whole lookup. Otherwise the ids from Player keep their defaults
// while there is no player, and the alliance id is asked of the services in either case.
ChallengeViewer ChallengePlanetSprite::viewer() {
    if (s_Viewer)
        return s_Viewer();
    ChallengeViewer viewer;
    if (const auto& player = Player::player()) {
        viewer.playerId = player->playerID;
        viewer.lastAllianceId = player->getLastAllianceId();
    }
    viewer.allianceId = PlayerServices::get().playerAllianceId();
    return viewer;
}

void ChallengePlanetSprite::resetCaches() {
    s_CachedHexTexture = nullptr;
    s_CachedShieldTexture = nullptr;
    challengePlanetSpriteTexts().clear();
}

// Moves the time up to the next whole minute: 125 s becomes 125 + (60 - 5) = 180, and an exact 120
// also becomes 180. Everything from 120 to just under 180 thus gives one text, which lets
// updateCooldownTimer keep its images for a minute.
std::string ChallengePlanetSprite::cooldownText(double remainingSeconds) {
    return managers::TimeManager::secsToString(remainingSeconds + (60 - std::fmod(remainingSeconds, 60)), -1,
                                               managers::TimeManager::kTimeFlagSeconds);
}

// Rendering needs shared_from_this(), which does not work inside the constructor, so the first
// render starts here once a shared_ptr owns the tile. For an empty tile onLoad runs before this
// returns.
std::shared_ptr<ChallengePlanetSprite> ChallengePlanetSprite::create(PlanetPtr planet,
                                                                     std::function<void()> onLoad) {
    auto tile = std::make_shared<ChallengePlanetSprite>(std::move(planet), std::move(onLoad));
    tile->updateDisplay();
    return tile;
}

ChallengePlanetSprite::ChallengePlanetSprite(PlanetPtr planet, std::function<void()> onLoad)
    : m_ChallengePlanet(std::move(planet)), m_OnLoadCallback(std::move(onLoad)) {}

ChallengePlanetSprite::~ChallengePlanetSprite() = default;

// The first call always renders; later ones do so only when the defender differs from the copy
// taken at the last render. A change that comes in during a render is picked up by the next call
// after it, since the copy still holds the old defender.
void ChallengePlanetSprite::updateDisplay() {
    if (!m_ChallengePlanetStateAtRender) {
        renderPlanetSprite();
        return;
    }
    if (m_ChallengePlanet && m_ChallengePlanet->m_PlanetState &&
        !m_ChallengePlanet->m_PlanetState->isSameDefender(*m_ChallengePlanetStateAtRender))
        renderPlanetSprite();
}

void ChallengePlanetSprite::renderPlanetSprite() {
    // Keeps a second render from starting over a running one. An empty tile never clears the flag,
    // so its hex is drawn once and later calls end here.
    if (m_Rendering)
        return;
    m_Rendering = true;
    // From here on, answers to requests of earlier renders no longer match and are ignored.
    ++m_Render;
    m_RenderStarted = rt::getTimer();
    m_CompletedWithoutAll = false;
    if (!m_ChallengePlanet) {
        renderIfReady();
        return;
    }
    const auto& state = m_ChallengePlanet->m_PlanetState;
    // A copy, not the shared pointer: the live state can change in place, and updateDisplay needs
    // the old values to compare with. A planet without state is compared as a default one.
    m_ChallengePlanetStateAtRender = state ? std::make_shared<managers::vo::ChallengePlanetStateVO>(*state)
                                           : std::make_shared<managers::vo::ChallengePlanetStateVO>();
    m_PlanetBadge = nullptr;
    m_PlanetImage = nullptr;
    m_OwnerBadge = nullptr;
    m_Shown.color.reset();
    m_Shown.banner = false;
    m_Shown.ownerNameColor.reset();
    // The badge must come first, since the owner step changes parts of it. If the owner is known
    // at once, renderIfReady still returns early because the art has not been set yet.
    loadPlanetBadge();
    loadOwnerBadge();
    loadPlanet();
}

void ChallengePlanetSprite::loadPlanetBadge() {
    const double scale = challengePlanetSpriteScale();
    std::shared_ptr<rt::DisplayObjectContainer> badge = art::ArtLibrary::create(kBadgeSymbol);
    if (!badge) {
        rt::Log::error(kChallengePlanetSpriteLog, std::string("the art library has no ") + kBadgeSymbol);
        // With an empty sprite every lookup by name below finds nothing and is skipped, so the
        // tile still completes without its badge.
        badge = rt::Sprite::create();
    }
    const int32_t order = m_ChallengePlanet->getRarityOrderCap();
    managers::MonsterRarityManager::RecordPtr rarity;
    // An order outside the known rarities leaves the name empty, and the rarity background then
    // keeps its frame.
    if (order >= 0 && order < managers::MonsterRarityManager::kRarityCount)
        rarity = managers::MonsterRarityManager::getRarityByOrder(order);
    const std::string rarityName = rarity ? rarity->m_Name : std::string();
    challengePlanetSpriteFit(challengePlanetSpriteText(*badge, "challengePlanet$getName"),
                             m_ChallengePlanet->getName());
    challengePlanetSpriteFit(challengePlanetSpriteText(*badge, "challengePlanet$getBeastPointMax"),
                             rarityName);
    if (auto banner = badge->getChildByName("playerBanner"))
        banner->setVisible(false);
    m_Shown.rarity = rarityName;
    if (auto rarityBg = std::dynamic_pointer_cast<rt::MovieClip>(badge->getChildByName("rarityBg"))) {
        const auto& names = managers::MonsterRarityManager::rarityNamesInOrder();
        for (size_t position = 0;
             position < names.size() && position < kChallengePlanetSpriteRarityLabels.size(); ++position) {
            if (names[position] == rarityName && !rarityName.empty()) {
                // Art without the label keeps its frame rather than losing the tile.
                try {
                    rarityBg->gotoAndStop(kChallengePlanetSpriteRarityLabels[position]);
                } catch (const rt::Error& error) {
                    rt::Log::warning(kChallengePlanetSpriteLog, error.what());
                }
                break;
            }
        }
    }
    const auto shield = badge->getChildByName("shield");
    const auto shieldTime = badge->getChildByName("shieldTime");
    // Both positions are scaled here because the shield and its text are added straight to the
    // tile, outside the scaled composite. They have to be read before the two children are removed
    // below.
    if (shield)
        m_ShieldPos = rt::Point(shield->x() * scale, shield->y() * scale);
    if (shieldTime)
        m_ShieldTextPos = rt::Point(shieldTime->x() * scale, shieldTime->y() * scale);
    m_PlanetImageRect.reset();
    if (auto hex = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(badge->getChildByName("hex"))) {
        const auto topLeft = hex->getChildByName("topLeft");
        const auto bottomRight = hex->getChildByName("bottomRight");
        if (topLeft && bottomRight)
            m_PlanetImageRect =
                rt::Rectangle(topLeft->x(), topLeft->y(), (bottomRight->x() - topLeft->x()) * scale,
                              (bottomRight->y() - topLeft->y()) * scale);
    }
    challengePlanetSpriteHideMarkers(badge->getChildByName("hex").get());
    // Taken from the first badge that has a shield and reused by all tiles, so it must happen
    // before the shield is removed from this one.
    if (!s_CachedShieldTexture && shield)
        s_CachedShieldTexture = engine::Gpu2DUtils::textureFromFlashDisplayObject(*shield, std::nullopt);
    // Removed rather than left in the badge, which is flattened into the picture: the cooldown has
    // to come and go without a new render.
    for (const char* name : {"shield", "shieldTime", "challengePlanet$getFilename"}) {
        if (auto child = badge->getChildByName(name))
            badge->removeChild(child);
    }
    const int32_t stars = m_ChallengePlanet->getStars();
    // Hides the stars above the planet's count: 1 star hides star2 and star3, 0 or less hides all
    // three, and 3 or more hides none.
    for (int32_t k = std::max(stars + 1, 1); k <= 3; ++k) {
        if (auto star = badge->getChildByName("star" + std::to_string(k)))
            star->setVisible(false);
    }
    m_Shown.stars = std::clamp(stars, 0, 3);
    m_PlanetBadge = badge;
}

void ChallengePlanetSprite::loadOwnerBadge() {
    const int32_t allianceId = m_ChallengePlanetStateAtRender->m_DefendingAllianceId;
    // Without a defending alliance there is nothing to wait for: an empty sprite marks the owner
    // as settled and the ownership background is dimmed.
    if (allianceId == 0) {
        m_OwnerBadge = rt::Sprite::create();
        if (auto ownership = m_PlanetBadge->getChildByName("ownershipBg"))
            ownership->setAlpha(0.5);
        m_Shown.ownershipAlpha = 0.5;
        renderIfReady();
        return;
    }
    // The callback holds the tile weakly, so a pending request does not keep a removed tile alive.
    std::weak_ptr<ChallengePlanetSprite> weakSelf =
        std::static_pointer_cast<ChallengePlanetSprite>(shared_from_this());
    const uint32_t render = m_Render;
    hud::HudServices::get().getCachedAlliance(
        allianceId, false, [weakSelf, render](const std::shared_ptr<ChallengeAlliance>& alliance) {
            const auto self = weakSelf.lock();
            if (!self || self->m_Render != render)
                return;
            // During the render the answer fills the missing piece. After checkWait has finished
            // the tile without it, the answer starts a new render, which asks for the alliance
            // again. In other cases it is dropped.
            if (self->m_Rendering && !self->m_OwnerBadge)
                self->setDefendingAlliance(alliance);
            else if (!self->m_Rendering && self->m_CompletedWithoutAll)
                self->rerenderLate();
        });
}

void ChallengePlanetSprite::setDefendingAlliance(const std::shared_ptr<ChallengeAlliance>& alliance) {
    // This sprite stays empty and only tells renderIfReady that the owner is settled; the visible
    // changes go into the badge. An unknown alliance, or a defender who is not a member of it,
    // therefore still lets the tile finish.
    m_OwnerBadge = rt::Sprite::create();
    const ChallengeAllianceMember* member =
        alliance ? alliance->getMember(m_ChallengePlanetStateAtRender->m_DefendingPlayerId) : nullptr;
    if (member && m_PlanetBadge) {
        const ChallengeViewer who = viewer();
        const bool isPlayer = member->friendID == who.playerId;
        if (isPlayer) {
            if (auto banner = m_PlanetBadge->getChildByName("playerBanner"))
                banner->setVisible(true);
            m_Shown.banner = true;
        }
        if (rt::TextField* name = challengePlanetSpriteText(*m_PlanetBadge, "player$getPlayerName")) {
            name->setText(member->name);
            // The name gets its own color only for the viewer's own planet, and only while the
            // member record names the viewer's last alliance.
            if (member->allianceId == who.lastAllianceId && isPlayer) {
                rt::TextFormat format;
                format.color = kPlayerOwnerColor;
                name->setTextFormat(format);
                m_Shown.ownerNameColor = kPlayerOwnerColor;
            }
        }
        const uint32_t color = alliance->id == who.allianceId ? kTeamOrangeRed : kTeamPeriwinkle;
        if (auto ownership = m_PlanetBadge->getChildByName("ownershipBg")) {
            // Zero multipliers with the color as offsets paint the shape in one flat color:
            // 0xFF8040 splits into 255, 128 and 64. The alpha is set afterwards because the
            // transform brings an alpha multiplier of 1.
            ownership->setColorTransform(
                rt::ColorTransform(0, 0, 0, 1, color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF, 0));
            ownership->setAlpha(0.8);
            ownership->setVisible(true);
        }
        m_Shown.color = color;
        m_Shown.ownershipAlpha = 0.8;
    }
    renderIfReady();
}

void ChallengePlanetSprite::loadPlanet() {
    const std::string file = m_ChallengePlanet->getFilename();
    if (!file.empty()) {
        auto args = std::make_shared<managers::loader::LoadArgumentsVO>();
        std::weak_ptr<ChallengePlanetSprite> weakSelf =
            std::static_pointer_cast<ChallengePlanetSprite>(shared_from_this());
        const uint32_t render = m_Render;
        // Shared by success and failure, with null for a failure. Once the tile was finished
        // without its art, only art that really arrived is worth a new render; a late failure
        // changes nothing.
        const auto deliver = [weakSelf, render](const std::shared_ptr<rt::DisplayObject>& loaded) {
            const auto self = weakSelf.lock();
            if (!self || self->m_Render != render)
                return;
            if (self->m_Rendering)
                self->onPlanetLoadComplete(loaded);
            else if (self->m_CompletedWithoutAll && loaded)
                self->rerenderLate();
        };
        args->m_OnAssetComplete = [deliver](const rt::ObjectPtr& loaded, const std::vector<rt::Value>&) {
            deliver(std::dynamic_pointer_cast<rt::DisplayObject>(loaded));
        };
        // Art that cannot be had leaves the tile with an empty art layer rather than unfinished.
        args->m_OnError = [deliver, file](rt::Event&) {
            rt::Log::warning(kChallengePlanetSpriteLog, "no planet art " + file);
            deliver(nullptr);
        };
        m_LoadingMovieClip = managers::MovieClipAssetManager::load(file, args);
        // Stops here when a load is under way or when a callback inside load() has already set the
        // art. Otherwise no answer can be counted on, and the empty layer below lets the tile
        // finish.
        if (m_LoadingMovieClip || m_PlanetImage)
            return;
    }
    m_PlanetImage = rt::Sprite::create();
    renderIfReady();
}

void ChallengePlanetSprite::onPlanetLoadComplete(const std::shared_ptr<rt::DisplayObject>& loaded) {
    const std::shared_ptr<rt::MovieClip> placeholder = m_LoadingMovieClip;
    // Cleared before rendering, as the load is over and dispose() would otherwise unload it.
    m_LoadingMovieClip = nullptr;
    // The art is the placeholder that holds what was loaded.
    std::shared_ptr<rt::DisplayObject> art;
    // Takes the parent of the loaded object first, then the placeholder, then an empty sprite, so
    // m_PlanetImage is set in every case and the render can go on.
    if (loaded && loaded->parent())
        art = loaded->parent()->sharedAs<rt::DisplayObject>();
    if (!art)
        art = placeholder;
    if (!art)
        art = rt::Sprite::create();
    m_PlanetImage = art;
    renderIfReady();
}

void ChallengePlanetSprite::renderIfReady() {
    const double scale = challengePlanetSpriteScale();
    if (!m_ChallengePlanet) {
        // The empty hex is drawn into a texture once and then shared by every empty tile.
        if (!s_CachedHexTexture) {
            std::shared_ptr<rt::DisplayObject> hex = art::ArtLibrary::create(kEmptyHexSymbol);
            if (!hex)
                hex = rt::Sprite::create();
            challengePlanetSpriteHideMarkers(hex.get());
            s_CachedHexTexture = engine::Gpu2DUtils::textureFromFlashDisplayObject(*hex, std::nullopt);
        }
        removeChildren(0, -1, true);
        auto image = std::make_shared<gpu2d::display::Image>(s_CachedHexTexture);
        image->setScaleX(scale);
        image->setScaleY(scale);
        addChild(image);
        m_PlanetRectangle.emplace(image->getBounds(this));
        ++m_Shown.renders;
        callLoadCallback();
        return;
    }
    // Reached after each piece arrives; only the call that finds all three goes on. The badge
    // alone is kept after a render, so the art and the owner are what a stray call lacks.
    if (!m_PlanetBadge || !m_PlanetImage || !m_OwnerBadge)
        return;
    const std::shared_ptr<rt::DisplayObjectContainer> badge = m_PlanetBadge;
    const std::shared_ptr<rt::DisplayObject> art = m_PlanetImage;
    auto composite = rt::Sprite::create();
    // Adding it to the composite takes it out of the badge, which puts it beneath the art. The
    // badge measured below therefore no longer includes it.
    if (auto ownership = badge->getChildByName("ownershipBg"))
        composite->addChild(ownership);
    if (m_PlanetImageRect && art->width() > 0 && art->height() > 0) {
        const rt::Rectangle& rect = *m_PlanetImageRect;
        // The rectangle already holds the scale and the composite applies it again, so it is
        // divided out. With scale 2, a rectangle of 200 x 160 and art of 50 x 50 the fits are 2
        // and 1.6; the smaller times 1.5 gives 2.4.
        const double k =
            engine::MathUtils::minf(rect.width / art->width() / scale, rect.height / art->height() / scale) *
            1.5;
        art->setScaleX(k);
        art->setScaleY(k);
        // Read after scaling, so the enlarged art is centered across the badge and stands on its
        // lower edge.
        art->setX(badge->width() * 0.5 - art->width() * 0.5);
        art->setY(badge->height() - art->height());
        art->setAlpha(1);
    }
    // The banner is visible only when setDefendingAlliance found the viewer to be the defender; it
    // is centered vertically and the name follows it.
    if (auto banner = badge->getChildByName("playerBanner"); banner && banner->visible()) {
        banner->setY(badge->height() * 0.5 - banner->height() * 0.5);
        if (auto name = badge->getChildByName("player$getPlayerName"))
            name->setY(banner->y());
    }
    composite->addChild(art);
    composite->addChild(badge);
    composite->addChild(m_OwnerBadge);
    composite->setScaleX(scale);
    composite->setScaleY(scale);
    // The scale sits on the composite, so an unscaled holder around it is what gets drawn.
    auto holder = rt::Sprite::create();
    holder->addChild(composite);
    auto picture = engine::Gpu2DUtils::fromFlashDisplayObjectPackedAlpha(*holder);
    holder->removeChild(composite);
    removeChildren(0, -1, true);
    // The old shield and text left with the other children. Were the remembered text kept,
    // updateCooldownTimer would find it unchanged, return early and leave the new picture without
    // a timer.
    m_CooldownTimer = nullptr;
    m_CooldownShield = nullptr;
    m_CooldownTimerText.reset();
    if (picture) {
        addChild(picture);
        m_PlanetRectangle.emplace(picture->getBounds(this));
    }
    // Comes after the picture is added, so that the shield and the text lie above it.
    updateCooldownTimer();
    composite->removeChildren();
    m_PlanetImage = nullptr;
    m_OwnerBadge = nullptr;
    // Cleared before the callback runs, so the callback may already ask for another render.
    m_Rendering = false;
    ++m_Shown.renders;
    callLoadCallback();
}

// A setting that is missing, negative or not finite gives the default; 0 is accepted and makes the
// next checkWait finish the tile.
double ChallengePlanetSprite::waitMilliseconds() {
    const rt::Config& config = rt::Config::instance();
    const std::string key(kWaitSetting);
    const double wait = config.has(key) ? config.getDouble(key) : kDefaultWaitMs;
    return std::isfinite(wait) && wait >= 0 ? wait : kDefaultWaitMs;
}

// There is no timer behind this: the wait is tested only when someone calls it, so an unfinished
// tile needs repeated calls.
void ChallengePlanetSprite::checkWait() {
    if (!m_Rendering || !m_ChallengePlanet || rt::getTimer() - m_RenderStarted < waitMilliseconds())
        return;
    if (m_PlanetImage && m_OwnerBadge)
        return;
    rt::Log::warning(kChallengePlanetSpriteLog, "planet " + std::to_string(m_ChallengePlanet->getId()) +
                                                    " renders without " +
                                                    (m_PlanetImage ? "its owner" : "its art"));
    // Tells the callbacks still pending that their answer is worth a new render.
    m_CompletedWithoutAll = true;
    // The load stays running: its arrival re-renders the tile.
    if (!m_PlanetImage)
        m_PlanetImage = rt::Sprite::create();
    if (!m_OwnerBadge) {
        m_OwnerBadge = rt::Sprite::create();
        if (m_PlanetBadge) {
            if (auto ownership = m_PlanetBadge->getChildByName("ownershipBg"))
                ownership->setAlpha(0.5);
        }
        m_Shown.ownershipAlpha = 0.5;
    }
    const bool withoutAll = m_CompletedWithoutAll;
    renderIfReady();
    m_CompletedWithoutAll = withoutAll;
}

// The pieces were flattened into one picture, so the late one cannot be slotted in and the whole
// tile is rendered again.
void ChallengePlanetSprite::rerenderLate() {
    m_CompletedWithoutAll = false;
    m_LoadingMovieClip = nullptr;
    renderPlanetSprite();
}

// Moved out and cleared before the call, so it fires once, for the first finished render, and a
// callback that renders or disposes the tile cannot run it again or destroy it while it is
// running.
void ChallengePlanetSprite::callLoadCallback() {
    if (!m_OnLoadCallback)
        return;
    auto callback = std::move(m_OnLoadCallback);
    m_OnLoadCallback = nullptr;
    callback();
}

void ChallengePlanetSprite::updateCooldownTimer() {
    if (!m_ChallengePlanet)
        return;
    const double remaining = s_CooldownRemaining ? s_CooldownRemaining(*m_ChallengePlanet)
                                                 : m_ChallengePlanet->getCooldownTimeRemaining();
    const auto& state = m_ChallengePlanet->m_PlanetState;
    const double defending = state ? state->m_DefendingAllianceId : 0;
    // The viewer's own alliance sees no cooldown. Equal ids also cover 0 on both sides, an
    // undefended planet seen by a viewer whose alliance id is 0.
    if (defending != viewer().allianceId && remaining > 0) {
        const std::string text = cooldownText(remaining);
        if (m_CooldownTimerText && *m_CooldownTimerText == text)
            return;
        destroyCooldownTimer();
        const double scale = challengePlanetSpriteScale();
        double u = 0;
        if (s_CachedShieldTexture) {
            m_CooldownShield = std::make_shared<gpu2d::display::Image>(s_CachedShieldTexture);
            m_CooldownShield->setScaleX(scale * 1.4);
            m_CooldownShield->setScaleY(scale * 1.4);
            m_CooldownShield->setX(m_ShieldPos.x);
            m_CooldownShield->setY(m_ShieldPos.y);
            addChild(m_CooldownShield);
            // Half the shield's width shifts the text toward the shield's middle; without a shield
            // the shift stays 0.
            u = m_CooldownShield->width() * 0.5;
        }
        // Remembered even when no texture can be made, so a failing text is not tried again until
        // it changes.
        m_CooldownTimerText = text;
        if (auto texture = challengePlanetSpriteTextTexture(text, kTextOptions()))
            m_CooldownTimer = std::make_shared<gpu2d::display::Image>(std::move(texture));
        if (m_CooldownTimer) {
            // With a shield 40 wide, a text position of 10 and a text 44 wide: 20 + 10 - (44 - 4)
            // * 0.5 = 10.
            m_CooldownTimer->setX(u + m_ShieldTextPos.x - (m_CooldownTimer->width() - 4) * 0.5);
            m_CooldownTimer->setY(m_ShieldTextPos.y);
            addChild(m_CooldownTimer);
        }
    } else if (m_CooldownTimer || m_CooldownTimerText) {
        destroyCooldownTimer();
    }
}

// Image, remembered text and shield go together, so the next update starts from nothing; calling
// it with none of them present does no harm.
void ChallengePlanetSprite::destroyCooldownTimer() {
    if (m_CooldownTimer) {
        // The text's texture is shared too.
        removeChild(m_CooldownTimer.get());
        m_CooldownTimer = nullptr;
    }
    m_CooldownTimerText.reset();
    if (m_CooldownShield) {
        // The shield's texture is shared: only the image goes.
        removeChild(m_CooldownShield.get());
        m_CooldownShield = nullptr;
    }
}

void ChallengePlanetSprite::dispose() {
    // Makes answers still on their way miss their render number, so they cannot draw into a
    // disposed tile.
    ++m_Render;
    if (m_LoadingMovieClip) {
        managers::MovieClipAssetManager::unload(m_LoadingMovieClip);
        m_LoadingMovieClip = nullptr;
    }
    destroyCooldownTimer();
    // Dropped without being called: a tile disposed before its first render finishes never reports
    // as loaded.
    m_OnLoadCallback = nullptr;
    Sprite::dispose();
}

} // namespace game::challenge
