#pragma once

#include "gpu2d/display/Sprite.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>

namespace engine {
class Model;
}

namespace game::battle {

// The marker over a player's fighter whose attack is ready and waits for an
// order: a pop-in animation, then a loop. Both models come from and return
// to the model pool "battleReadyTextPool".
class BattleReadyText : public gpu2d::display::Sprite {
public:
    // Entries of the UI image list "battle_ready_text".
    static constexpr int32_t kAnimationLoop = 0;
    static constexpr int32_t kAnimationPop = 1;
    static constexpr const char* kPoolReadyText = "battleReadyTextPool";
    static constexpr const char* kFilenameTagName = "battle_ready_text";
    // The pool is topped up to this many models of each animation.
    static constexpr int32_t kPoolTarget = 6;

    BattleReadyText();
    ~BattleReadyText() override;

    // Each frame: once the pop has completed it stops, and unless the
    // marker waits the loop takes its place.
    void update();
    void setIsWaiting(bool isWaiting);
    // Returns both models to the pool; a second call does nothing.
    void cleanup();

    // Adds at most one model of each animation while the pool holds fewer than six.
    static void poolAnims();
    static void destroyPool();
    // {"scaleX": 1, "scaleY": 1}
    static const rt::Value& baseSizeObject();

    bool isWaiting() const { return m_IsWaiting; }
    const std::shared_ptr<engine::Model>& textPop() const { return m_TextPop; }
    const std::shared_ptr<engine::Model>& textLoop() const { return m_TextLoop; }

private:
    std::shared_ptr<engine::Model> m_TextPop;
    std::shared_ptr<engine::Model> m_TextLoop;
    bool m_IsWaiting = false;
};

} // namespace game::battle
