#include "contentc/ArtPlaceholders.h"

#include "formats/digest/MD5.h"
#include "formats/images/PNGEncoder.h"
#include "rt/amf/ByteArray.h"
#include "rt/image/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace contentc {

namespace {

constexpr const char* kPlaceholderSource = "content/art/manifest.json (placeholder)";

// A steady colour per name, so placeholders tell apart at a glance.
uint32_t placeholderHue(const std::string& name) {
    // A 32-bit FNV-1a hash. The unsigned multiply wraps by definition, and reading the name as
    // unsigned char keeps bytes above 127 from being sign-extended, so a name gives the same
    // colour on every platform.
    uint32_t hash = 2166136261u;
    for (unsigned char character : name)
        hash = (hash ^ character) * 16777619u;
    // Each channel takes seven bits of the hash above a floor of 0x40, so it lies between 64 and
    // 191. That keeps the colour away from both black and white, and white grid lines or dark
    // outlines drawn with it stay visible.
    const uint32_t r = 0x40 + (hash & 0x7F), g = 0x40 + ((hash >> 8) & 0x7F), b = 0x40 + ((hash >> 16) & 0x7F);
    return (r << 16) | (g << 8) | b;
}

// Returns path text whose numbers are absolute coordinates. %g keeps six significant digits, which
// is ample for boxes of this size.
std::string placeholderRect(double x, double y, double width, double height, double radius = 0) {
    char text[256];
    if (radius <= 0) {
        std::snprintf(text, sizeof text, "M%g %g H%g V%g H%g Z", x, y, x + width, y + height, x);
    } else {
        // The radius is held to half the shorter side so that opposite corners can't overlap: a
        // 120x40 box asked for radius 30 gets 20.
        const double r = std::min(radius, std::min(width, height) / 2);
        // Runs clockwise from the end of the top left corner. Each Q uses the sharp corner as its
        // control point and ends one radius along the next side.
        std::snprintf(text, sizeof text, "M%g %g H%g Q%g %g %g %g V%g Q%g %g %g %g H%g Q%g %g %g %g V%g Q%g %g %g %g Z",
                      x + r, y, x + width - r, x + width, y, x + width, y + r, y + height - r, x + width, y + height,
                      x + width - r, y + height, x + r, x, y + height, x, y + height - r, y + r, x, y, x + r, y);
    }
    return text;
}

// The disc is two half-circle arcs, from the leftmost point to the rightmost and back. One arc
// can't do it, because an arc that ends where it starts draws nothing.
std::string placeholderDisc(double cx, double cy, double radius) {
    char text[192];
    std::snprintf(text, sizeof text, "M%g %g A%g %g 0 1 1 %g %g A%g %g 0 1 1 %g %g Z", cx - radius, cy, radius, radius,
                  cx + radius, cy, radius, radius, cx - radius, cy);
    return text;
}

art::ItemDef placeholderShape(std::string path, uint32_t fill, double fillAlpha, uint32_t stroke, int frames) {
    art::ItemDef item;
    item.kind = art::ItemKind::Shape;
    // The item lasts through the symbol's last frame, so callers must pass the final frame count.
    item.to = frames;
    item.path = std::move(path);
    item.fill.type = art::PaintDef::Type::Solid;
    item.fill.color = fill;
    item.fill.alpha = fillAlpha;
    // The stroke is set for every shape made here; the image group relies on that when it changes
    // the stroke's width afterwards.
    item.stroke = art::StrokeDef{1.5, stroke, 1};
    return item;
}

art::ItemDef placeholderText(const std::string& name, const std::string& text, double x, double y, double width,
                             double height, double size, uint32_t color, int frames) {
    art::ItemDef item;
    item.kind = art::ItemKind::Text;
    item.name = name;
    item.to = frames;
    item.transform.x = x;
    item.transform.y = y;
    item.text.width = width;
    item.text.height = height;
    item.text.size = size;
    item.text.color = color;
    // Centred within the given box, so x and y are the box's corner and not the start of the
    // letters.
    item.text.align = "center";
    item.text.text = text;
    return item;
}

// The declared children and the needed ones (a needed child with a declared
// name only adds its frame count).
std::vector<art::ManifestChild> placeholderChildren(const art::ManifestSymbol& symbol) {
    std::vector<art::ManifestChild> children = symbol.children;
    for (const art::ManifestChild& needed : symbol.needed) {
        // Needed children without a name are always appended, since matching on empty names would
        // fold unrelated children into one. The search also covers children appended earlier in
        // this loop, so two needed entries of one name end as one child with the larger frame
        // count, and the first entry's kind stays.
        const auto found = std::find_if(children.begin(), children.end(), [&](const art::ManifestChild& child) {
            return !needed.name.empty() && child.name == needed.name;
        });
        if (found != children.end())
            found->frames = std::max(found->frames, needed.frames);
        else
            children.push_back(needed);
    }
    return children;
}

// The test looks at the child alone and not at its parent's group, so a clip with one of these
// names spans the whole box in any group and takes no grid cell.
bool isPlaceholderBarPart(const art::ManifestChild& child) {
    return child.kind == "clip" && (child.name == "bg" || child.name == "fill" || child.name == "outline");
}

// A scroll list's content, window and press area span the list's box at full
// size: a content scaled into a grid cell would scroll only by that scale.
bool isPlaceholderScrollPart(const art::ManifestSymbol& list, const art::ManifestChild& child) {
    // Outside the list group these kinds are ordinary nested symbols and go into the grid.
    return list.group == "list" && (child.kind == "MaskParentObjectMC" || child.kind == "MaskObjectMC" ||
                                    child.kind == "ScrollCollectionTargetAreaMC");
}

// A painted picture of the bitmap's size: a diagonal gradient with a grid.
std::vector<uint8_t> placeholderPicture(const art::ManifestSymbol& symbol) {
    // At least one pixel each way, because the gradient divides by both sides.
    const int width = std::max(1, symbol.width), height = std::max(1, symbol.height);
    auto bitmap = rt::BitmapData::create(width, height, true, 0xFFFFFFFF);
    const uint32_t hue = placeholderHue(symbol.name);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // t runs from 0 at the top left to just under 1 at the bottom right, so the brightness
            // factor goes from 0.4 to almost 1.4. The clamp matters at the bright end: a channel
            // of 191 would reach about 267 and spill into its neighbour when shifted.
            const double t = (static_cast<double>(x) / width + static_cast<double>(y) / height) / 2;
            const auto channel = [&](int shift) {
                const double base = (hue >> shift) & 0xFF;
                return static_cast<uint32_t>(std::clamp(base * (0.4 + t), 0.0, 255.0));
            };
            uint32_t argb = 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
            // Row 0 and column 0 count as grid lines too, so a 64x64 picture has lines at 0 and 32
            // in each direction.
            if (x % 32 == 0 || y % 32 == 0)
                argb = 0xFFFFFFFFu;
            bitmap->setPixel32(x, y, argb);
        }
    }
    const rt::ByteArrayPtr png = formats::images::PNGEncoder::encode(*bitmap);
    return std::vector<uint8_t>(png->data(), png->data() + png->length());
}

} // namespace

// The result depends only on the manifest entry. It is asked for a symbol's own box and again when
// that symbol is nested in another, and the two answers must agree or the nested one would be
// scaled wrongly.
void ArtPlaceholders::groupSize(const art::ManifestSymbol& symbol, double& width, double& height) {
    const std::string& group = symbol.group;
    if (group == "window") {
        // Rows of four children, rounded up, with 48 units each. Up to 28 children fit the minimum
        // height (7 rows give 396, raised to 400), while 30 children make 8 rows and a height of
        // 444.
        const size_t rows = (placeholderChildren(symbol).size() + 3) / 4;
        width = 600;
        height = std::max(400.0, 60.0 + 48.0 * static_cast<double>(rows));
        return;
    }
    struct GroupBox {
        std::string_view group;
        double width, height;
    };
    // For these groups the box is fixed and the size in the manifest entry is ignored.
    static constexpr GroupBox kBoxes[] = {{"button", 120, 40}, {"bar", 200, 28},   {"list", 400, 300},
                                          {"row", 400, 56},    {"image", 80, 80},  {"icon", 48, 48},
                                          {"effect", 64, 64},  {"backdrop", 1024, 768}};
    for (const GroupBox& box : kBoxes) {
        if (box.group == group) {
            width = box.width, height = box.height;
            return;
        }
    }
    // Any other group uses its own size, raised to at least 1, so callers can divide by the
    // result.
    width = std::max(1, symbol.width), height = std::max(1, symbol.height);
}

std::vector<art::SymbolDef> ArtPlaceholders::make(const art::ArtManifest& manifest,
                                                  const std::set<std::string>& authored,
                                                  std::map<std::string, std::vector<uint8_t>>& files,
                                                  const Texts& english) {
    std::vector<art::SymbolDef> made;
    // May be null, in which case windows are made without the nested size symbol.
    const art::ManifestSymbol* modalSize = manifest.find("ModalSizeMC");
    for (const art::ManifestSymbol& wanted : manifest.symbols) {
        const bool isBitmapFont = wanted.group == "bitmap font";
        // Bitmap fonts need more than the exact name, since the name made for them below ends in a
        // digest of their bytes. Each authored name is therefore put to matches().
        if (authored.contains(wanted.name) ||
            (isBitmapFont && std::any_of(authored.begin(), authored.end(),
                                         [&](const std::string& name) { return wanted.matches(name); })))
            continue;
        art::SymbolDef symbol;
        symbol.name = wanted.name;
        symbol.base = wanted.base;
        symbol.sourceFile = kPlaceholderSource;
        // A font placeholder has neither a file nor frames; it only carries the font name.
        if (wanted.base == art::SymbolBase::Font) {
            symbol.fontName = wanted.name;
            made.push_back(std::move(symbol));
            continue;
        }
        if (wanted.base != art::SymbolBase::MovieClip) {
            std::vector<uint8_t> bytes;
            if (wanted.base == art::SymbolBase::ByteArray) {
                const std::string text = "<?xml version=\"1.0\"?>\n<font><info face=\"" + wanted.name +
                                         "\" size=\"16\"/></font>\n";
                bytes.assign(text.begin(), text.end());
            } else {
                // Works on a copy because the manifest is const. A width of 0 is taken as no
                // declared size, and then both sides become 64.
                art::ManifestSymbol picture = wanted;
                if (picture.width == 0)
                    picture.width = 64, picture.height = 64;
                bytes = placeholderPicture(picture);
            }
            const std::string extension = wanted.base == art::SymbolBase::ByteArray ? ".xml" : ".png";
            // The digest is taken over the finished bytes, so this must stay ahead of the move
            // into the file map. Only the symbol's name gets the suffix; the file path is built
            // from the plain name, with the extension keeping a descriptor and a picture of one
            // name apart.
            if (isBitmapFont)
                symbol.name += "$" + formats::digest::MD5::hashBinary(std::span<const uint8_t>(bytes));
            symbol.file = "placeholders/" + wanted.name + extension;
            files[symbol.file] = std::move(bytes);
            made.push_back(std::move(symbol));
            continue;
        }

        const std::vector<art::ManifestChild> children = placeholderChildren(wanted);
        // The timeline must reach every frame that something refers to. Three labels and a script
        // on frame 20 give 20 frames; an effect with nothing declared gets 12.
        int frames = std::max({1, wanted.frames, static_cast<int>(wanted.labels.size())});
        if (wanted.group == "effect")
            frames = std::max(frames, 12);
        for (const auto& [frame, action] : wanted.scripts)
            frames = std::max(frames, frame);
        symbol.frames = frames;
        // Labels take consecutive frames from 1, so the second label lands on frame 2. The count
        // above includes the number of labels, so each of these frames exists.
        for (size_t index = 0; index < wanted.labels.size(); ++index)
            symbol.labels[wanted.labels[index]] = static_cast<int>(index) + 1;
        symbol.scripts = wanted.scripts;

        double width = 0, height = 0;
        groupSize(wanted, width, height);
        const uint32_t hue = placeholderHue(wanted.name);
        // Where the grid of children starts; windows lower it to leave a strip free at the top.
        double top = 4;
        if (wanted.group == "window") {
            // The name check keeps the size symbol from being placed inside itself when it belongs
            // to the window group.
            if (modalSize && wanted.name != modalSize->name) {
                art::ItemDef modal;
                modal.kind = art::ItemKind::Symbol;
                modal.symbol = modalSize->name;
                modal.to = frames;
                // The scale treats the nested symbol as 1024x768, so a 600x400 window uses about
                // 0.586 across and 0.521 down. The two axes differ on purpose of matching the
                // window exactly.
                modal.transform.scaleX = width / 1024;
                modal.transform.scaleY = height / 768;
                symbol.items.push_back(modal);
            }
            symbol.items.push_back(placeholderShape(placeholderRect(0, 0, width, height, 16), 0x2B3A55, 0.95,
                                                    hue, frames));
            // No title: a symbol's name is no text for a player.
            top = 44;
        } else if (wanted.group == "button") {
            // No caption: a symbol's name is no label for a player.
            symbol.items.push_back(placeholderShape(placeholderRect(0, 0, width, height, 10), hue, 1, 0x202020,
                                                    frames));
        } else if (wanted.group == "icon") {
            // A disc in the symbol's own colour: letters of its name would be a raw name on screen.
            symbol.items.push_back(placeholderShape(placeholderDisc(width / 2, height / 2, width / 2 - 1), hue, 1,
                                                    0x202020, frames));
        } else if (wanted.group == "effect") {
            // The star is drawn around the origin, so scaling it makes it grow from its centre.
            // The translation then puts that centre in the middle of the box.
            art::ItemDef burst = placeholderShape(
                "M0 -30 L7 -10 L29 -9 L11 4 L18 25 L0 13 L-18 25 L-11 4 L-29 -9 L-7 -10 Z", 0xFFD54F, 1, hue,
                frames);
            burst.transform.x = width / 2;
            burst.transform.y = height / 2;
            // Grows from 0.3 to full size while fading to 0.4. Effects have at least 12 frames, so
            // the two keys never fall on the same frame.
            burst.keys = {art::KeyDef{.frame = 1, .scaleX = 0.3, .scaleY = 0.3, .alpha = 1, .tween = true},
                          art::KeyDef{.frame = frames, .scaleX = 1, .scaleY = 1, .alpha = 0.4}};
            symbol.items.push_back(std::move(burst));
        } else if (wanted.group == "backdrop") {
            symbol.items.push_back(placeholderShape(placeholderRect(0, 0, width, height), hue, 0.6, hue, frames));
        } else if (wanted.group == "image") {
            art::ItemDef frame = placeholderShape(placeholderRect(0, 0, width, height, 4), 0xE0E0E0, 1, hue, frames);
            frame.stroke->width = 3;
            symbol.items.push_back(std::move(frame));
        } else {
            // Bars, rows, lists and any group not named above share this plain panel.
            symbol.items.push_back(placeholderShape(placeholderRect(0, 0, width, height, 6), hue, 0.9, 0x202020,
                                                    frames));
            if (wanted.group == "list") {
                // The spacing equals the height of the row group's box. In a 300 high list this
                // draws five lines, at 56, 112, 168, 224 and 280.
                for (double y = 56; y < height; y += 56)
                    symbol.items.push_back(
                        placeholderShape(placeholderRect(8, y, width - 16, 1), 0xFFFFFF, 0.5, 0xFFFFFF, frames));
            }
        }

        // The children in a grid below the title; bar parts span the bar.
        size_t gridCount = 0;
        // Counts just the children that will take a cell. The tests must stay the same as those in
        // the placing loop below, or cells would be left empty or run past the last row.
        for (const art::ManifestChild& child : children)
            gridCount += isPlaceholderBarPart(child) || isPlaceholderScrollPart(wanted, child) ? 0 : 1;
        // Windows use four columns; rows, bars and buttons put everything on one line; other
        // groups come close to a square, so 5 children give 3 columns and 2 rows. An empty grid
        // still counts as 1 by 1 to avoid dividing by zero.
        const size_t columns = gridCount == 0 ? 1
                               : wanted.group == "window" ? 4
                               : wanted.group == "row" || wanted.group == "bar" || wanted.group == "button"
                                   ? gridCount
                                   : static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(gridCount))));
        const size_t rows = gridCount == 0 ? 1 : (gridCount + columns - 1) / columns;
        // Leaves 4 units at each side: a 600 wide window has cells 148 wide.
        const double cellWidth = (width - 8) / static_cast<double>(columns);
        const double cellHeight = std::max(8.0, (height - top - 4) / static_cast<double>(rows));
        size_t cell = 0;
        // Looked up before anything is placed, because the mask may come earlier in the list than
        // the content it names. It stays empty when the list has no such content.
        std::string scrollContent;
        for (const art::ManifestChild& child : children)
            if (isPlaceholderScrollPart(wanted, child) && child.kind == "MaskParentObjectMC")
                scrollContent = child.name;
        for (const art::ManifestChild& child : children) {
            art::ItemDef item;
            item.name = child.name;
            item.to = frames;
            if (isPlaceholderScrollPart(wanted, child)) {
                item.kind = art::ItemKind::Symbol;
                item.symbol = child.kind;
                // The content keeps its natural scale. The other parts are stretched on each axis
                // separately to cover the list's box; a kind the manifest doesn't know is taken as
                // 100x100, so a 400x300 list scales it by 4 and 3.
                if (child.kind != "MaskParentObjectMC") {
                    double partWidth = 100, partHeight = 100;
                    if (const art::ManifestSymbol* nested = manifest.find(child.kind))
                        groupSize(*nested, partWidth, partHeight);
                    item.transform.scaleX = width / partWidth;
                    item.transform.scaleY = height / partHeight;
                    if (child.kind == "MaskObjectMC")
                        item.mask = scrollContent;
                }
                symbol.items.push_back(std::move(item));
                continue;
            }
            if (isPlaceholderBarPart(child)) {
                item.kind = art::ItemKind::Clip;
                // The fill covers 70% of the width, so it can be told from the background: 140 of
                // a 200 wide bar.
                const double share = child.name == "fill" ? 0.7 : 1;
                item.path = placeholderRect(0, 0, width * share, height, child.name == "bg" ? 6 : 0);
                // The outline has a stroke but no fill, as a solid one would cover the other
                // parts.
                item.fill.type = child.name == "outline" ? art::PaintDef::Type::None : art::PaintDef::Type::Solid;
                item.fill.color = child.name == "fill" ? 0x66BB6A : 0x37474F;
                if (child.name == "outline")
                    item.stroke = art::StrokeDef{2, 0xECEFF1, 1};
                symbol.items.push_back(std::move(item));
                continue;
            }
            // Cells fill from left to right, then down: with four columns, cell 5 is in the second
            // column of the second row.
            const double x = 4 + cellWidth * static_cast<double>(cell % columns);
            const double y = top + cellHeight * static_cast<double>(cell / columns);
            ++cell;
            // Four units of each cell are left as a gap, and the floor of 2 keeps sizes positive
            // in crowded grids.
            const double innerWidth = std::max(2.0, cellWidth - 4), innerHeight = std::max(2.0, cellHeight - 4);
            if (child.kind == "text") {
                // A missing key, or one without an English text, leaves the field empty rather
                // than showing the key.
                const auto shown = child.textKey.empty() ? english.end() : english.find(child.textKey);
                const std::string text = shown == english.end() ? std::string() : shown->second;
                symbol.items.push_back(placeholderText(child.name, text, x, y, innerWidth,
                                                       std::min(innerHeight, 20.0), std::min(12.0, innerHeight * 0.6),
                                                       0xFFFFFF, frames));
                // Refers to the text item pushed just above, so nothing may be pushed in between.
                symbol.items.back().text.input = child.input;
                continue;
            }
            item.transform.x = x;
            item.transform.y = y;
            if (child.kind == "clip") {
                item.kind = art::ItemKind::Clip;
                // The count may have been raised by a needed child of the same name during the
                // merge.
                item.clipFrames = std::max(1, child.frames);
                item.path = placeholderRect(0, 0, innerWidth, innerHeight);
                item.fill.type = art::PaintDef::Type::Solid;
                item.fill.color = 0x90A4AE;
                item.fill.alpha = 0.5;
                symbol.items.push_back(std::move(item));
                continue;
            }
            // Any kind other than "text" and "clip" is taken as the name of a symbol to nest.
            item.kind = art::ItemKind::Symbol;
            item.symbol = child.kind;
            double childWidth = 100, childHeight = 100;
            if (const art::ManifestSymbol* nested = manifest.find(child.kind))
                groupSize(*nested, childWidth, childHeight);
            // One scale for both axes keeps the proportions, and the cap of 1 means small symbols
            // are never enlarged. A 400x300 list in a cell with 144x348 free gets min(1, 0.36,
            // 1.16) = 0.36.
            const double scale = std::min({1.0, innerWidth / childWidth, innerHeight / childHeight});
            item.transform.scaleX = scale;
            item.transform.scaleY = scale;
            symbol.items.push_back(std::move(item));
        }
        made.push_back(std::move(symbol));
    }
    return made;
}

} // namespace contentc
