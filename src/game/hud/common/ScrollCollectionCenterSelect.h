#pragma once

#include "game/hud/common/ScrollCollection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class ClassInfo;
}

namespace game::hud {

// What the element class of a centre-select list's items offers: it is told
// when it becomes the selection and when it stops being it.
class CenterSelectItem {
public:
    virtual ~CenterSelectItem() = default;
    virtual void selected() = 0;
    virtual void deselected() = 0;
};

// The picker list: a scroll list built from the bound record list
// ("centerSelectList"), one item of the display symbol per record. Items near
// the centre point (a share of the press area) are pushed sideways by their
// closeness; the most protruding item is the selection, published as
// "centerSelectItem" (child name "?") and announced with "New Center
// Selected" on the list. After a release the list coasts, glides and snaps so
// that the selection sits exactly at the centre. The press area is required.
//
// The three classes: the art symbol of an item, the class of the records
// (others reach canShowElement as null) and the element class that the art
// table makes of an item (the selectable children). Without all three the
// list builds nothing; subclasses may add their own items and still use the
// protrusion and snapping.
class ScrollCollectionCenterSelect : public ScrollCollection {
    RT_DECLARE_CLASS(ScrollCollectionCenterSelect)
public:
    static constexpr const char* kEventNewCenterSelected = "New Center Selected";
    static constexpr int32_t kProtrudeLeftLinear = 1;
    static constexpr int32_t kProtrudeRightLinear = 2;
    static constexpr int32_t kProtrudeLeftExpo = 3;
    static constexpr int32_t kProtrudeRightExpo = 4;
    static constexpr double kProtrutionDistanceFromCenter = 3;
    static constexpr double kReturnDistanceDampener = 4;
    static constexpr double kProtrusionThreshold = 3.5;
    static constexpr int32_t kStepsToReposition = 4;

    ScrollCollectionCenterSelect(DisplayPtr display, HudElement* parent, uint32_t direction,
                                 bool infiniteScrolling, std::string displayType,
                                 const rt::ClassInfo* listType, const rt::ClassInfo* displayElementType);
    ~ScrollCollectionCenterSelect() override;

    void setProtrutionType(int32_t type);
    void setProtructionAmount(int32_t amount);
    void setCenterPointPercentage(double percentage);
    const std::shared_ptr<HudElement>& getSelectedObject() const { return m_SelectedObject; }
    void updateSelectedElement();
    // Rebuilds the items from the binding.
    void resetList();
    void enable() override;
    // Brings the item to the centre (bounds apply).
    void scrollToObject(const std::shared_ptr<rt::DisplayObject>& item) override;

    const rt::Point& centerPoint() const { return m_CenterPoint; }
    bool hasElementCentered() const { return m_HaveElementCentered; }
    bool isRepositioning() const { return m_IsRepositioning; }
    // The item elements in list order (empty before the first build).
    const std::vector<std::shared_ptr<HudElement>>& selectableObjects() const;

protected:
    void constructedAfterBase() override;
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void createClickRectangle() override;
    void startDrag() override;
    void handleObjectDragging() override;
    void stopDrag() override;
    void flickCollection(rt::Event& event) override;
    void setFinalObjects() override;
    void cleanupInternal() override;

    virtual void createList();
    virtual void markItemAsSelected();
    virtual int32_t getSelectedItemAt() const;
    // A filter hook: whether a record (null when it is not of the list type) gets an item.
    virtual bool canShowElement(const rt::Value& record);
    virtual void snapCollectionPosition();
    virtual void resetSelectedProtrution();
    virtual void protrudeSelectedElement();
    virtual void protrudeElementsFromCenter();
    // Sets the item's sideways offset by its distance from the centre; true when it counts as centred.
    virtual bool protrudeElementFromCenter(rt::DisplayObject& item);
    virtual void endFlickScroll();

    int32_t m_ProtrutionAmount = 55;
    rt::Point m_CenterPoint;
    std::shared_ptr<HudElement> m_SelectedObject;
    int32_t m_ProtrutionType = 0;
    bool m_HaveElementCentered = false;
    bool m_IsRepositioning = false;
    double m_CenterPointPercentage = 0.5;
    std::string m_DisplayType;
    const rt::ClassInfo* m_ListType = nullptr;
    const rt::ClassInfo* m_DisplayElementType = nullptr;
    std::optional<std::vector<std::shared_ptr<HudElement>>> m_SelectableObjects;
    bool m_Inited = false;

private:
    bool hasClasses() const { return !m_DisplayType.empty() && m_ListType && m_DisplayElementType; }
    void cleanupList();

    std::string m_PendingDisplayType;
    const rt::ClassInfo* m_PendingListType = nullptr;
    const rt::ClassInfo* m_PendingDisplayElementType = nullptr;
    bool m_NoPressAreaLogged = false;
};

} // namespace game::hud
