#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>
#include <memory>

namespace engine {
class MonsterTag;
}

namespace game::hud {

class HudText;

// A beast described by the plain object bound as "object" ({"tagId",
// "level"}): its portrait ("filename"), its species ("monsterTag", bound on
// the icon for its art) and its power and level as texts.
class InboxPetIcon : public HudElement {
    RT_DECLARE_CLASS(InboxPetIcon)
public:
    static constexpr int32_t kNoTag = -1;
    static constexpr int32_t kDefaultLevel = 1;

    InboxPetIcon(DisplayPtr display, HudElement* parent);
    ~InboxPetIcon() override;

    // The stage shown at the level: the last one past its maximum level.
    static int32_t evolutionAt(const engine::MonsterTag& tag, int32_t level);
    // The power a beast of the species shows at the level.
    static int32_t powerAt(const engine::MonsterTag& tag, int32_t level);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<HudText> m_PowerText;
    std::shared_ptr<HudText> m_LevelText;
};

} // namespace game::hud
