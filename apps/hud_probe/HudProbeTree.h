#pragma once

#include "rt/geom/Point.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace game::hud {
class HudElement;
}
namespace rt {
class DisplayObject;
}

namespace hudprobe {

// --tree: one line per element, "<Class> <root name>[ = "<text>"][ hidden]", its children
// indented below. With geometry each line gains before " hidden" " at <x> <y> scale <s>",
// for movie clips " frame <n> "<label|->"", " alpha <a>" when not 1 and " matrix <m0,...,m19>"
// for a colour-matrix filter; an element's named clips that are no element follow it as
// "clip <name> ..." lines.
void printProbeTree(const game::hud::HudElement& element, bool geometry, std::ostream& out);

// The element trees a script's "tap" searches: the root's (when there is one), then each
// queued dialog's, front first.
std::vector<game::hud::HudElement*> probeTapTrees(game::hud::HudElement* root);

// What a "tap <target>" names, one rule:
//   1. a dotted path: a dialog class or root name, then instance names;
//   2. a root name, or a root name's ".<name>" suffix, first in tree order;
//   3. in the active dialog, then the queued ones front to back, a button by its instance name,
//      else by its art symbol.
// "<target>#<n>" takes the n-th match (from 1) in display order. Null when nothing matches.
struct ProbeTapTarget {
    game::hud::HudElement* element = nullptr;
    rt::DisplayObject* display = nullptr;
};
ProbeTapTarget findProbeTapTarget(const std::string& target, game::hud::HudElement* root);

// Presses and releases at the target's centre as a player does (a button through its own
// reach test: one that is hidden, disabled or covered is not pressed and
// "<frame> tap: <target> is <why>" is printed); a runtime_error when nothing matches. With a
// point ("tap <target> at <x> <y>", in the target's own coordinates) the press lands there
// instead, through the input manager whatever the target (a character of a text field).
void probeTap(const std::string& target, game::hud::HudElement* root, int frame, std::ostream& out,
              const std::optional<rt::Point>& at = std::nullopt);
// "type <name> <text>": in the active dialog, else the root, the first visible text field of that
// instance name takes the focus, its whole text is replaced by the text as typed (its length and
// character limits apply), and the focus goes again. A runtime_error when none is found.
void probeType(const std::string& name, const std::string& text, game::hud::HudElement* root, int frame,
               std::ostream& out);

} // namespace hudprobe
