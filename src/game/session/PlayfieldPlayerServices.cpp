/*
 * Connects the player model and the playfield to the running game: placing pets and buildings,
 * input, cursor, time, sound and building tiles. Playfield handlers are wrapped as links of the
 * input manager's chain, which turns each incoming event into a PlayfieldInputEvent. Links
 * registered with an owner are also stored here, because removal needs the very link that was
 * registered. In the other direction, the input manager's current state is copied into one shared
 * record on request.
 */
#include "engine/app/Globals.h"
#include "engine/creatures/Pet.h"
#include "engine/events/MouseEvent.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/TileTag.h"
#include "game/player/Player.h"
#include "game/session/PlayfieldBindings.h"
#include "gpu2d/events/Event.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/CursorManager.h"
#include "managers/ui/InputManager.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace game {

// True means the pet was handed to the playfield. Without a pet, a playfield or the home world as
// the current place, nothing is changed, not even the pet's position.
bool PlayfieldPlayerServices::addPetToHomePlayfield(const std::shared_ptr<engine::Pet>& pet, double x, double y) {
    std::shared_ptr<engine::Playfield> playfield = engine::Playfield::getInstance();
    if (!pet || !playfield || !engine::PlayfieldServices::get().onHomeWorld())
        return false;
    // Its height stays as it was.
    pet->pos.x = x;
    pet->pos.y = y;
    // The position is set first, so the playfield receives the pet already in its place.
    playfield->addGameplayObject(pet, -1);
    return true;
}

void PlayfieldPlayerServices::calcValidBuildingPlacementIslands(const std::shared_ptr<engine::TileTag>& tag) {
    std::shared_ptr<engine::Playfield> playfield = engine::Playfield::getInstance();
    if (tag && playfield)
        playfield->calcValidBuildingPlacementIslands(*tag, nullptr);
}

// Null is returned for a missing tag or playfield, and is also passed on if the playfield returns
// it.
std::shared_ptr<engine::IsoVec>
PlayfieldPlayerServices::nearestValidBuildingPlacement(const std::shared_ptr<engine::TileTag>& tag, int32_t x,
                                                       int32_t y) {
    std::shared_ptr<engine::Playfield> playfield = engine::Playfield::getInstance();
    if (!tag || !playfield)
        return nullptr;
    return playfield->nearestValidBuildingPlacement(*tag, x, y);
}

// ---- the playfield's input section --------------------------------------------------------

namespace {

// A playfield handler as a link of the input manager's chain: pointer events
// at their stage point, the gesture events ("long press", "double click") at
// the pointer.
managers::InputManager::HandlerFunction playfieldInputLink(engine::PlayfieldServices::InputHandler handler) {
    // The link owns the handler by move, so it stays callable after the registering call has
    // returned. Whatever the handler captured must live until the link is removed.
    return managers::InputManager::HandlerFunction([handler = std::move(handler)](gpu2d::events::Event& e) {
        engine::PlayfieldInputEvent event;
        event.type = e.type();
        // Mouse events bring their own coordinates. Others have none, so the stage's present
        // pointer position is used; without a stage the event keeps its default coordinates.
        if (const auto* mouse = dynamic_cast<const engine::MouseEvent*>(&e)) {
            event.stageX = mouse->stageX();
            event.stageY = mouse->stageY();
        } else if (Globals::nativeStage) {
            event.stageX = Globals::nativeStage->mouseX();
            event.stageY = Globals::nativeStage->mouseY();
        }
        // An empty handler answers STATUS_OK, so a link without a handler does not throw.
        return handler ? handler(event) : managers::InputManager::STATUS_OK;
    });
}

} // namespace

// No owner is recorded, so removeInputHandler cannot take this handler out again.
void GameInputPlayfieldServices::registerInputHandler(InputHandler handler, std::string_view name,
                                                      int32_t priority) {
    managers::InputManager::registerHandler(playfieldInputLink(std::move(handler)), name, priority);
}

// A null owner is allowed: the removal then does nothing, the link is not recorded, and the
// handler behaves like one from registerInputHandler.
void GameInputPlayfieldServices::registerOwnedInputHandler(InputHandler handler, std::string_view name,
                                                           int32_t priority, const void* owner) {
    // One owner, one handler: a new one replaces the old.
    removeInputHandler(owner);
    auto link = playfieldInputLink(std::move(handler));
    // The link is copied into the list before it is moved into the manager below; in the reverse
    // order the list would hold an emptied link.
    if (owner)
        m_OwnedInputHandlers.emplace_back(owner, link);
    managers::InputManager::registerHandler(std::move(link), name, priority);
}

void GameInputPlayfieldServices::removeInputHandler(const void* owner) {
    if (!owner)
        return;
    auto found = std::find_if(m_OwnedInputHandlers.begin(), m_OwnedInputHandlers.end(),
                              [owner](const auto& entry) { return entry.first == owner; });
    if (found == m_OwnedInputHandlers.end())
        return;
    // Copied out first, because erase invalidates the iterator and the link is still needed for
    // the manager. The owner is compared by address and never dereferenced.
    const auto link = found->second;
    m_OwnedInputHandlers.erase(found);
    managers::InputManager::removeHandler(link);
}

// Refreshes the one stored record and returns a reference to it. A reference kept from an earlier
// call therefore shows the new values after the next call; copy the record to compare two moments.
const engine::PlayfieldInputState& GameInputPlayfieldServices::inputState() {
    using managers::InputManager;
    m_InputState.dragging = InputManager::dragging;
    m_InputState.dragLastDelta = InputManager::dragLastDelta;
    m_InputState.clickPoint = InputManager::clickPoint;
    m_InputState.playfieldClicked = InputManager::playfieldClicked;
    // Compared only, never kept.
    m_InputState.mouseTarget = InputManager::mouseTarget.lock().get();
    m_InputState.playfieldTarget = InputManager::playfieldTarget;
    // The manager's drags are of the stage, not of a world object.
    m_InputState.dragObject = nullptr;
    return m_InputState;
}

void GameInputPlayfieldServices::setTempCursor(int32_t type) {
    managers::CursorManager::setTemp(type);
}

void GameInputPlayfieldServices::dropTempCursor(int32_t type) {
    managers::CursorManager::dropTemp(type);
}

double GamePlayfieldServices::getTimeInSecs() {
    return managers::TimeManager::getTimeInSecs();
}

void GamePlayfieldServices::playSoundById(int32_t id) {
    managers::SoundManager::playById(id);
}

// Null means no player or no list from the player, as distinct from an empty list. The player's
// result is moved into the shared vector, which avoids a second copy.
std::shared_ptr<std::vector<std::shared_ptr<engine::Tile>>>
GamePlayfieldServices::getBuildingTiles(std::string_view type) {
    const auto& player = Player::player();
    if (!player)
        return nullptr;
    auto tiles =
        player->getBuildingTiles(type.empty() ? std::nullopt : std::optional<std::string_view>(type));
    if (!tiles)
        return nullptr;
    return std::make_shared<std::vector<std::shared_ptr<engine::Tile>>>(std::move(*tiles));
}

} // namespace game
