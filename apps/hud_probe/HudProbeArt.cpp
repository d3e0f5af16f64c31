/*
 * Walks the display trees of the root element and of the queued dialogs that are HUD elements, and
 * prints what differs from the previous flush. A flush fills one fresh ArtTraceWalk: artTraceTexts
 * follows the HUD element tree for texts, while artTraceClips follows the display tree for clip
 * states and places. The printing functions then compare these lists with the maps held by
 * ProbeArtTrace and replace the maps with the new state. Output therefore depends on the flush
 * before it, and the caller's frame number serves as a label.
 */
#include "hud_probe/HudProbeArt.h"

#include "game/hud/HudElement.h"
#include "game/hud/common/HudText.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hudprobe {

namespace {

// A cap on the walk: art is outside input, and a tree this deep is no dialog.
constexpr int kArtTraceMaxDepth = 64;

using ArtTraceLines = std::vector<std::pair<std::string, std::string>>;

// What one walk found, in tree order.
struct ArtTraceWalk {
    // Vectors keep the order of the walk, so the printed lines follow the tree rather than the
    // alphabet.
    ArtTraceLines texts;
    ArtTraceLines clips;
    // The places of a queued dialog's named children.
    ArtTraceLines places;
    // Repeats are counted per kind, so a text and a clip at the same path both keep the plain
    // path. The counts span the whole walk: with two queued dialogs of one class, the paths
    // repeated in the second gain "#2".
    std::map<std::string, int> seenTexts;
    std::map<std::string, int> seenClips;
    std::map<std::string, int> seenPlaces;

    // The path once per walk and kind; a repeat gains "#<n>".
    static std::string unique(std::map<std::string, int>& seen, const std::string& path) {
        // A path not met before starts at 0 in the map, so its first count is 1 and it stays
        // plain; the second and third become "path#2" and "path#3". The number follows tree order
        // and is not tied to a particular object.
        const int count = ++seen[path];
        return count == 1 ? path : path + "#" + std::to_string(count);
    }
};

// The instance names from below `top` down to `display`, after `prefix`; empty when `display`
// is not below `top`.
std::string artTracePath(const std::string& prefix, const rt::DisplayObject* top,
                         const rt::DisplayObject* display) {
    // Pointers avoid copying the names; they are used up before this function returns, while the
    // tree stands still.
    std::vector<const std::string*> names;
    for (const rt::DisplayObject* at = display; at && at != top; at = at->parent()) {
        names.push_back(&at->name());
        // More than 64 names gives up with an empty path, which artTraceTexts takes as a sign to
        // leave the text out.
        if (names.size() > static_cast<size_t>(kArtTraceMaxDepth))
            return {};
    }
    std::string path = prefix;
    // The climb gathered the names from the child upwards, so they are joined in reverse. With
    // prefix "Dlg" and names {"label", "panel"} the result is "Dlg.panel.label"; when display is
    // top itself, it is just "Dlg".
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        path += "." + **name;
    return path;
}

// The runtime names an unnamed instance "instance<n>"; such a clip is no named one.
bool artTraceNamed(const std::string& name) {
    constexpr std::string_view kAuto = "instance";
    if (name.empty())
        return false;
    // "instance" alone has no number and counts as a real name. Letting it through here also
    // matters for the digit test below, because all_of is true for an empty range and would reject
    // it.
    if (name.size() <= kAuto.size() || name.compare(0, kAuto.size(), kAuto) != 0)
        return true;
    // "instance12" is refused, while "instance12b" passes as a real name.
    return !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kAuto.size()), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; });
}

// Recurses through child elements, not display objects, since the text is read from the HudText
// element. Each path is still built from the display parents, so prefix and top stay the same at
// each level.
void artTraceTexts(const game::hud::HudElement& element, const std::string& prefix,
                   const rt::DisplayObject* top, ArtTraceWalk& walk, int depth) {
    if (depth > kArtTraceMaxDepth)
        return;
    if (const auto* text = dynamic_cast<const game::hud::HudText*>(&element)) {
        const std::string path = artTracePath(prefix, top, element.getDisplay().get());
        if (!path.empty())
            walk.texts.emplace_back(ArtTraceWalk::unique(walk.seenTexts, path), text->getText());
    }
    for (const auto& child : element.children()) {
        if (child)
            artTraceTexts(*child, prefix, top, walk, depth + 1);
    }
}

// Recurses through the display tree and builds the path on the way down. The flag places is handed
// on unchanged, so it holds for the whole subtree.
void artTraceClips(const rt::DisplayObject& display, const std::string& path, ArtTraceWalk& walk, int depth,
                   bool places) {
    const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&display);
    if (!container || depth > kArtTraceMaxDepth)
        return;
    for (int index = 0; index < container->numChildren(); ++index) {
        const auto& child = container->getChildAt(index);
        if (!child)
            continue;
        // Unnamed children extend the path too. They get no line of their own, but a named clip
        // below one is still found, with the automatic name as a part of its path.
        const std::string childPath = path + "." + child->name();
        if (places && artTraceNamed(child->name()))
            walk.places.emplace_back(ArtTraceWalk::unique(walk.seenPlaces, childPath),
                                     rt::num::toString(child->x()) + " " + rt::num::toString(child->y()));
        // One child can give both a place and a clip entry, as the two tests are independent.
        if (const auto* clip = dynamic_cast<const rt::MovieClip*>(child.get());
            clip && artTraceNamed(child->name())) {
            const std::string label = clip->currentLabel();
            // The value is one string, such as 3 "open" playing, so a change of frame, label or
            // play state alone makes it differ from the stored one.
            walk.clips.emplace_back(ArtTraceWalk::unique(walk.seenClips, childPath),
                                    std::to_string(clip->currentFrame()) + " \"" +
                                        (label.empty() ? std::string("-") : label) + "\" " +
                                        (clip->isPlaying() ? "playing" : "stopped"));
        }
        artTraceClips(*child, childPath, walk, depth + 1, places);
    }
}

void artTraceRoot(const game::hud::HudElement& element, const std::string& prefix, ArtTraceWalk& walk,
                  bool places) {
    // An element with no display adds nothing, not even the texts of its children, because paths
    // are measured from that display.
    const auto& display = element.getDisplay();
    if (!display)
        return;
    artTraceTexts(element, prefix, display.get(), walk, 0);
    artTraceClips(*display, prefix, walk, 0, places);
}

// Prints the places that moved since `before` (a child first seen is no move), then makes them `before`.
void artTracePrintMoves(const ArtTraceLines& now, std::map<std::string, std::string>& before, int frame,
                        std::ostream& out) {
    for (const auto& [path, value] : now) {
        const auto last = before.find(path);
        // With "10 20" stored and "10 25" now, the new place is printed. An unknown path stays
        // silent but is stored below, so its next change does print.
        if (last != before.end() && last->second != value)
            out << frame << " at " << path << ' ' << value << '\n';
    }
    // Clearing first drops the paths that are gone. A child that comes back later then counts as
    // first seen again.
    before.clear();
    for (const auto& [path, value] : now)
        before.emplace(path, value);
}

// Prints the lines that changed since `before`, then makes them `before`.
void artTracePrint(const ArtTraceLines& now, std::map<std::string, std::string>& before, int frame,
                   const char* kind, bool quoted, std::ostream& out) {
    for (const auto& [path, value] : now) {
        const auto last = before.find(path);
        // Unlike the printing of moves, a path missing from the map falls through and is printed
        // as new.
        if (last != before.end() && last->second == value)
            continue;
        out << frame << ' ' << kind << ' ' << path << ' ';
        if (quoted)
            out << '"' << value << '"';
        else
            out << value;
        out << '\n';
    }
    before.clear();
    for (const auto& [path, value] : now)
        before.emplace(path, value);
}

} // namespace

bool ProbeArtTrace::takeOption(const std::string& argument, bool& enabled) {
    // On a mismatch enabled keeps its value, so the caller can offer the argument to other
    // parsers.
    if (argument != "--trace-art")
        return false;
    enabled = true;
    return true;
}

void ProbeArtTrace::flush(const game::hud::HudElement* root, int frame) {
    // A disabled trace returns before the walk and leaves the stored maps alone.
    if (!m_Enabled)
        return;
    ArtTraceWalk walk;
    // The root passes false for places, so "at" lines come from queued dialogs alone.
    if (root)
        artTraceRoot(*root, root->getRootName(), walk, false);
    for (const auto& dialog : managers::DialogManager::queueSnapshot()) {
        // A queued dialog that is no HudElement has no element tree to walk and is passed over.
        if (const auto* element = dynamic_cast<const game::hud::HudElement*>(dialog.get()))
            artTraceRoot(*element, dialog->dialogClassName(), walk, true);
    }
    // Within a frame the texts come first, then clips, then moves, whichever dialog they belong
    // to.
    artTracePrint(walk.texts, m_Texts, frame, "text", true, m_Out);
    artTracePrint(walk.clips, m_Clips, frame, "clip", false, m_Out);
    artTracePrintMoves(walk.places, m_Places, frame, m_Out);
}

} // namespace hudprobe
