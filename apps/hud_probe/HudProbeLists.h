#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::hud {
class HudElement;
class PetListVerticalDragable;
class ScrollCollectionCenterSelect;
} // namespace game::hud
namespace rt {
class Event;
class Object;
} // namespace rt

namespace hudprobe {

// The symbol mode's centre-select lists.
//   --protrude <type> <amount>  set on the first centre-select list under the root before its build
//   --trace-list                prints for the first centre-select list under the root, or else in a
//                               queued dialog: "<frame> built <item,…|->" after each build, "<frame>
//                               centre <item|->" per "New Center Selected" on it, "<frame> entries <x0>
//                               <x1> …" after each frame that changed an entry's x, "<frame> finishScroll"
//                               per "kEventFinishScroll" on its owner; items print as the pet's index,
//                               crystals as <element>:<attack>:<defence>, talismans as their index.
//                               The set-up's lines carry frame 0. Another list than a pet list,
//                               watched once built (a picker's pop-up), prints its centre then; a
//                               watched list that is cleaned up is let go.
//                               For the first dragable pet list under the root: "<frame> shown
//                               <index>@<y>,…|-" and "<frame> target <index|->" after each refresh,
//                               "<frame> drag|drop <x> <y> pet <index>" per report of the list or of a
//                               dragable portrait, "<frame> floating <x> <y>" when a floating image
//                               appears and "<frame> floating gone" when it goes.
//   script lines "<frame> update-list" (the animated rebuild of the first pet list under the root),
//                "<frame> filters <element> <rarity>" (setFilters, then resetPetList; on a dragable
//                list setFilters and a refresh), "<frame> refresh" (the first dragable list's
//                updateDisplay), "<frame> party-slot <party> <slot> <pet index|-1>" (setPartySlot),
//                "<frame> tap-entry <n>" (a press and a release at the centre of entry n of the
//                list --trace-list follows)
struct ProbeListOptions {
    std::optional<std::pair<int32_t, int32_t>> protrude;
    bool trace = false;
    // Whether the root must be built in two steps (the list set up before its life cycle).
    bool holdsLifeCycle() const { return protrude.has_value() || trace; }
};

class ProbeListTrace {
public:
    ProbeListTrace(ProbeListOptions options, std::ostream& out);
    ~ProbeListTrace();
    ProbeListTrace(const ProbeListTrace&) = delete;
    ProbeListTrace& operator=(const ProbeListTrace&) = delete;

    // Takes "--protrude" and "--trace-list" (with their values); false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, ProbeListOptions& options);
    static bool isStep(const std::string& op);
    // The numbers a step wants.
    static size_t stepNumbers(const std::string& op);

    // Before the root's life cycle: the protrusion and the listeners on its first list.
    void beforeLifeCycle(game::hud::HudElement& root);
    // Runs a script step on the root's first pet list (a runtime_error when there is none);
    // tap-entry on the list followed.
    void runStep(game::hud::HudElement& root, const std::string& op, const std::vector<double>& values);
    // Prints the pending lines, a build first; after a frame also the entries' x when they moved.
    void flush(int frame, bool frameEnded);
    // While no list is watched: the root itself, its tree, then the queued dialogs.
    void watchLate(game::hud::HudElement* root);
    // Removes the listeners (before the tree is cleaned up).
    void stop();

private:
    void watch(game::hud::ScrollCollectionCenterSelect& list);
    void watchDragables(game::hud::HudElement& root);
    void flushDragable();
    void onCentre(rt::Event& event);
    void onFinish(rt::Event& event);
    std::vector<std::string> currentItems() const;
    std::vector<std::string> currentXs() const;

    ProbeListOptions m_Options;
    std::ostream& m_Out;
    std::shared_ptr<game::hud::ScrollCollectionCenterSelect> m_List;
    game::hud::HudElement* m_Owner = nullptr;
    std::weak_ptr<rt::Object> m_OwnerLife;
    // The entries last printed, held so that a new build is told apart.
    std::vector<std::shared_ptr<game::hud::HudElement>> m_Built;
    bool m_PrintedBuild = false;
    std::vector<std::string> m_Xs;
    std::vector<std::string> m_Pending;
    std::shared_ptr<game::hud::PetListVerticalDragable> m_Dragable;
    uint32_t m_DragableRefreshes = 0;
    // Whether a floating image (of the list or a portrait) was on the stage at the last flush.
    bool m_Floating = false;
    std::vector<std::shared_ptr<game::hud::HudElement>> m_Portraits;
};

} // namespace hudprobe
