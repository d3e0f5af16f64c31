#pragma once

#include "gpu2d/animation/IAnimatable.h"
#include "gpu2d/display/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gpu2d::display {
class Image;
}
namespace gpu2d::textures {
class Texture;
}
namespace engine {
class DisposableImage;
class Model;
class Rand;
class Tile;
} // namespace engine

namespace game::hud {

// The burst shown when currency is gained: a coin rises from the origin,
// then bursts into up to kMaxCoins small coins that fly out and fade while
// an explosion plays and "+<amount>" is shown. It runs on the framework's
// juggler, one step a frame, and takes itself off the juggler when done.
// The caller adds it to a container and places its origin.
class LunarAnimation : public gpu2d::display::Sprite, public gpu2d::animation::IAnimatable {
public:
    using TexturePtr = std::shared_ptr<gpu2d::textures::Texture>;

    static constexpr int32_t kAnimationStateStart = 0;
    static constexpr int32_t kAnimationStateShoot = 1;
    static constexpr int32_t kAnimationStateExplode = 2;
    static constexpr int32_t kShootAnimationFrames = 26;
    static constexpr int32_t kExplodeAnimationFrames = 40;
    static constexpr double kFloatDistance = 280;
    static constexpr double kAlphaChangeAmount = 0.025;
    static inline int32_t kMaxCoins = 40;

    // A burst on the juggler of Gpu2DUtils::gpu2d (when there is one); start
    // state 2 begins with the burst at once. `dust` gives it the dust
    // collector's particles (the tools show both looks).
    static std::shared_ptr<LunarAnimation> create(int32_t amount, int32_t startState, bool dust = false);
    ~LunarAnimation() override;

    // One frame; the time is not used.
    void advanceTime(double time) override;

    // The shared explosion models and coin textures, once, after the UI image
    // catalogue is ready.
    static void loadExplosions();
    // Forgets the shared textures, models, face and random source (tests).
    static void reset();
    // The source of the coins' spread (cosmetic, never replayed); null goes
    // back to a clock-seeded one of its own.
    static void setRandom(std::shared_ptr<engine::Rand> random);
    // While set, the picture of every burst coin; a replaced one is disposed.
    static void setEasterEggOverrider(TexturePtr texture);
    static const TexturePtr& easterEggOverrider();
    static const TexturePtr& coinTexture();
    static const TexturePtr& coinSmallTexture();
    static const TexturePtr& dustTexture();

    // For the HUD's tools and tests.
    int32_t animationState() const { return m_AnimationState; }
    int32_t frameCounter() const { return m_FrameCounter; }
    bool completed() const { return m_Completed; }
    bool scrollsText() const { return m_ScrollText; }
    double displayScale() const { return m_DisplayScale; }
    const std::shared_ptr<gpu2d::display::Image>& startCoin() const { return m_StartCoin; }
    const std::shared_ptr<engine::DisposableImage>& amountShown() const { return m_AmountShown; }
    const std::string& amountText() const { return m_AmountText; }
    const std::vector<std::shared_ptr<gpu2d::display::Image>>& coins() const { return m_FireWorksCoins; }
    struct Velocity {
        double x;
        double y;
    };
    const std::vector<Velocity>& coinVelocities() const { return m_CoinVelocities; }
    const std::vector<double>& coinGravities() const { return m_CoinGravities; }
    const std::shared_ptr<engine::Model>& explosionLarge() const { return m_ExplosionLarge; }
    // The number of burst coins for an amount and exponent.
    static int32_t coinCountFor(int32_t amount, double power);

protected:
    LunarAnimation(int32_t amount, int32_t startState);
    // Puts the burst on the juggler; a burst started in state 2 explodes now.
    void start();
    virtual void completeAnimation();

    int32_t m_AnimationState;
    std::shared_ptr<gpu2d::display::Image> m_StartCoin;
    std::shared_ptr<engine::DisposableImage> m_AmountShown;
    int32_t m_AmountGained;
    double m_AmountPower = 0.35;
    std::shared_ptr<engine::Model> m_ExplosionSmall;
    std::shared_ptr<engine::Model> m_ExplosionLarge;
    bool m_ScrollText = true;
    int32_t m_FrameCounter = 1;
    double m_PreviousPosition = 0;
    double m_DisplayScale = 0.75;
    std::vector<std::shared_ptr<gpu2d::display::Image>> m_FireWorksCoins;
    std::vector<Velocity> m_CoinVelocities;
    std::vector<double> m_CoinGravities;
    TexturePtr m_FirstTexture;
    TexturePtr m_SecondTexture;

private:
    void stepStart();
    void stepShoot();
    void stepExplode();
    void scrollText();
    void createExplosion();

    std::string m_AmountText;
    bool m_Completed = false;
};

// The lunar collected at a habitat: the burst hangs on the tile at the
// world's zoom, its text stays in place, and a special pet living there
// may give every later burst its face.
class CollectLunarAnimation : public LunarAnimation {
public:
    static std::shared_ptr<CollectLunarAnimation> create(int32_t amount,
                                                         const std::shared_ptr<engine::Tile>& tile);

    // The face of the first special pet among the habitat's scheduled jobs;
    // null without one.
    static TexturePtr checkEasterEgg(const std::shared_ptr<engine::Tile>& tile);
    // The face bitmap a pet's name selects ("specialface1", "specialface2",
    // "holidayface"); empty for any other name.
    static std::string faceFor(const std::string& petName);

protected:
    CollectLunarAnimation(int32_t amount, const std::shared_ptr<engine::Tile>& tile);
    void completeAnimation() override;

private:
    std::weak_ptr<engine::Tile> m_ParentTile;
};

// The dust collected at a dust collector: dust particles, no face.
class CollectDustAnimation : public LunarAnimation {
public:
    static std::shared_ptr<CollectDustAnimation> create(int32_t amount,
                                                        const std::shared_ptr<engine::Tile>& tile);

protected:
    CollectDustAnimation(int32_t amount, const std::shared_ptr<engine::Tile>& tile);
    void completeAnimation() override;

private:
    std::weak_ptr<engine::Tile> m_ParentTile;
};

} // namespace game::hud
