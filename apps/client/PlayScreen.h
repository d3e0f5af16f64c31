#pragma once

#include "rt/geom/Rectangle.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
class NativeStage;
} // namespace rt

namespace engine {
class Tile;
}

namespace gpu2d::display {
class Stage;
}

namespace game::hud {
class ButtonElement;
class HudElement;
} // namespace game::hud

namespace client {

// What a player sees on the current frame, read from the stage: the texts
// shown, the buttons a tap can reach, where a target named in a play script
// is, and what a tap at a point would touch.
namespace play {

struct ShownText {
    std::string text;
    // In stage pixels.
    rt::Rectangle bounds;
    const rt::DisplayObject* field = nullptr;
};

// Every text field drawn on the stage now: on it, visible along its
// parents, not transparent, with some text, and at least partly inside it.
std::vector<ShownText> shownTexts(rt::NativeStage& stage);

// The texts drawn into the pictures of the GPU layer (the battle's buttons
// are native art turned into pixels): every visible picture on the stage
// that keeps the texts it was made from, with its bounds in stage pixels.
struct DrawnText {
    std::string text;
    rt::Rectangle bounds;
};
std::vector<DrawnText> drawnTexts(const gpu2d::display::Stage& stage);

// The element trees a player can touch, top first: the dialogs (the active
// one first), the selected tile's action bar, the chat window, the main HUD.
std::vector<game::hud::HudElement*> elementRoots();
// The class of the dialog on top, empty when none.
std::string topDialogClass();

// The buttons of the active dialog, or with no dialog those of the action
// bar, the chat window and the main HUD, that a tap at their centre reaches
// now (shown, enabled, uncovered).
std::vector<std::shared_ptr<game::hud::ButtonElement>> reachableButtons();

// How a player would name this object: "StoreDialog/cancel (CancelButtonMC)",
// "mainHud.shopBtn (ShopButtonMC)", "the world", ...
std::string describe(const rt::DisplayObject* object);
std::string describeButton(const game::hud::ButtonElement& button);

// Where a play script's target is and whether a tap there reaches it.
struct Aim {
    // The stage point a finger would touch (the centre of what is shown).
    double x = 0;
    double y = 0;
    std::string what;
};
struct AimResult {
    std::optional<Aim> aim;
    // Why not: no such target, hidden, disabled, or covered by what is there.
    std::string failure;
};
AimResult aimAt(std::string_view target, rt::NativeStage& stage);

// The drag the first battles' finger shows now: from the player's beast to
// the beast (or chest) it points at, in stage pixels; nothing and why while
// no finger is shown.
struct FingerDrag {
    double fromX = 0;
    double fromY = 0;
    double toX = 0;
    double toY = 0;
};
std::optional<FingerDrag> shownFingerDrag(std::string* failure);
// A pan of the home world as a player drags it: from a point of empty
// ground (the level's ground, with no building, decoration or HUD under the
// finger) to one with no HUD over it, by as much of the way that brings the
// building's centre to the middle of the stage as the stage lets the finger
// travel, in stage pixels. Nothing while the building is near the middle
// already or no ground is free to start from. The world's own drag keeps its
// view on the level.
std::optional<FingerDrag> panTowards(const engine::Tile& tile, rt::NativeStage& stage);

// The building whose action bar is shown with a button a tap reaches now
// (its tile's name, "tile_laboratory"); empty while none is.
std::string shownActionBar();
// Whether the button sits on the tapped building's action bar.
bool isOnActionBar(const game::hud::ButtonElement& button);

// Whether a battle runs (not ended); and the order a player gives now: the
// drag of the first of the player's beasts without a target onto the first
// enemy target, between the cells the battle's touch test gives them.
bool battleRuns();
std::optional<FingerDrag> idleBeastOrder();

// The number a currency bar shows (lunar, dust, stargems, fuel); nothing
// when the bar is not shown or shows no number.
std::optional<int64_t> shownCurrency(std::string_view kind, std::string* shown);

// The screen check: texts that no player should read. Each fault names the
// text and where it is.
class ScreenCheck {
public:
    // The art's symbol and child names and the texts' keys, from what the
    // game loaded; allowed: texts that are right although they look wrong.
    void prepare(const std::set<std::string>& allowed);
    bool isPrepared() const { return m_IsPrepared; }
    // Why a text must not be shown; empty when it may.
    std::string fault(std::string_view text) const;
    struct Finding {
        std::string text;
        std::string line;
    };
    // The native stage's texts and those drawn into the GPU layer's pictures.
    std::vector<Finding> check(rt::NativeStage& stage) const;
    // The texts drawn into the pictures on the GPU layer's stage.
    std::vector<Finding> checkPictures(const gpu2d::display::Stage& stage) const;
    // Reads "text # reason" lines; "#" lines and blanks are skipped.
    static std::set<std::string> readAllowList(const std::string& path);

private:
    bool m_IsPrepared = false;
    std::set<std::string> m_ArtNames;
    std::set<std::string> m_Allowed;
};

} // namespace play

} // namespace client
