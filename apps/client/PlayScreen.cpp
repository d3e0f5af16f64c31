#include "client/PlayScreen.h"

#include "art/ArtLibrary.h"
#include "art/SymbolDef.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudElement.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/session/Game.h"
#include "game/session/MainHudBindings.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <regex>

namespace client::play {

namespace {

using game::hud::ButtonElement;
using game::hud::HudElement;

std::string_view lastPart(std::string_view name) {
    const size_t colon = name.rfind(':');
    if (colon != std::string_view::npos)
        name = name.substr(colon + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(dot + 1);
    return name;
}

bool sameClass(std::string_view a, std::string_view b) {
    return lastPart(a) == lastPart(b);
}

std::string trimmedText(const std::string& text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(start, end - start);
}

// Shown along the whole way up to the stage.
bool isShown(const rt::DisplayObject& object, const rt::NativeStage& stage) {
    if (object.stage() != &stage)
        return false;
    for (const rt::DisplayObject* node = &object; node && node != &stage; node = node->parent()) {
        if (!node->visible() || node->alpha() <= 0)
            return false;
    }
    return true;
}

bool isInside(const rt::DisplayObject* inner, const rt::DisplayObject* outer) {
    for (const rt::DisplayObject* node = inner; node; node = node->parent()) {
        if (node == outer)
            return true;
    }
    return false;
}

void walkElements(HudElement& element, const std::function<void(HudElement&)>& visit) {
    visit(element);
    // A copy: nothing is changed by the walk, but children are owned by the element.
    const std::vector<std::shared_ptr<HudElement>> children = element.children();
    for (const auto& child : children) {
        if (child)
            walkElements(*child, visit);
    }
}

game::hud::dialog::Dialog* activeDialog() {
    return dynamic_cast<game::hud::dialog::Dialog*>(managers::DialogManager::getActive());
}

// The button whose display holds this object, among the trees a player touches.
std::shared_ptr<ButtonElement> buttonHolding(const rt::DisplayObject* object) {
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

rt::Rectangle stageArea(const rt::DisplayObject& object, rt::NativeStage& stage) {
    if (const auto button = buttonHolding(&object); button && button->getDisplay().get() == &object)
        return button->getShownArea();
    return object.getBounds(&stage);
}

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
    if (!isShown(object, stage))
        return {std::nullopt, what + " is hidden"};
    const auto button = buttonHolding(&object);
    if (button && button->playerReach() == ButtonElement::PlayerPress::Disabled)
        return {std::nullopt, what + " is disabled"};
    // A label names its button: the finger goes to the button's picture.
    const rt::DisplayObject& aimed = button ? *button->getDisplay() : object;
    const rt::Rectangle area = clippedToStage(stageArea(aimed, stage), stage);
    if (area.width <= 0 || area.height <= 0)
        return {std::nullopt, what + " is off the stage"};
    const double x = area.x + area.width / 2;
    const double y = area.y + area.height / 2;
    const rt::DisplayObject* hit = stage.pointerTargetAt(x, y);
    const rt::DisplayObject* wanted = button ? button->getDisplay().get() : &object;
    const bool reached = hit && hit != &stage && (isInside(hit, wanted) || isInside(wanted, hit));
    if (!reached)
        return {std::nullopt, what + " is covered by " + describe(hit)};
    return {Aim{x, y, what}, {}};
}

// The first candidate a tap reaches; else why the first one cannot be.
AimResult firstReached(const std::vector<const rt::DisplayObject*>& candidates, rt::NativeStage& stage,
                       const std::string& what) {
    AimResult first;
    for (const rt::DisplayObject* candidate : candidates) {
        AimResult result = aimAtDisplay(*candidate, stage, what);
        if (result.aim)
            return result;
        if (first.failure.empty())
            first = std::move(result);
    }
    if (first.failure.empty())
        first.failure = "no " + what + " on the screen";
    return first;
}

bool isQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

std::string unquoted(std::string_view text) {
    std::string result;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && i + 2 < text.size())
            ++i;
        result += text[i];
    }
    return result;
}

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
    if (isQuoted(name)) {
        const std::string text = unquoted(name);
        collectDisplays(root,
                        [&](const rt::DisplayObject& object) {
                            const auto* field = dynamic_cast<const rt::TextField*>(&object);
                            return field && isShown(object, stage) && trimmedText(field->text()) == text;
                        },
                        found);
        return found;
    }
    const std::string suffix = "." + std::string(name);
    for (HudElement* element_root : elements) {
        walkElements(*element_root, [&](HudElement& element) {
            const auto& display = element.getDisplay();
            if (!display || !isInside(display.get(), &root))
                return;
            const std::string& path = element.getRootName();
            const bool byPath = path == name || (path.size() > suffix.size() &&
                                                 path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0);
            const bool bySymbol =
                dynamic_cast<ButtonElement*>(&element) && display->qualifiedClassName() == name;
            if (byPath || bySymbol)
                found.push_back(display.get());
        });
    }
    if (!found.empty())
        return found;
    collectDisplays(root, [&](const rt::DisplayObject& object) { return object.name() == name; }, found);
    return found;
}

AimResult aimAtTile(std::string_view name, rt::NativeStage& stage) {
    const auto& game = game::Game::getInstance();
    if (!game || !game->playfield)
        return {std::nullopt, "no playfield"};
    const std::string wanted(name);
    const std::string what = "tile:" + wanted;
    engine::Playfield& playfield = *game->playfield;
    bool anyShown = false;
    std::string cover;
    for (const auto& tile : playfield.getTiles(engine::TileTag::ITEM_TYPE_ANY)) {
        if (!tile || !tile->tag())
            continue;
        const std::string& debugName = tile->tag()->debugName;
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
        std::vector<std::pair<double, double>> points{{area.x + area.width / 2, area.y + area.height / 2}};
        for (int row = 1; row < kSteps; ++row) {
            for (int column = 1; column < kSteps; ++column)
                points.emplace_back(area.x + area.width * column / kSteps, area.y + area.height * row / kSteps);
        }
        for (const auto& [x, y] : points) {
            if (playfield.getObjectAtScreenCoords(static_cast<int32_t>(x), static_cast<int32_t>(y)) != tile)
                continue;
            const rt::DisplayObject* hit = stage.pointerTargetAt(x, y);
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

} // namespace

// ---- what is shown ----------------------------------------------------------------------

std::vector<ShownText> shownTexts(rt::NativeStage& stage) {
    std::vector<ShownText> texts;
    std::function<void(const rt::DisplayObject&)> walk = [&](const rt::DisplayObject& object) {
        if (!object.visible() || object.alpha() <= 0)
            return;
        if (const auto* field = dynamic_cast<const rt::TextField*>(&object)) {
            std::string text = trimmedText(field->text());
            if (text.empty())
                return;
            const rt::Rectangle bounds = object.getBounds(&stage);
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

std::vector<HudElement*> elementRoots() {
    std::vector<HudElement*> roots;
    auto* active = activeDialog();
    if (active)
        roots.push_back(active);
    for (const auto& managed : managers::DialogManager::queueSnapshot()) {
        auto* dialog = dynamic_cast<game::hud::dialog::Dialog*>(managed.get());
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
    return active ? std::string(lastPart(active->dialogClassName())) : std::string();
}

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
            if (button && button->playerReach() == ButtonElement::PlayerPress::Pressed)
                buttons.push_back(std::static_pointer_cast<ButtonElement>(button->shared_from_this()));
        });
    }
    return buttons;
}

std::string describe(const rt::DisplayObject* object) {
    if (!object)
        return "nothing";
    if (dynamic_cast<const rt::NativeStage*>(object))
        return "the world (nothing of the HUD there)";
    std::string where;
    for (const rt::DisplayObject* node = object; node; node = node->parent()) {
        if (const auto* dialog = managers::DialogManager::getDialogByDisplayObject(node)) {
            where = std::string(lastPart(dialog->dialogClassName())) + "/";
            break;
        }
    }
    std::string name;
    for (const rt::DisplayObject* node = object; node && name.empty(); node = node->parent()) {
        if (!node->name().empty() && node->name().rfind("instance", 0) != 0)
            name = node->name();
    }
    const std::string symbol = object->qualifiedClassName();
    return where + (name.empty() ? std::string("an unnamed object") : name) + " (" + symbol + ")";
}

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

AimResult aimAt(std::string_view target, rt::NativeStage& stage) {
    if (target.rfind("tile:", 0) == 0)
        return aimAtTile(target.substr(5), stage);
    const std::vector<HudElement*> roots = elementRoots();
    const size_t slash = isQuoted(target) ? std::string_view::npos : target.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view dialogClass = target.substr(0, slash);
        const std::string_view child = target.substr(slash + 1);
        for (const auto& managed : managers::DialogManager::queueSnapshot()) {
            auto* dialog = dynamic_cast<game::hud::dialog::Dialog*>(managed.get());
            if (!dialog || !sameClass(dialog->dialogClassName(), dialogClass) || !dialog->getDisplay())
                continue;
            return firstReached(findInside(*dialog->getDisplay(), child, roots, stage), stage, std::string(target));
        }
        return {std::nullopt, "no dialog " + std::string(dialogClass) + " (the top one is " +
                                  (topDialogClass().empty() ? std::string("none") : topDialogClass()) + ")"};
    }
    return firstReached(findInside(stage, target, roots, stage), stage, std::string(target));
}

std::optional<int64_t> shownCurrency(std::string_view kind, std::string* shown) {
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
        if (value || !sameClass(element.elementClassName(), bar->second) || !element.getDisplay())
            return;
        for (const ShownText& text : shownTexts(stage)) {
            if (!isInside(text.field, element.getDisplay().get()))
                continue;
            std::string digits;
            for (char c : text.text) {
                if (std::isdigit(static_cast<unsigned char>(c)))
                    digits += c;
                else if (c != ',' && c != ' ' && c != '.')
                    digits = "!";
            }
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

std::string ScreenCheck::fault(std::string_view text) const {
    const std::string shown(text);
    if (m_Allowed.count(shown))
        return {};
    static const std::regex kKey("^[a-z][a-z0-9]*(_[a-z0-9]+)+$");
    static const std::regex kSymbol("^[A-Za-z][A-Za-z0-9_]*MC$");
    static const std::regex kBinding("[A-Za-z_]\\$[A-Za-z_]|^\\$[A-Za-z_]");
    static const std::regex kPlaceholder("%[0-9]");
    static const std::regex kBadNumber("(^|[^A-Za-z])(NaN|undefined|null|Infinity)([^A-Za-z]|$)");
    static const std::regex kLongAgo("([0-9]{5,}) ?(days|d)\\b");
    static const std::regex kNegativeTime("(^|[^0-9A-Za-z])-[0-9]+ ?(s|m|h|d|sec|min|days|hours|minutes|seconds)\\b");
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
    if (isLowerWord && shown.size() > 3) {
        const std::string message = managers::LocalizationManager::msg(shown);
        if (!message.empty() && message != shown)
            return "a text key";
    }
    if (std::regex_match(shown, kSymbol))
        return "an art symbol's name";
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
        const bool isRunTogether = text.text.find(' ') == std::string::npos && capitals >= 2;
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
    return faults;
}

std::set<std::string> ScreenCheck::readAllowList(const std::string& path) {
    std::set<std::string> allowed;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const size_t hash = line.find(" #");
        std::string text = trimmedText(hash == std::string::npos ? line : line.substr(0, hash));
        if (text.empty() || text.front() == '#')
            continue;
        if (isQuoted(text))
            text = unquoted(text);
        allowed.insert(text);
    }
    return allowed;
}

} // namespace client::play
