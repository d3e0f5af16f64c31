#pragma once

#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Pet;
}
namespace rt {
class MouseEvent;
}

namespace game::hud {

class ButtonElement;
class PetSelectorInfo;

// The vertical pet picker: one entry ("PetSelectorInfoMC") per pet of the
// owner's "petList", in that order; the entry that sticks out furthest is
// the centre pet, published as the list's "pet" and announced with "New
// Center Selected". Each entry's pet is published under the entry's instance
// name. The base builds no list of its own (its three types are null).
class PetListVerticalCenterSelect : public ScrollCollectionCenterSelect {
    RT_DECLARE_CLASS(PetListVerticalCenterSelect)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;
    using EntryPtr = std::shared_ptr<PetSelectorInfo>;

    static constexpr uint32_t kRarityFlagCommon = 1;
    static constexpr uint32_t kRarityFlagUncommon = 2;
    static constexpr uint32_t kRarityFlagRare = 4;
    static constexpr uint32_t kRarityFlagElite = 8;
    static constexpr uint32_t kRarityFlagEpic = 16;
    static constexpr uint32_t kRarityFlagLegendary = 32;
    static constexpr uint32_t kRarityFlagMythic = 64;
    static constexpr uint32_t kElementFlagAquatic = 1;
    static constexpr uint32_t kElementFlagFlame = 2;
    static constexpr uint32_t kElementFlagFlora = 4;
    static constexpr uint32_t kElementFlagLightning = 8;
    static constexpr uint32_t kElementFlagSnow = 16;
    static constexpr uint32_t kElementFlagTerra = 32;

    PetListVerticalCenterSelect(DisplayPtr display, HudElement* parent, uint32_t direction);
    ~PetListVerticalCenterSelect() override;

    virtual void resetPetList();
    virtual void markPetAsSelected();
    // The entry sticking out furthest (the first of equals); -1 without entries.
    virtual int32_t getSelectedPetAt() const;
    // The list starts with its second entry centred (call before the press area is measured).
    virtual void offsetInitialPet();
    // 0 while the list has no pets.
    virtual int32_t petListLength() const;
    // Stored for the next build; only the light list applies them.
    virtual void setFilters(uint32_t elementFilter, uint32_t rarityFilter);
    // Centres the entry of that pet (same index); nothing when it is not listed.
    virtual void ScrollToPet(const engine::Pet& pet);

    // The entries of the current build, in list order (empty when cleaned up).
    const std::vector<EntryPtr>& petSelectors() const;
    const std::optional<std::vector<PetPtr>>& petList() const { return m_PetList; }
    uint32_t elementFilter() const { return m_ElementFilter; }
    uint32_t rarityFilter() const { return m_RarityFilter; }
    int32_t protrusionType() const { return m_ProtrutionType; }

protected:
    virtual void setupPetList(bool reset);
    void initVariablesInternal() override;
    virtual void cleanupPetList();
    void handleObjectDragging() override;
    void snapCollectionPosition() override;
    void resetSelectedProtrution() override;
    void protrudeSelectedElement() override;
    void cleanupInternal() override;
    void onClick(rt::Event& event) override;
    void createClickRectangle() override;
    void flickCollection(rt::Event& event) override;

    // The owner's "petList": its pets in order, none when it is missing or no list.
    std::optional<std::vector<PetPtr>> readPetList() const;
    // Publishes a pet (null for none) as "pet" under the child name ("" for the list's own).
    void publishPet(const PetPtr& pet, std::string_view childName = {});
    // A new entry of the symbol at (0, start + index spacings), cached, its pet published,
    // wrapped and scrolled; null (logged) when the art has no such symbol.
    EntryPtr addPetEntry(const char* symbol, const PetPtr& pet, double start, int32_t index);
    void makeCentre(const EntryPtr& entry);
    void collectPetSelectors();
    // Cleans up every entry, withdraws its pet and takes it off the list and the scroll area.
    void disposeEntries();

    std::optional<std::vector<EntryPtr>> m_ScrollPetSelectors;
    bool m_SelectedForOffset = false;
    std::optional<std::vector<PetPtr>> m_PetList;
    uint32_t m_RarityFilter = 0;
    uint32_t m_ElementFilter = 0;

private:
    void setInitialPetOffset();
};

// The light list: element and rarity filters (a "filterButton" opens the
// filter dialog), entries with a crystal gauge, optionally mirrored, the last
// bred pet ("lastBredPet") preselected, and an animated rebuild: the entries
// slide 100 pixels out over 12 frames, the list is rebuilt, and they slide
// back in over 12 more. Drags are ignored while it runs.
class PetListVerticalCenterLight : public PetListVerticalCenterSelect {
    RT_DECLARE_CLASS(PetListVerticalCenterLight)
public:
    static constexpr int32_t kSelectionTypeRegular = 0;
    static constexpr int32_t kSelectionTypeReverse = 1;
    static constexpr int32_t kAnimationStateNone = -1;
    static constexpr int32_t kAnimationStateOut = 0;
    static constexpr int32_t kAnimationStateIn = 1;
    static constexpr int32_t kAnimationDuration = 12;
    static constexpr int32_t kAnimationMaxDistance = 100;

    PetListVerticalCenterLight(DisplayPtr display, HudElement* parent, int32_t direction);
    ~PetListVerticalCenterLight() override;

    // The animated rebuild.
    virtual void updatePetList();
    // The entry art (regular or mirrored); before the first build.
    virtual void setSelectorType(int32_t type);

    int32_t animationState() const { return m_CurrentAnimationState; }
    int32_t selectorType() const { return m_SelectorType; }
    const std::shared_ptr<ButtonElement>& filterButton() const { return m_FilterButton; }
    // The x at which each entry comes to rest (empty when cleaned up).
    const std::vector<double>& finalMovementLocations() const;
    // One frame of the animation (what the list's "enterFrame" runs).
    void stepAnimation();

protected:
    void startDrag() override;
    void initVariablesInternal() override;
    void setupPetList(bool reset) override;
    void cleanupInternal() override;

private:
    void updateListAnimation(rt::Event& event);
    void onFilterClick(rt::MouseEvent& event);
    void updateListFromFilter(uint32_t elementFilter, uint32_t rarityFilter);
    bool passesFilters(const engine::Pet& pet, const std::optional<std::vector<int32_t>>& elements,
                       const std::optional<std::vector<std::string>>& rarities) const;

    int32_t m_CurrentAnimationState = kAnimationStateNone;
    int32_t m_CurrentAnimationFrame = 0;
    std::optional<std::vector<double>> m_FinalMovementLocations;
    bool m_InitialSetup = true;
    std::shared_ptr<ButtonElement> m_FilterButton;
    int32_t m_SelectorType = kSelectionTypeRegular;
    bool m_AnimationListening = false;
};

} // namespace game::hud
