#pragma once

#include "engine/iso/IsoVec.h"
#include "engine/tiles/TileDeco.h"
#include "rt/events/Delegate.h"
#include "rt/lang/Num.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace gpu2d::animation {
class Tween;
}
namespace gpu2d::events {
class Event;
class EventDispatcher;
} // namespace gpu2d::events
namespace rt {
class Event;
class EventDispatcher;
class Object;
} // namespace rt

namespace engine {

class Model;
class Pet;

// A pet shown standing on its habitat: its model over a shadow, dropping in
// from above with a squash and a puff of dust ("pet_drop"), hopping now and
// then to a free neighbouring cell of the tile (checked once a second on the
// time manager's second timer), facing the way it hops, and fading out when
// it leaves. Tweens run on the display framework's juggler. Hop draws come
// from MathUtils::random.
class TileDecoPet : public TileDeco {
public:
    static constexpr double kPetModelScale = 0.8;
    static constexpr double kFadeDurationAdd = 0.125;
    static constexpr double kFadeDurationRemove = 0.0625;
    static constexpr double kDropDuration = 0.175;
    static constexpr double kDropHeight = 256;
    static constexpr double kSquashDuration = 0.1;
    // By evolution stage 0, 1, 2.
    static constexpr std::array<double, 3> kMoveTimeSeconds = {1.125, 2.25, 3};
    static constexpr std::array<double, 3> kMoveChance = {0.0625, 0.03375, 0.0175};
    // Liveliness of the player's only pet, and of a level-1 pet among several.
    static constexpr int32_t kOnlyPetAggro = 10;
    static constexpr int32_t kNewPetAggro = 7;

    // A figure of the pet on the tile, with its cell reserved (hidden when
    // none is free), its models requested and its hop checks running. Made
    // by the tile.
    static std::shared_ptr<TileDecoPet> create(const std::shared_ptr<Tile>& tile, const std::shared_ptr<Pet>& pet);
    TileDecoPet(const std::shared_ptr<Tile>& tile, const std::shared_ptr<Pet>& pet);
    ~TileDecoPet() override;

    void cleanup() override;
    // Stops hopping, frees the cell at once and fades out; cleaned up once faded.
    void removeFromTile() override;
    // Stands on its cell at the current zoom; slides while a hop lasts.
    void igRender() override;

    // Raised liveliness for count hop checks (at least 1), from chance 1.0.
    void aggro(int32_t count);
    void reloadModels();
    void fade(double alpha, double duration, bool removeWhenDone);
    void arriveBounce(double height, double duration);
    void startDropAnimation();
    // One hop check (the second timer's tick).
    void attemptMove();
    // From a hop's scheduling until its end.
    bool isMoving() const;

    const std::shared_ptr<Pet>& pet() const { return m_Pet; }
    const std::optional<IsoVec>& posOnTile() const { return m_PosOnTile; }
    const std::optional<IsoVec>& prevPosOnTile() const { return m_PrevPosOnTile; }
    const std::shared_ptr<Model>& petModel() const { return m_PetModel; }
    const std::shared_ptr<Model>& shadowModel() const { return m_ShadowModel; }
    const std::shared_ptr<Model>& dropAnimation() const { return m_DropAnimation; }
    double moveStartTimeMs() const { return m_MoveStartTimeMs; }
    double moveTimeSeconds() const { return m_MoveTimeSeconds; }
    int32_t moveAggroCount() const { return m_MoveAggroCount; }
    double moveAggroChance() const { return m_MoveAggroChance; }
    const std::shared_ptr<gpu2d::animation::Tween>& moveTween() const { return m_MoveTween; }

    // The "pet_drop" and "pet_shadow" art, held for the life of the process;
    // logged and skipped before the image list is loaded.
    static void cacheModels();
    static const std::vector<std::shared_ptr<Model>>& cachedModels();
    // The shared hop directions in their current order (every passed roll shuffles them).
    static const std::array<std::array<int32_t, 2>, 8>& moveDirections();
    // Statics back to their start (tests).
    static void reset();

private:
    void onEvolutionChanged(gpu2d::events::Event& event);
    void onChangePetLocation(gpu2d::events::Event& event);
    void onTimer(rt::Event& event);
    void onAnimationCompletePetDrop(gpu2d::events::Event& event);
    void recreateMoveTween();
    void listen();
    void listenToTimer();
    void stopTimer();
    void stopListeningToPet();
    void stopListeningToPlayer();
    void removeModel(std::shared_ptr<Model>& model);
    int32_t evolutionStage() const;
    double figureScale() const;

    std::shared_ptr<Pet> m_Pet;
    std::shared_ptr<Model> m_PetModel;
    std::shared_ptr<Model> m_ShadowModel;
    std::shared_ptr<Model> m_DropAnimation;
    std::optional<IsoVec> m_PosOnTile;
    std::optional<IsoVec> m_PrevPosOnTile;
    double m_MoveStartTimeMs = 0;
    double m_MoveTimeSeconds = rt::num::kNaN;
    std::shared_ptr<gpu2d::animation::Tween> m_MoveTween;
    int32_t m_MoveAggroCount = 0;
    double m_MoveAggroChance = rt::num::kNaN;
    double m_MoveAggroDegradeRate = rt::num::kNaN;
    // The squash runs on the model's horizontal/vertical dynamic scale through this.
    std::shared_ptr<rt::Object> m_SquashTarget;

    std::shared_ptr<rt::EventDispatcher> m_Timer;
    uint64_t m_TimerListener = 0;
    std::weak_ptr<gpu2d::events::EventDispatcher> m_PetEvents;
    rt::Delegate<void(gpu2d::events::Event&)> m_PetListener;
    std::weak_ptr<rt::Object> m_Player;
    rt::Delegate<void(gpu2d::events::Event&)> m_PlayerListener;
    rt::Delegate<void(gpu2d::events::Event&)> m_DropListener;
};

} // namespace engine
