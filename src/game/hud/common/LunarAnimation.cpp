/*
 * Plays the burst for gained coins or dust: a coin rises, explodes into falling coins, and the
 * amount fades out. The juggler calls advanceTime(), which runs one step per frame through the
 * start, shoot and explode states until completeAnimation() disposes the parts and leaves the
 * juggler. The textures, the random generator and an overriding coin texture live in one shared
 * struct, filled by loadExplosions() and emptied by reset(). Each create() finishes configuring
 * the object before it calls start(), which may explode at once and needs the object to be owned
 * by a shared pointer. The collect variants also hang the burst on a tile and take it off at the
 * end.
 */
#include "game/hud/common/LunarAnimation.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Settings.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/objects/DisposableImage.h"
#include "engine/objects/Model.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Rand.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/textures/Texture.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/UIManager.h"
#include "managers/buildings/BuildingManager.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace game::hud {

namespace {

constexpr const char* kLunarAnimationExplosion = "lunar_collection_explosion";
constexpr const char* kLunarAnimationPumpkinKing = "Pumpkin King";

// State common to all bursts. A burst copies the texture pointers when it is built, so it shares
// the textures themselves with this struct.
struct LunarAnimationShared {
    std::shared_ptr<engine::Model> explosionLargeCached;
    std::shared_ptr<engine::Model> explosionSmallCached;
    LunarAnimation::TexturePtr coinTexture;
    LunarAnimation::TexturePtr coinSmallTexture;
    LunarAnimation::TexturePtr dustTexture;
    LunarAnimation::TexturePtr easterEggOverrider;
    std::shared_ptr<engine::Rand> random;
};

LunarAnimationShared& lunarAnimationShared() {
    static LunarAnimationShared shared;
    return shared;
}

engine::Rand& lunarAnimationRandom() {
    auto& random = lunarAnimationShared().random;
    // Seeded on first use unless setRandom() supplied a generator; a supplied one with a fixed
    // seed makes the coin paths repeatable.
    if (!random)
        random = std::make_shared<engine::Rand>(std::random_device{}());
    return *random;
}

double lunarAnimationRandInRange(double minimum, double maximum) {
    // Maps a draw linearly onto the range: 0.5 between -30 and -25 gives -27.5.
    return minimum + (maximum - minimum) * lunarAnimationRandom().random();
}

// A fresh model of one of the two explosion movies; null when the catalogue
// has no such image.
std::shared_ptr<engine::Model> lunarAnimationExplosionModel(int32_t index) {
    if (!managers::UIManager::inited())
        return nullptr;
    auto file = managers::UIManager::getImageFile(kLunarAnimationExplosion, index);
    if (!file || !file->isSet())
        return nullptr;
    return managers::ModelManager::getModel(file->getFilename(), file->getMovieName());
}

// Gives null when the art has no such symbol, which the users of these textures check for.
LunarAnimation::TexturePtr lunarAnimationSymbolTexture(const char* symbol) {
    auto instance = art::ArtLibrary::create(symbol);
    if (!instance)
        return nullptr;
    return engine::Gpu2DUtils::textureFromFlashDisplayObject(*instance, std::nullopt);
}

// Null while there is no Gpu2D instance; start() then registers the burst nowhere, and nothing
// here advances it.
gpu2d::animation::Juggler* lunarAnimationJuggler() {
    return engine::Gpu2DUtils::gpu2d ? &engine::Gpu2DUtils::gpu2d->juggler() : nullptr;
}

std::string lunarAnimationLower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// ---- shared state ----------------------------------------------------------------------------------

void LunarAnimation::loadExplosions() {
    // Returns before touching the shared state, so whatever was loaded earlier remains.
    if (!managers::UIManager::inited()) {
        Debug::error("UIManager not inited prior to LunarAnimation.loadExplosions()!");
        return;
    }
    auto& shared = lunarAnimationShared();
    // Index 0 is the small movie and 1 the large one, the same numbering as in stepStart(). The
    // cached small model serves for its size; each burst shows a model of its own.
    shared.explosionSmallCached = lunarAnimationExplosionModel(0);
    shared.explosionLargeCached = lunarAnimationExplosionModel(1);
    shared.coinTexture = lunarAnimationSymbolTexture("LunarExplosionMC");
    shared.coinSmallTexture = lunarAnimationSymbolTexture("LunarExplosionSmallMC");
    shared.dustTexture = lunarAnimationSymbolTexture("DustExplosionMC");
}

void LunarAnimation::reset() {
    auto& shared = lunarAnimationShared();
    for (auto* model : {&shared.explosionLargeCached, &shared.explosionSmallCached})
        if (*model)
            (*model)->dispose();
    for (auto* texture :
         {&shared.coinTexture, &shared.coinSmallTexture, &shared.dustTexture, &shared.easterEggOverrider})
        if (*texture)
            (*texture)->dispose();
    // The resources are disposed before this assignment drops the pointers to them. It also drops
    // the random generator, so one passed to setRandom() has to be passed again after a reset.
    shared = LunarAnimationShared();
    kMaxCoins = 40;
}

void LunarAnimation::setRandom(std::shared_ptr<engine::Rand> random) {
    lunarAnimationShared().random = std::move(random);
}

void LunarAnimation::setEasterEggOverrider(TexturePtr texture) {
    auto& current = lunarAnimationShared().easterEggOverrider;
    // The comparison keeps a texture alive when it is set a second time; otherwise it would be
    // disposed just before its next use. Null clears the override.
    if (current && current != texture)
        current->dispose();
    current = std::move(texture);
}

const LunarAnimation::TexturePtr& LunarAnimation::easterEggOverrider() {
    return lunarAnimationShared().easterEggOverrider;
}
const LunarAnimation::TexturePtr& LunarAnimation::coinTexture() {
    return lunarAnimationShared().coinTexture;
}
const LunarAnimation::TexturePtr& LunarAnimation::coinSmallTexture() {
    return lunarAnimationShared().coinSmallTexture;
}
const LunarAnimation::TexturePtr& LunarAnimation::dustTexture() {
    return lunarAnimationShared().dustTexture;
}

// Grows more slowly than the amount when the power is below 1. With the dust power of 0.55, 100
// gives 12.59 and so 12 coins, while 1000 gives 44.67 and is cut to a limit of 40. An amount of
// zero or less gives one coin.
int32_t LunarAnimation::coinCountFor(int32_t amount, double power) {
    if (amount <= 0)
        return 1;
    const double count = std::floor(std::pow(static_cast<double>(amount), power));
    // Written as a negation so that a NaN also ends up as one coin.
    if (!(count >= 1))
        return 1;
    // The limit is tested while the count is still a double, so a huge value never reaches the
    // cast. A negative limit counts as 0.
    return count >= kMaxCoins ? std::max(kMaxCoins, 0) : static_cast<int32_t>(count);
}

// ---- the burst -------------------------------------------------------------------------------------

LunarAnimation::LunarAnimation(int32_t amount, int32_t startState)
    : m_AnimationState(startState), m_AmountGained(amount) {
    const auto& shared = lunarAnimationShared();
    // Taken once, so a burst built before loadExplosions() stays without coin textures even if
    // they are loaded later.
    m_FirstTexture = shared.coinTexture;
    m_SecondTexture = shared.coinSmallTexture;
    setName("LunarAnimation");
}

LunarAnimation::~LunarAnimation() = default;

std::shared_ptr<LunarAnimation> LunarAnimation::create(int32_t amount, int32_t startState, bool dust) {
    std::shared_ptr<LunarAnimation> burst(new LunarAnimation(amount, startState));
    // Set before start(), because a burst that begins in the explode state creates its coins
    // inside that call and would otherwise use the coin texture and power.
    if (dust) {
        burst->m_FirstTexture = dustTexture();
        burst->m_SecondTexture = dustTexture();
        burst->m_AmountPower = 0.55;
    }
    burst->start();
    return burst;
}

void LunarAnimation::start() {
    if (auto* juggler = lunarAnimationJuggler())
        juggler->add(sharedAs<LunarAnimation>());
    // This start state skips the rising coin, so the explosion is built around the origin.
    if (m_AnimationState == kAnimationStateExplode)
        createExplosion();
}

// Ignores the elapsed time: the animation counts calls, so its length follows the frame rate.
void LunarAnimation::advanceTime(double) {
    // After completion the parts are disposed, so a further call must not step them.
    if (m_Completed)
        return;
    switch (m_AnimationState) {
    case kAnimationStateStart:
        stepStart();
        break;
    case kAnimationStateShoot:
        stepShoot();
        break;
    case kAnimationStateExplode:
        stepExplode();
        break;
    default:
        break;
    }
}

void LunarAnimation::stepStart() {
    m_ExplosionSmall = lunarAnimationExplosionModel(0);
    m_ExplosionLarge = lunarAnimationExplosionModel(1);
    // Without the shared coin texture (the explosions were never loaded) the
    // burst has no rising coin; the explosion and the amount still play.
    if (m_FirstTexture) {
        m_StartCoin = std::make_shared<gpu2d::display::Image>(m_FirstTexture);
        addChild(m_StartCoin);
        // Scaled before it is placed, since the position is worked out from width() and height().
        m_StartCoin->setScaleX(m_StartCoin->scaleX() * m_DisplayScale);
        m_StartCoin->setScaleY(m_StartCoin->scaleY() * m_DisplayScale);
        // Centres the coin on x = 0 with its lower edge 10 above the origin: a height of 40 gives
        // y = -50.
        m_StartCoin->setX(-m_StartCoin->width() / 2);
        m_StartCoin->setY(-10 - m_StartCoin->height());
    }
    m_AnimationState = kAnimationStateShoot;
    if (m_ExplosionSmall) {
        addChild(m_ExplosionSmall);
        m_ExplosionSmall->setScale(m_DisplayScale, m_DisplayScale);
        // Takes the size from the cached model if there is one, else from the burst's own model,
        // and stands the explosion on the origin, centred.
        const auto& cached = lunarAnimationShared().explosionSmallCached;
        const double width = cached ? cached->width() : m_ExplosionSmall->width();
        const double height = cached ? cached->height() : m_ExplosionSmall->height();
        m_ExplosionSmall->setX(-width / 2);
        m_ExplosionSmall->setY(-height);
    }
}

void LunarAnimation::stepShoot() {
    // With no coin to move, the explosion starts in this very frame.
    if (!m_StartCoin) {
        createExplosion();
        m_FrameCounter = 1;
        m_AnimationState = kAnimationStateExplode;
        return;
    }
    const double t = m_FrameCounter;
    const double y = m_StartCoin->y();
    const double h = m_StartCoin->height();
    m_PreviousPosition = y;
    const double target = -(h + kFloatDistance * m_DisplayScale);
    // Rises from 0 at t = 0 to 1 at the last frame, very fast at first: halfway it is 1 - 1/32 =
    // 0.969. It is applied to the distance still left from the current y, not from the starting
    // point. With y = -50 and a target of -150, halfway gives -146.875, truncated to -146.
    const double ease = 1 + std::pow(t / kShootAnimationFrames - 1, 5);
    const double newY = std::trunc(y + (target - y) * ease);
    m_StartCoin->setY(newY);
    // Narrows the coin by the size of its step: moving from -50 to -100 gives 0.25 of the display
    // scale, from -100 to -105 about 0.48. The test for zero avoids a division by zero, and a coin
    // that did not move gets its full width.
    if (m_PreviousPosition != newY && newY != 0)
        m_StartCoin->setScaleX(m_PreviousPosition / newY * 0.5 * m_DisplayScale);
    else
        m_StartCoin->setScaleX(m_DisplayScale);
    // The width has just changed, so the coin has to be centred again.
    m_StartCoin->setX(-m_StartCoin->width() / 2);
    ++m_FrameCounter;
    // Ends the rise when the frames are used up, when truncation leaves the coin where it was, or
    // when it has come close enough to its height limit. The counter restarts at 1 for the
    // explosion.
    if (m_FrameCounter > kShootAnimationFrames || newY == m_PreviousPosition ||
        newY + h + kFloatDistance <= 1) {
        createExplosion();
        m_FrameCounter = 1;
        m_AnimationState = kAnimationStateExplode;
    }
}

void LunarAnimation::createExplosion() {
    double coinX = 0;
    double coinY = 0;
    double coinWidth = 0;
    double coinHeight = 0;
    // The coin's last box is where the explosion appears, so it is read before the coin leaves the
    // display list. Without a coin the box is empty and lies at the origin.
    if (m_StartCoin) {
        coinX = m_StartCoin->x();
        coinY = m_StartCoin->y();
        coinWidth = m_StartCoin->width();
        coinHeight = m_StartCoin->height();
        m_StartCoin->removeFromParent();
    }
    if (m_ExplosionSmall)
        m_ExplosionSmall->removeFromParent();

    // The three vectors share one index per coin, so they are cleared and filled together.
    m_FireWorksCoins.clear();
    m_CoinVelocities.clear();
    m_CoinGravities.clear();
    const int32_t count = coinCountFor(m_AmountGained, m_AmountPower);
    const TexturePtr& overrider = lunarAnimationShared().easterEggOverrider;
    // The override applies to whichever burst explodes while it is set, and wins over the burst's
    // own texture.
    const TexturePtr& texture = overrider ? overrider : m_SecondTexture;
    // No texture: the explosions were never loaded, so no coins (an image of
    // nothing would fail every frame).
    if (texture) {
        m_FireWorksCoins.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            auto coin = std::make_shared<gpu2d::display::Image>(texture);
            coin->setScaleX(coin->scaleX() * m_DisplayScale * 1.5);
            coin->setScaleY(coin->scaleY() * m_DisplayScale * 1.5);
            const double x = coinX + lunarAnimationRandInRange(0, coinWidth);
            coin->setX(x);
            coin->setY(coinY + lunarAnimationRandInRange(0, coinHeight));
            Velocity velocity{};
            // Coins that start in the right half of the box fly right, the others left. With coinX
            // = -20 and a width of 40, a coin at x = 5 gets a speed from 0 to 8.
            velocity.x = x > coinX + coinWidth / 2 ? lunarAnimationRandInRange(0, 8)
                                                   : lunarAnimationRandInRange(-8, 0);
            velocity.y = lunarAnimationRandInRange(-30, -25);
            m_CoinVelocities.push_back(velocity);
            // Negative, because stepExplode() subtracts it: the upward speed shrinks by 1.5 to 2
            // each frame. A coin starting at -28 with -1.75 comes to a halt after 16 frames and
            // then falls.
            m_CoinGravities.push_back(lunarAnimationRandInRange(-2, -1.5));
            addChild(coin);
            m_FireWorksCoins.push_back(std::move(coin));
        }
    }

    // stepStart() has normally made the model already; a burst that begins in the explode state
    // gets it here.
    if (!m_ExplosionLarge)
        m_ExplosionLarge = lunarAnimationExplosionModel(1);
    if (m_ExplosionLarge) {
        m_ExplosionLarge->setScale(m_DisplayScale, m_DisplayScale);
        // Centred on the coin, with its foot on the coin's lower edge.
        m_ExplosionLarge->setX(coinX + coinWidth / 2 - m_ExplosionLarge->width() / 2);
        m_ExplosionLarge->setY(coinHeight + coinY - m_ExplosionLarge->height());
        addChild(m_ExplosionLarge);
    }

    m_AmountText = "+" + std::to_string(m_AmountGained);
    auto options = rt::Object::create();
    options->set("size", rt::Value(36));
    options->set("font", rt::Value("GameFont"));
    m_AmountShown = engine::Gpu2DUtils::disposableImageFromText(m_AmountText, rt::Value(options));
    if (m_AmountShown) {
        addChild(m_AmountShown);
        m_AmountShown->setScaleX(m_AmountShown->scaleX() * m_DisplayScale * 2);
        m_AmountShown->setScaleY(m_AmountShown->scaleY() * m_DisplayScale * 2);
        // Centred only after scaling, because the doubled size changes the width.
        m_AmountShown->setX(-m_AmountShown->width() / 2);
        m_AmountShown->setY(coinY);
    }
}

void LunarAnimation::stepExplode() {
    for (size_t i = 0; i < m_FireWorksCoins.size(); ++i) {
        auto& coin = m_FireWorksCoins[i];
        Velocity& velocity = m_CoinVelocities[i];
        // The coin moves before its speed changes, so the first frame uses the full starting
        // speed.
        coin->setX(coin->x() + velocity.x);
        coin->setY(coin->y() + velocity.y);
        velocity.y -= m_CoinGravities[i];
        if (coin->alpha() != 0)
            coin->setAlpha(std::max(0.0, coin->alpha() - kAlphaChangeAmount));
    }
    scrollText();
    if (m_AmountShown && m_AmountShown->alpha() != 0) {
        // The loss grows with the frame number, so the fade speeds up. Over N frames counted from
        // 1 it adds up to 0.025 * (N + 1), which takes a full alpha to zero within the explosion
        // only if N is at least 39.
        const double alpha = m_AmountShown->alpha() + m_FrameCounter * -0.05 / kExplodeAnimationFrames;
        m_AmountShown->setAlpha(alpha < 0 ? 0 : alpha);
    }
    // Hidden once the movie has played through, so it does not show again while the coins are
    // still falling.
    if (m_ExplosionLarge && m_ExplosionLarge->getCompleteCount() > 0)
        m_ExplosionLarge->setVisible(false);
    ++m_FrameCounter;
    if (m_FrameCounter > kExplodeAnimationFrames) {
        m_FrameCounter = 0;
        // Dispatches to the collect variants' override, which also takes the burst off its tile.
        completeAnimation();
    }
}

void LunarAnimation::scrollText() {
    // Moves the amount up 3 per frame; the collect bursts turn this off, so there the amount fades
    // in place.
    if (m_ScrollText && m_AmountShown)
        m_AmountShown->setY(m_AmountShown->y() - 3);
}

void LunarAnimation::completeAnimation() {
    m_Completed = true;
    // The coin and the small explosion left the display list in createExplosion(), so
    // removeChildren() would not reach them; they are disposed through their pointers.
    if (m_StartCoin)
        m_StartCoin->dispose();
    if (m_AmountShown)
        m_AmountShown->dispose();
    for (auto& coin : m_FireWorksCoins)
        coin->dispose();
    if (m_ExplosionLarge)
        m_ExplosionLarge->dispose();
    if (m_ExplosionSmall)
        m_ExplosionSmall->dispose();
    m_FireWorksCoins.clear();
    m_CoinVelocities.clear();
    m_CoinGravities.clear();
    removeChildren();
    if (auto* juggler = lunarAnimationJuggler())
        juggler->remove(this);
}

// ---- the collect bursts ----------------------------------------------------------------------------

CollectLunarAnimation::CollectLunarAnimation(int32_t amount, const std::shared_ptr<engine::Tile>& tile)
    : LunarAnimation(amount, kAnimationStateStart), m_ParentTile(tile) {
    m_ScrollText = false;
    // The override is shared, not held per burst. A null result therefore matters: it clears the
    // face left by an earlier collection.
    setEasterEggOverrider(checkEasterEgg(tile));
    m_DisplayScale = engine::Iso::getScale();
}

std::shared_ptr<CollectLunarAnimation>
CollectLunarAnimation::create(int32_t amount, const std::shared_ptr<engine::Tile>& tile) {
    std::shared_ptr<CollectLunarAnimation> burst(new CollectLunarAnimation(amount, tile));
    burst->start();
    // Without a tile the burst still runs in the juggler but is attached to nothing here.
    if (tile)
        tile->addHudOverlay(burst, -1);
    return burst;
}

// Goes through the tile's scheduled farm jobs and lets the first pet with a known face decide.
// Jobs without data or without a pet are passed over. If the art for that face is missing, the
// result is null and later jobs are not tried.
LunarAnimation::TexturePtr CollectLunarAnimation::checkEasterEgg(const std::shared_ptr<engine::Tile>& tile) {
    if (!tile)
        return nullptr;
    const auto jobs =
        managers::BuildingManager::getAppointmentDatas(tile, managers::BuildingManager::kAppointmentTypeFarm,
                                                       managers::BuildingManager::kAppointmentSlotScheduled,
                                                       managers::BuildingManager::kAppointmentSortNone, true);
    const auto& player = Player::player();
    if (!jobs || !player)
        return nullptr;
    for (const auto& job : *jobs) {
        if (!job)
            continue;
        auto pet = player->getPetByPetIndex(job->getPetIndex());
        if (!pet)
            continue;
        const std::string face = faceFor(pet->petName());
        if (face.empty())
            continue;
        const bool holiday = face == "holidayface";
        // The holiday face is drawn as a 96 by 96 square, the other two as 120 by 84.
        auto bitmap = art::ArtLibrary::createBitmapData(face, holiday ? 96 : 120, holiday ? 96 : 84);
        return bitmap ? engine::Gpu2DUtils::textureFromBitmapData(bitmap, std::nullopt) : nullptr;
    }
    return nullptr;
}

std::string CollectLunarAnimation::faceFor(const std::string& petName) {
    const auto& settings = game::Settings::settings();
    const std::string first = settings ? settings->lunarFaceName1 : std::string("Moonbeam");
    const std::string second = settings ? settings->lunarFaceName2 : std::string("Sir Lunalot");
    // An empty configured name switches its face off; without this test it would match a pet with
    // an empty name.
    if (!first.empty() && petName == first)
        return "specialface1";
    // The second name also matches when written wholly in lower case, but not in other mixtures;
    // the first has to match exactly.
    if (!second.empty() && (petName == second || petName == lunarAnimationLower(second)))
        return "specialface2";
    if (petName == kLunarAnimationPumpkinKing)
        return "holidayface";
    return {};
}

void CollectLunarAnimation::completeAnimation() {
    // The base disposes the parts and leaves the juggler before the burst comes off the tile. The
    // tile is held weakly, so it may be gone by now, and then there is nothing to detach from.
    LunarAnimation::completeAnimation();
    if (auto tile = m_ParentTile.lock())
        tile->removeHudOverlay(sharedAs<gpu2d::display::DisplayObject>(), true);
}

CollectDustAnimation::CollectDustAnimation(int32_t amount, const std::shared_ptr<engine::Tile>& tile)
    : LunarAnimation(amount, kAnimationStateStart), m_ParentTile(tile) {
    m_ScrollText = false;
    // Clears a face left by an earlier coin collection, which would otherwise replace the dust
    // texture in the explosion.
    setEasterEggOverrider(nullptr);
    // The base constructor has already chosen the coin textures; they are replaced here, before
    // create() calls start().
    m_FirstTexture = dustTexture();
    m_SecondTexture = dustTexture();
    m_AmountPower = 0.55;
    m_DisplayScale = engine::Iso::getScale();
}

std::shared_ptr<CollectDustAnimation>
CollectDustAnimation::create(int32_t amount, const std::shared_ptr<engine::Tile>& tile) {
    std::shared_ptr<CollectDustAnimation> burst(new CollectDustAnimation(amount, tile));
    burst->start();
    if (tile)
        tile->addHudOverlay(burst, -1);
    return burst;
}

void CollectDustAnimation::completeAnimation() {
    LunarAnimation::completeAnimation();
    // Skipped when the tile no longer exists, since the burst does not keep it alive.
    if (auto tile = m_ParentTile.lock())
        tile->removeHudOverlay(sharedAs<gpu2d::display::DisplayObject>(), true);
}

} // namespace game::hud
