// The manifest of the symbols the game names, and the check of a library
// against it (shared by contentc, artlib and the tests).
#include "art/ArtManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace art {

namespace {

using ManifestJson = nlohmann::json;

// The closed list of groups an entry may use. Only "bitmap font" changes behaviour: it lets
// library names with a "$" suffix stand for the entry.
constexpr std::string_view kManifestGroups[] = {"window", "button", "bar",    "list",     "row",  "image",
                                                "icon",   "effect", "backdrop", "font", "bitmap", "bitmap font"};

// Builds "file: symbol X: what", or "file: what" while no symbol name is known yet. It never
// returns, and callers rely on that: they use the checked value right after the test, without an
// else.
[[noreturn]] void manifestFail(const std::string& file, const std::string& symbol, const std::string& what) {
    throw ArtFormatError(file + (symbol.empty() ? "" : ": symbol " + symbol) + ": " + what);
}

// Returns the text of a value of at most 256 bytes. An empty text passes, which is how a child
// without a name is described. The type test has to come first, because get_ref throws the JSON
// library's own exception on a value of another type.
std::string manifestText(const ManifestJson& value, const std::string& file, const std::string& symbol,
                         const char* key) {
    if (!value.is_string() || value.get_ref<const std::string&>().size() > ArtFormat::kMaxNameLength)
        manifestFail(file, symbol, std::string("\"") + key + "\" must be a short text");
    return value.get<std::string>();
}

// Accepts whole numbers from 0 to high, both included. A number written with a fraction, such as
// 3.0, is refused because JSON parsing stores it as floating point.
int manifestCount(const ManifestJson& value, const std::string& file, const std::string& symbol, const char* key,
                  int high) {
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > high)
        manifestFail(file, symbol, std::string("\"") + key + "\" must be a whole number up to " +
                                       std::to_string(high));
    return static_cast<int>(value.get<long long>());
}

// Reads a list of children, both for an entry's own "children" and for the "children" inside its
// "needs". Order and repeated names are kept as written, and the first bad child ends the parse by
// throwing.
std::vector<ManifestChild> manifestChildren(const ManifestJson& list, const std::string& file,
                                            const std::string& symbol) {
    if (!list.is_array() || list.size() > ArtFormat::kMaxItems)
        manifestFail(file, symbol, "\"children\" must be a list");
    std::vector<ManifestChild> children;
    for (const ManifestJson& entry : list) {
        if (!entry.is_object() || !entry.contains("name") || !entry.contains("kind"))
            manifestFail(file, symbol, "a child needs a \"name\" and a \"kind\"");
        ManifestChild child;
        child.name = manifestText(entry["name"], file, symbol, "name");
        child.kind = manifestText(entry["kind"], file, symbol, "kind");
        if (entry.contains("frames"))
            child.frames = manifestCount(entry["frames"], file, symbol, "frames", ArtFormat::kMaxFrames);
        if (entry.contains("text"))
            child.textKey = manifestText(entry["text"], file, symbol, "text");
        if (entry.contains("input")) {
            // Relies on the kind having been read above; "input" is refused on any other kind,
            // even when it is false.
            if (!entry["input"].is_boolean() || child.kind != "text")
                manifestFail(file, symbol, "\"input\" of child " + child.name + " must be true or false, on a text");
            child.input = entry["input"].get<bool>();
        }
        // Checked last, so the message can name the child. A misspelt optional key would otherwise
        // be dropped silently and its requirement never checked.
        for (const auto& [key, value] : entry.items()) {
            if (key != "name" && key != "kind" && key != "frames" && key != "text" && key != "input")
                manifestFail(file, symbol, "unknown key \"" + key + "\" of child " + child.name);
        }
        children.push_back(std::move(child));
    }
    return children;
}

// Turns one manifest entry into a ManifestSymbol. The name is read before the loop so that every
// later message can carry it; all other keys are handled in whatever order the JSON object yields
// them, so no branch may depend on another having run.
ManifestSymbol manifestSymbol(const ManifestJson& entry, const std::string& file) {
    if (!entry.is_object() || !entry.contains("name"))
        manifestFail(file, "", "every entry needs a \"name\"");
    ManifestSymbol symbol;
    symbol.name = manifestText(entry["name"], file, "", "name");
    const std::string& name = symbol.name;
    for (const auto& [key, value] : entry.items()) {
        // Already read above; the empty branch only keeps the key from being refused as unknown.
        if (key == "name") {
        } else if (key == "base") {
            const std::string base = manifestText(value, file, name, "base");
            const std::optional<SymbolBase> known = ArtFormat::baseFromName(base);
            if (!known)
                manifestFail(file, name, "unknown base \"" + base + "\"");
            symbol.base = *known;
        } else if (key == "group") {
            symbol.group = manifestText(value, file, name, "group");
            if (std::find(std::begin(kManifestGroups), std::end(kManifestGroups), symbol.group) ==
                std::end(kManifestGroups))
                manifestFail(file, name, "unknown group \"" + symbol.group + "\"");
        } else if (key == "element") {
            // A null element counts the same as leaving the key out.
            if (!value.is_null())
                symbol.element = manifestText(value, file, name, "element");
        } else if (key == "children") {
            symbol.children = manifestChildren(value, file, name);
        } else if (key == "size") {
            if (!value.is_array() || value.size() != 2)
                manifestFail(file, name, "\"size\" must be [width, height]");
            symbol.width = manifestCount(value[0], file, name, "size", 8192);
            symbol.height = manifestCount(value[1], file, name, "size", 8192);
        } else if (key == "needs") {
            if (!value.is_object())
                manifestFail(file, name, "\"needs\" must be an object");
            // The needs are what the checker later holds against the library symbol: a least frame
            // count, labels, frame scripts and further children. A need left out keeps its default
            // and demands nothing beyond it.
            for (const auto& [need, detail] : value.items()) {
                if (need == "frames") {
                    symbol.frames = manifestCount(detail, file, name, "frames", ArtFormat::kMaxFrames);
                } else if (need == "labels") {
                    if (!detail.is_array())
                        manifestFail(file, name, "\"labels\" must be a list");
                    for (const ManifestJson& label : detail)
                        symbol.labels.push_back(manifestText(label, file, name, "labels"));
                } else if (need == "scripts") {
                    if (!detail.is_object())
                        manifestFail(file, name, "\"scripts\" must be an object");
                    // JSON object keys are text, so the frame number has to be parsed: {"1":
                    // "stop"} becomes scripts[1] = Stop.
                    for (const auto& [frame, action] : detail.items()) {
                        const std::string text = manifestText(action, file, name, "scripts");
                        int number = 0;
                        // std::stoi throws both for text without a leading number and for one too
                        // large for an int; either is turned into the format's own error here.
                        try {
                            number = std::stoi(frame);
                        } catch (const std::exception&) {
                            manifestFail(file, name, "script frame \"" + frame + "\" is no number");
                        }
                        // Frames count from 1, so "0" is refused, as is anything above 10000 or an
                        // action other than stop and play.
                        if (number < 1 || number > ArtFormat::kMaxFrames || (text != "stop" && text != "play"))
                            manifestFail(file, name, "bad script \"" + frame + "\": \"" + text + "\"");
                        symbol.scripts[number] = text == "stop" ? FrameAction::Stop : FrameAction::Play;
                    }
                } else if (need == "children") {
                    symbol.needed = manifestChildren(detail, file, name);
                } else {
                    manifestFail(file, name, "unknown need \"" + need + "\"");
                }
            }
        } else {
            manifestFail(file, name, "unknown key \"" + key + "\"");
        }
    }
    // The group is required, whereas a missing base just leaves the default of ManifestSymbol in
    // place.
    if (symbol.group.empty())
        manifestFail(file, name, "no \"group\"");
    return symbol;
}

// Gives the text that a manifest child's "kind" is compared with. An item that places a symbol or
// bitmap is known by that symbol's name, so the manifest can demand one particular symbol; other
// items go by the name of their kind.
std::string manifestItemKind(const ItemDef& item) {
    if (item.kind == ItemKind::Symbol || item.kind == ItemKind::Bitmap)
        return item.symbol;
    return kindName(item.kind);
}

// Compares one wanted child with the symbol's items and appends a line for each fault. A missing
// child ends the check, as there is nothing more to compare; otherwise the tests run
// independently, so one child can add several lines.
void manifestChildFaults(const SymbolDef& symbol, const ManifestChild& wanted, std::vector<std::string>& faults) {
    const std::string place = symbol.sourceFile + ": symbol " + symbol.name + ": child " +
                              (wanted.name.empty() ? "(unnamed " + wanted.kind + ")" : wanted.name);
    const ItemDef* found = nullptr;
    for (const ItemDef& item : symbol.items) {
        // A named child is matched by name alone, so an item of the wrong kind is still found and
        // reported as such below. An unnamed child has only its kind to go by: for an unnamed
        // "text", unnamed items of other kinds are passed over. The first match is taken.
        if (item.name != wanted.name || (wanted.name.empty() && manifestItemKind(item) != wanted.kind))
            continue;
        found = &item;
        break;
    }
    if (!found) {
        faults.push_back(place + ": missing (the game needs a " + wanted.kind + ")");
        return;
    }
    if (manifestItemKind(*found) != wanted.kind)
        faults.push_back(place + ": is a " + manifestItemKind(*found) + ", the game needs a " + wanted.kind);
    // The child has to be there from the symbol's first frame; an item that starts on frame 2 is a
    // fault even if its name and kind are right.
    if (found->from != 1)
        faults.push_back(place + ": not on frame 1");
    // Zero means no demand. Otherwise the count is a minimum: with 3 wanted, a clip of 5 frames
    // passes, while a clip of 2 or an item that is no clip fails.
    if (wanted.frames > 0 && (found->kind != ItemKind::Clip || found->clipFrames < wanted.frames))
        faults.push_back(place + ": needs a clip of " + std::to_string(wanted.frames) + " frames");
    // Limited to text items, since an item of another kind has already been reported for its kind.
    if (wanted.input && found->kind == ItemKind::Text && !found->text.input)
        faults.push_back(place + ": the game types into it, it needs to be an input text");
}

} // namespace

bool ManifestSymbol::matches(std::string_view libraryName) const {
    if (libraryName == name)
        return true;
    // For a bitmap font, the name followed by "$" and at least one more character also matches.
    // With the name "Digits", "Digits$12" matches, but "Digits$" (7 characters, not more than 7)
    // and "Digits2" do not. The length test also keeps the index in range.
    return group == "bitmap font" && libraryName.size() > name.size() + 1 && libraryName.starts_with(name) &&
           libraryName[name.size()] == '$';
}

// Throws ArtFormatError at the first fault, so a returned manifest is complete and its symbol
// names are unique. An empty symbol list is valid and gives an empty manifest.
ArtManifest ArtManifest::parse(std::string_view json, const std::string& fileName) {
    ManifestJson root;
    try {
        root = ManifestJson::parse(json.begin(), json.end());
    } catch (const ManifestJson::exception& error) {
        // Rethrown as the format's own error, so broken JSON reaches callers as the same type as a
        // bad entry.
        throw ArtFormatError(fileName + ": not JSON: " + error.what());
    }
    // The size test refuses any top-level key besides "symbols".
    if (!root.is_object() || !root.contains("symbols") || !root["symbols"].is_array() || root.size() != 1)
        throw ArtFormatError(fileName + ": must be {\"symbols\": [...]}");
    ArtManifest manifest;
    std::map<std::string, bool, std::less<>> seen;
    for (const ManifestJson& entry : root["symbols"]) {
        ManifestSymbol symbol = manifestSymbol(entry, fileName);
        // Looking up a new name inserts it as false, so the test is true only from the second
        // entry of that name on.
        if (seen[symbol.name])
            manifestFail(fileName, symbol.name, "listed twice");
        seen[symbol.name] = true;
        manifest.symbols.push_back(std::move(symbol));
    }
    return manifest;
}

// Returns the first match in manifest order, or null. The pointer leads into the symbols vector
// and is valid only as long as that is not changed.
const ManifestSymbol* ArtManifest::find(std::string_view name) const {
    for (const ManifestSymbol& symbol : symbols) {
        if (symbol.matches(name))
            return &symbol;
    }
    return nullptr;
}

// Finds the library symbol that stands for a manifest entry, or null. The exact name is preferred;
// only a bitmap font falls back to a suffixed name.
const SymbolDef* ArtManifest::librarySymbol(
    const ManifestSymbol& wanted, const std::map<std::string, const SymbolDef*, std::less<>>& library) const {
    if (const auto exact = library.find(wanted.name); exact != library.end())
        return exact->second;
    if (wanted.group != "bitmap font")
        return nullptr;
    // Suffixed names sort right after the prefix and its "$".
    const std::string prefix = wanted.name + "$";
    // lower_bound lands on the first name not below the prefix. For "Digits$", a library with
    // "Digits$12" and "Digits$24" gives "Digits$12"; if the next name is "Door", the prefix test
    // fails and the result is null.
    const auto next = library.lower_bound(prefix);
    return next != library.end() && next->first.starts_with(prefix) ? next->second : nullptr;
}

// Collects every fault instead of throwing at the first, so one run shows all that has to be
// mended; an empty result means each entry is met. Library symbols that the manifest does not list
// are ignored.
std::vector<std::string> ArtManifest::faults(const std::vector<SymbolDef>& library) const {
    std::map<std::string, const SymbolDef*, std::less<>> byName;
    // The map only points into the caller's vector, which outlives this call. If a name occurs
    // twice, the later symbol is the one checked.
    for (const SymbolDef& symbol : library)
        byName[symbol.name] = &symbol;
    std::vector<std::string> faults;
    for (const ManifestSymbol& wanted : symbols) {
        const SymbolDef* symbol = librarySymbol(wanted, byName);
        if (!symbol) {
            // There is no source file to blame for an absent symbol, so the message names the
            // manifest; the other faults name the symbol's own source file.
            faults.push_back(std::string(kFile) + ": symbol " + wanted.name + ": not in the library");
            continue;
        }
        const std::string place = symbol->sourceFile + ": symbol " + symbol->name;
        if (symbol->base != wanted.base) {
            faults.push_back(place + ": is a " + baseName(symbol->base) + ", the game needs a " +
                             baseName(wanted.base));
            // With the wrong base, the child, frame and script checks would only add follow-on
            // faults.
            continue;
        }
        for (const ManifestChild& child : wanted.children)
            manifestChildFaults(*symbol, child, faults);
        for (const ManifestChild& child : wanted.needed)
            manifestChildFaults(*symbol, child, faults);
        // A minimum as well: extra frames in the library symbol are accepted.
        if (symbol->frames < wanted.frames)
            faults.push_back(place + ": has " + std::to_string(symbol->frames) + " frames, the game needs " +
                             std::to_string(wanted.frames));
        for (const std::string& label : wanted.labels) {
            if (!symbol->labels.contains(label))
                faults.push_back(place + ": no frame label \"" + label + "\"");
        }
        // The frame must carry the very action asked for: with "stop" wanted on frame 1, a "play"
        // there is reported just like no script at all. Scripts on other frames are not looked at.
        for (const auto& [frame, action] : wanted.scripts) {
            const auto found = symbol->scripts.find(frame);
            if (found == symbol->scripts.end() || found->second != action)
                faults.push_back(place + ": no \"" + (action == FrameAction::Stop ? "stop" : "play") +
                                 "\" script on frame " + std::to_string(frame));
        }
    }
    return faults;
}

} // namespace art
