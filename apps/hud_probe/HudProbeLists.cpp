/*
 * Traces and drives the scrolling lists of a HUD symbol: centre-select lists of pets, crystals or
 * other records, and draggable pet lists with their portraits. Listeners and callbacks queue lines
 * in m_Pending, and flush prints them under the frame number together with changes of the entries
 * and their positions. beforeLifeCycle attaches to lists that already exist, watchLate to those
 * that appear later, and stop detaches so that another list can be followed. runStep carries out
 * script steps, of which tap-entry needs a list being followed.
 */
#include "hud_probe/HudProbeLists.h"

#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "hud_probe/HudProbeTalismans.h"

#include "engine/creatures/Pet.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/breeding/CrystalListVerticalCenterSelect.h"
#include "game/hud/breeding/CrystalSelectorInfo.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/common/PetSelectorInfo.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"
#include "game/player/Player.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/lang/Num.h"
#include "managers/ui/InputManager.h"
#include "engine/app/Globals.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace hudprobe {

namespace {

using game::hud::HudElement;
using game::hud::PetListVerticalCenterSelect;
using game::hud::PetListVerticalDragable;
using game::hud::PetProfileIconDragable;
using game::hud::ScrollCollectionCenterSelect;

// The first centre-select list in the tree, depth first.
std::shared_ptr<ScrollCollectionCenterSelect> probeFirstList(const HudElement& element) {
    // Starts with the children, so the element passed in is never the result. Callers for which
    // the root may itself be the list test it separately.
    for (const auto& child : element.children()) {
        if (auto list = std::dynamic_pointer_cast<ScrollCollectionCenterSelect>(child))
            return list;
        if (auto found = probeFirstList(*child))
            return found;
    }
    return nullptr;
}

// The first element of that class in the tree, depth first.
template <typename T> std::shared_ptr<T> probeFirstOf(const HudElement& element) {
    // Like probeFirstList, this leaves out the element passed in.
    for (const auto& child : element.children()) {
        if (auto found = std::dynamic_pointer_cast<T>(child))
            return found;
        if (auto found = probeFirstOf<T>(*child))
            return found;
    }
    return nullptr;
}

// Appends in depth-first order and goes on into a portrait's own children, unlike the searches
// above, which stop at the first match. The vector is not cleared first.
void probeEveryOf(const HudElement& element, std::vector<std::shared_ptr<PetProfileIconDragable>>& found) {
    for (const auto& child : element.children()) {
        if (auto portrait = std::dynamic_pointer_cast<PetProfileIconDragable>(child))
            found.push_back(std::move(portrait));
        probeEveryOf(*child, found);
    }
}

// A pet as the trace names it: its index, "-" for none.
std::string probePetName(const rt::Value& value) {
    const auto pet = game::hud::MonsterBinding::pet(value);
    return pet ? std::to_string(pet->getIndex()) : std::string("-");
}

// A record of a non-pet list: a crystal as <element>:<attack>:<defence>, a talisman as its index.
std::string probeRecordName(const rt::Value& value) {
    // A value that is neither a crystal nor a talisman gives "?", which keeps it apart from the
    // "-" of no value at all.
    if (const auto crystal = value.as<game::tracked::CrystalDataVO>())
        return probeCrystalText(crystal.get());
    if (const auto talisman = value.as<game::tracked::TalismanDataVO>())
        return std::to_string(talisman->getIndex());
    return value.isNullish() ? "-" : "?";
}

// The entries of a list in list order, whatever kind of list it is.
std::vector<std::shared_ptr<HudElement>> probeEntries(const ScrollCollectionCenterSelect& list) {
    // Pet and crystal lists keep their entries in selectors of their own class, so these are
    // copied into a vector of plain elements; other lists offer selectableObjects.
    if (const auto* pets = dynamic_cast<const PetListVerticalCenterSelect*>(&list))
        return {pets->petSelectors().begin(), pets->petSelectors().end()};
    if (const auto* crystals = dynamic_cast<const game::hud::CrystalListVerticalCenterSelect*>(&list))
        return {crystals->crystalSelectors().begin(), crystals->crystalSelectors().end()};
    return list.selectableObjects();
}

// An entry's item as the trace names it.
std::string probeEntryName(const ScrollCollectionCenterSelect& list, const HudElement& entry) {
    // The class of the list decides under which key an entry holds its item, so these tests have
    // to agree with those in probeEntries.
    if (dynamic_cast<const PetListVerticalCenterSelect*>(&list))
        return probePetName(entry.getValue(game::hud::HudVariableManager::kValuePet));
    if (dynamic_cast<const game::hud::CrystalListVerticalCenterSelect*>(&list))
        return probeRecordName(entry.getValue(game::hud::HudVariableManager::kValueCrystal));
    return probeRecordName(entry.getValue(game::hud::HudVariableManager::kValueCenterSelectItem));
}

std::string probeJoined(const std::vector<std::string>& words, const char* separator) {
    std::string text;
    // The separator goes in front of a word once there is text, so "3" and "7" joined with ","
    // give "3,7" and no words give an empty text.
    for (const auto& word : words)
        text += (text.empty() ? "" : separator) + word;
    return text;
}

} // namespace

ProbeListTrace::ProbeListTrace(ProbeListOptions options, std::ostream& out)
    : m_Options(std::move(options)), m_Out(out) {}

ProbeListTrace::~ProbeListTrace() {
    // The listeners are bound to this object, so they have to be removed before it goes.
    stop();
}

bool ProbeListTrace::takeOption(const std::vector<std::string>& arguments, size_t& index,
                                ProbeListOptions& options) {
    const std::string& argument = arguments[index];
    if (argument == "--trace-list") {
        options.trace = true;
        return true;
    }
    if (argument != "--protrude")
        return false;
    // Both values must follow the option, so index + 2 has to be a valid position.
    if (index + 2 >= arguments.size())
        throw std::runtime_error("--protrude wants <type> <amount>");
    const double type = rt::num::toNumber(arguments[index + 1]);
    const double amount = rt::num::toNumber(arguments[index + 2]);
    // The ranges are tested in the positive and then negated, so a NaN from text that is no number
    // fails as well. The range comes before the cast, which keeps the cast within int32_t; the
    // comparison with it refuses fractions such as 2.5.
    if (!(type >= 0 && type <= 4 && type == static_cast<int32_t>(type)) ||
        !(amount >= 0 && amount <= 10000 && amount == static_cast<int32_t>(amount)))
        throw std::runtime_error("--protrude wants a type 0 to 4 and an amount 0 to 10000");
    options.protrude = std::make_pair(static_cast<int32_t>(type), static_cast<int32_t>(amount));
    // Leaves index on the amount, the last argument used.
    index += 2;
    return true;
}

bool ProbeListTrace::isStep(const std::string& op) {
    return op == "update-list" || op == "filters" || op == "refresh" || op == "party-slot" || op == "tap-entry";
}

size_t ProbeListTrace::stepNumbers(const std::string& op) {
    // The count of numbers the step's line must carry; runStep reads that many with values.at.
    return op == "filters" ? 2 : op == "party-slot" ? 3 : op == "tap-entry" ? 1 : 0;
}

// Runs before the list's life cycle so that the protrusion is set by the time the list is built
// and events raised during the build are heard. The protrusion is applied with or without the
// trace.
void ProbeListTrace::beforeLifeCycle(HudElement& root) {
    if (m_Options.trace)
        watchDragables(root);
    const auto list = probeFirstList(root);
    if (!list)
        return;
    if (m_Options.protrude) {
        list->setProtrutionType(m_Options.protrude->first);
        list->setProtructionAmount(m_Options.protrude->second);
    }
    if (m_Options.trace)
        watch(*list);
}

void ProbeListTrace::watchLate(HudElement* root) {
    // Skipped once a draggable list or a portrait is known, as a second pass would add the
    // callbacks to the same portraits again and double their lines.
    if (root && m_Options.trace && !m_Dragable && m_Portraits.empty())
        watchDragables(*root);
    if (m_List || !m_Options.trace)
        return;
    // A root that is itself a list was built before it could be watched.
    if (auto* own = dynamic_cast<ScrollCollectionCenterSelect*>(root)) {
        watch(*own);
        return;
    }
    if (root) {
        if (const auto list = probeFirstList(*root)) {
            watch(*list);
            // A picker's list centred its first entry while it was built, before it could be watched
            // (the crystal list chooses its first entry without telling).
            if (!dynamic_cast<PetListVerticalCenterSelect*>(list.get()) &&
                !dynamic_cast<game::hud::CrystalListVerticalCenterSelect*>(list.get()) && list->getSelectedObject())
                m_Pending.push_back("centre " + probeRecordName(list->getSelectedObject()->getValue(
                                                    game::hud::HudVariableManager::kValueCenterSelectItem)));
            return;
        }
    }
    // The last resort is a list inside a queued dialog, since a dialog need not be under the root.
    // The first one found in queue order is followed.
    for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
        const auto* element = dynamic_cast<const HudElement*>(dialog.get());
        if (!element)
            continue;
        if (const auto list = probeFirstList(*element)) {
            watch(*list);
            return;
        }
    }
}

void ProbeListTrace::watch(ScrollCollectionCenterSelect& list) {
    // Shared ownership keeps the list alive while it is followed, so flush can still ask whether
    // it has been cleaned up.
    m_List = std::static_pointer_cast<ScrollCollectionCenterSelect>(list.shared_from_this());
    m_List->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                             rt::bind(this, &ProbeListTrace::onCentre));
    // The finish event is listened for on the parent, not on the list. m_OwnerLife observes the
    // parent without owning it, so stop can tell whether the pointer may still be used.
    m_Owner = m_List->m_Parent;
    m_OwnerLife = m_Owner ? m_Owner->weak_from_this() : std::weak_ptr<rt::Object>();
    if (m_Owner)
        m_Owner->addEventListener(game::hud::ScrollCollection::kEventFinishScroll,
                                  rt::bind(this, &ProbeListTrace::onFinish));
}

void ProbeListTrace::watchDragables(HudElement& root) {
    // Builds a callback for each kind of event, giving lines such as "drag 10 20 pet 3". The
    // pointer in what outlives this call because string literals are passed.
    const auto report = [this](const char* what) {
        return [this, what](const std::shared_ptr<engine::Pet>& pet, double x, double y) {
            m_Pending.push_back(std::string(what) + " " + rt::num::toString(x) + " " + rt::num::toString(y) +
                                " pet " + (pet ? std::to_string(pet->getIndex()) : std::string("-")));
        };
    };
    // The root itself may be the list, and probeFirstOf would miss it.
    auto list = std::dynamic_pointer_cast<PetListVerticalDragable>(root.shared_from_this());
    if (!list)
        list = probeFirstOf<PetListVerticalDragable>(root);
    // A list already followed is kept, so its callbacks are added once.
    if (list && !m_Dragable) {
        m_Dragable = list;
        m_Dragable->addPetDragCallback(report("drag"));
        m_Dragable->addPetDropCallback(report("drop"));
    }
    std::vector<std::shared_ptr<PetProfileIconDragable>> portraits;
    probeEveryOf(root, portraits);
    for (const auto& portrait : portraits) {
        portrait->addPetDragCallback(report("drag"));
        portrait->addPetDropCallback(report("drop"));
        m_Portraits.push_back(portrait);
    }
}

void ProbeListTrace::flushDragable() {
    // The refresh count stands for a change of contents: when it moves, the shown pets and the
    // tutorial target are listed anew.
    if (m_Dragable && m_Dragable->refreshCount() != m_DragableRefreshes) {
        m_DragableRefreshes = m_Dragable->refreshCount();
        std::vector<std::string> shown;
        const auto& area = m_Dragable->scrollObjects();
        for (const auto& entry : m_Dragable->entries()) {
            // Entries outside the current scroll objects are left out. The line follows the order
            // of entries(), not that of the scroll area.
            if (std::find(area.begin(), area.end(), entry) == area.end())
                continue;
            const auto pet = m_Dragable->petOf(entry.get());
            const double y = entry->y();
            // Negative zero compares equal to 0 and is replaced by plain zero, so its sign cannot
            // reach the text.
            shown.push_back((pet ? std::to_string(pet->getIndex()) : std::string("-")) + "@" +
                            rt::num::toString(y == 0 ? 0.0 : y));
        }
        m_Pending.push_back("shown " + (shown.empty() ? std::string("-") : probeJoined(shown, ",")));
        // The target reads "-" both when there is none and when it has no pet.
        const auto target = m_Dragable->tutorialTarget() ? m_Dragable->petOf(m_Dragable->tutorialTarget().get())
                                                         : nullptr;
        m_Pending.push_back("target " + (target ? std::to_string(target->getIndex()) : std::string("-")));
    }
    // The list's drag image comes first; failing that, the first portrait with one is used.
    const game::hud::PetDragImage* floating = nullptr;
    if (m_Dragable && m_Dragable->dragImage().exists())
        floating = &m_Dragable->dragImage();
    for (const auto& element : m_Portraits) {
        // The cast holds because watchDragables puts nothing but these portraits into m_Portraits.
        const auto* portrait = static_cast<const PetProfileIconDragable*>(element.get());
        if (!floating && portrait->dragImage().exists())
            floating = &portrait->dragImage();
    }
    // Prints just the changes: the position once when an image appears, and "floating gone" when
    // it has vanished. Movement in between gives no floating line.
    if (floating && !m_Floating)
        m_Pending.push_back("floating " + rt::num::toString(floating->image()->x()) + " " +
                            rt::num::toString(floating->image()->y()));
    else if (!floating && m_Floating)
        m_Pending.push_back("floating gone");
    m_Floating = floating != nullptr;
}

// May be called repeatedly, as without a list it ends after dropping the draggable parts. Lines
// already queued stay in m_Pending for the next print.
void ProbeListTrace::stop() {
    m_Dragable.reset();
    m_Portraits.clear();
    if (!m_List)
        return;
    // Uses the same object and method pair as watch, which is how the listener is matched.
    m_List->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                rt::bind(this, &ProbeListTrace::onCentre));
    // A closed pop-up owned the list and went with it.
    if (m_Owner && !m_OwnerLife.expired())
        m_Owner->removeEventListener(game::hud::ScrollCollection::kEventFinishScroll,
                                     rt::bind(this, &ProbeListTrace::onFinish));
    m_Owner = nullptr;
    m_List.reset();
    // With this empty, the next list's entries differ from it as soon as there are any, so flush
    // prints a new "built" line.
    m_Built.clear();
}

void ProbeListTrace::onCentre(rt::Event&) {
    // Pet and crystal lists publish the centred item as a value on the list itself, while for
    // other lists it is read from the selected entry, or "-" when nothing is selected.
    const bool pets = dynamic_cast<PetListVerticalCenterSelect*>(m_List.get()) != nullptr;
    const bool crystals = dynamic_cast<game::hud::CrystalListVerticalCenterSelect*>(m_List.get()) != nullptr;
    const auto& centred = m_List->getSelectedObject();
    // Queued and not printed, because the frame number is known in flush.
    m_Pending.push_back(
        "centre " +
        (pets       ? probePetName(m_List->getValue(game::hud::HudVariableManager::kValuePet))
         : crystals ? probeRecordName(m_List->getValue(game::hud::HudVariableManager::kValueCrystal))
         : centred  ? probeRecordName(centred->getValue(game::hud::HudVariableManager::kValueCenterSelectItem))
                    : std::string("-")));
}

void ProbeListTrace::onFinish(rt::Event&) {
    m_Pending.push_back("finishScroll");
}

std::vector<std::string> ProbeListTrace::currentItems() const {
    // Needs a followed list; flush calls this and currentXs after checking m_List.
    std::vector<std::string> items;
    for (const auto& entry : probeEntries(*m_List))
        items.push_back(probeEntryName(*m_List, *entry));
    return items;
}

std::vector<std::string> ProbeListTrace::currentXs() const {
    std::vector<std::string> xs;
    for (const auto& entry : probeEntries(*m_List)) {
        const double x = entry->getDisplay()->x();
        // Plain zero replaces negative zero here too, so the text compared between frames does not
        // depend on the sign.
        xs.push_back(rt::num::toString(x == 0 ? 0.0 : x));
    }
    return xs;
}

void ProbeListTrace::flush(int frame, bool frameEnded) {
    // Goes first, so that its lines are in m_Pending before the printing below, also when no
    // centre-select list is followed.
    flushDragable();
    // A closed picker's list is gone; the next one is watched anew.
    if (m_List && m_List->isCleanedUp())
        stop();
    if (!m_List) {
        for (const auto& line : m_Pending)
            m_Out << frame << ' ' << line << '\n';
        m_Pending.clear();
        return;
    }
    std::vector<std::shared_ptr<HudElement>> built = probeEntries(*m_List);
    // Compares the entry objects, not their names, so a rebuild with the same pets still counts.
    // m_Built owns the old entries, so a new one cannot take over an old address and pass for it.
    // The line comes before the queued ones, so events follow the build they belong to.
    if (!m_PrintedBuild || built != m_Built) {
        const auto items = currentItems();
        m_Out << frame << " built " << (items.empty() ? std::string("-") : probeJoined(items, ",")) << '\n';
        m_Built = std::move(built);
        m_PrintedBuild = true;
    }
    for (const auto& line : m_Pending)
        m_Out << frame << ' ' << line << '\n';
    m_Pending.clear();
    auto xs = currentXs();
    // Positions are printed at the end of a frame, but stored on each pass that gets here, so the
    // comparison is with the previous pass, whether or not that one was printed.
    if (frameEnded && xs != m_Xs && !xs.empty())
        m_Out << frame << " entries " << probeJoined(xs, " ") << '\n';
    m_Xs = std::move(xs);
}

void ProbeListTrace::runStep(HudElement& root, const std::string& op, const std::vector<double>& values) {
    // Uses the list found by the trace, not the root, so it also reaches a list inside a dialog.
    if (op == "tap-entry") {
        if (!m_List)
            throw std::runtime_error("tap-entry wants --trace-list and a list it follows");
        const auto entries = probeEntries(*m_List);
        const double wanted = values.at(0);
        // The negated test refuses NaN along with numbers out of range. A fraction is cut off
        // below: with 4 entries, 3.5 picks entry 3.
        if (!(wanted >= 0 && wanted < static_cast<double>(entries.size())))
            throw std::runtime_error("tap-entry: the list has no entry " + rt::num::toString(wanted) + " (" +
                                     std::to_string(entries.size()) + " entries)");
        rt::NativeStage* stage = game::Globals::nativeStage;
        const auto& display = entries[static_cast<size_t>(wanted)]->getDisplay();
        // The bounds are taken in the stage's coordinates, so the entry has to be on that very
        // stage.
        if (!stage || display->stage() != stage)
            throw std::runtime_error("tap-entry: entry " + rt::num::toString(wanted) + " is not on the stage");
        const rt::Rectangle bounds = display->getBounds(stage);
        // Taps the middle of the entry: x 100 and width 40 give 120.
        managers::InputManager::tapAt(rt::Point(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2));
        return;
    }
    if (op == "party-slot") {
        const auto& player = game::Player::player();
        if (!player)
            throw std::runtime_error("party-slot wants a player (--player-data)");
        // The step's first number is passed last: "party-slot 1 2 3" calls setPartySlot(2, 3, 1).
        player->setPartySlot(rt::num::toInt32(values.at(1)), rt::num::toInt32(values.at(2)),
                             rt::num::toInt32(values.at(0)));
        return;
    }
    auto dragable = std::dynamic_pointer_cast<PetListVerticalDragable>(root.shared_from_this());
    if (!dragable)
        dragable = probeFirstOf<PetListVerticalDragable>(root);
    // "filters" serves two kinds of list. A centre-select list under the root takes precedence,
    // and the draggable one gets the step when there is none; "refresh" is for the draggable list
    // alone.
    if (op == "refresh" || (op == "filters" && dragable && !probeFirstList(root))) {
        if (!dragable)
            throw std::runtime_error(op + " wants a dragable pet list under the root");
        // The filters are set before the display is updated, so the update runs with the new ones.
        // "refresh" makes the same update and leaves the filters as they are.
        if (op == "filters")
            dragable->setFilters(rt::num::toUint32(values.at(0)), rt::num::toUint32(values.at(1)));
        dragable->updateDisplay();
        return;
    }
    // The first centre-select list has to be a pet list. The cast of a null pointer is null, so
    // one test covers both no list and a list of another kind.
    const auto list = std::dynamic_pointer_cast<PetListVerticalCenterSelect>(probeFirstList(root));
    if (!list)
        throw std::runtime_error(op + " wants a pet list under the root");
    if (op == "update-list") {
        auto light = std::dynamic_pointer_cast<game::hud::PetListVerticalCenterLight>(list);
        if (!light)
            throw std::runtime_error("update-list wants a light pet list under the root");
        light->updatePetList();
        return;
    }
    // Of the steps isStep accepts, "filters" is the one left here. The list is reset after its
    // filters are set, so the order of the two calls matters.
    list->setFilters(rt::num::toUint32(values.at(0)), rt::num::toUint32(values.at(1)));
    list->resetPetList();
}

} // namespace hudprobe
