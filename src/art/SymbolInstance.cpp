/*
 * Builds a movie clip from a symbol definition. create makes the instance and runs build, which
 * makes one display object per item through makeItem and then lists, for each frame, which of
 * those objects it shows and how. Nested symbols go through create again with the same Budget, so
 * the limits hold for the whole tree. Path drawings are shared between instances through the
 * table's locked cache. Keyed texts are not part of the placements: frameEntered sets them as
 * frames are reached.
 */
#include "art/SymbolInstance.h"

#include "art/SvgPath.h"
#include "art/SymbolDef.h"
#include "art/SymbolTable.h"

#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/Graphics.h"
#include "rt/display/Shape.h"
#include "rt/geom/ColorTransform.h"
#include "rt/text/Font.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

constexpr std::string_view kSymbolInstanceLog = "SymbolInstance";

// Scales first, then rotates, then moves. With rotation 90 and scaleX 2 the x axis becomes (0, 2).
// Alpha is not used here.
rt::Matrix symbolItemMatrix(const ItemTransform& transform) {
    const double radians = transform.rotation * std::numbers::pi / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return rt::Matrix(transform.scaleX * cosine, transform.scaleX * sine, -transform.scaleY * sine,
                      transform.scaleY * cosine, transform.x, transform.y);
}

// One number of an item over its frames: the base value until the first key
// that sets it, each key's value from its frame on, moving linearly towards
// the next key that sets it when the key tweens.
class SymbolKeyTrack {
public:
    // The keys must be in rising frame order. Those that do not set this field are left out, so a
    // tween runs straight across them to the next key that does.
    SymbolKeyTrack(double base, const std::vector<KeyDef>& keys, std::optional<double> KeyDef::*field)
        : m_Base(base) {
        for (const KeyDef& key : keys) {
            if (key.*field)
                m_Points.push_back({key.frame, *(key.*field), key.tween});
        }
    }

    // Frames must be asked in rising order.
    double at(int frame) {
        // m_Next is the first point after the asked frame and only moves forward, which is why
        // frames must rise.
        while (m_Next < m_Points.size() && m_Points[m_Next].frame <= frame)
            ++m_Next;
        if (m_Next == 0)
            return m_Base;
        const Point& last = m_Points[m_Next - 1];
        // A tween with no later point to move towards holds its value.
        if (!last.tween || m_Next >= m_Points.size())
            return last.value;
        const Point& next = m_Points[m_Next];
        // With a tweening 0 at frame 1 and 10 at frame 5, frame 3 gives 0 + 10 * 2/4 = 5. The
        // divisor cannot be zero: the next point lies after the asked frame, and the last one at
        // or before it.
        const double progress =
            static_cast<double>(frame - last.frame) / static_cast<double>(next.frame - last.frame);
        return last.value + (next.value - last.value) * progress;
    }

private:
    struct Point {
        int frame;
        double value;
        bool tween;
    };
    double m_Base;
    std::vector<Point> m_Points;
    size_t m_Next = 0;
};

void drawSymbolShape(const ItemDef& item, rt::Graphics& graphics) {
    // Line style and fill must be set before the path is drawn, and the fill is ended only when
    // one was begun.
    if (item.stroke)
        graphics.lineStyle(item.stroke->width, item.stroke->color, item.stroke->alpha);
    const PaintDef& fill = item.fill;
    if (fill.type == PaintDef::Type::Solid) {
        graphics.beginFill(fill.color, fill.alpha);
    } else if (fill.type != PaintDef::Type::None) {
        graphics.beginGradientFill(
            fill.type == PaintDef::Type::Linear ? "linear" : "radial", fill.colors, fill.alphas, fill.ratios,
            rt::createGradientBox(fill.boxWidth, fill.boxHeight, fill.boxRotation * std::numbers::pi / 180,
                                  fill.boxX, fill.boxY));
    }
    SvgPath::draw(item.path, graphics);
    if (fill.type != PaintDef::Type::None)
        graphics.endFill();
}

// The item's path drawn into `graphics`: copied from the table's drawing of
// it, which is made the first time.
void drawSymbolItem(const std::shared_ptr<const SymbolDef>& definition, const ItemDef& item,
                    const SymbolTable& table, rt::Graphics& graphics) {
    DrawnItemCache& cache = *table.drawnItems;
    // Held for the lookup, the first drawing and the copy, so two threads cannot both draw the
    // same item or copy a half-made drawing.
    std::lock_guard lock(cache.mutex);
    auto found = cache.drawings.find(&item);
    if (found == cache.drawings.end()) {
        auto drawing = rt::Shape::create();
        drawSymbolShape(item, drawing->graphics());
        // The key is the item's address, so the definition is stored beside the drawing: while it
        // is held, the address stays valid and cannot pass to another item.
        found = cache.drawings.emplace(&item, std::make_pair(definition, std::move(drawing))).first;
    }
    graphics.copyFrom(found->second.second->graphics());
}

// The text's own x and y are not applied here; build adds them to the placement matrix of each
// frame.
std::shared_ptr<rt::TextField> makeSymbolText(const TextDef& def, const SymbolTable& table) {
    auto field = rt::TextField::create();
    std::optional<std::string> font;
    if (!def.font.empty()) {
        const std::shared_ptr<const SymbolDef> fontSymbol = table.find(def.font);
        // Uses the registered font name of the Font symbol. If the table has no such symbol, or
        // the symbol names no font, the text's font entry is taken as the name itself.
        font = fontSymbol && !fontSymbol->fontName.empty() ? fontSymbol->fontName : def.font;
        // An embedded font draws only when the bundle registered it.
        rt::Font::ensureFonts();
        field->setEmbedFonts(rt::Font::find(*font) != nullptr);
    }
    field->setDefaultTextFormat(rt::TextFormat(font, def.size, def.color, def.bold, std::nullopt,
                                               std::nullopt, std::nullopt, std::nullopt, def.align));
    field->setMultiline(def.multiline);
    field->setWordWrap(def.wrap);
    field->setType(def.input ? "input" : "dynamic");
    field->setMaxChars(def.maxChars);
    field->setSelectable(def.input);
    field->setWidth(def.width);
    field->setHeight(def.height);
    field->setText(def.text);
    return field;
}

} // namespace

std::shared_ptr<SymbolInstance> SymbolInstance::create(std::shared_ptr<const SymbolTable> table,
                                                       std::shared_ptr<const SymbolDef> definition) {
    // Each outermost call starts with a fresh budget, so the limits count per tree and not over
    // all instances.
    Budget budget;
    return create(std::move(table), std::move(definition), budget);
}

std::shared_ptr<SymbolInstance> SymbolInstance::create(std::shared_ptr<const SymbolTable> table,
                                                       std::shared_ptr<const SymbolDef> definition,
                                                       Budget& budget) {
    // Null for a missing table or definition and for symbols of another base, such as bitmaps or
    // fonts. Callers must expect this; makeItem puts an empty clip in its place.
    if (!table || !definition || definition->base != SymbolBase::MovieClip)
        return nullptr;
    // The constructor only stores the two pointers; the instance has its items and timeline only
    // once build has run.
    auto instance = std::make_shared<SymbolInstance>(std::move(table), std::move(definition));
    instance->build(budget);
    return instance;
}

SymbolInstance::SymbolInstance(std::shared_ptr<const SymbolTable> table,
                               std::shared_ptr<const SymbolDef> definition)
    : m_Table(std::move(table)), m_Definition(std::move(definition)) {}

SymbolInstance::~SymbolInstance() = default;

const std::string& SymbolInstance::symbolName() const {
    return m_Definition->name;
}

std::string SymbolInstance::qualifiedClassName() const {
    return m_Definition->name;
}

std::shared_ptr<rt::DisplayObject> SymbolInstance::child(std::string_view name) const {
    // Unnamed items carry an empty name and would match. build also relies on this null for items
    // that mask nothing.
    if (name.empty())
        return nullptr;
    // m_Items runs parallel to the definition's items, but is empty when the budget was overrun,
    // so its own size bounds the loop. Of several items with one name, the first is found.
    for (size_t index = 0; index < m_Items.size(); ++index) {
        if (m_Definition->items[index].name == name)
            return m_Items[index];
    }
    return nullptr;
}

std::shared_ptr<rt::TextField> SymbolInstance::textField(std::string_view name) const {
    return std::dynamic_pointer_cast<rt::TextField>(child(name));
}

// Makes the object for one item and never returns null from the symbol case, so m_Items keeps the
// same indexes as the definition's items.
std::shared_ptr<rt::DisplayObject> SymbolInstance::makeItem(size_t index, Budget& budget) {
    const ItemDef& item = m_Definition->items[index];
    std::shared_ptr<rt::DisplayObject> object;
    switch (item.kind) {
    case ItemKind::Shape: {
        auto shape = rt::Shape::create();
        drawSymbolItem(m_Definition, item, *m_Table, shape->graphics());
        object = shape;
        break;
    }
    case ItemKind::Text:
        object = makeSymbolText(item.text, *m_Table);
        break;
    case ItemKind::Clip: {
        auto clip =
            rt::MovieClip::create(std::vector<rt::MovieClip::Frame>(static_cast<size_t>(item.clipFrames)));
        if (!item.path.empty())
            drawSymbolItem(m_Definition, item, *m_Table, clip->graphics());
        object = clip;
        break;
    }
    case ItemKind::Symbol: {
        const std::shared_ptr<const SymbolDef> nested = m_Table->find(item.symbol);
        // Depth counts only the symbols open above this one, so it drops again after the call;
        // siblings do not add up. The object and placement counts are not given back. The limit
        // also ends a symbol that contains itself.
        if (nested && budget.depth < kMaxDepth) {
            ++budget.depth;
            object = create(m_Table, nested, budget);
            --budget.depth;
        }
        // Also reached when the nested symbol exists but is not a movie clip, since create returns
        // null for it.
        if (!object) {
            rt::Log::warning(kSymbolInstanceLog, m_Definition->name + ": symbol " + item.symbol +
                                                     " not made (unknown or nested too deeply)");
            object = rt::MovieClip::create();
        }
        break;
    }
    case ItemKind::Bitmap: {
        object = rt::Bitmap::create(m_Table->bitmap(item.symbol));
        break;
    }
    }
    if (!item.name.empty())
        object->setName(item.name);
    return object;
}

void SymbolInstance::build(Budget& budget) {
    const SymbolDef& definition = *m_Definition;
    // Charged before anything is made, so a symbol that would pass a limit makes none of its
    // items. The counts never fall, so symbols built later on the same budget stay empty too.
    budget.objects += definition.items.size();
    size_t placements = 0;
    for (const ItemDef& item : definition.items)
        placements += static_cast<size_t>(item.to - item.from + 1);
    budget.placements += placements;
    const bool isWithinBudget = budget.objects <= kMaxObjects && budget.placements <= kMaxPlacements;
    // The flag lives in the shared budget, so a tree logs this once however many of its symbols
    // are cut.
    if (!isWithinBudget && !budget.isOverrunLogged) {
        budget.isOverrunLogged = true;
        rt::Log::warning(kSymbolInstanceLog,
                         definition.name + ": the art makes too many objects; the items beyond are left out");
    }

    if (isWithinBudget) {
        m_Items.reserve(definition.items.size());
        for (size_t index = 0; index < definition.items.size(); ++index) {
            m_Items.push_back(makeItem(index, budget));
            const ItemDef& item = definition.items[index];
            // Remembers only texts with at least one key that sets the text, so frameEntered need
            // not look through every item.
            if (item.kind == ItemKind::Text &&
                std::any_of(item.keys.begin(), item.keys.end(),
                            [](const KeyDef& key) { return key.text.has_value(); }))
                m_KeyedTexts.push_back(index);
        }
        // A second pass, because an item may mask one that comes later in the list and all objects
        // must exist first.
        for (size_t index = 0; index < definition.items.size(); ++index) {
            const std::string& target = definition.items[index].mask;
            if (const std::shared_ptr<rt::DisplayObject> masked = child(target))
                masked->setMask(m_Items[index]);
        }
    }

    // Made even when the items were left out, so the clip keeps its length, labels and scripts.
    // Frames count from 1 in the definition and from 0 in this vector; label and script frames
    // must lie within 1 to definition.frames.
    std::vector<rt::MovieClip::Frame> frames(static_cast<size_t>(definition.frames));
    for (const auto& [label, frame] : definition.labels)
        frames[static_cast<size_t>(frame - 1)].labels.push_back(label);
    for (const auto& [frame, action] : definition.scripts) {
        frames[static_cast<size_t>(frame - 1)].script =
            action == FrameAction::Stop
                ? rt::MovieClip::FrameScript([](rt::MovieClip& clip) { clip.stop(); })
                : rt::MovieClip::FrameScript([](rt::MovieClip& clip) { clip.play(); });
    }
    for (size_t index = 0; index < m_Items.size(); ++index) {
        const ItemDef& item = definition.items[index];
        const std::shared_ptr<rt::DisplayObject>& object = m_Items[index];
        const ItemTransform& base = item.transform;
        // Each number gets its own track, since each walks its keys at its own pace. The loop
        // below asks frames in rising order, as the tracks need.
        SymbolKeyTrack x(base.x, item.keys, &KeyDef::x), y(base.y, item.keys, &KeyDef::y);
        SymbolKeyTrack scaleX(base.scaleX, item.keys, &KeyDef::scaleX),
            scaleY(base.scaleY, item.keys, &KeyDef::scaleY);
        SymbolKeyTrack rotation(base.rotation, item.keys, &KeyDef::rotation),
            alpha(base.alpha, item.keys, &KeyDef::alpha);
        bool isVisible = true;
        size_t nextKey = 0;
        // The same on every frame of this item and different for every other item, even when names
        // are equal or empty.
        const std::string key = "item" + std::to_string(index);
        for (int frame = item.from; frame <= item.to; ++frame) {
            // Visibility switches at a key and does not tween. Keys before the item's first frame
            // are taken in on the first pass, so their state already holds there.
            while (nextKey < item.keys.size() && item.keys[nextKey].frame <= frame) {
                if (item.keys[nextKey].visible)
                    isVisible = *item.keys[nextKey].visible;
                ++nextKey;
            }
            rt::MovieClip::Placement placement;
            placement.key = key;
            placement.name = item.name;
            // Hands out the object made above instead of a new one. child() and frameEntered work
            // on m_Items, so the object on show must be the same one.
            placement.create = [object] { return object; };
            // The last value is alpha, which the matrix ignores; it goes into the colour transform
            // below.
            placement.matrix = symbolItemMatrix(
                {x.at(frame), y.at(frame), scaleX.at(frame), scaleY.at(frame), rotation.at(frame), 0});
            if (item.kind == ItemKind::Text) {
                // The text box sits at its offset inside the item's space.
                rt::Matrix& matrix = placement.matrix;
                // The offset is scaled and turned with the item: with scaleX 2 and no rotation, a
                // text.x of 10 moves the field by 20.
                matrix.tx += matrix.a * item.text.x + matrix.c * item.text.y;
                matrix.ty += matrix.b * item.text.x + matrix.d * item.text.y;
            }
            const double frameAlpha = alpha.at(frame);
            // At full alpha the placement's colour transform is left unset.
            if (frameAlpha != 1) {
                rt::ColorTransform colorTransform;
                colorTransform.alphaMultiplier = frameAlpha;
                placement.colorTransform = colorTransform;
            }
            placement.isVisible = isVisible;
            frames[static_cast<size_t>(frame - 1)].placements.push_back(std::move(placement));
        }
    }
    setFrames(std::move(frames));
}

// Sets the text of fields that have a text key on exactly the entered frame. On other frames the
// text is left alone, so a value set by code stays until the next text key is reached.
void SymbolInstance::frameEntered() {
    const int frame = currentFrame();
    for (size_t index : m_KeyedTexts) {
        const std::vector<KeyDef>& keys = m_Definition->items[index].keys;
        // The binary search needs the keys in rising frame order, as the tracks in build do.
        const auto found = std::lower_bound(keys.begin(), keys.end(), frame,
                                            [](const KeyDef& key, int value) { return key.frame < value; });
        if (found == keys.end() || found->frame != frame || !found->text)
            continue;
        if (auto* field = dynamic_cast<rt::TextField*>(m_Items[index].get()))
            field->setText(*found->text);
    }
}

// False for null and for objects not made from a symbol; the name must match exactly.
bool isSymbol(const rt::DisplayObject* display, std::string_view name) {
    const auto* instance = dynamic_cast<const SymbolInstance*>(display);
    return instance && instance->symbolName() == name;
}

} // namespace art
