// The tutorial arrow: the registry of the objects that stand for the target
// names, their visibility rules, the choice of the running tutorial's target,
// the per-frame placement and the playfield pan.

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/display/NativeDisplay.h"
#include "engine/iso/Iso.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/events/TouchPhase.h"
#include "managers/combat/CampaignManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/events/vo/TutorialTag.h"
#include "managers/events/vo/TutorialTarget.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <array>
#include <cmath>
#include <string>

namespace managers {

namespace {

using TM = TutorialManager;

// Whether the dialog is of the class or of a subclass of it.
bool tutorialDialogIsA(const ManagedDialog& dialog, std::string_view className) {
    // A dialog that is also an rt::Object carries runtime class information. The loop climbs from
    // its own class through the bases and ends at the null base of the root.
    if (const auto* object = dynamic_cast<const rt::Object*>(&dialog)) {
        for (const rt::ClassInfo* info = object->classInfo(); info; info = info->base()) {
            if (info->name() == className)
                return true;
        }
        // The class chain has given a definite answer, so the name comparison below is not tried
        // as well.
        return false;
    }
    // Without class information only the dialog's own name can be compared, so a subclass is not
    // recognized on this path.
    return dialog.dialogClassName() == className;
}

// Returns the first match in queue order, or null, skipping empty slots. The raw pointer does not
// own the dialog, so use it at once and do not store it.
ManagedDialog* tutorialDialogOf(std::string_view className) {
    for (const auto& dialog : DialogManager::queueSnapshot()) {
        if (dialog && tutorialDialogIsA(*dialog, className))
            return dialog.get();
    }
    return nullptr;
}

// A dialog that is not in the queue counts as not covered. Rules built on this therefore hide a
// target only while its dialog is queued and reported as covered.
bool tutorialDialogCovered(std::string_view className) {
    ManagedDialog* dialog = tutorialDialogOf(className);
    return dialog && DialogManager::dialogIsCovered(dialog);
}

// Needs a non-empty target, because framework is dereferenced whenever native is null; getTarget
// checks that first. Only the object's own flag is read, not those of its ancestors.
bool tutorialTargetVisible(const TM::Target& target) {
    return target.native ? target.native->visible() : target.framework->visible();
}

// Whether an ancestor of the object is hidden (the object itself not asked).
bool tutorialAncestorHidden(const TM::Target& target) {
    // The two display lists have different parent types, hence one loop for each. An object
    // without a parent gives false: being detached does not count as hidden here.
    if (target.native) {
        for (const rt::DisplayObject* p = target.native->parent(); p; p = p->parent()) {
            if (!p->visible())
                return true;
        }
        return false;
    }
    for (const gpu2d::display::DisplayObject* p = target.framework->parent(); p; p = p->parent()) {
        if (!p->visible())
            return true;
    }
    return false;
}

// The names that wait for the home world without a dialog.
constexpr std::array<std::string_view, 12> kTutorialHomeWorldNames = {
    TM::kTargetCampaignButton,    TM::kTargetStoreButton,     TM::kTargetSkillPointsButton,
    TM::kTargetBreedButton,       TM::kTargetFirstBreeder,    TM::kTargetHabitatBeastSlot1,
    TM::kTargetIncubatorEggSlot1, TM::kTargetPlaceInHabitat,  TM::kTargetSpaceShip,
    TM::kTargetSpeedUpBreeding,   TM::kTargetStartingHabitat, TM::kTargetStartingIncubator};

// Compares by content, so a name read from the data matches the constant with the same text. The
// match is exact and case-sensitive.
bool tutorialIsHomeWorldName(std::string_view name) {
    for (std::string_view each : kTutorialHomeWorldNames) {
        if (each == name)
            return true;
    }
    return false;
}

// A NaN offset would otherwise spread through the arithmetic in update and leave the arrow with a
// NaN coordinate.
double tutorialOffset(double value) {
    // An offset the data leaves unset counts as 0.
    return std::isnan(value) ? 0 : value;
}

// The game object whose display model the object is, or null.
engine::GameObj* tutorialGameObjOf(const TM::Target& target) {
    // The map is keyed by framework objects, so a native target has no game object. An empty
    // target also leaves here, which lets panPlayfield pass its result on unchecked.
    if (!target.framework)
        return nullptr;
    const auto& owners = engine::GameObj::modelToGameObj();
    // The lookup goes by address, so only the model object itself is found, not a child inside it.
    const auto found = owners.find(target.framework.get());
    return found == owners.end() ? nullptr : found->second;
}

} // namespace

// Two weak pointers count as the same when neither orders before the other, meaning they share an
// owner or are both empty. This still works after the object has died: a dead stored target
// differs from an empty choice, so checkArrowDisplay goes on to hide the arrow. Comparing locked
// pointers would see null on both sides and stop early.
bool TutorialManager::Entry::same(const Entry& other) const {
    const auto sameWeak = [](const auto& a, const auto& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    };
    return sameWeak(native, other.native) && sameWeak(framework, other.framework);
}

bool TutorialManager::gameInPlayOrLoading() {
    const int32_t mode = TutorialServices::get().gameMode();
    // The unsigned cast makes negative modes huge, so they fail: -1 becomes 4294967295. Modes 0 to
    // 14 pass here, 15 passes the equality test, and 18 fails both.
    return mode == GAME_MODE_PLAY || static_cast<uint32_t>(mode) < static_cast<uint32_t>(GAME_MODE_PLAY);
}

// ---- the registry ------------------------------------------------------------------------------

void TutorialManager::registerTarget(std::string_view name, Entry entry) {
    // The name is copied into the key, so the caller's string need not outlive the call.
    state().s_TutorialTargets[std::string(name)] = std::move(entry);
    // Runs after the entry is stored, so a newly registered object can be chosen within the same
    // call.
    checkArrowDisplay();
}

void TutorialManager::addTarget(std::string_view name, const NativePtr& target) {
    State& s = state();
    if (target) {
        registerTarget(name, Entry{target, {}});
        return;
    }
    // One sprite, created on first need, serves all names registered with null. It counts as a
    // found target, so its entry can win the choice, but it is on no stage: computeBounds fails
    // for it and update parks the arrow above the top edge. An entry with m_GlobalPosition is
    // placed before that test and is not affected.
    if (!s.m_HiddenTarget)
        s.m_HiddenTarget = rt::Sprite::create();
    registerTarget(name, Entry{s.m_HiddenTarget, {}});
}

void TutorialManager::addTarget(std::string_view name, const FrameworkPtr& target) {
    if (!target) {
        // The typed null selects the native overload, so both kinds of null share the same hidden
        // sprite.
        addTarget(name, NativePtr());
        return;
    }
    registerTarget(name, Entry{{}, target});
}

void TutorialManager::unregisterTarget(std::string_view name, const Target& target) {
    auto& targets = state().s_TutorialTargets;
    const auto found = targets.find(std::string(name));
    // A null target removes the entry unconditionally; otherwise the registered object must be the
    // one given. If a new owner registers the name before the old one unregisters, the late
    // removal finds a different object and leaves the new entry alone.
    if (found != targets.end() && (!target || found->second.lock() == target))
        targets.erase(found);
    // Runs even when nothing was erased, so each removal also refreshes the choice.
    checkArrowDisplay();
}

void TutorialManager::removeTarget(std::string_view name, const NativePtr& target) {
    unregisterTarget(name, Target{target, nullptr});
}

void TutorialManager::removeTarget(std::string_view name, const FrameworkPtr& target) {
    unregisterTarget(name, Target{nullptr, target});
}

bool TutorialManager::hasRegisteredTarget(std::string_view name) {
    const auto& targets = state().s_TutorialTargets;
    return targets.find(std::string(name)) != targets.end();
}

TutorialManager::Target TutorialManager::registeredTarget(std::string_view name) {
    const auto& targets = state().s_TutorialTargets;
    const auto found = targets.find(std::string(name));
    return found == targets.end() ? Target{} : found->second.lock();
}

TutorialManager::Target TutorialManager::getTarget(std::string_view name) {
    // While this dialog is queued no target is offered, whatever its name, so checkArrowDisplay
    // finds nothing to point at.
    if (tutorialDialogOf("ConfirmationDialogSelectWhichGameCenterSave"))
        return {};
    const Target target = registeredTarget(name);
    // From here on the target is known to be non-empty, as the visibility helpers below require.
    if (!target)
        return {};
    // A name without a branch below, such as kTargetBuildingTab, is offered whenever its object is
    // registered and alive.
    bool hidden = false;
    if (tutorialIsHomeWorldName(name)) {
        hidden = DialogManager::hasDialog() || !gameInPlayOrLoading();
    } else if (name == kTargetConfirmBuyTileButton) {
        // The home world condition plus the object's own visible flag, which the names in the list
        // are not asked for.
        hidden = DialogManager::hasDialog() || !gameInPlayOrLoading() || !tutorialTargetVisible(target);
    } else if (name == kTargetFirstCampaignPlanet) {
        hidden =
            TutorialServices::get().gameMode() != GAME_MODE_MAP || CampaignManager::isCampaignHudCovered();
    } else if (name == kTargetFirstCampaignStart) {
        // The pointer serves as a yes or no: a StoreDialog anywhere in the queue hides the target,
        // covered or not.
        hidden = TutorialServices::get().gameMode() != GAME_MODE_MAP || tutorialDialogOf("StoreDialog");
    } else if (name == kTargetBreederButton) {
        // The ancestors are checked because a button can keep its own visible flag while a
        // container around it is hidden.
        hidden = tutorialDialogCovered("StoreDialog") || tutorialAncestorHidden(target);
    } else if (name == kTargetPlaceBeastButton) {
        hidden = tutorialDialogCovered("NewPetDialog");
    } else if (name == kTargetBattleNowButton || name == kTargetAutoBattleButton) {
        hidden = tutorialDialogCovered("PvePreBattleDialog");
    } else if (name == kTargetSpaceshipConfirm || name == kTargetSpaceshipPet) {
        hidden = tutorialDialogCovered("SpaceshipDialog");
    } else if (name == kTargetTrainBeastButton) {
        hidden = tutorialDialogCovered("PetInfoDialog");
    } else if (name == kTargetCloseDialog) {
        hidden = !tutorialTargetVisible(target);
    }
    return hidden ? Target{} : target;
}

// ---- the choice --------------------------------------------------------------------------------

void TutorialManager::checkArrowDisplay() {
    State& s = state();
    if (!s.s_InTutorial)
        return;
    // May be null for an unknown id. The search is then skipped and the empty choice hides the
    // arrow.
    const TagPtr tag = getTutorial(s.s_CurrentTutorial);
    Target object;
    TargetPtr entry;
    // Later entries win; a null list is an empty one.
    if (tag && tag->m_Targets) {
        const auto& items = tag->m_Targets->items();
        // Counts down without letting the unsigned index wrap in the body: three items are visited
        // as 2, 1, 0, and an empty list is not entered.
        for (size_t i = items.size(); i-- > 0;) {
            const auto candidate = items[i].as<vo::TutorialTarget>();
            if (!candidate)
                continue;
            // A failed candidate overwrites object with an empty Target, so after a search without
            // success it is empty and entry is null.
            object = getTarget(candidate->m_Target);
            if (object) {
                entry = candidate;
                break;
            }
        }
    }
    const Entry chosen{object.native, object.framework};
    // An unchanged choice must stop here. Otherwise each finished touch would pan the playfield
    // again and throw the arrow back to its parking position.
    if (chosen.same(s.s_ActiveArrowTarget))
        return;
    // Both halves of the choice are stored before panPlayfield, which reads them from State.
    s.s_ActiveArrowTarget = chosen;
    s.s_ActiveTarget = entry;
    // The arrow is hidden but stays recorded and attached; update skips it while it is invisible.
    if (!object) {
        if (s.s_ActiveArrow)
            s.s_ActiveArrow->setVisible(false);
        return;
    }
    panPlayfield();
    createArrows();
    TutorialArrowServices& arrows = TutorialArrowServices::get();
    NativePtr arrow;
    // The text tag decides between the two arrows. The other one is taken off its parent first, so
    // that both are not on the display together after a switch.
    if (entry->m_TextTag.empty()) {
        if (auto* parent = s.s_TutorialArrowText->parent())
            parent->removeChild(s.s_TutorialArrowText.get());
        arrows.setDirection(*s.s_TutorialArrow, entry->m_Direction);
        arrow = s.s_TutorialArrow;
    } else {
        if (auto* parent = s.s_TutorialArrow->parent())
            parent->removeChild(s.s_TutorialArrow.get());
        arrows.setText(*s.s_TutorialArrowText, LocalizationManager::msg(entry->m_TextTag));
        arrows.setDirection(*s.s_TutorialArrowText, entry->m_Direction);
        arrow = s.s_TutorialArrowText;
    }
    s.s_ActiveArrow = arrow;
    // True for a new arrow or one removed earlier. If the display or its tutorial layer cannot be
    // found, the arrow stays detached and the next change of target tries again.
    if (!arrow->parent()) {
        const auto display = engine::NativeDisplay::getInstance();
        if (const auto layer =
                display ? display->resolveClip(rt::Value(std::string(engine::NativeDisplay::LAYER_TUTORIAL)))
                        : nullptr)
            layer->addChild(arrow);
    }
    // Parks the arrow far outside the view until update computes its place; otherwise it could
    // appear briefly where the previous target was.
    arrow->setX(-10000);
    arrow->setY(-10000);
    // Needed even while parked, because update ignores an invisible arrow and would never move it
    // into place.
    arrow->setVisible(true);
}

void TutorialManager::createArrows() {
    State& s = state();
    TutorialArrowServices& arrows = TutorialArrowServices::get();
    // Both arrows are made although one is shown, because checkArrowDisplay dereferences the
    // unused one to detach it.
    if (!s.s_TutorialArrow)
        s.s_TutorialArrow = arrows.createArrow();
    if (!s.s_TutorialArrowText)
        s.s_TutorialArrowText = arrows.createArrowText();
}

void TutorialManager::addStageListener() {
    State& s = state();
    // Without a stage the flag stays false, so a later call can still attach the listener.
    if (s.s_StageListening || !game::Globals::stage)
        return;
    game::Globals::stage->addEventListener(gpu2d::events::TouchEvent::TOUCH, &TutorialManager::onStageClick);
    s.s_StageListening = true;
}

void TutorialManager::onStageClick(gpu2d::events::Event& event) {
    const auto* touch = dynamic_cast<const gpu2d::events::TouchEvent*>(&event);
    // Only the end of a touch counts, so the choice is not repeated for each movement of the
    // finger.
    if (touch && game::Globals::stage &&
        touch->getTouch(game::Globals::stage, gpu2d::events::TouchPhase::ENDED))
        checkArrowDisplay();
}

void TutorialManager::cleanupTutorial() {
    State& s = state();
    if (s.s_StageListening && game::Globals::stage)
        game::Globals::stage->removeEventListener(gpu2d::events::TouchEvent::TOUCH,
                                                  &TutorialManager::onStageClick);
    // Cleared even when the stage is gone, so that addStageListener can attach to a later one.
    s.s_StageListening = false;
    if (s.s_ActiveArrow) {
        if (auto* parent = s.s_ActiveArrow->parent())
            parent->removeChild(s.s_ActiveArrow.get());
    }
    s.s_ActiveArrow = nullptr;
    // Without this reset, a following tutorial that names the same object would compare equal in
    // checkArrowDisplay and get no arrow.
    s.s_ActiveArrowTarget = Entry{};
}

// ---- the placement -----------------------------------------------------------------------------

const rt::Point& TutorialManager::convertBounds(const rt::Rectangle& b, std::string_view direction) {
    rt::Point& p = state().s_ConvertPoint;
    if (direction == kTargetDirectionTopLeft || direction == kTargetDirectionTopRight) {
        p.x = b.x;
        p.y = b.y + b.height;
    } else if (direction == kTargetDirectionTopCenter) {
        // The y axis grows downward, so y plus height is the lower edge. For bounds at 100, 50
        // with size 40 by 20 this gives 120, 70; bottom center gives 120, 50.
        p.x = b.x + b.width / 2;
        p.y = b.y + b.height;
    } else if (direction == kTargetDirectionBottomLeft) {
        p.x = b.x + b.width;
        p.y = b.y;
    } else if (direction == kTargetDirectionBottomCenter) {
        p.x = b.x + b.width / 2;
        p.y = b.y;
    } else if (direction == kTargetDirectionBottomRight) {
        p.x = b.x;
        p.y = b.y;
    } else {
        // Reached by "none", an empty string or an unknown one. The same bounds give their center,
        // 120, 60.
        p.x = b.x + b.width / 2;
        p.y = b.y + b.height / 2;
    }
    return p;
}

bool TutorialManager::computeBounds(const Target& target) {
    State& s = state();
    if (target.native) {
        // An object that is on no stage, or a missing overlay to measure against, means there are
        // no usable bounds.
        if (!target.native->stage() || !game::Globals::nativeOverlay)
            return false;
        s.s_ArrowBounds = target.native->getBounds(game::Globals::nativeOverlay);
        return true;
    }
    // A game object is measured from its world position and size instead of its model's display
    // bounds, so this path does not ask whether the model is on the stage.
    if (engine::GameObj* obj = tutorialGameObjOf(target)) {
        const auto playfield = engine::Playfield::getInstance();
        if (!playfield)
            return false;
        const rt::Point p = playfield->getScreenCoordsFromIso(obj->pos);
        // A tile's size is its own (its current model's), not its container's.
        const auto* tile = dynamic_cast<const engine::Tile*>(obj);
        const double w = tile ? tile->width() : obj->width();
        const double h = tile ? tile->height() : obj->height();
        // update empties the optional when a target is off the stage, and the fields below may be
        // written only when it holds a rectangle.
        if (!s.s_ArrowBounds)
            s.s_ArrowBounds.emplace();
        s.s_ArrowBounds->x = p.x - w / 2;
        // Puts the lower edge half a unit of iso height below the object's screen point. With a
        // point at y 200, a unit height of 40 and h of 100, the top is 200 + 20 - 100 = 120 and
        // the lower edge 220.
        s.s_ArrowBounds->y = p.y + engine::Iso::heightOnScreen(1.0) * 0.5 - h;
        s.s_ArrowBounds->width = w;
        s.s_ArrowBounds->height = h;
        return true;
    }
    // framework cannot be null here, since the caller passes a non-empty target and native was
    // ruled out above.
    if (!target.framework->stage() || !game::Globals::stage)
        return false;
    s.s_ArrowBounds = target.framework->getBounds(game::Globals::stage);
    return true;
}

void TutorialManager::update() {
    State& s = state();
    if (!s.s_InTutorial || !s.s_ActiveArrow || !s.s_ActiveArrow->visible() || !s.s_ActiveTarget)
        return;
    // Locking keeps the object alive for the rest of this call. If it is already gone the arrow is
    // left as it is until the next checkArrowDisplay.
    const Target target = s.s_ActiveArrowTarget.lock();
    if (!target)
        return;
    rt::DisplayObject& arrow = *s.s_ActiveArrow;
    const vo::TutorialTarget& entry = *s.s_ActiveTarget;
    // Here the offsets are fractions of the stage size, not distances: 0.5 on a stage 800 wide
    // gives x 400. The target's own position plays no part, and s_ArrowBounds is left untouched.
    if (entry.m_GlobalPosition) {
        const double w = game::Globals::stage ? game::Globals::stage->stageWidth() : 0;
        const double h = game::Globals::stage ? game::Globals::stage->stageHeight() : 0;
        arrow.setX(w * tutorialOffset(entry.m_OffsetX));
        arrow.setY(h * tutorialOffset(entry.m_OffsetY));
        return;
    }
    if (computeBounds(target)) {
        const rt::Point& p = convertBounds(*s.s_ArrowBounds, entry.m_Direction);
        // Offsets are scaled with the display, so an offset of 10 at scale 2 moves the arrow by
        // 20. A scale that is not yet a number counts as 1.
        const double scale = std::isnan(game::Globals::s_GlobalScale) ? 1 : game::Globals::s_GlobalScale;
        arrow.setX(p.x + tutorialOffset(entry.m_OffsetX) * scale);
        arrow.setY(p.y + tutorialOffset(entry.m_OffsetY) * scale);
        return;
    }
    // Drops the rectangle of an earlier frame, which computeBounds leaves in place on failure, so
    // that arrowBounds reports nothing.
    s.s_ArrowBounds.reset();
    // Off the stage: just above the top edge.
    arrow.setX(arrow.width() * 0.5);
    arrow.setY(-arrow.height());
}

void TutorialManager::panPlayfield() {
    State& s = state();
    if (!s.s_ActiveTarget)
        return;
    const std::string& name = s.s_ActiveTarget->m_Target;
    Target object;
    // These names stand for objects the view can center on directly. The two slot names pan to the
    // starting incubator or habitat instead, fetched through getTarget so that its visibility
    // rules apply. Other names do not move the view.
    if (name == kTargetFirstBreeder || name == kTargetPlaceInHabitat || name == kTargetStartingHabitat ||
        name == kTargetStartingIncubator || name == kTargetSpaceShip)
        object = s.s_ActiveArrowTarget.lock();
    else if (name == kTargetIncubatorEggSlot1)
        object = getTarget(kTargetStartingIncubator);
    else if (name == kTargetHabitatBeastSlot1)
        object = getTarget(kTargetStartingHabitat);
    else
        return;
    // An empty, native or unmapped object gives null here, and the pan is skipped without an
    // error.
    engine::GameObj* obj = tutorialGameObjOf(object);
    const auto playfield = obj ? engine::Playfield::getInstance() : nullptr;
    if (playfield)
        playfield->panToGameObjCenter(*obj, 1.5);
}

// ---- what the arrow shows ----------------------------------------------------------------------

const TutorialManager::NativePtr& TutorialManager::activeArrow() {
    return state().s_ActiveArrow;
}

const TutorialManager::NativePtr& TutorialManager::tutorialArrow() {
    return state().s_TutorialArrow;
}

const TutorialManager::NativePtr& TutorialManager::tutorialArrowText() {
    return state().s_TutorialArrowText;
}

TutorialManager::Target TutorialManager::activeArrowTarget() {
    return state().s_ActiveArrowTarget.lock();
}

const TutorialManager::TargetPtr& TutorialManager::activeTarget() {
    return state().s_ActiveTarget;
}

// Refreshed by update, so the value belongs to the last frame that measured the target.
const std::optional<rt::Rectangle>& TutorialManager::arrowBounds() {
    return state().s_ArrowBounds;
}

} // namespace managers
