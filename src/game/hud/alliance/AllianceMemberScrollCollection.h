#pragma once

#include "game/hud/common/AllianceMemberOptions.h"
#include "game/hud/common/ScrollCollection.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace managers {
class FriendsInfoVO;
}
namespace rt {
class ColorMatrixFilter;
class DisplayObject;
class Event;
} // namespace rt

namespace game::hud {

class AllianceMemberScrollCollectionItem;

// A row's position (1 for the first) as its "index$toString" text reads it.
class AllianceMemberPosition : public rt::Object {
    RT_DECLARE_CLASS(AllianceMemberPosition)
public:
    explicit AllianceMemberPosition(int32_t position) : m_Position(position) {}
    int32_t position() const { return m_Position; }
    std::string text() const;

private:
    int32_t m_Position;
};

// The alliance window's member list: one row per full member of the bound
// "alliance", most medals first, 12 apart. In the player's own alliance a
// row's options button selects its member: the member options panel shows
// beside the list (made at the first selection, kept until the clean-up)
// and the other rows are dimmed until a press outside the panel, a panel
// action or another row's options.
class AllianceMemberScrollCollection : public ScrollCollection, public AllianceMemberOptions::Host {
    RT_DECLARE_CLASS(AllianceMemberScrollCollection)
public:
    using MemberPtr = std::shared_ptr<managers::FriendsInfoVO>;

    static constexpr int32_t s_YSpacing = 12;
    static constexpr double kSaturationComponent = 0.11;
    static constexpr const char* kRowSymbol = "AllianceMemberInfoMC";
    static constexpr const char* kMemberOptionsSymbol = "AllianceMemberOptionsMC";
    // The list scrolls this far past its last row.
    static constexpr double kScrollPastEnd = 30;

    static const std::array<double, 20>& s_DesaturateMatrix();
    static const std::shared_ptr<rt::ColorMatrixFilter>& s_NotSelectedFilter();
    // Whether the row carries the dimming.
    static bool isDimmed(const rt::DisplayObject& row);

    AllianceMemberScrollCollection(DisplayPtr display, HudElement* parent);
    ~AllianceMemberScrollCollection() override;

    void rebuildCollection();
    void addCollectionElements();
    void removeCollectionElements();

    // A row's options button: selects its member in the player's own alliance.
    void showMemberOptions(const rt::DisplayObject* row);
    void selectMember(int32_t index);
    void deselectMember();
    void createMemberOptions();
    void destroyMemberOptions();

    // ---- AllianceMemberOptions::Host ----
    void repositionMemberOptions(AllianceMemberOptions&) override {}
    bool isAllianceWindowMemberList() const override { return true; }

    // ---- what the list holds (tests, tools) ----
    const std::vector<MemberPtr>& memberList() const { return m_MemberList; }
    std::vector<std::shared_ptr<AllianceMemberScrollCollectionItem>> rows() const;
    int32_t selectedMemberIndex() const { return m_SelectedMemberIndex; }
    const std::shared_ptr<AllianceMemberOptions>& memberOptions() const { return m_MemberOptions; }
    double scrollLimit() const { return m_FinalObjectPosition.y; }

protected:
    void initBehaviour() override;
    void initVariablesInternal() override;
    void setFinalObjects() override;
    void cleanupInternal() override;

private:
    void onGiveGift();
    void onMouseDownStage(rt::Event& event);
    void onMemberOptionsComplete(rt::Event& event);
    std::string memberOptionsName() const;
    std::vector<std::shared_ptr<rt::DisplayObject>> contentRows() const;

    int32_t m_SelectedMemberIndex = -1;
    std::vector<MemberPtr> m_MemberList;
    std::shared_ptr<AllianceMemberOptions> m_MemberOptions;
    std::shared_ptr<rt::DisplayObject> m_MemberOptionsDisplay;
    rt::ListenerId m_StageListener = 0;
    rt::ListenerId m_CompleteListener = 0;
    std::weak_ptr<gpu2d::events::EventDispatcher> m_GiftPlayer;
    gpu2d::events::EventListener m_GiftListener;
    bool m_GiftListening = false;
    bool m_NoMaskLogged = false;
    int32_t m_RowsMade = 0;
};

} // namespace game::hud
