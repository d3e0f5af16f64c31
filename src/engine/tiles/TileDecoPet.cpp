/*
 * Lets a pet stand on its habitat and hop between free cells. create builds the figure, then
 * attaches its listeners and loads its art. The second timer drives attemptMove, which trades one
 * reserved cell for another; igRender then puts the figure on the new cell at once, and a tween on
 * its pivot shows the slide. Removal frees the cell first, fades the model and ends in cleanup,
 * which gives back whatever is still held before the base class forgets the tile. Timer, events
 * and tweens reach the figure through weak handles.
 */
#include "engine/tiles/TileDecoPet.h"

#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Moby.h"
#include "engine/objects/Model.h"
#include "engine/objects/ModelServices.h"
#include "engine/tiles/Tile.h"
#include "engine/util/MathUtils.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Transitions.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kTileDecoPetLog = "TileDecoPet";
constexpr std::string_view kPetDropImage = "pet_drop";
constexpr std::string_view kPetShadowImage = "pet_shadow";
constexpr std::string_view kSwapInventoryCritter = "EVENT_SWAP_INVENTORY_CRITTER";

// Built on first use; filled by cacheModels and emptied only by reset.
std::vector<std::shared_ptr<Model>>& cachedModelList() {
    static std::vector<std::shared_ptr<Model>> models;
    return models;
}

// The eight neighbours of a cell as column and row steps. (0, 0) is left out, so a figure never
// asks for the cell it already holds.
constexpr std::array<std::array<int32_t, 2>, 8> kMoveDirectionsStart = {
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};

// One order shared by all figures: each shuffle starts from what the last one left.
std::array<std::array<int32_t, 2>, 8>& moveDirectionList() {
    static std::array<std::array<int32_t, 2>, 8> directions = kMoveDirectionsStart;
    return directions;
}

// Null while no display framework is set up. Each caller tests for that, and then no tween runs.
gpu2d::animation::Juggler* decoJuggler() {
    return Gpu2DUtils::gpu2d ? &Gpu2DUtils::gpu2d->juggler() : nullptr;
}

// The landing squash animates the model's vertical dynamic scale, which
// only its setter may change; tweens reach it by name through this.
class PetSquashTarget final : public rt::Object {
    RT_DECLARE_CLASS(PetSquashTarget)
public:
    explicit PetSquashTarget(const std::shared_ptr<Model>& model) : m_Model(model) {}
    double dynamicScaleY() const {
        auto model = m_Model.lock();
        // With the model gone, a tween still running reads the neutral scale 1 and its writes go
        // nowhere.
        return model ? model->dynamicScaleY() : 1.0;
    }
    void setDynamicScaleY(double value) {
        if (auto model = m_Model.lock())
            model->setDynamicScaleY(value);
    }

private:
    std::weak_ptr<Model> m_Model;
};

RT_DEFINE_CLASS(PetSquashTarget, "engine", rt::Object, [](rt::ClassBuilder<PetSquashTarget>& c) {
    // The tween finds the accessor by this string, so it must match the one arriveBounce passes to
    // animate.
    c.accessor("dynamicScaleY", &PetSquashTarget::dynamicScaleY, &PetSquashTarget::setDynamicScaleY);
});

// The hop's slide animates the figure's pivot. The figure holds its move
// tween, so the tween reaches the figure through this weak handle: a figure
// dropped in the middle of a hop (its tile gone without a clean-up) is not
// kept alive by its own tween.
class PetSlideTarget final : public rt::Object {
    RT_DECLARE_CLASS(PetSlideTarget)
public:
    explicit PetSlideTarget(const std::shared_ptr<gpu2d::display::DisplayObject>& figure) : m_Figure(figure) {}
    double pivotX() const {
        auto figure = m_Figure.lock();
        // 0 is also where a slide ends, so a tween that outlives its figure reads the rest
        // position.
        return figure ? figure->pivotX() : 0.0;
    }
    void setPivotX(double value) {
        if (auto figure = m_Figure.lock())
            figure->setPivotX(value);
    }
    double pivotY() const {
        auto figure = m_Figure.lock();
        return figure ? figure->pivotY() : 0.0;
    }
    void setPivotY(double value) {
        if (auto figure = m_Figure.lock())
            figure->setPivotY(value);
    }

private:
    std::weak_ptr<gpu2d::display::DisplayObject> m_Figure;
};

RT_DEFINE_CLASS(PetSlideTarget, "engine", rt::Object, [](rt::ClassBuilder<PetSlideTarget>& c) {
    // These names must match the strings recreateMoveTween passes to animate.
    c.accessor("pivotX", &PetSlideTarget::pivotX, &PetSlideTarget::setPivotX);
    c.accessor("pivotY", &PetSlideTarget::pivotY, &PetSlideTarget::setPivotY);
});

rt::Value scaleOptions(double s) {
    auto options = rt::Object::create();
    options->set("scaleX", s);
    options->set("scaleY", s);
    return rt::Value(options);
}

} // namespace

std::shared_ptr<TileDecoPet> TileDecoPet::create(const std::shared_ptr<Tile>& tile, const std::shared_ptr<Pet>& pet) {
    auto figure = std::make_shared<TileDecoPet>(tile, pet);
    // Listeners and tween callbacks hold the figure weakly, so what sets
    // them up runs once the figure is owned.
    figure->listen();
    figure->reloadModels();
    // The single-pet case is tested first, so an only pet at level 1 gets 10, not 7. A pet that
    // fits neither case keeps the count at 0 and hops at the plain chance of its stage.
    const managers::CreaturePlayer* local = managers::CreaturePlayer::current();
    if (local && local->pets().size() == 1)
        figure->aggro(kOnlyPetAggro);
    else if (pet && pet->level() == 1)
        figure->aggro(kNewPetAggro);
    figure->listenToTimer();
    return figure;
}

TileDecoPet::TileDecoPet(const std::shared_ptr<Tile>& tile, const std::shared_ptr<Pet>& pet)
    : TileDeco(tile, pet), m_Pet(pet) {
    // The figure is made even while its pet is in incubation or fusion, but hidden;
    // onChangePetLocation decides again at each swap event.
    if (m_Pet && (m_Pet->inIncubation() || m_Pet->inFusion()))
        setVisible(false);
    // The tile's table records the plain address of this figure, not a share in it. The entry
    // stays until unreserveDecoPosition clears it, which removeFromTile and cleanup do.
    if (tile)
        m_PosOnTile = tile->reserveRandomDecoPosition(*this);
    // A full habitat: the figure has no cell, so it stays hidden and never hops.
    if (!m_PosOnTile)
        setVisible(false);
    // With the hop lines, a headless run tells which figures stood still.
    rt::Log::debug(kTileDecoPetLog,
                   "figure pet " + std::to_string(m_Pet ? m_Pet->getIndex() : -1) + " on tile " +
                       std::to_string(tile ? tile->luid() : -1) +
                       (m_PosOnTile ? " at (" + rt::num::toString(m_PosOnTile->x) + "," +
                                          rt::num::toString(m_PosOnTile->y) + ")"
                                    : std::string(" without a cell")));
    // Aimed at the figure only while a hop slides it.
    m_MoveTween = std::make_shared<gpu2d::animation::Tween>(nullptr, 0, gpu2d::animation::Transitions::LINEAR);
}

// The callbacks would find their weak handle empty from here on, but they would stay registered
// with dispatchers that outlive the figure.
TileDecoPet::~TileDecoPet() {
    stopTimer();
    stopListeningToPet();
    stopListeningToPlayer();
}

void TileDecoPet::listen() {
    std::weak_ptr<rt::Object> weak = weak_from_this();
    if (m_Pet) {
        auto& events = m_Pet->mobyEvents();
        // Held weakly: the listener can be taken off while the dispatcher lives, and the figure
        // does not prolong its life.
        m_PetEvents = std::static_pointer_cast<gpu2d::events::EventDispatcher>(events.weak_from_this().lock());
        m_PetListener = events.addEventListener(Moby::EVENT_ANIM_CHANGED, [weak](gpu2d::events::Event& event) {
            if (auto self = std::static_pointer_cast<TileDecoPet>(weak.lock()))
                self->onEvolutionChanged(event);
        });
    }
    // The cast gives null both when there is no current player and when the player is no
    // dispatcher; either way no listener is set.
    if (auto* player = dynamic_cast<gpu2d::events::EventDispatcher*>(managers::CreaturePlayer::current())) {
        m_Player = player->weak_from_this();
        m_PlayerListener = player->addEventListener(kSwapInventoryCritter, [weak](gpu2d::events::Event& event) {
            if (auto self = std::static_pointer_cast<TileDecoPet>(weak.lock()))
                self->onChangePetLocation(event);
        });
    }
}

void TileDecoPet::listenToTimer() {
    std::weak_ptr<rt::Object> weak = weak_from_this();
    // Without a cell there is nothing to hop from, so such a figure never takes a timer listener.
    // The cell is reserved in the constructor, well before this runs.
    if (m_PosOnTile) {
        if (auto timer = ModelServices::get().secondTimer()) {
            m_Timer = timer;
            m_TimerListener = timer->addEventListener(rt::Event::kTimer, [weak](rt::Event& event) {
                if (auto self = std::static_pointer_cast<TileDecoPet>(weak.lock()))
                    self->onTimer(event);
            });
        }
    }
}

// Id 0 means no registration. Both fields are cleared, so the repeated calls from removeFromTile,
// cleanup and the destructor do nothing more.
void TileDecoPet::stopTimer() {
    if (m_Timer && m_TimerListener != 0)
        m_Timer->removeEventListener(m_TimerListener);
    m_Timer.reset();
    m_TimerListener = 0;
}

void TileDecoPet::stopListeningToPet() {
    if (auto events = m_PetEvents.lock(); events && m_PetListener)
        events->removeEventListener(Moby::EVENT_ANIM_CHANGED, m_PetListener);
    // Cleared even if the dispatcher is already gone, so that a later call has nothing left to
    // remove.
    m_PetEvents.reset();
    m_PetListener = nullptr;
}

void TileDecoPet::stopListeningToPlayer() {
    auto player = std::static_pointer_cast<gpu2d::events::EventDispatcher>(m_Player.lock());
    if (player && m_PlayerListener)
        player->removeEventListener(kSwapInventoryCritter, m_PlayerListener);
    m_Player.reset();
    m_PlayerListener = nullptr;
}

// Clamped because the result indexes the three-entry tables kMoveTimeSeconds and kMoveChance: a
// stage of 3 uses the entries of stage 2, and a missing pet those of stage 0.
int32_t TileDecoPet::evolutionStage() const {
    return m_Pet ? std::clamp(m_Pet->getEvolutionStage(), 0, 2) : 0;
}

// Read afresh at each call, so a changed zoom reaches the models at the next igRender. An Iso
// scale of 0.5 gives 0.4.
double TileDecoPet::figureScale() const {
    return Iso::getScale() * kPetModelScale;
}

// Takes the member itself by reference and empties it, so a second call returns at once. Tweens
// aimed at the model leave the juggler before the model does. The squash tween aims at
// m_SquashTarget instead and is not caught here; callers that drop the pet model remove it
// themselves.
void TileDecoPet::removeModel(std::shared_ptr<Model>& model) {
    if (!model)
        return;
    if (auto* juggler = decoJuggler())
        juggler->removeTweens(model.get());
    removeChild(model.get(), true);
    model.reset();
}

// The chance starts at 1 and shrinks by a fixed factor per counted check. For 10 the factor is
// 0.9, giving 1, 0.9, 0.81 and so on; for 1 it is 0, so one counted check uses it up. Counts below
// 1 are raised to 1, which also keeps the division from meeting zero.
void TileDecoPet::aggro(int32_t count) {
    m_MoveAggroCount = MathUtils::maxi(1, count);
    m_MoveAggroChance = 1.0;
    m_MoveAggroDegradeRate = 1.0 - 1.0 / m_MoveAggroCount;
}

void TileDecoPet::reloadModels() {
    const double s = figureScale();
    removeModel(m_ShadowModel);
    // The shadow of the pet's evolution stage; a stage without one shows none.
    ModelServices& services = ModelServices::get();
    // Asked with the unclamped stage, unlike the hop tables, so a stage outside 0 to 2 is looked
    // up as it is.
    if (auto file = services.getImageFile(kPetShadowImage, m_Pet ? m_Pet->getEvolutionStage() : 0)) {
        m_ShadowModel = services.getModel(file->getFilename(), file->animName, scaleOptions(s));
        if (m_ShadowModel)
            addChild(m_ShadowModel);
    }
    // Must come before m_SquashTarget is replaced further down: the old target is the only key by
    // which the old squash tween can be found.
    if (m_PetModel) {
        if (auto* juggler = decoJuggler())
            juggler->removeTweens(m_SquashTarget.get());
    }
    removeModel(m_PetModel);
    if (!m_Pet)
        return;
    // The species comes from outside data: a beast whose art cannot be
    // named stands as its shadow alone rather than breaking the habitat.
    std::string url;
    try {
        url = m_Pet->getFilename("", 0);
    } catch (const std::exception& error) {
        rt::Log::error(kTileDecoPetLog, std::string("no art for a pet figure: ") + error.what());
        return;
    }
    auto options = rt::Object::create();
    options->set("scaleX", s);
    options->set("scaleY", s);
    options->set("frame", -1);
    m_PetModel = ModelServices::get().getModel(url, "idle", rt::Value(options));
    if (!m_PetModel)
        return;
    m_SquashTarget = std::make_shared<PetSquashTarget>(m_PetModel);
    // Mirrored left or right by an even draw, so that figures do not all face the same way before
    // their first hop.
    m_PetModel->setDynamicScale(MathUtils::random() < 0.5 ? -1 : 1, 1);
    addChild(m_PetModel);
    // The fade-in starts at half opacity and runs alongside the fall, ending at 0.125 s while the
    // fall takes 0.175 s.
    m_PetModel->setAlpha(0.5);
    fade(1, kFadeDurationAdd, false);
    // The height follows the zoom: at Iso scale 1 it is 0.8 * 256 = 204.8.
    arriveBounce(s * kDropHeight, kDropDuration);
}

void TileDecoPet::fade(double alpha, double duration, bool removeWhenDone) {
    // A figure whose art failed to load has nothing to fade, so a removal is completed at once
    // instead of waiting for a tween.
    if (!m_PetModel) {
        if (removeWhenDone)
            TileDeco::removeFromTile();
        return;
    }
    auto tween = std::make_shared<gpu2d::animation::Tween>(m_PetModel, duration,
                                                           gpu2d::animation::Transitions::EASE_IN);
    tween->fadeTo(alpha);
    std::weak_ptr<rt::Object> weak = weak_from_this();
    if (removeWhenDone) {
        // The qualified call is needed: the override would start another fade instead of
        // finishing. The base version calls the virtual cleanup, so the figure's own clean-up
        // still runs.
        tween->setOnComplete([weak]() {
            if (auto self = std::static_pointer_cast<TileDecoPet>(weak.lock()))
                self->TileDeco::removeFromTile();
        });
    }
    if (auto* juggler = decoJuggler()) {
        juggler->add(tween);
    } else {
        // No frame loop to run it: the fade ends at once.
        m_PetModel->setAlpha(alpha);
        if (removeWhenDone)
            TileDeco::removeFromTile();
    }
}

void TileDecoPet::arriveBounce(double height, double duration) {
    if (!m_PetModel)
        return;
    // A raised pivot draws the model above its place while its x and y stay put; the fall brings
    // the pivot back to 0.
    m_PetModel->setPivotY(height);
    auto fall = std::make_shared<gpu2d::animation::Tween>(m_PetModel, duration, gpu2d::animation::Transitions::EASE_IN);
    fall->animate("pivotY", 0);
    auto squash = std::make_shared<gpu2d::animation::Tween>(m_SquashTarget, kSquashDuration,
                                                            gpu2d::animation::Transitions::LINEAR);
    // Waits out the fall, so the squash and the dust of its start callback begin on landing.
    squash->setDelay(duration);
    squash->animate("dynamicScaleY", 0.5);
    // Two runs, the second reversed: the height goes from 1 to 0.5 and back, 0.1 s each way, so
    // the arrival ends 0.375 s after it began.
    squash->setRepeatCount(2);
    squash->setReverse(true);
    std::weak_ptr<rt::Object> weak = weak_from_this();
    squash->setOnStart([weak]() {
        if (auto self = std::static_pointer_cast<TileDecoPet>(weak.lock()))
            self->startDropAnimation();
    });
    if (auto* juggler = decoJuggler()) {
        juggler->add(fall);
        juggler->add(squash);
    }
}

void TileDecoPet::startDropAnimation() {
    // One puff at a time: a landing while the last one still plays adds none. The member is
    // emptied when the animation completes.
    if (m_DropAnimation)
        return;
    ModelServices& services = ModelServices::get();
    auto file = services.getImageFile(kPetDropImage, 0);
    if (!file)
        return;
    const double s = figureScale();
    auto options = rt::Object::create();
    options->set("scaleX", s);
    options->set("scaleY", s);
    // The puff has to reach an end, since its completion event is what removes it.
    options->set("looping", false);
    m_DropAnimation = services.getModel(file->getFilename(), file->animName, rt::Value(options));
    if (!m_DropAnimation)
        return;
    std::weak_ptr<rt::Object> weak = weak_from_this();
    m_DropListener =
        m_DropAnimation->addEventListener(Model::kEventAnimComplete, [weak](gpu2d::events::Event& event) {
            if (auto self = std::static_pointer_cast<TileDecoPet>(weak.lock()))
                self->onAnimationCompletePetDrop(event);
        });
    // Takes over the pet's mirroring, so the dust matches the side the figure faces.
    m_DropAnimation->setDynamicScaleX(m_PetModel ? m_PetModel->dynamicScaleX() : 1.0);
    // Inserting at the pet model's own index puts the dust directly behind it; without a pet model
    // it goes to the very back.
    const int32_t index = m_PetModel && m_PetModel->parent() == this ? getChildIndex(m_PetModel.get()) : 0;
    addChildAt(m_DropAnimation, std::max(0, index));
}

void TileDecoPet::onAnimationCompletePetDrop(gpu2d::events::Event&) {
    if (!m_DropAnimation)
        return;
    // Held for the call: the listener being removed belongs to it.
    std::shared_ptr<Model> dust = m_DropAnimation;
    dust->removeEventListener(Model::kEventAnimComplete, m_DropListener);
    m_DropListener = nullptr;
    removeModel(m_DropAnimation);
}

void TileDecoPet::onTimer(rt::Event&) {
    attemptMove();
}

void TileDecoPet::attemptMove() {
    // A hop that is scheduled but not yet sliding counts as moving too, so a figure never holds a
    // second hop in waiting.
    if (isMoving() || !m_PosOnTile)
        return;
    const std::shared_ptr<Tile> owner = m_Tile.lock();
    if (!owner)
        return;
    double chance = kMoveChance[static_cast<std::size_t>(evolutionStage())];
    // The raised chance can only lift the stage's own: at stage 0 a decayed 0.05 would lose to
    // 0.0625, which is about one hop in 16 checks.
    if (m_MoveAggroCount >= 1)
        chance = MathUtils::maxf(chance, m_MoveAggroChance);
    // A failed roll leaves before the countdown at the end, so the liveliness wears off only with
    // rolls that pass.
    if (!(chance >= MathUtils::random()))
        return;
    auto& directions = moveDirectionList();
    // Shuffles from the last place down, swapping each with one drawn from 0 to n, so that no
    // direction is favoured when several cells are free.
    for (int32_t n = static_cast<int32_t>(directions.size()) - 1; n >= 1; --n)
        std::swap(directions[static_cast<std::size_t>(n)],
                  directions[static_cast<std::size_t>(MathUtils::randInRangeInt(0, n))]);
    std::optional<IsoVec> granted;
    // The first direction with a free inner cell wins. The tile refuses taken cells and those past
    // the edge: from (-1, -1) a step of +1 leads to 0, which is no cell.
    for (const auto& [dx, dy] : directions) {
        granted = owner->reserveDecoPosition(*this, static_cast<int32_t>(m_PosOnTile->x + dx),
                                             static_cast<int32_t>(m_PosOnTile->y + dy));
        if (granted)
            break;
    }
    if (granted) {
        // The old cell is given up only once the new one is held, so a figure with no free
        // neighbour simply stays where it is.
        owner->unreserveDecoPosition(*m_PosOnTile);
        m_PrevPosOnTile = m_PosOnTile;
        m_PosOnTile = granted;
        // The hop starts within the next second.
        m_MoveStartTimeMs = rt::num::toInt32(rt::getTimer() + MathUtils::random() * 1000);
        m_MoveTimeSeconds = kMoveTimeSeconds[static_cast<std::size_t>(evolutionStage())];
        // Lively figures hop faster, up to twice the speed. At count 10, 3 / 10 is raised to 0.5
        // and 1.125 s becomes 0.5625 s; at 4 the factor is 0.75; from 3 down the full time
        // applies.
        if (m_MoveAggroCount > 0)
            m_MoveTimeSeconds *= MathUtils::clamp(3.0 / m_MoveAggroCount, 0.5, 1.0);
        // One line per hop, for following the figures in a headless run.
        rt::Log::debug(kTileDecoPetLog,
                       "hop pet " + std::to_string(m_Pet ? m_Pet->getIndex() : -1) + " (" +
                           rt::num::toString(m_PrevPosOnTile->x) + "," + rt::num::toString(m_PrevPosOnTile->y) +
                           ") -> (" + rt::num::toString(m_PosOnTile->x) + "," + rt::num::toString(m_PosOnTile->y) +
                           ") in " + rt::num::toString(m_MoveTimeSeconds) + " s");
        // isMoving is true from here on, so this call also sets up the slide.
        igRender();
    }
    // Counts every passed roll, even one that found no free cell.
    if (m_MoveAggroCount != 0) {
        --m_MoveAggroCount;
        m_MoveAggroChance *= m_MoveAggroDegradeRate;
    }
}

bool TileDecoPet::isMoving() const {
    // The start may lie ahead: 0.4 s before a hop of 1.125 s this gives 1.525, still moving.
    // Before the first hop the time is NaN, the comparison fails and the figure counts as still.
    return m_MoveTimeSeconds - (rt::getTimer() - m_MoveStartTimeMs) / 1000 > 0;
}

void TileDecoPet::igRender() {
    TileDeco::igRender();
    if (!m_PosOnTile)
        return;
    // Already the new cell when a hop is pending; the pivot set below hides the jump.
    setX(Iso::screenX(m_PosOnTile->x, m_PosOnTile->y, 0));
    setY(Iso::screenY(m_PosOnTile->x, m_PosOnTile->y, 0));
    const double s = figureScale();
    for (const std::shared_ptr<Model>* model : {&m_PetModel, &m_ShadowModel, &m_DropAnimation}) {
        if (*model)
            (*model)->setScaleWithBakeDelay(s, s, 1);
    }
    // The slide's offsets are in screen units, so a render in the middle of a hop has to work them
    // out again for the current zoom.
    if (isMoving())
        recreateMoveTween();
}

void TileDecoPet::recreateMoveTween() {
    if (!m_PosOnTile || !m_PrevPosOnTile)
        return;
    // Points from the new cell back to the old one, since the figure already stands on the new
    // cell and has to be shown further back.
    const double dx = m_PrevPosOnTile->col() - m_PosOnTile->col();
    const double dy = m_PrevPosOnTile->row() - m_PosOnTile->row();
    const int32_t offX = rt::num::toInt32(Iso::screenX(dx, dy, 0));
    const int32_t offY = rt::num::toInt32(Iso::screenY(dx, dy, 0));
    // Larger than the hop time while the start is still ahead, smaller once the slide is under
    // way.
    const double remaining = m_MoveTimeSeconds - (rt::getTimer() - m_MoveStartTimeMs) / 1000;
    const double f = remaining / m_MoveTimeSeconds;
    int32_t gx = offX;
    int32_t gy = offY;
    // Resumes part-way: with 0.5 s left of 2 s, f is 0.25 and an offset of 32 shrinks to 8. Before
    // the start f is above 1, and the full offset holds the figure on its old cell.
    if (f < 1) {
        gx = rt::num::toInt32(offX * f);
        gy = rt::num::toInt32(offY * f);
    }
    // The pivot works against the position, hence the sign: a pivot of -8 draws the figure 8 to
    // the right.
    setPivotX(-gx);
    setPivotY(-gy);
    auto* juggler = decoJuggler();
    // The same tween object is used for each hop, so it leaves the juggler before being aimed anew
    // and is added again once set up.
    if (juggler)
        juggler->remove(m_MoveTween.get());
    m_MoveTween->reset(std::make_shared<PetSlideTarget>(
                           std::dynamic_pointer_cast<gpu2d::display::DisplayObject>(shared_from_this())),
                       MathUtils::minf(m_MoveTimeSeconds, remaining), gpu2d::animation::Transitions::LINEAR);
    // Waits for a start still ahead: with 2.4 s left of a 2 s hop the delay is 0.4 s and the slide
    // takes 2 s. During the slide the difference is negative and the delay 0.
    m_MoveTween->setDelay(MathUtils::maxf(0, remaining - m_MoveTimeSeconds));
    m_MoveTween->animate("pivotX", 0);
    m_MoveTween->animate("pivotY", 0);
    std::weak_ptr<rt::Object> weak = weak_from_this();
    m_MoveTween->setOnComplete([weak]() {
        auto self = std::static_pointer_cast<TileDecoPet>(weak.lock());
        if (!self)
            return;
        // The slide is over: the tween lets go of the figure again.
        self->m_MoveTween->reset(nullptr, 0, gpu2d::animation::Transitions::LINEAR);
        // The figure's y changed when the hop was scheduled; with the slide over, the tile
        // restacks its figures by it.
        if (auto owner = self->m_Tile.lock())
            owner->sortDecos();
    });
    if (juggler)
        juggler->add(m_MoveTween);
    // Faces the way it hops across the screen; a purely vertical step faces at random.
    int32_t facing = MathUtils::sign(-gx);
    // gx also reaches 0 late in a slide, when the remaining offset truncates to nothing.
    if (facing == 0)
        facing = rt::num::toInt32(MathUtils::randInRange2(1, 1, true));
    if (m_PetModel)
        m_PetModel->setDynamicScale(facing, 1);
}

void TileDecoPet::removeFromTile() {
    stopTimer();
    // Freed before the fade, so another figure can take the cell while this one is still
    // disappearing.
    if (auto owner = m_Tile.lock(); owner && m_PosOnTile)
        owner->unreserveDecoPosition(*m_PosOnTile);
    // Forgotten along with the reservation: cleanup runs after the fade and would otherwise free a
    // cell that may belong to another figure by then.
    m_PosOnTile.reset();
    fade(0, kFadeDurationRemove, true);
}

// Also runs without a fade, straight from dispose or the tile. Each part empties what it releases,
// so a second pass, such as the one through dispose, finds nothing left to do.
void TileDecoPet::cleanup() {
    stopTimer();
    if (m_DropAnimation) {
        m_DropAnimation->removeEventListener(Model::kEventAnimComplete, m_DropListener);
        m_DropListener = nullptr;
        removeModel(m_DropAnimation);
    }
    // Before the pet model goes, as removeModel looks only for tweens aimed at the model itself.
    if (auto* juggler = decoJuggler(); juggler && m_SquashTarget)
        juggler->removeTweens(m_SquashTarget.get());
    removeModel(m_PetModel);
    removeModel(m_ShadowModel);
    if (m_MoveTween) {
        if (auto* juggler = decoJuggler())
            juggler->remove(m_MoveTween.get());
        m_MoveTween->reset(nullptr, 0, gpu2d::animation::Transitions::LINEAR);
    }
    // Has to come before TileDeco::cleanup, which forgets the tile.
    if (auto owner = m_Tile.lock(); owner && m_PosOnTile)
        owner->unreserveDecoPosition(*m_PosOnTile);
    m_PosOnTile.reset();
    stopListeningToPet();
    m_Pet.reset();
    TileDeco::cleanup();
    stopListeningToPlayer();
}

void TileDecoPet::onChangePetLocation(gpu2d::events::Event&) {
    // A figure without a cell stays hidden.
    setVisible(m_PosOnTile && m_Pet && !m_Pet->inIncubation() && !m_Pet->inFusion());
}

void TileDecoPet::onEvolutionChanged(gpu2d::events::Event&) {
    // Rebuilds everything, so a pet that changes its stage drops in anew with its bounce and dust.
    reloadModels();
}

void TileDecoPet::cacheModels() {
    ModelServices& services = ModelServices::get();
    // The file names come from the image list, so nothing can be looked up before it is ready.
    if (!services.uiImagesReady()) {
        rt::Log::error(kTileDecoPetLog, "UIManager not inited prior to TileDecoPet.cacheModels()!");
        return;
    }
    // Only the stage 0 entries are held; other shadows are requested when a figure needs them.
    for (std::string_view name : {kPetDropImage, kPetShadowImage}) {
        if (auto file = services.getImageFile(name, 0)) {
            if (auto model = services.getModel(file->getFilename(), file->animName))
                cachedModelList().push_back(std::move(model));
        }
    }
}

const std::vector<std::shared_ptr<Model>>& TileDecoPet::cachedModels() {
    return cachedModelList();
}

const std::array<std::array<int32_t, 2>, 8>& TileDecoPet::moveDirections() {
    return moveDirectionList();
}

void TileDecoPet::reset() {
    cachedModelList().clear();
    // The order carries over from one check to the next, so equal random draws give equal hops
    // only from the same starting order.
    moveDirectionList() = kMoveDirectionsStart;
}

} // namespace engine
