#pragma once

#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game::tracked {
class TalismanDataVO;
}

namespace game::hud {

class HudText;

// The talisman picker's list: the player's talismans that no pet wears, of
// the recipe rarity "talismanRarity" asks (-1 any; unset reads as 0), less
// those in "talismanList". A talisman whose recipe the data lacks is offered
// only when any rarity is asked. "noTalismansMessage" stays only while the
// list is empty.
class TalismanSelectScrollCollection : public ScrollCollectionCenterSelect {
    RT_DECLARE_CLASS(TalismanSelectScrollCollection)
public:
    using TalismanPtr = std::shared_ptr<tracked::TalismanDataVO>;

    static constexpr const char* kSelectedTalisman = "kSelectedTalisman";
    static constexpr const char* kCenterSelectedTalisman = "kCenterSelectedTalisman";
    static constexpr int32_t kAnyRarity = -1;

    TalismanSelectScrollCollection(DisplayPtr display, HudElement* parent);
    ~TalismanSelectScrollCollection() override;

    int32_t targetRarity() const { return m_TargetRarity; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    bool canShowElement(const rt::Value& item) override;
    void cleanupInternal() override;

private:
    std::shared_ptr<HudText> m_NoTalismansMessage;
    int32_t m_TargetRarity = 0;
    std::optional<std::vector<TalismanPtr>> m_SelectedTalismans;
};

} // namespace game::hud
