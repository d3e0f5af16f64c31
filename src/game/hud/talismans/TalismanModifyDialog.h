#pragma once

#include "game/hud/dialog/Dialog.h"

#include <array>
#include <cstdint>
#include <memory>

namespace game::tracked {
class TalismanDataVO;
}
namespace rt {
class Event;
class MouseEvent;
class Sprite;
} // namespace rt

namespace game::hud {
class TalismanCrystalButton;
class TalismanScrollCollection;
} // namespace game::hud

namespace game::hud::dialog {

// Sets stored crystals into a talisman's sockets or takes them out: the
// talismans with sockets ("selectorRight"), the centred one bound as
// "centerSelectItem" with its name and socket texts, and one socket button
// ("crystal0".."crystal2", each bound as "crystal") with its divider per
// socket. A socket's picker dims the dialog (the talisman list inert) until
// it ends; a tap on the dimming gives the choice up. An accepted removal
// empties exactly the socket whose button asked; the crystal is lost.
class TalismanModifyDialog : public Dialog {
    RT_DECLARE_CLASS(TalismanModifyDialog)
public:
    using TalismanPtr = std::shared_ptr<tracked::TalismanDataVO>;
    static constexpr int32_t kSockets = 3;
    static constexpr int32_t kModifyTutorial = 292;

    explicit TalismanModifyDialog(TalismanPtr talisman);
    ~TalismanModifyDialog() override;

    void onAndroidBackButton() override;
    void updateListFromFilter(uint32_t elements, uint32_t rarity);

    // ---- what tests and tools read ----
    TalismanPtr centredTalisman() const;
    const TalismanPtr& targetTalisman() const { return m_TargetTalisman; }
    const std::shared_ptr<TalismanScrollCollection>& talismanCollection() const {
        return m_TalismanCollection;
    }
    const std::shared_ptr<TalismanCrystalButton>& socket(int32_t index) const;
    const ElementPtr& divider(int32_t index) const;
    const std::shared_ptr<TalismanCrystalButton>& targetButton() const { return m_TargetButton; }
    const std::shared_ptr<rt::Sprite>& buttonBackdrop() const { return m_ButtonBackdrop; }
    bool isPicking() const;
    uint32_t rarityFilter() const { return m_RarityFilter; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagAlwaysInFront; }
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void updateTalismanInfo(rt::Event& event);
    void refreshTalismanInfo();
    void onSelectCrystalStart(rt::Event& event);
    void onSelectCrystalEnd(rt::Event& event);
    void onCrystalRemove(rt::Event& event);
    void filterTalismans(rt::MouseEvent& event);
    void onInfoClick(rt::MouseEvent& event);
    void listenToStage(bool on);

    uint32_t m_RarityFilter = 0;
    std::shared_ptr<TalismanScrollCollection> m_TalismanCollection;
    ElementPtr m_SelectedTalisman;
    std::array<std::shared_ptr<TalismanCrystalButton>, kSockets> m_CrystalButtons;
    std::shared_ptr<ButtonElement> m_FilterTalismanButton;
    std::array<ElementPtr, kSockets> m_Dividers;
    std::shared_ptr<rt::Sprite> m_ButtonBackdrop;
    std::shared_ptr<TalismanCrystalButton> m_TargetButton;
    TalismanPtr m_TargetTalisman;
    bool m_Listening = false;
};

} // namespace game::hud::dialog
