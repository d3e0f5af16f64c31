#pragma once

#include "game/hud/common/ScrollCollectionDragable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Pet;
}
namespace rt {
class MovieClip;
}

namespace game::hud {

// The pet image that follows the finger while a pet is dragged out of a list
// or a portrait: the pet's art on top of the native stage, moved by its own
// drag element. At most one per widget.
class PetDragImage {
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    static constexpr double kDragImageScale = 1;
    static constexpr double kDragImageSize = 128;

    bool exists() const { return m_Dragable != nullptr; }
    const std::shared_ptr<rt::MovieClip>& image() const { return m_Image; }
    // The pet's art at the pointer less half the image size, following the finger; nothing when one exists.
    void create(const engine::Pet& pet, HudElement* owner);
    // Off the stage, released and its drag element cleaned up; nothing without one.
    void remove();

private:
    std::shared_ptr<rt::MovieClip> m_Image;
    std::shared_ptr<HudDragable> m_Dragable;
};

// The team editor's pet list: one entry ("PetSelectorInfoMC") per pet of the
// owner's "petList", built once; the pets of party "petPartyId" and those the
// element and rarity filters reject stay out of the scroll area. A drag to
// the left pulls the pet out as a floating image; the owner hears of every
// step and of the drop with the pet and the stage point.
class PetListVerticalDragable : public ScrollCollectionDragable {
    RT_DECLARE_CLASS(PetListVerticalDragable)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;
    using PetPointCallback = std::function<void(const PetPtr& pet, double stageX, double stageY)>;

    static constexpr double kDragImageScale = PetDragImage::kDragImageScale;
    static constexpr double kDragImageSize = PetDragImage::kDragImageSize;
    static constexpr double kEntrySpacing = 140;

    PetListVerticalDragable(DisplayPtr display, HudElement* parent);
    ~PetListVerticalDragable() override;

    // Stored for the next updateDisplay.
    virtual void setFilters(uint32_t elementFilter, uint32_t rarityFilter);
    void addPetDragCallback(PetPointCallback callback) { m_PetDragCallback = std::move(callback); }
    void addPetDropCallback(PetPointCallback callback) { m_PetDropCallback = std::move(callback); }

    // Every created entry in list order, shown or not (empty once cleaned up).
    const std::vector<std::shared_ptr<rt::DisplayObject>>& entries() const { return m_AllHabitatPetSelectors; }
    // The pet of an entry of this list, or null.
    PetPtr petOf(const rt::DisplayObject* entry) const;
    // The entry registered as the "spaceship pet" target at the last refresh, or null.
    const std::shared_ptr<rt::DisplayObject>& tutorialTarget() const { return m_TutorialTarget; }
    const PetDragImage& dragImage() const { return m_DraggedPet; }
    uint32_t elementFilter() const { return m_ElementFilter; }
    uint32_t rarityFilter() const { return m_RarityFilter; }
    int32_t whichParty() const { return m_WhichParty; }
    // How many refreshes ran (a trace tells them apart by it).
    uint32_t refreshCount() const { return m_RefreshCount; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void setDragTarget(const rt::DisplayObject* target) override;
    void startSideDrag() override;
    void stopSideDrag() override;
    void handleDragging() override;
    void fireDragCallback() override;
    void fireDropCallback() override;
    void onClick(rt::Event& event) override;
    void cleanupInternal() override;

    // The pet of the entry under the side drag, or null.
    PetPtr sideDragPet() const;
    bool isInScrollArea(const std::shared_ptr<rt::DisplayObject>& entry) const;
    void removeTutorialTarget();

    std::vector<std::shared_ptr<rt::DisplayObject>> m_AllHabitatPetSelectors;
    std::unordered_map<const rt::DisplayObject*, PetPtr> m_PetSelectorToPet;
    int32_t m_WhichParty = 0;
    uint32_t m_RarityFilter = 0;
    uint32_t m_ElementFilter = 0;
    PetDragImage m_DraggedPet;
    std::shared_ptr<rt::DisplayObject> m_TutorialTarget;
    PetPointCallback m_PetDragCallback;
    PetPointCallback m_PetDropCallback;
    uint32_t m_RefreshCount = 0;
};

// The alliance-challenge team list: the pets the owner lists in "petStatus"
// are hidden instead of party members and filtered pets.
class TeamChallengeVerticalDragable : public PetListVerticalDragable {
    RT_DECLARE_CLASS(TeamChallengeVerticalDragable)
public:
    TeamChallengeVerticalDragable(DisplayPtr display, HudElement* parent);

protected:
    void updateDisplayInternal() override;
};

// A party slot's portrait that can be dragged: the pet ("pet") leaves as a
// floating image while the portrait stays where it is.
class PetProfileIconDragable : public HudDragable {
    RT_DECLARE_CLASS(PetProfileIconDragable)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;
    using PetPointCallback = PetListVerticalDragable::PetPointCallback;

    static constexpr double kDragImageScale = PetDragImage::kDragImageScale;
    static constexpr double kDragImageSize = PetDragImage::kDragImageSize;

    PetProfileIconDragable(DisplayPtr display, HudElement* parent);
    ~PetProfileIconDragable() override;

    void addPetDragCallback(PetPointCallback callback) { m_PetDragCallback = std::move(callback); }
    void addPetDropCallback(PetPointCallback callback) { m_PetDropCallback = std::move(callback); }
    const PetDragImage& dragImage() const { return m_DraggedPet; }

protected:
    void constructedAfterBase() override;
    void startDrag() override;
    void removeDragObject() override;
    void fireDragCallback() override;
    void fireDropCallback() override;
    void cleanupInternal() override;

    PetPtr shownPet() const;

    PetDragImage m_DraggedPet;
    PetPointCallback m_PetDragCallback;
    PetPointCallback m_PetDropCallback;
};

} // namespace game::hud
