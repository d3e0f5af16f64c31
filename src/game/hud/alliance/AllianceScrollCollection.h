#pragma once

#include "game/hud/common/ScrollCollection.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace managers {
class AllianceVO;
}

namespace game::hud {

// The HUD value of a list of alliances, as the lists' panels bind it under
// "allianceList"; the server's order is kept.
class AllianceListBinding : public rt::Object {
    RT_DECLARE_CLASS(AllianceListBinding)
public:
    using AlliancePtr = std::shared_ptr<managers::AllianceVO>;

    explicit AllianceListBinding(std::vector<AlliancePtr> alliances) : m_Alliances(std::move(alliances)) {}

    static rt::Value of(std::vector<AlliancePtr> alliances);
    // The list a value stands for; null for any other value.
    static const std::vector<AlliancePtr>* alliances(const rt::Value& value);
    int32_t length() const { return static_cast<int32_t>(m_Alliances.size()); }

private:
    std::vector<AlliancePtr> m_Alliances;
};

// The alliance window's lists of alliances (to join, found by a search): one
// row per alliance of the bound "allianceList", 12 apart, each bound as
// "alliance" under its row's name. A tap on a row shows its alliance in the
// window. Each build replaces all rows.
class AllianceScrollCollection : public ScrollCollection {
    RT_DECLARE_CLASS(AllianceScrollCollection)
public:
    using AlliancePtr = std::shared_ptr<managers::AllianceVO>;

    static constexpr int32_t m_YSpacing = 12;
    static constexpr const char* kRowSymbol = "LeaderboardAllianceNameButtonMC";
    static constexpr const char* kListName = "allianceList";

    AllianceScrollCollection(DisplayPtr display, HudElement* parent);
    ~AllianceScrollCollection() override;

    void rebuildCollection();
    void addCollectionElements();
    void removeCollectionElements();
    void onClick(rt::Event& event) override;

    // The alliances of the rows, in row order.
    const std::vector<AlliancePtr>& shownAlliances() const { return m_Shown; }
    std::vector<std::shared_ptr<rt::DisplayObject>> rows() const;
    double scrollLimit() const { return m_FinalObjectPosition.y; }

    // Tools watch each build of the rows (null: none).
    using LayoutObserver = std::function<void(const AllianceScrollCollection&)>;
    static void setLayoutObserver(LayoutObserver observer);

protected:
    void initBehaviour() override;
    void setFinalObjects() override;
    void cleanupInternal() override;

private:
    std::vector<AlliancePtr> m_Shown;
    int32_t m_RowsMade = 0;
};

// One row of those lists: drawn once into a bitmap, and a tap anywhere on it
// targets the row itself.
class AllianceScrollCollectionItem : public HudElement {
    RT_DECLARE_CLASS(AllianceScrollCollectionItem)
public:
    AllianceScrollCollectionItem(DisplayPtr display, HudElement* parent);
    ~AllianceScrollCollectionItem() override;
};

} // namespace game::hud
