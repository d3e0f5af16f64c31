#pragma once

// The factory's shared steps: the two hand-overs, the lookups by class, the
// world-selection clear and the three tutorial-hook forms, and the argument
// lists the stand-in dialogs keep. For the creator files only.

#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "managers/ui/DialogManager.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace game::hud::creation {

template <typename T> std::shared_ptr<T> push(std::shared_ptr<T> dialog) {
    HudCreationManager::handedOver(*dialog, false);
    managers::DialogManager::pushDialog(dialog);
    return dialog;
}

template <typename T> std::shared_ptr<T> unshift(std::shared_ptr<T> dialog) {
    HudCreationManager::handedOver(*dialog, true);
    managers::DialogManager::unshiftDialog(dialog, 0);
    return dialog;
}

// The first queued dialog of class T or a subclass, from the front; null when none.
template <typename T> std::shared_ptr<T> queuedOfType() {
    for (const auto& queued : managers::DialogManager::queueSnapshot()) {
        if (auto typed = std::dynamic_pointer_cast<T>(queued))
            return typed;
    }
    return nullptr;
}

// The main HUD's clear (hard: clearTargetTileHard with true), then the playfield's.
void clearWorldSelection(bool hard);

// Check-show-mark: only while the id is not marked viewed.
void tutorialCheckShowMark(int32_t id);
// Show-mark: every time.
void tutorialShowMark(int32_t id);
// Show only: the id stays unmarked.
void tutorialShow(int32_t id);

// One argument as a stand-in dialog keeps it.
inline rt::Value argument(const rt::Value& value) {
    return value;
}
inline rt::Value argument(int32_t value) {
    return rt::Value(value);
}
inline rt::Value argument(bool value) {
    return rt::Value(value);
}
inline rt::Value argument(const std::string& value) {
    return rt::Value(value);
}
// Tiles, pets and creatures are kept as they were given (PendingArgument).
rt::Value argument(const std::shared_ptr<engine::Tile>& tile);
rt::Value argument(const std::shared_ptr<engine::Pet>& pet);
rt::Value argument(const std::shared_ptr<engine::Monster>& creature);
// A callback stays callable: a function of the runtime that calls it.
rt::Value argument(const HudCreationManager::Callback& callback);
template <typename T>
requires std::is_base_of_v<rt::Object, T> rt::Value argument(const std::shared_ptr<T>& object) {
    return object ? rt::Value(std::static_pointer_cast<rt::Object>(object)) : rt::Value::null();
}

template <typename... Args> std::vector<rt::Value> arguments(const Args&... values) {
    return std::vector<rt::Value>{argument(values)...};
}

// A stand-in built with the creator's arguments in order.
template <typename T, typename... Args> std::shared_ptr<T> pending(const Args&... values) {
    return HudElement::create<T>(arguments(values...));
}

// A stand-in confirmation: the callback is the first argument, the data the second.
template <typename T>
std::shared_ptr<T> pendingConfirmation(const HudCreationManager::Callback& callback, const rt::Value& data) {
    return HudElement::create<T>(arguments(callback, data), callback, data);
}

// The completion a hand-over dialog runs at its close: the callback without arguments.
inline std::function<void()> completionOf(const HudCreationManager::Callback& callback) {
    if (!callback)
        return nullptr;
    return [callback] { callback({}); };
}

} // namespace game::hud::creation
