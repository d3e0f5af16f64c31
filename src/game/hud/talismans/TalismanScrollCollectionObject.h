#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include <memory>
#include <string>

namespace engine {
class TalismanRecipeTag;
}
namespace game::tracked {
class TalismanDataVO;
}

namespace game::hud {

// One entry of the talisman lists: its talisman ("centerSelectItem") with
// its name and rarity ("info$getTalismanName", "info$getTalismanRarity"; "?"
// when the data lacks its recipe), its sockets' crystal pictures on
// "crystal0" to "crystal2", the "equipSymbol" exactly while a pet wears it,
// and a "selectionBackground" on "selected" while centred. A press opens the
// talisman's information.
class TalismanScrollCollectionObject : public ButtonElement, public CenterSelectItem {
    RT_DECLARE_CLASS(TalismanScrollCollectionObject)
public:
    static constexpr const char* kUnknown = "?";

    TalismanScrollCollectionObject(DisplayPtr display, HudElement* parent);
    ~TalismanScrollCollectionObject() override;

    void selected() override;
    void deselected() override;
    std::string getTalismanSkill() const;
    std::string getTalismanRarity() const;
    std::string getTalismanName() const;

    const std::shared_ptr<tracked::TalismanDataVO>& targetTalisman() const { return m_TargetTalisman; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onClickTalisman();
    size_t socketCount() const;

    std::shared_ptr<tracked::TalismanDataVO> m_TargetTalisman;
    std::shared_ptr<engine::TalismanRecipeTag> m_Recipe;
};

} // namespace game::hud
