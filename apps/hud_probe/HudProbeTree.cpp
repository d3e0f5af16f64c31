/*
 * Prints a tree of HUD elements as indented text, and finds, taps or types into elements by name.
 * Printing walks the elements and, when geometry is wanted, also the named clips between them that
 * belong to no element. A tap gathers the root and the queued dialogs into one search, tries three
 * naming rules in turn, and then presses the button found or taps a point on the stage. Typing
 * looks in the active dialog first and then in the root. The lookups hold bare pointers into the
 * live display tree, so they are built anew for each tap and not kept.
 */
#include "hud_probe/HudProbeTree.h"

#include "engine/app/Globals.h"
#include "game/hud/HudElement.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <cctype>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hudprobe {

namespace {

using game::hud::HudElement;
using ElementDisplays = std::unordered_set<const rt::DisplayObject*>;
using ElementsByDisplay = std::unordered_map<const rt::DisplayObject*, HudElement*>;

// Gathers the displays that elements own, which lets printProbeClips tell a plain clip from one
// that an element will print itself.
void collectProbeDisplays(const HudElement& element, ElementDisplays& displays) {
    displays.insert(element.getDisplay().get());
    for (const auto& child : element.children())
        collectProbeDisplays(*child, displays);
}

// Maps a display back to its element. A parent is entered before its children and emplace keeps
// the first entry, so where two elements share a display the outer one is found.
void collectProbeElements(HudElement& element, ElementsByDisplay& elements) {
    elements.emplace(element.getDisplay().get(), &element);
    for (const auto& child : element.children())
        collectProbeElements(*child, elements);
}

// Names the runtime gives children the art left unnamed.
bool isProbeAutomaticName(std::string_view name) {
    constexpr std::string_view kPrefix = "instance";
    // The empty name counts as automatic, and so does "instance12"; the bare word "instance" and
    // "instanceA" do not.
    if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix)
        return name.empty();
    // The cast is needed because isdigit is undefined for a negative char.
    for (const char letter : name.substr(kPrefix.size()))
        if (!std::isdigit(static_cast<unsigned char>(letter)))
            return false;
    return true;
}

// " at <x> <y> scale <s>[ frame <n> "<label|->"][ alpha <a>][ matrix <m0,...>]".
std::string probeGeometry(const rt::DisplayObject& display) {
    using rt::num::toString;
    std::string line =
        " at " + toString(display.x()) + ' ' + toString(display.y()) + " scale " + toString(display.scaleX());
    // The vertical scale is added just where it differs, so "scale 2" means both axes and "scale
    // 2,1" means x 2 and y 1.
    if (display.scaleY() != display.scaleX())
        line += ',' + toString(display.scaleY());
    if (const auto* clip = dynamic_cast<const rt::MovieClip*>(&display)) {
        const std::string label = clip->currentLabel();
        line +=
            " frame " + std::to_string(clip->currentFrame()) + " \"" + (label.empty() ? "-" : label) + '"';
    }
    if (display.alpha() != 1)
        line += " alpha " + toString(display.alpha());
    // Filters of other kinds are passed over, and the first colour matrix ends the search, so a
    // line carries at most one matrix.
    for (const auto& filter : display.filters()) {
        const auto* colour = dynamic_cast<const rt::ColorMatrixFilter*>(filter.get());
        if (!colour)
            continue;
        line += " matrix ";
        bool first = true;
        for (const double value : colour->matrix()) {
            line += (first ? "" : ",") + toString(value);
            first = false;
        }
        break;
    }
    return line;
}

// Prints the clips below a display that no element owns. A display that an element owns is skipped
// with all that lies below it, since printProbeElement starts a walk of its own there.
void printProbeClips(const rt::DisplayObject& display, const ElementDisplays& elements, int depth,
                     std::ostream& out) {
    const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&display);
    if (!container)
        return;
    for (int index = 0; index < container->numChildren(); ++index) {
        const auto& child = container->getChildAt(index);
        // An element prints itself, under its own parent.
        if (!child || elements.count(child.get()))
            continue;
        // A child with an automatic name gets no line and adds no indent, but is still entered: a
        // clip "icon" inside "instance5" is printed at the depth "instance5" would have had.
        int childDepth = depth;
        if (!isProbeAutomaticName(child->name())) {
            out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << "clip " << child->name()
                << probeGeometry(*child) << (child->visible() ? "" : " hidden") << '\n';
            ++childDepth;
        }
        printProbeClips(*child, elements, childDepth, out);
    }
}

// A null set of displays means the short form: class, root name, text and hidden mark, with
// neither geometry nor clips. With a set, the clips of an element come before its child elements,
// both one level deeper.
void printProbeElement(const HudElement& element, int depth, const ElementDisplays* elements,
                       std::ostream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << element.elementClassName() << ' '
        << element.getRootName();
    if (const auto* text = dynamic_cast<const game::hud::HudText*>(&element))
        out << " = \"" << text->getText() << '"';
    if (elements)
        out << probeGeometry(*element.getDisplay());
    if (!element.getDisplay()->visible())
        out << " hidden";
    out << '\n';
    if (elements)
        printProbeClips(*element.getDisplay(), *elements, depth + 1, out);
    for (const auto& child : element.children())
        printProbeElement(*child, depth + 1, elements, out);
}

// ---- tap targets ----

struct ProbeTapSearch {
    std::vector<HudElement*> trees;
    ElementsByDisplay elements;
};

// The trees are kept beside the map because the name rules walk elements in tree order, which the
// unordered map does not give.
ProbeTapSearch probeTapSearch(HudElement* root) {
    ProbeTapSearch search;
    search.trees = probeTapTrees(root);
    for (HudElement* tree : search.trees)
        collectProbeElements(*tree, search.elements);
    return search;
}

// The element is null for a plain clip that no element owns; the display alone then says where to
// tap.
ProbeTapTarget probeTargetOf(rt::DisplayObject* display, const ProbeTapSearch& search) {
    const auto found = search.elements.find(display);
    return {found == search.elements.end() ? nullptr : found->second, display};
}

// Gives at least one part. Empty parts are kept, so "a..b" becomes "a", "" and "b".
std::vector<std::string> splitProbePath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

// Rule 1: the first part names a dialog class or an element's root name, each further part an
// instance name below the last.
void probePathMatches(const std::string& path, const ProbeTapSearch& search,
                      std::vector<ProbeTapTarget>& matches) {
    const std::vector<std::string> parts = splitProbePath(path);
    // Root names may hold dots themselves, so the head grows part by part. For "Shop.list.buy" it
    // is first "Shop" with "list" and "buy" below it, then "Shop.list" with "buy" below. The whole
    // path is never the head; the root name rule covers that case.
    for (std::size_t split = 1; split < parts.size(); ++split) {
        std::string head = parts[0];
        for (std::size_t part = 1; part < split; ++part)
            head += '.' + parts[part];
        std::vector<rt::DisplayObject*> starts;
        // A dialog's class name is compared with the first part alone, not with a head joined from
        // several.
        for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
            if (split == 1 && dialog->dialogClassName() == head)
                starts.push_back(dialog->dialogDisplay().get());
        }
        for (const HudElement* tree : search.trees) {
            // Depth first with an explicit stack. Children are pushed in reverse so that they come
            // off in their own order, which keeps the numbering of matches in tree order.
            std::vector<const HudElement*> pending{tree};
            while (!pending.empty()) {
                const HudElement* element = pending.back();
                pending.pop_back();
                if (element->getRootName() == head)
                    starts.push_back(element->getDisplay().get());
                for (auto child = element->children().rbegin(); child != element->children().rend(); ++child)
                    pending.push_back(child->get());
            }
        }
        for (rt::DisplayObject* display : starts) {
            // Goes down one instance name per remaining part. A display that is no container, or
            // has no child of that name, turns null and drops this start.
            for (std::size_t part = split; display && part < parts.size(); ++part) {
                auto* container = dynamic_cast<rt::DisplayObjectContainer*>(display);
                display = container ? container->getChildByName(parts[part]).get() : nullptr;
            }
            if (display)
                matches.push_back(probeTargetOf(display, search));
        }
        // The shortest head with a match wins, and longer heads are not tried, so a "#n" counts
        // within that one split.
        if (!matches.empty())
            return;
    }
}

// Rule 2.
void probeRootNameMatches(const std::string& name, const HudElement& element, const ProbeTapSearch& search,
                          std::vector<ProbeTapTarget>& matches) {
    // Matches the full root name or its end after a dot. "buy" matches "Shop.buy", where the
    // character before the last three is the dot at index 4, but not "Shop.rebuy". The size test
    // comes first and keeps both offsets from wrapping below zero.
    const std::string& rootName = element.getRootName();
    if (rootName == name || (rootName.size() > name.size() &&
                             rootName.compare(rootName.size() - name.size(), name.size(), name) == 0 &&
                             rootName[rootName.size() - name.size() - 1] == '.'))
        matches.push_back(probeTargetOf(element.getDisplay().get(), search));
    for (const auto& child : element.children())
        probeRootNameMatches(name, *child, search, matches);
}

// Rule 3: the buttons below a dialog's display, in display order, by instance name or by symbol.
void probeButtonMatches(const std::string& name, bool bySymbol, rt::DisplayObject& display,
                        const ProbeTapSearch& search, std::vector<ProbeTapTarget>& matches) {
    // A display qualifies when the search maps it to a ButtonElement; plain clips of the same name
    // are passed over. The walk goes on below a match, so a button inside a button is counted
    // after it.
    const auto found = search.elements.find(&display);
    if (found != search.elements.end() && dynamic_cast<const game::hud::ButtonElement*>(found->second) &&
        (bySymbol ? display.qualifiedClassName() == name : display.name() == name))
        matches.push_back({found->second, &display});
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(&display);
    if (!container)
        return;
    for (int index = 0; index < container->numChildren(); ++index) {
        if (const auto& child = container->getChildAt(index))
            probeButtonMatches(name, bySymbol, *child, search, matches);
    }
}

// The active dialog comes first so that its buttons take the lowest match numbers; the queue
// follows without it, or its buttons would be counted twice.
std::vector<rt::DisplayObject*> probeDialogsActiveFirst() {
    std::vector<rt::DisplayObject*> displays;
    managers::ManagedDialog* active = managers::DialogManager::getActive();
    if (active)
        displays.push_back(active->dialogDisplay().get());
    for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
        if (dialog.get() != active)
            displays.push_back(dialog->dialogDisplay().get());
    }
    return displays;
}

} // namespace

void printProbeTree(const HudElement& element, bool geometry, std::ostream& out) {
    ElementDisplays displays;
    if (geometry)
        collectProbeDisplays(element, displays);
    printProbeElement(element, 0, geometry ? &displays : nullptr, out);
}

// The order fixes which match is number 1: the root's elements come before those of the dialogs,
// and the dialogs follow in queue order. Either source may be missing, and dialogs that are not
// HudElements are left out.
std::vector<HudElement*> probeTapTrees(HudElement* root) {
    std::vector<HudElement*> trees;
    if (root)
        trees.push_back(root);
    for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
        if (auto* element = dynamic_cast<HudElement*>(dialog.get()))
            trees.push_back(element);
    }
    return trees;
}

ProbeTapTarget findProbeTapTarget(const std::string& target, HudElement* root) {
    std::string name = target;
    std::size_t wanted = 1;
    // A trailing "#n" picks the nth match: "buy#2" looks for "buy" and wants the second. The
    // suffix counts just when digits alone follow the last '#', so "buy#" and "buy#x" stay whole
    // names.
    if (const auto hash = target.rfind('#');
        hash != std::string::npos && hash + 1 < target.size() &&
        target.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
        name = target.substr(0, hash);
        wanted = std::stoul(target.substr(hash + 1));
        if (wanted == 0)
            throw std::runtime_error("tap: " + target + " counts matches from 1");
    }
    const ProbeTapSearch search = probeTapSearch(root);
    std::vector<ProbeTapTarget> matches;
    // Matches are counted within one rule, not across rules. With "buy#2" and a single match by
    // root name, that match is dropped, and the button rule must find two of its own.
    const auto pick = [&]() -> std::optional<ProbeTapTarget> {
        if (matches.size() >= wanted)
            return matches[wanted - 1];
        matches.clear();
        return std::nullopt;
    };
    // A dotted name that the path rule cannot settle goes on to the rules below with its dots
    // intact.
    if (name.find('.') != std::string::npos) {
        probePathMatches(name, search, matches);
        if (auto found = pick())
            return *found;
    }
    for (const HudElement* tree : search.trees)
        probeRootNameMatches(name, *tree, search, matches);
    if (auto found = pick())
        return *found;
    // Instance names are tried in all the dialogs before symbol names in any, so a name match in a
    // queued dialog beats a symbol match in the active one.
    for (const bool bySymbol : {false, true}) {
        for (rt::DisplayObject* dialog : probeDialogsActiveFirst()) {
            if (dialog)
                probeButtonMatches(name, bySymbol, *dialog, search, matches);
        }
        if (auto found = pick())
            return *found;
    }
    // The empty target has a null display, which is how probeTap learns that nothing matched.
    return {};
}

// A name that matches nothing throws and so stops the script, while a target that is there but
// cannot be tapped gets a line in the output and the run goes on. A given point bypasses the
// direct button press, so the tap then goes through the input manager even on a button.
void probeTap(const std::string& target, HudElement* root, int frame, std::ostream& out,
              const std::optional<rt::Point>& at) {
    const ProbeTapTarget found = findProbeTapTarget(target, root);
    if (!found.display)
        throw std::runtime_error("tap: nothing named " + target);
    // A button answers for itself: the press is refused where a player's would not reach it.
    if (auto* button = dynamic_cast<game::hud::ButtonElement*>(found.element); button && !at) {
        // Each scripted tap is a press of its own, however few frames after the last: the lock
        // against a double tap would refuse a script's taps on consecutive frames.
        game::hud::ButtonElement::resetClickLock();
        const auto press = button->pressAsPlayer();
        if (press != game::hud::ButtonElement::PlayerPress::Pressed)
            out << frame << " tap: " << target << " is " << game::hud::ButtonElement::playerPressWord(press)
                << '\n';
        return;
    }
    // Covers a run without a stage, a display that is not on it, and a display whose own flag is
    // off. Hidden parents are not tested here.
    rt::NativeStage* stage = game::Globals::nativeStage;
    if (!stage || found.display->stage() != stage || !found.display->visible()) {
        out << frame << " tap: " << target << " is hidden\n";
        return;
    }
    // The point is in the target's own coordinates and is converted to the stage's before the tap.
    if (at) {
        managers::InputManager::tapAt(found.display->localToGlobal(*at));
        return;
    }
    // Bounds are asked for in stage coordinates, so the centre can be used as it is: x 100 with
    // width 40 gives 120.
    const rt::Rectangle bounds = found.display->getBounds(stage);
    managers::InputManager::tapAt(rt::Point(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2));
}

namespace {

// The first visible text field of the name, depth first.
game::hud::HudText* findProbeTextField(HudElement& element, const std::string& name) {
    if (auto* text = dynamic_cast<game::hud::HudText*>(&element);
        text && text->getDisplay()->name() == name && text->getDisplay()->visible())
        return text;
    // A hidden child ends the search below it, so a visible field inside a hidden panel is not
    // found. The element the search starts from is not tested this way unless it is the field
    // itself.
    for (const auto& child : element.children()) {
        if (child && child->getDisplay()->visible())
            if (auto* found = findProbeTextField(*child, name))
                return found;
    }
    return nullptr;
}

} // namespace

// The active dialog is searched before the root, so a field there wins over one of the same name
// behind it; other queued dialogs are not searched. A missing field throws, while a field that is
// not of type "input" gets a line and is left unchanged.
void probeType(const std::string& name, const std::string& text, HudElement* root, int frame, std::ostream& out) {
    game::hud::HudText* field = nullptr;
    if (auto* active = dynamic_cast<HudElement*>(managers::DialogManager::getActive()))
        field = findProbeTextField(*active, name);
    if (!field && root)
        field = findProbeTextField(*root, name);
    if (!field)
        throw std::runtime_error("type: no visible text field named " + name);
    const auto& textField = field->textField();
    if (textField->type() != "input") {
        out << frame << " type: " << name << " takes no input\n";
        return;
    }
    // Falls back to the stage the field sits on when there is no global one; with neither, the
    // text is typed without any change of focus.
    rt::NativeStage* stage = game::Globals::nativeStage ? game::Globals::nativeStage : textField->stage();
    if (stage)
        stage->setFocus(textField.get());
    // The selection spans the whole old text before typing starts, so the typing does not depend
    // on where a caret was left. Focus is given before this and taken away after it, so the field
    // does not keep it for later steps.
    textField->setSelection(0, textField->length());
    textField->typeText(text);
    if (stage)
        stage->setFocus(nullptr);
}

} // namespace hudprobe
