/*
 * Turns the names a play script uses into points a finger can press, and reads back what the
 * screen shows as texts, buttons, currencies and drags. aimAt sorts a target by its prefix or
 * quotes, gathers candidate displays and takes a point for one of them if the stage's hit test
 * agrees; otherwise the result carries a failure text. The free functions keep nothing between
 * calls: they read the current game, dialogs and HUD afresh, and the raw pointers they pass around
 * hold only while those trees stay unchanged. ScreenCheck walks the shown texts and the pictures
 * of the GPU layer and runs fault on what it finds. Its prepare comes before check, since it fills
 * the allowed texts and art names that fault compares with.
 */
#include "client/PlayScreen.h"

#include "art/ArtLibrary.h"
#include "art/SymbolDef.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/DisposableImage.h"
#include "engine/objects/Model.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleTutorial.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/battle/BattleView.h"
#include "game/battle/IBattleAttacker.h"
#include "game/battle/IBattleTarget.h"
#include "game/campaign/CampaignPlanetSprite.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/HudElement.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/session/Game.h"
#include "game/session/MainHudBindings.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

namespace client::play {

namespace {

using game::hud::ButtonElement;
using game::hud::HudElement;

// Cuts after the last colon, then after the last dot: "game.hud::CampaignHud" becomes
// "CampaignHud", and a name with neither comes back whole. The result is a view into the
// argument's characters, so it must not outlive them.
std::string_view lastPart(std::string_view name) {
    const size_t colon = name.rfind(':');
    if (colon != std::string_view::npos)
        name = name.substr(colon + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(dot + 1);
    return name;
}

// Compares the last parts alone, so a script may write "CampaignHud" for a fully qualified class.
// Two classes with the same last part in different packages count as the same.
bool sameClass(std::string_view a, std::string_view b) {
    return lastPart(a) == lastPart(b);
}

// An all-blank text meets start == end and gives an empty string, which callers take as no text.
std::string trimmedText(const std::string& text) {
    size_t start = 0;
    size_t end = text.size();
    // The cast matters for bytes above 127, as in UTF-8 text: std::isspace is undefined for a
    // negative char.
    while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(start, end - start);
}

// Shown along the whole way up to the stage.
bool isShown(const rt::DisplayObject& object, const rt::NativeStage& stage) {
    // An object taken out of the tree, or sitting on another stage, is not shown, whatever its own
    // flags say.
    if (object.stage() != &stage)
        return false;
    for (const rt::DisplayObject* node = &object; node && node != &stage; node = node->parent()) {
        // One hidden or fully transparent ancestor hides the whole branch. Alphas are not
        // multiplied, so an object at 0.01 still counts as shown.
        if (!node->visible() || node->alpha() <= 0)
            return false;
    }
    return true;
}

// An object counts as inside itself, which callers rely on when the hit is the wanted display. A
// null on either side gives false, because the loop ends before a null node is compared.
bool isInside(const rt::DisplayObject* inner, const rt::DisplayObject* outer) {
    for (const rt::DisplayObject* node = inner; node; node = node->parent()) {
        if (node == outer)
            return true;
    }
    return false;
}

// Parents are visited before their children, and a visit cannot stop the walk. A visitor that
// wants one result has to ignore the later calls itself, as shownCurrency does.
void walkElements(HudElement& element, const std::function<void(HudElement&)>& visit) {
    visit(element);
    // A copy: nothing is changed by the walk, but children are owned by the element.
    const std::vector<std::shared_ptr<HudElement>> children = element.children();
    for (const auto& child : children) {
        if (child)
            walkElements(*child, visit);
    }
}

// Null both when no dialog is active and when the active one is not a Dialog; the cast covers the
// two cases at once.
game::hud::dialog::Dialog* activeDialog() {
    return dynamic_cast<game::hud::dialog::Dialog*>(managers::DialogManager::getActive());
}

// The button whose display holds this object, among the trees a player touches.
std::shared_ptr<ButtonElement> buttonHolding(const rt::DisplayObject* object) {
    // A later button replaces the best one if its display lies within the best one's display. As
    // isInside is true for equal objects, of two buttons sharing one display the one walked last
    // wins.
    std::shared_ptr<ButtonElement> best;
    for (HudElement* root : elementRoots()) {
        walkElements(*root, [&](HudElement& element) {
            auto* button = dynamic_cast<ButtonElement*>(&element);
            if (!button || !element.getDisplay() || !isInside(object, element.getDisplay().get()))
                return;
            // The innermost one wins.
            if (!best || isInside(element.getDisplay().get(), best->getDisplay().get()))
                best = std::static_pointer_cast<ButtonElement>(button->shared_from_this());
        });
    }
    return best;
}

// A button's own display is measured by the area the button reports as shown. Other objects,
// including a label within a button, get their plain bounds in stage coordinates.
rt::Rectangle stageArea(const rt::DisplayObject& object, rt::NativeStage& stage) {
    if (const auto button = buttonHolding(&object); button && button->getDisplay().get() == &object)
        return button->getShownArea();
    return object.getBounds(&stage);
}

// On a stage 800 wide, an area at x = -20 with width 100 becomes x = 0, width 80. One at x = 900
// with width 50 gives left 900 and right 800, so its width is held at 0 instead of going negative.
// Callers read a width or height of 0 as off the stage.
rt::Rectangle clippedToStage(rt::Rectangle area, const rt::NativeStage& stage) {
    const double left = std::max(area.x, 0.0);
    const double top = std::max(area.y, 0.0);
    const double right = std::min(area.x + area.width, static_cast<double>(stage.stageWidth()));
    const double bottom = std::min(area.y + area.height, static_cast<double>(stage.stageHeight()));
    return rt::Rectangle(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
}

// A tap at the object's shown centre: where, and whether it reaches the
// object (or the button that holds it).
AimResult aimAtDisplay(const rt::DisplayObject& object, rt::NativeStage& stage, const std::string& what) {
    // The checks run from the plainest reason to the least plain: hidden, disabled, off the stage,
    // covered. The first that applies becomes the failure text.
    if (!isShown(object, stage))
        return {std::nullopt, what + " is hidden"};
    const auto button = buttonHolding(&object);
    if (button && button->playerReach() == ButtonElement::PlayerPress::Disabled)
        return {std::nullopt, what + " is disabled"};
    // A label names its button: the finger goes to the button's picture.
    const rt::DisplayObject& aimed = button ? *button->getDisplay() : object;
    // Clipping comes before the centre is taken, so the finger aims at the middle of the visible
    // part. A button from x = -20 to 80 is pressed at 40, not at 30.
    const rt::Rectangle area = clippedToStage(stageArea(aimed, stage), stage);
    if (area.width <= 0 || area.height <= 0)
        return {std::nullopt, what + " is off the stage"};
    const double x = area.x + area.width / 2;
    const double y = area.y + area.height / 2;
    const rt::DisplayObject* hit = stage.pointerTargetAt(x, y);
    const rt::DisplayObject* wanted = button ? button->getDisplay().get() : &object;
    // The hit may be a part of the wanted display or a container that holds it; both count as
    // reached. The stage has to be ruled out first: everything shown lies inside it, so a press on
    // bare stage would otherwise pass for a hit.
    const bool reached = hit && hit != &stage && (isInside(hit, wanted) || isInside(wanted, hit));
    if (!reached)
        return {std::nullopt, what + " is covered by " + describe(hit)};
    return {Aim{x, y, what}, {}};
}

// The first candidate a tap reaches; else why the first one cannot be.
AimResult firstReached(const std::vector<const rt::DisplayObject*>& candidates, rt::NativeStage& stage,
                       const std::string& what) {
    // Keeps the failure of the first candidate, not the last, so the message speaks of the best
    // match in the order findInside gave.
    AimResult first;
    for (const rt::DisplayObject* candidate : candidates) {
        AimResult result = aimAtDisplay(*candidate, stage, what);
        if (result.aim)
            return result;
        if (first.failure.empty())
            first = std::move(result);
    }
    // Reached with an empty failure when there were no candidates at all. aimAt compares against
    // this exact wording to decide whether to try a planet, so the two texts must change together.
    if (first.failure.empty())
        first.failure = "no " + what + " on the screen";
    return first;
}

// The length test keeps a lone quote mark from serving as both the opening and the closing one.
bool isQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// Drops the outer quotes and takes the character after a backslash as it stands: "a\"b" gives a"b.
// A backslash is not an escape for n or t; those give the plain letter.
std::string unquoted(std::string_view text) {
    std::string result;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        // The bound on i + 2 stops a backslash just before the closing quote from swallowing it.
        // In "a\" the backslash is at index 2 of 4 characters, 4 < 4 fails, and the backslash
        // itself is kept.
        if (text[i] == '\\' && i + 2 < text.size())
            ++i;
        result += text[i];
    }
    return result;
}

// Appends in tree order, a parent before its children, and this order decides which candidate
// firstReached tries first. The pointers are borrowed from the tree.
void collectDisplays(const rt::DisplayObject& object, const std::function<bool(const rt::DisplayObject&)>& wanted,
                     std::vector<const rt::DisplayObject*>& found) {
    if (wanted(object))
        found.push_back(&object);
    const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object);
    if (!container)
        return;
    for (const auto& child : container->children()) {
        if (child)
            collectDisplays(*child, wanted, found);
    }
}

// Inside one tree (a dialog's or the whole stage's): a quoted text, a
// button's art symbol, an element's dotted path (or its end), or an instance name.
std::vector<const rt::DisplayObject*> findInside(const rt::DisplayObject& root, std::string_view name,
                                                 const std::vector<HudElement*>& elements,
                                                 rt::NativeStage& stage) {
    std::vector<const rt::DisplayObject*> found;
    // A quoted name is matched against text fields alone and returns even when nothing is found,
    // so it never falls through to symbols or instance names.
    if (isQuoted(name)) {
        const std::string text = unquoted(name);
        collectDisplays(root,
                        [&](const rt::DisplayObject& object) {
                            const auto* field = dynamic_cast<const rt::TextField*>(&object);
                            // The field's text is trimmed but the wanted one is not, so a quoted
                            // target with a leading space matches nothing. Hidden fields are left
                            // out here, which makes a hidden text read as not on the screen.
                            return field && isShown(object, stage) && trimmedText(field->text()) == text;
                        },
                        found);
        return found;
    }
    // The leading dot makes the end of a path match on whole parts: "buy" finds "hud.shop.buy" but
    // not "hud.rebuy".
    const std::string suffix = "." + std::string(name);
    for (HudElement* element_root : elements) {
        walkElements(*element_root, [&](HudElement& element) {
            const auto& display = element.getDisplay();
            // The element roots cover the open dialogs and the HUD together. This test keeps a
            // search within one dialog from picking up an element of another.
            if (!display || !isInside(display.get(), &root))
                return;
            const std::string& path = element.getRootName();
            const bool byPath = path == name || (path.size() > suffix.size() &&
                                                 path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0);
            // Symbols are compared by their full qualified name, without the cut that sameClass
            // makes, and for buttons alone.
            const bool bySymbol =
                dynamic_cast<ButtonElement*>(&element) && display->qualifiedClassName() == name;
            if (byPath || bySymbol)
                found.push_back(display.get());
        });
    }
    // Instance names are a fallback. Once an element matched, even a hidden one, they are not
    // searched, and the failure then tells of that element.
    if (!found.empty())
        return found;
    // Hidden objects are collected too, so that aimAtDisplay can answer "is hidden" instead of "no
    // such object".
    collectDisplays(root, [&](const rt::DisplayObject& object) { return object.name() == name; }, found);
    return found;
}

// Several tiles may share a name. They are tried in the playfield's order and the first one with a
// point that can be pressed is returned, its luid in the text telling which it was.
AimResult aimAtTile(std::string_view name, rt::NativeStage& stage) {
    const auto& game = game::Game::getInstance();
    if (!game || !game->playfield)
        return {std::nullopt, "no playfield"};
    const std::string wanted(name);
    const std::string what = "tile:" + wanted;
    engine::Playfield& playfield = *game->playfield;
    // Set once a matching tile has some of its picture on the stage. It separates "not on the
    // screen" from "there, but not to be hit" at the end.
    bool anyShown = false;
    std::string cover;
    for (const auto& tile : playfield.getTiles(engine::TileTag::ITEM_TYPE_ANY)) {
        if (!tile || !tile->tag())
            continue;
        const std::string& debugName = tile->tag()->debugName;
        // A script may leave out the prefix: "barn" matches a tile named "barn" or "tile_barn".
        if (debugName != wanted && debugName != "tile_" + wanted)
            continue;
        const auto& model = tile->model();
        if (!model || !model->stage() || !model->visible())
            continue;
        const rt::Rectangle bounds = model->getBounds(model->stage());
        const rt::Rectangle area = clippedToStage(bounds, stage);
        if (area.width <= 0 || area.height <= 0)
            continue;
        anyShown = true;
        // The centre first, then a grid over the picture: a finger aims
        // where the building is drawn, not at a corner of its box.
        constexpr int kSteps = 6;
        // With 6 steps the grid has 5 by 5 points at sixths of the area, after the centre. For an
        // area from x = 60 with width 120 the columns lie at 80, 100, 120, 140 and 160, so the
        // area's edges are never tried.
        std::vector<std::pair<double, double>> points{{area.x + area.width / 2, area.y + area.height / 2}};
        for (int row = 1; row < kSteps; ++row) {
            for (int column = 1; column < kSteps; ++column)
                points.emplace_back(area.x + area.width * column / kSteps, area.y + area.height * row / kSteps);
        }
        for (const auto& [x, y] : points) {
            // The playfield's own hit test must give this very tile, not one drawn in front of it.
            // It takes whole pixels, so the point is truncated for the test.
            if (playfield.getObjectAtScreenCoords(static_cast<int32_t>(x), static_cast<int32_t>(y)) != tile)
                continue;
            const rt::DisplayObject* hit = stage.pointerTargetAt(x, y);
            // The reverse of aimAtDisplay: for something in the world the press must fall through
            // to the bare stage, so a hit on any other display object means cover. The first cover
            // met is kept for the message, and the remaining points are still tried.
            if (hit && hit != &stage) {
                if (cover.empty())
                    cover = describe(hit);
                continue;
            }
            return {Aim{x, y, what + " (luid " + std::to_string(tile->luid()) + ")"}, {}};
        }
    }
    if (!anyShown)
        return {std::nullopt, "no " + what + " on the screen"};
    return {std::nullopt, what + (cover.empty() ? " cannot be hit where it is drawn" : " is covered by " + cover)};
}

// The campaign map on the world's layers, when one is shown.
const game::campaign::CampaignPlanetsScrollMap* shownCampaignMap() {
    // The map lives on the GPU display list, which is a separate tree from the native stage that
    // the HUD is searched in.
    gpu2d::core::Gpu2D* gpu = engine::Gpu2DUtils::gpu2d;
    if (!gpu || !gpu->stage())
        return nullptr;
    // A std::function because the lambda calls itself. The search is depth first, skips invisible
    // branches and stops at the first map it meets.
    std::function<const game::campaign::CampaignPlanetsScrollMap*(const gpu2d::display::DisplayObject&)> find =
        [&](const gpu2d::display::DisplayObject& object) -> const game::campaign::CampaignPlanetsScrollMap* {
        if (!object.visible())
            return nullptr;
        if (const auto* map = dynamic_cast<const game::campaign::CampaignPlanetsScrollMap*>(&object))
            return map;
        const auto* container = dynamic_cast<const gpu2d::display::DisplayObjectContainer*>(&object);
        if (!container)
            return nullptr;
        for (int32_t index = 0; index < container->numChildren(); ++index) {
            if (const auto& child = container->getChildAt(index)) {
                if (const auto* map = find(*child))
                    return map;
            }
        }
        return nullptr;
    };
    return find(*gpu->stage());
}

// A planet of the campaign map, named by the title its panel shows
// ("Verdant") or by its definition's name ("planet_verdant"): the panels are
// one picture each, so the finger aims at the planet's tap rectangle, and only
// where the map's own hit test gives that planet and no HUD covers it.
AimResult aimAtPlanet(std::string_view name, rt::NativeStage& stage) {
    const std::string what = "planet:" + std::string(name);
    const game::campaign::CampaignPlanetsScrollMap* map = shownCampaignMap();
    if (!map)
        return {std::nullopt, "no campaign map on the screen"};
    std::shared_ptr<engine::CampaignPlanetTag> planet;
    // Names are compared exactly, case included, and the first preloaded panel that matches wins.
    // Panels without a tag are passed over.
    for (const auto& panel : game::campaign::CampaignPlanetsScrollMap::s_PreloadedMaps) {
        const auto& tag = panel ? panel->m_CampaignPlanetTag : nullptr;
        // Either the title or the definition's name will do, so "Verdant" and "planet_verdant"
        // lead to the same planet.
        if (tag && (tag->planetTitle() == name || tag->name == name)) {
            planet = tag;
            break;
        }
    }
    if (!planet)
        return {std::nullopt, "no planet named " + std::string(name) + " on the campaign map"};
    const std::optional<rt::Rectangle> drawn = map->planetArea(*planet);
    if (!drawn)
        return {std::nullopt, what + " is not drawn yet"};
    // Whether the planet is on the stage is settled before whether it is unlocked, so a locked
    // planet outside the view is reported as off the screen.
    const rt::Rectangle area = clippedToStage(*drawn, stage);
    if (area.width <= 0 || area.height <= 0)
        return {std::nullopt, what + " is off the screen (the map must be scrolled)"};
    managers::CampaignPlayer* player = managers::CampaignPlayer::current();
    if (!player || !managers::CampaignManager::isUnlocked(*player, *planet))
        return {std::nullopt, what + " is locked"};
    // The centre first, then a grid: another panel may overlap this one's corner.
    constexpr int kSteps = 6;
    std::vector<std::pair<double, double>> points{{area.x + area.width / 2, area.y + area.height / 2}};
    for (int row = 1; row < kSteps; ++row) {
        for (int column = 1; column < kSteps; ++column)
            points.emplace_back(area.x + area.width * column / kSteps, area.y + area.height * row / kSteps);
    }
    // Stays null unless the active dialog is the campaign screen. With another dialog on top, no
    // hit but the bare stage is let through below.
    game::hud::dialog::Dialog* campaignScreen = activeDialog();
    if (campaignScreen && !sameClass(campaignScreen->dialogClassName(), "CampaignHud"))
        campaignScreen = nullptr;
    std::string cover;
    for (const auto& [x, y] : points) {
        // Two conditions of the map itself: this point belongs to the wanted planet and not to an
        // overlapping panel, and the map would take a press there.
        if (map->planetAt(x, y) != planet || !map->acceptsPressAt(x, y))
            continue;
        // The map hears the stage's presses: what the campaign screen draws
        // over it lets a press through, unless it is a button or another
        // dialog is on top.
        const rt::DisplayObject* hit = stage.pointerTargetAt(x, y);
        // A hit on a plain picture of the campaign screen passes; a hit on a button of that
        // screen, or on an object outside it, does not.
        const bool passes = !hit || hit == &stage ||
                            (campaignScreen && isInside(hit, campaignScreen->getDisplay().get()) &&
                             !buttonHolding(hit));
        if (!passes) {
            if (cover.empty())
                cover = describe(hit);
            continue;
        }
        return {Aim{x, y, what + " (planet " + std::to_string(planet->id) + ")"}, {}};
    }
    // Asked after all the points failed, so that a map taking no taps is named as the reason
    // instead of a cover.
    if (!map->isEnabled())
        return {std::nullopt, what + ": the map takes no taps now"};
    return {std::nullopt, what + (cover.empty() ? " cannot be tapped where it is drawn" : " is covered by " + cover)};
}

// A beast of the running battle: "beast:player" or "beast:enemy", with
// ":<n>" the n-th the side lists as a target (its active beasts, then its
// exposed chests), from 1. The finger aims at its cell, and only where the
// battle's own touch test gives that cell.
AimResult aimAtBeast(std::string_view name, rt::NativeStage& stage) {
    const std::string what = "beast:" + std::string(name);
    const auto& game = game::Game::getInstance();
    const auto battle = game ? std::dynamic_pointer_cast<game::battle::Battle>(game->m_Battle) : nullptr;
    if (!battle || !battle->simulationPtr())
        return {std::nullopt, "no battle"};
    // Without a colon, substr(0, npos) gives the whole name and the index stays 1, so
    // "beast:enemy" means the same as "beast:enemy:1".
    const size_t colon = name.find(':');
    const std::string_view sideName = name.substr(0, colon);
    size_t index = 1;
    if (colon != std::string_view::npos) {
        index = 0;
        for (char c : name.substr(colon + 1)) {
            // Read digit by digit: "12" goes 0, 1, 12. The test on 100 is made before the next
            // digit is added, so the index cannot pass 1009 and no long run of digits overflows
            // it. An empty number, as in "player:", leaves 0 and is refused below.
            if (c < '0' || c > '9' || index > 100)
                return {std::nullopt, what + ": a beast is beast:player or beast:enemy, with :<n> from 1"};
            index = index * 10 + static_cast<size_t>(c - '0');
        }
    }
    // 0 stands for an unknown side name, which works as long as neither side constant is 0.
    const int32_t side = sideName == "player"  ? game::battle::Battle::kSidePlayer
                         : sideName == "enemy" ? game::battle::Battle::kSideEnemy
                                               : 0;
    if (side == 0 || index < 1)
        return {std::nullopt, what + ": a beast is beast:player or beast:enemy, with :<n> from 1"};
    const auto targets = battle->simulation().getTargets(side);
    // The index counts from 1 and the list from 0, so an index equal to the size is the last valid
    // one.
    if (index > targets.size())
        return {std::nullopt, "no " + what + " (the side has " + std::to_string(targets.size()) + ")"};
    const game::battle::IBattleTarget* target = targets[index - 1];
    const rt::Point point = game::battle::BattleView::getScreenPosition(side, target->getPosition());
    // A round trip: the cell's screen point is turned back into a side and a cell, and both must
    // be the ones started from. Otherwise the touch would go to another cell.
    if (game::battle::BattleView::getSideAtScreenPosition(point.x, point.y) != side ||
        game::battle::BattleView::getPositionAtScreenPosition(point.x, point.y) != target->getPosition())
        return {std::nullopt, what + " cannot be touched where it stands"};
    // Unlike for a tile, HUD pictures over the point do not count as cover here; a button does.
    const rt::DisplayObject* hit = stage.pointerTargetAt(point.x, point.y);
    if (hit && hit != &stage && buttonHolding(hit))
        return {std::nullopt, what + " is covered by " + describe(hit)};
    return {Aim{point.x, point.y, what + " (cell " + std::to_string(target->getPosition()) + ")"}, {}};
}

} // namespace

// ---- what is shown ----------------------------------------------------------------------

std::vector<ShownText> shownTexts(rt::NativeStage& stage) {
    // Visibility is tested on the way down, so a hidden container drops its whole branch and a
    // field that is reached needs no look back up its parents.
    std::vector<ShownText> texts;
    std::function<void(const rt::DisplayObject&)> walk = [&](const rt::DisplayObject& object) {
        if (!object.visible() || object.alpha() <= 0)
            return;
        if (const auto* field = dynamic_cast<const rt::TextField*>(&object)) {
            std::string text = trimmedText(field->text());
            if (text.empty())
                return;
            const rt::Rectangle bounds = object.getBounds(&stage);
            // Clipping serves just to drop fields lying wholly off the stage. The bounds stored
            // are the unclipped ones, so they may reach past the edges.
            const rt::Rectangle inside = clippedToStage(bounds, stage);
            if (inside.width > 0 && inside.height > 0)
                texts.push_back({std::move(text), bounds, &object});
            return;
        }
        if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
            for (const auto& child : container->children()) {
                if (child)
                    walk(*child);
            }
        }
    };
    walk(stage);
    return texts;
}

std::vector<DrawnText> drawnTexts(const gpu2d::display::Stage& stage) {
    std::vector<DrawnText> texts;
    const rt::Rectangle area(0, 0, stage.stageWidth(), stage.stageHeight());
    std::function<void(const gpu2d::display::DisplayObject&)> walk = [&](const gpu2d::display::DisplayObject& object) {
        if (!object.visible() || object.alpha() <= 0)
            return;
        if (const auto* picture = dynamic_cast<const engine::DisposableImage*>(&object)) {
            // A picture ends its branch whether or not it has texts; its children are not walked.
            if (picture->drawnTexts().empty())
                return;
            const rt::Rectangle bounds = object.getBounds(&stage);
            if (!bounds.intersects(area))
                return;
            // The texts were drawn into one image, so they all get the bounds of the whole
            // picture, not of their own place in it.
            for (const std::string& drawn : picture->drawnTexts()) {
                std::string text = trimmedText(drawn);
                if (!text.empty())
                    texts.push_back({std::move(text), bounds});
            }
            return;
        }
        if (const auto* container = dynamic_cast<const gpu2d::display::DisplayObjectContainer*>(&object)) {
            for (int32_t index = 0; index < container->numChildren(); ++index) {
                if (const auto& child = container->getChildAt(index))
                    walk(*child);
            }
        }
    };
    walk(stage);
    return texts;
}

// The order is the order of search: the active dialog, the other queued ones, then the tile HUD,
// the chat and the main HUD. With the same name in several of them, a candidate from an earlier
// root comes first. The pointers are borrowed, so use the list at once and do not store it.
std::vector<HudElement*> elementRoots() {
    std::vector<HudElement*> roots;
    auto* active = activeDialog();
    if (active)
        roots.push_back(active);
    for (const auto& managed : managers::DialogManager::queueSnapshot()) {
        auto* dialog = dynamic_cast<game::hud::dialog::Dialog*>(managed.get());
        // The active dialog was added already and may also stand in the queue; the comparison
        // keeps it from being listed twice.
        if (dialog && dialog != active)
            roots.push_back(dialog);
    }
    if (game::hud::MainHud* hud = game::sessionMainHud()) {
        if (hud->tileHud())
            roots.push_back(hud->tileHud().get());
        if (hud->chatWindow())
            roots.push_back(hud->chatWindow().get());
        roots.push_back(hud);
    }
    return roots;
}

std::string topDialogClass() {
    const auto* active = managers::DialogManager::getActive();
    // The view from lastPart is copied into a string within the same expression, so it does not
    // matter whether the class name was a temporary. An empty result means no dialog is active.
    return active ? std::string(lastPart(active->dialogClassName())) : std::string();
}

// Narrower than elementRoots: while a dialog is active its buttons alone are listed, and the HUD
// counts when there is none. Being listed means the button would respond to a press, not that
// nothing covers it; aimAtDisplay is what runs the hit test.
std::vector<std::shared_ptr<ButtonElement>> reachableButtons() {
    std::vector<HudElement*> roots;
    if (auto* dialog = activeDialog()) {
        roots.push_back(dialog);
    } else if (game::hud::MainHud* hud = game::sessionMainHud()) {
        if (hud->tileHud())
            roots.push_back(hud->tileHud().get());
        if (hud->chatWindow())
            roots.push_back(hud->chatWindow().get());
        roots.push_back(hud);
    }
    std::vector<std::shared_ptr<ButtonElement>> buttons;
    for (HudElement* root : roots) {
        walkElements(*root, [&](HudElement& element) {
            auto* button = dynamic_cast<ButtonElement*>(&element);
            // The shared pointers returned keep the buttons alive even if their screen closes
            // before the caller is done with them.
            if (button && button->playerReach() == ButtonElement::PlayerPress::Pressed)
                buttons.push_back(std::static_pointer_cast<ButtonElement>(button->shared_from_this()));
        });
    }
    return buttons;
}

// Gives "dialog/name (symbol)". An object named "instance12" within "buyButton" of a ShopDialog
// reads "ShopDialog/buyButton" followed by the object's own symbol in brackets, not the parent's.
std::string describe(const rt::DisplayObject* object) {
    if (!object)
        return "nothing";
    if (dynamic_cast<const rt::NativeStage*>(object))
        return "the world (nothing of the HUD there)";
    std::string where;
    // Climbs to the nearest ancestor that is a dialog's display; outside any dialog the prefix
    // stays empty.
    for (const rt::DisplayObject* node = object; node; node = node->parent()) {
        if (const auto* dialog = managers::DialogManager::getDialogByDisplayObject(node)) {
            where = std::string(lastPart(dialog->dialogClassName())) + "/";
            break;
        }
    }
    std::string name;
    for (const rt::DisplayObject* node = object; node && name.empty(); node = node->parent()) {
        // rfind with position 0 tests the start of the name. Names beginning with "instance" tell
        // a reader nothing, so they are treated like empty ones and the climb goes on to the
        // parent.
        if (!node->name().empty() && node->name().rfind("instance", 0) != 0)
            name = node->name();
    }
    const std::string symbol = object->qualifiedClassName();
    return where + (name.empty() ? std::string("an unnamed object") : name) + " (" + symbol + ")";
}

// Like describe, but prefers the element's dotted path, which findInside accepts as a target. The
// button must have a display, since its class name is read without a check.
std::string describeButton(const ButtonElement& button) {
    const auto& display = button.getDisplay();
    std::string where;
    for (const rt::DisplayObject* node = display.get(); node; node = node->parent()) {
        if (const auto* dialog = managers::DialogManager::getDialogByDisplayObject(node)) {
            where = std::string(lastPart(dialog->dialogClassName())) + "/";
            break;
        }
    }
    const std::string& path = button.getRootName();
    return where + (path.empty() ? display->name() : path) + " (" + display->qualifiedClassName() + ")";
}

// The prefixes are tested before slashes and quotes, so what follows "tile:", "planet:" or
// "beast:" reaches its own function unsplit.
AimResult aimAt(std::string_view target, rt::NativeStage& stage) {
    if (target.rfind("tile:", 0) == 0)
        return aimAtTile(target.substr(5), stage);
    if (target.rfind("planet:", 0) == 0)
        return aimAtPlanet(target.substr(7), stage);
    if (target.rfind("beast:", 0) == 0)
        return aimAtBeast(target.substr(6), stage);
    const std::vector<HudElement*> roots = elementRoots();
    // A slash within a quoted text belongs to the text: "Win/Lose" in quotes is searched as a
    // whole, while ShopDialog/buy is split at the first slash.
    const size_t slash = isQuoted(target) ? std::string_view::npos : target.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view dialogClass = target.substr(0, slash);
        const std::string_view child = target.substr(slash + 1);
        for (const auto& managed : managers::DialogManager::queueSnapshot()) {
            auto* dialog = dynamic_cast<game::hud::dialog::Dialog*>(managed.get());
            if (!dialog || !sameClass(dialog->dialogClassName(), dialogClass) || !dialog->getDisplay())
                continue;
            // The first dialog of this class decides. If the child is not found in it, its failure
            // is returned and no second dialog of the class is tried.
            return firstReached(findInside(*dialog->getDisplay(), child, roots, stage), stage, std::string(target));
        }
        return {std::nullopt, "no dialog " + std::string(dialogClass) + " (the top one is " +
                                  (topDialogClass().empty() ? std::string("none") : topDialogClass()) + ")"};
    }
    AimResult shown = firstReached(findInside(stage, target, roots, stage), stage, std::string(target));
    // A planet's name is drawn inside its panel's picture, not as a text field.
    if (!shown.aim && isQuoted(target) && shown.failure == "no " + std::string(target) + " on the screen") {
        // Planet failures that begin with "no " mean there is no map or no such planet, so the
        // text search's own failure stands. The others, such as "planet:Verdant is locked", prove
        // the name was a planet's and tell more, so they replace it.
        if (AimResult planet = aimAtPlanet(unquoted(target), stage); planet.aim ||
            planet.failure.rfind("no ", 0) != 0)
            return planet;
    }
    return shown;
}

// The failure text is written without a null check, so callers must pass a string. It is set on
// every path that returns no drag.
std::optional<FingerDrag> shownFingerDrag(std::string* failure) {
    const auto& game = game::Game::getInstance();
    const auto tutorial = game ? std::dynamic_pointer_cast<game::battle::BattleTutorial>(game->m_Battle) : nullptr;
    if (!tutorial) {
        *failure = "no first battle with a finger";
        return std::nullopt;
    }
    const auto& finger = tutorial->finger();
    const auto& holder = tutorial->dragHolder();
    // playerPos is tested here because it is dereferenced below; the holder is needed to turn both
    // ends into stage coordinates.
    if (!tutorial->isShowingDrag() || !finger || !finger->parent() || !holder || !tutorial->playerPos()) {
        *failure = "no finger shown";
        return std::nullopt;
    }
    const game::battle::IBattleTarget* enemy = tutorial->getEnemy();
    if (!enemy) {
        *failure = "the finger points at no beast";
        return std::nullopt;
    }
    // The finger moves inside its layer: its two ends on the stage.
    const rt::Point from = holder->localToGlobal(*tutorial->playerPos());
    const rt::Point to =
        holder->localToGlobal(game::battle::BattleView::getScreenPosition(enemy->getSide(), enemy->getPosition()));
    return FingerDrag{from.x, from.y, to.x, to.y};
}

// Finds a drag that starts on empty ground and moves the world so that the building comes towards
// the middle. Nothing comes back when the building is already near there, or when no start allows
// a drag long enough.
std::optional<FingerDrag> panTowards(const engine::Tile& tile, rt::NativeStage& stage) {
    const auto& game = game::Game::getInstance();
    if (!game || !game->playfield)
        return std::nullopt;
    engine::Playfield& playfield = *game->playfield;
    const double width = stage.stageWidth();
    const double height = stage.stageHeight();
    // Where the building is drawn now, on the stage or off it: its picture
    // when it is drawn, else its anchor lifted by half its picture's height,
    // as the game's own pan to a building aims.
    rt::Point at = playfield.getScreenCoordsFromIso(tile.pos);
    if (const auto& model = tile.model()) {
        if (model->stage()) {
            // A building with a drawn model is aimed at by the centre of its picture, replacing
            // the anchor computed above.
            const rt::Rectangle bounds = model->getBounds(model->stage());
            at = rt::Point(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        } else if (const double drawnHeight = model->height(); std::isfinite(drawnHeight)) {
            at.y -= drawnHeight / 2;
        }
    }
    // A little above the middle: the action bar takes the stage's foot.
    const double wantX = width / 2 - at.x;
    // The way the world must move. On a 1000 by 600 stage with the building at (1200, 300), wantX
    // is 500 - 1200 = -700 and wantY is 270 - 300 = -30: a drag to the left.
    const double wantY = height * 0.45 - at.y;
    constexpr double kShortest = 40;
    if (std::hypot(wantX, wantY) < kShortest)
        return std::nullopt;
    // The start that lets the finger go furthest along the way; the grid
    // keeps off the stage's edges, where the HUD's bars are.
    constexpr int kSteps = 8;
    // Taken from the shorter side, so it is the same on all four edges: 48 pixels on a 1000 by 600
    // stage. The starts then lie between 161 and 839 across.
    const double margin = std::min(width, height) * 0.08;
    const auto isBareStage = [&](double x, double y) {
        const rt::DisplayObject* hit = stage.pointerTargetAt(x, y);
        return !hit || hit == &stage;
    };
    const auto layer = [](int32_t number) {
        rt::Value options = rt::Object::create();
        options.asObject()->set("layer", number);
        return options;
    };
    // The two option objects are built once, ahead of the loops, and shared by all the hit tests.
    const rt::Value foreground = layer(engine::Playfield::LAYER_FOREGROUND);
    const rt::Value ground = layer(engine::Playfield::LAYER_BACKGROUND);
    // The level's ground is under the finger, and nothing stands on it there.
    const auto isEmptyGround = [&](double x, double y) {
        const auto sx = static_cast<int32_t>(x);
        const auto sy = static_cast<int32_t>(y);
        // Three tests at one point: no HUD there, the background layer hit, the foreground layer
        // not hit. Starting on a building would press it instead of the bare world.
        return isBareStage(x, y) && playfield.getObjectAtScreenCoords(sx, sy, ground) &&
               !playfield.getObjectAtScreenCoords(sx, sy, foreground);
    };
    std::optional<FingerDrag> best;
    double bestShare = 0;
    for (int row = 1; row < kSteps; ++row) {
        for (int column = 1; column < kSteps; ++column) {
            const double x = margin + (width - 2 * margin) * column / kSteps;
            const double y = margin + (height - 2 * margin) * row / kSteps;
            // How much of the way fits before the finger leaves the stage's inner part.
            double share = 1;
            // Shrinks the share of the way so that the end stays within the margins. With wantX =
            // -700, a start at x = 839 ends at 139 and keeps the full share; a start at 161 allows
            // (48 - 161) / -700, about 0.16. The divisor cannot be 0: from lies within the limits,
            // so it takes a movement to cross one.
            const auto fit = [&](double from, double by, double low, double high) {
                if (from + by > high)
                    share = std::min(share, (high - from) / by);
                else if (from + by < low)
                    share = std::min(share, (low - from) / by);
            };
            fit(x, wantX, margin, width - margin);
            fit(y, wantY, margin, height - margin);
            // The comparison of shares comes first because it is cheap and saves the hit tests for
            // starts that cannot win. A tie keeps the earlier start.
            if (share <= bestShare || !isEmptyGround(x, y))
                continue;
            // The finger lifts off over the world too: a drag let go over
            // the HUD leaves the game's next tap on the world unheard.
            for (const double part : {1.0, 0.75, 0.5, 0.3}) {
                // Tries shorter ends on the same line when the HUD lies under the full one. A
                // share of 0.8 gives 0.8, 0.6, 0.4 and 0.24.
                const double reach = share * part;
                // The parts fall in order, so once one is no better than the best so far, the rest
                // cannot be either.
                if (reach <= bestShare)
                    break;
                if (!isBareStage(x + wantX * reach, y + wantY * reach))
                    continue;
                bestShare = reach;
                best = FingerDrag{x, y, x + wantX * reach, y + wantY * reach};
                break;
            }
        }
    }
    // Measured again because the share may have cut a long way down to a few pixels, which is not
    // worth a drag.
    if (!best || std::hypot(best->toX - best->fromX, best->toY - best->fromY) < kShortest)
        return std::nullopt;
    return best;
}

// Names the building whose bar is up, and demands a reachable button on it: a tile HUD that exists
// but offers nothing gives an empty name. While a dialog is active, reachableButtons lists that
// dialog's buttons, so a bar behind it is not reported.
std::string shownActionBar() {
    game::hud::MainHud* hud = game::sessionMainHud();
    if (!hud || !hud->tileHud() || !hud->tileHud()->getDisplay())
        return {};
    const auto tile = hud->tileHud()->getTile();
    if (!tile || !tile->tag())
        return {};
    const rt::DisplayObject* bar = hud->tileHud()->getDisplay().get();
    for (const auto& button : reachableButtons()) {
        if (isInside(button->getDisplay().get(), bar))
            return tile->tag()->debugName;
    }
    return {};
}

// Goes by the display tree alone and does not ask whether the bar is in use or the button enabled.
bool isOnActionBar(const game::hud::ButtonElement& button) {
    game::hud::MainHud* hud = game::sessionMainHud();
    return hud && hud->tileHud() && hud->tileHud()->getDisplay() &&
           isInside(button.getDisplay().get(), hud->tileHud()->getDisplay().get());
}

// A battle object without a simulation has not got going yet, and a finished one may still be held
// by the game; neither counts as running.
bool battleRuns() {
    const auto& game = game::Game::getInstance();
    const auto battle = game ? std::dynamic_pointer_cast<game::battle::Battle>(game->m_Battle) : nullptr;
    return battle && battle->simulationPtr() && !battle->isFinished();
}

// An order is a drag from one of the player's beasts without a target to the first enemy listed.
std::optional<FingerDrag> idleBeastOrder() {
    if (!battleRuns())
        return std::nullopt;
    const auto& game = game::Game::getInstance();
    // battleRuns has just shown that the game exists and that this cast succeeds, so neither is
    // tested again.
    const auto battle = std::dynamic_pointer_cast<game::battle::Battle>(game->m_Battle);
    using game::battle::Battle;
    using game::battle::BattleView;
    const auto enemies = battle->simulation().getTargets(Battle::kSideEnemy);
    if (enemies.size() == 0)
        return std::nullopt;
    const rt::Point to = BattleView::getScreenPosition(Battle::kSideEnemy, enemies[0]->getPosition());
    // The same round trip as in aimAtBeast. If the first enemy's point does not lead back to its
    // cell, no order is given and the other enemies are not tried.
    if (BattleView::getPositionAtScreenPosition(to.x, to.y) != enemies[0]->getPosition())
        return std::nullopt;
    for (const game::battle::IBattleAttacker* attacker : battle->simulation().getAttackers(Battle::kSidePlayer)) {
        if (!attacker || attacker->getTarget())
            continue;
        const rt::Point from = BattleView::getScreenPosition(Battle::kSidePlayer, attacker->getPosition());
        // An attacker whose point leads to another cell is passed over and the next idle one is
        // looked at.
        if (BattleView::getPositionAtScreenPosition(from.x, from.y) != attacker->getPosition())
            continue;
        return FingerDrag{from.x, from.y, to.x, to.y};
    }
    return std::nullopt;
}

// Reads the amount off the screen, not from the player's data, so a script checks what the player
// sees. The string is written when a value is found and left alone otherwise; it must not be null.
std::optional<int64_t> shownCurrency(std::string_view kind, std::string* shown) {
    // Several kinds share one bar, so "lunar" and "coins" read the same number. The std::less<>
    // comparator lets find take a string_view without building a string.
    static const std::map<std::string, std::string, std::less<>> kBars{
        {"lunar", "CoinBar"}, {"coins", "CoinBar"}, {"dust", "DustBar"},
        {"stargems", "StargemBar"}, {"gems", "StargemBar"}, {"fuel", "FuelBar"}};
    const auto bar = kBars.find(kind);
    game::hud::MainHud* hud = game::sessionMainHud();
    if (bar == kBars.end() || !hud || !game::Globals::nativeStage)
        return std::nullopt;
    rt::NativeStage& stage = *game::Globals::nativeStage;
    std::optional<int64_t> value;
    walkElements(*hud, [&](HudElement& element) {
        // The walk cannot be cut short, so once a value is set the remaining visits return here
        // and the first match stands.
        if (value || !sameClass(element.elementClassName(), bar->second) || !element.getDisplay())
            return;
        for (const ShownText& text : shownTexts(stage)) {
            if (!isInside(text.field, element.getDisplay().get()))
                continue;
            // Grouping marks are dropped: "12,450" gives 12450. Any other character resets the
            // digits to "!", and digits after it are appended behind the mark, so "12K" or "3/5"
            // is still refused below.
            std::string digits;
            for (char c : text.text) {
                if (std::isdigit(static_cast<unsigned char>(c)))
                    digits += c;
                else if (c != ',' && c != ' ' && c != '.')
                    digits = "!";
            }
            // At most 15 digits keeps std::stoll well within 64 bits, so it cannot throw for
            // range; the tests before it leave nothing but digits.
            if (digits.empty() || digits.find('!') != std::string::npos || digits.size() > 15)
                continue;
            *shown = text.text;
            value = std::stoll(digits);
            return;
        }
    });
    return value;
}

// ---- the screen check -------------------------------------------------------------------

void ScreenCheck::prepare(const std::set<std::string>& allowed) {
    m_Allowed = allowed;
    // Cleared first, so a second call does not keep names from an earlier state of the library.
    // When the library is not ready the set stays empty, and fault finds no art names by it.
    m_ArtNames.clear();
    if (art::ArtLibrary::inited()) {
        for (const std::string& name : art::ArtLibrary::symbolNames()) {
            m_ArtNames.insert(name);
            const auto symbol = art::ArtLibrary::symbol(name);
            if (!symbol)
                continue;
            for (const auto& item : symbol->items) {
                // Child names that read as words of a sentence ("Buy") are texts too.
                if (item.name.size() > 2 && item.name.find_first_of("_0123456789") != std::string::npos)
                    m_ArtNames.insert(item.name);
            }
            // A label that is its symbol's name without the suffix.
            for (std::string_view suffix : {"ButtonMC", "MC"}) {
                // The longer suffix is tried first: "StartBreedingButtonMC" gives "StartBreeding"
                // and stops. At least three characters must remain, so "OkButtonMC", 10 long,
                // fails 10 > 10 for "ButtonMC" and gives "OkButton" by way of "MC".
                if (name.size() > suffix.size() + 2 &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    m_ArtNames.insert(name.substr(0, name.size() - suffix.size()));
                    break;
                }
            }
        }
    }
    m_IsPrepared = true;
}

// Returns the first reason that applies, or an empty string for a text in order. The order of the
// tests therefore decides the wording when several would match.
std::string ScreenCheck::fault(std::string_view text) const {
    const std::string shown(text);
    // Allowed texts are matched whole and exactly, before all the patterns, so an entry exempts
    // one text and not those that contain it.
    if (m_Allowed.count(shown))
        return {};
    // Needs an underscore and no capitals: "shop_title" matches, "shop" and "Shop_title" do not.
    // The patterns are static because compiling a std::regex is costly and this runs for each
    // shown text.
    static const std::regex kKey("^[a-z][a-z0-9]*(_[a-z0-9]+)+$");
    static const std::regex kSymbol("^[A-Za-z][A-Za-z0-9_]*MC$");
    static const std::regex kBinding("[A-Za-z_]\\$[A-Za-z_]|^\\$[A-Za-z_]");
    static const std::regex kPlaceholder("%[0-9]");
    // The words must not touch a letter on either side, so "NaN/5" is caught and "nullify" is not.
    static const std::regex kBadNumber("(^|[^A-Za-z])(NaN|undefined|null|Infinity)([^A-Za-z]|$)");
    // Five digits or more: "20000 days" is caught, "365 days" is not. Time counted from a zero
    // date comes to about that many days.
    static const std::regex kLongAgo("([0-9]{5,}) ?(days|d)\\b");
    // The character before the minus must not be a letter or digit, so "-5 min" is caught while a
    // range such as "3-5 min" passes.
    static const std::regex kNegativeTime("(^|[^0-9A-Za-z])-[0-9]+ ?(s|m|h|d|sec|min|days|hours|minutes|seconds)\\b");
    // A zero Unix time shows as 1 January 1970, or as 31 December 1969 in time zones west of
    // Greenwich, hence the two years.
    static const std::regex kEpochYear("\\b19(69|70)\\b");
    if (std::regex_search(shown, kBadNumber))
        return "a broken number";
    if (shown == "?")
        return "a price or value shown as \"?\"";
    if (std::regex_match(shown, kKey))
        return "a text key";
    // A one-word tag of the texts shown instead of its text ("infodialog").
    const bool isLowerWord = !shown.empty() && std::all_of(shown.begin(), shown.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == '_' || (c >= '0' && c <= '9');
    });
    // kKey needs an underscore, so single words are looked up instead: if the localization gives
    // another, non-empty text for the word, the word is a key. Words of three characters or fewer
    // are not looked up.
    if (isLowerWord && shown.size() > 3) {
        const std::string message = managers::LocalizationManager::msg(shown);
        if (!message.empty() && message != shown)
            return "a text key";
    }
    if (std::regex_match(shown, kSymbol))
        return "an art symbol's name";
    // Texts with a space are left out, as a phrase may happen to equal a name.
    if (shown.find(' ') == std::string::npos && m_ArtNames.count(shown))
        return "an art symbol's or instance's name";
    if (std::regex_search(shown, kBinding))
        return "a binding path";
    if (std::regex_search(shown, kPlaceholder))
        return "an unfilled placeholder";
    if (std::regex_search(shown, kLongAgo) || std::regex_search(shown, kNegativeTime) ||
        std::regex_search(shown, kEpochYear))
        return "a time from a zero or negative date";
    return {};
}

std::vector<ScreenCheck::Finding> ScreenCheck::check(rt::NativeStage& stage) const {
    std::vector<Finding> faults;
    for (const ShownText& text : shownTexts(stage)) {
        std::string why = fault(text.text);
        // A label that is the name of the art it sits on (placeholder art
        // names itself): words run together ("StartBreeding"); a one-word
        // label may well be its button's name ("Attack" on AttackButtonMC).
        const auto capitals = std::count_if(text.text.begin(), text.text.end(),
                                            [](char c) { return c >= 'A' && c <= 'Z'; });
        // Two capitals and no space select "StartBreeding" and leave out "Attack". This alone is
        // no fault: an ancestor's symbol must also match in the loop below.
        const bool isRunTogether = text.text.find(' ') == std::string::npos && capitals >= 2;
        // Climbs from the field's parent and stops at the first match. It is skipped when fault
        // has already given a reason, so that reason is not overwritten.
        for (const rt::DisplayObject* node = text.field->parent(); isRunTogether && why.empty() && node;
             node = node->parent()) {
            const std::string symbol(lastPart(node->qualifiedClassName()));
            for (std::string_view suffix : {"ButtonMC", "MC"}) {
                if (symbol.size() > suffix.size() &&
                    symbol.compare(symbol.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                    symbol.substr(0, symbol.size() - suffix.size()) == text.text && !m_Allowed.count(text.text)) {
                    why = "its art's name, " + symbol;
                    break;
                }
            }
        }
        if (!why.empty())
            faults.push_back({text.text, "\"" + text.text + "\" (" + why + ") at " + describe(text.field)});
    }
    // The battle's HUD lives on the GPU layer, in pictures of native art.
    if (const auto* pictures = game::Globals::stage) {
        // The returned vector lives until the loop ends, so its findings can be moved out instead
        // of copied.
        for (Finding& finding : checkPictures(*pictures))
            faults.push_back(std::move(finding));
    }
    return faults;
}

// Runs fault alone: a text drawn into a picture has no field and no parents to compare with, so
// the test against the art's name does not apply. The place reported is the whole picture's.
std::vector<ScreenCheck::Finding> ScreenCheck::checkPictures(const gpu2d::display::Stage& stage) const {
    std::vector<Finding> faults;
    for (const DrawnText& text : drawnTexts(stage)) {
        const std::string why = fault(text.text);
        if (why.empty())
            continue;
        std::ostringstream where;
        where << "a picture of the GPU layer at " << text.bounds.x << " " << text.bounds.y << " "
              << text.bounds.width << "x" << text.bounds.height;
        faults.push_back({text.text, "\"" + text.text + "\" (" + why + ") drawn into " + where.str()});
    }
    return faults;
}

// One text a line. A file that cannot be opened reads as an empty list, with no error raised.
std::set<std::string> ScreenCheck::readAllowList(const std::string& path) {
    std::set<std::string> allowed;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // A comment needs a space before its mark: "Free # shop label" allows "Free", while "50#2"
        // is kept whole. The cut is made before quotes are looked at.
        const size_t hash = line.find(" #");
        // Trimming also takes off the carriage return left by getline on files with Windows line
        // ends.
        std::string text = trimmedText(hash == std::string::npos ? line : line.substr(0, hash));
        // A text that itself starts with the mark has to be quoted, "#1" for example: its first
        // character is then the quote, so the line is not taken for a comment.
        if (text.empty() || text.front() == '#')
            continue;
        if (isQuoted(text))
            text = unquoted(text);
        allowed.insert(text);
    }
    return allowed;
}

} // namespace client::play
