/*
 * Keeps one static symbol table and builds display objects, fonts and data from it by name.
 * Archive bytes are read into a table of their own, merged with the current one, and the result
 * replaces the current table only when reading succeeded. The create functions find their symbol
 * through require, which logs a miss, and check its base before building. Until a library is
 * loaded the table is empty, so loading has to come before the first create.
 */
#include "art/ArtLibrary.h"

#include "art/SymbolDef.h"
#include "art/SymbolInstance.h"
#include "art/SymbolTable.h"

#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/image/BitmapData.h"
#include "rt/text/Font.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace art {

namespace {

constexpr std::string_view kArtLibraryLog = "ArtLibrary";

} // namespace

// Starts as an empty table rather than null, so lookups can dereference it before anything is
// loaded.
std::shared_ptr<const SymbolTable> ArtLibrary::s_Table = std::make_shared<SymbolTable>();

bool ArtLibrary::load(std::span<const uint8_t> bytes, const std::string& source) {
    std::string error;
    const std::shared_ptr<SymbolTable> loaded = ArtArchive::read(bytes, source, error);
    if (!loaded) {
        rt::Log::error(kArtLibraryLog, "library not loaded: " + error);
        return false;
    }
    auto merged = s_Table->mergedWith(*loaded);
    // The root belongs to a single loose clip, so it has no meaning in a table merged from several
    // libraries.
    merged->root.clear();
    // The pointer is replaced and the old table left as it was, so whoever copied the earlier
    // pointer still holds the earlier symbols.
    s_Table = std::move(merged);
    return true;
}

bool ArtLibrary::loadBundled() {
    const std::filesystem::path path =
        std::filesystem::path(rt::Config::instance().getString("contentDir")) / kBundledPath;
    // Binary mode matters because the library is a zip, and newline translation on some platforms
    // would corrupt it.
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        rt::Log::error(kArtLibraryLog, "no art library at " + path.string());
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    return load(bytes, path.string());
}

void ArtLibrary::init() {
    if (s_IsInited)
        return;
    static_cast<void>(loadBundled());
    // Set even when loading failed, so a missing library is tried and logged once, not at every
    // call; reset clears it.
    s_IsInited = true;
}

std::shared_ptr<const SymbolDef> ArtLibrary::require(std::string_view name) {
    std::shared_ptr<const SymbolDef> found = s_Table->find(std::string(name));
    if (!found)
        rt::Log::warning(kArtLibraryLog, "no symbol " + std::string(name));
    return found;
}

std::shared_ptr<SymbolInstance> ArtLibrary::create(std::string_view name) {
    const std::shared_ptr<const SymbolDef> definition = require(name);
    if (!definition)
        return nullptr;
    // Only MovieClip symbols can become instances; the other bases have create functions of their
    // own below.
    if (definition->base != SymbolBase::MovieClip) {
        rt::Log::warning(kArtLibraryLog, std::string(name) + " is a " + baseName(definition->base) +
                                             " symbol, not a MovieClip");
        return nullptr;
    }
    return SymbolInstance::create(s_Table, definition);
}

bool ArtLibrary::has(std::string_view name) {
    return s_Table->find(std::string(name)) != nullptr;
}

std::vector<std::string> ArtLibrary::symbolNames() {
    std::vector<std::string> names;
    names.reserve(s_Table->symbols.size());
    for (const auto& [name, definition] : s_Table->symbols)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<const SymbolDef> ArtLibrary::symbol(std::string_view name) {
    return s_Table->find(std::string(name));
}

std::shared_ptr<rt::Font> ArtLibrary::createFont(std::string_view name) {
    const std::shared_ptr<const SymbolDef> definition = require(name);
    // A wrong base gives null without a log line here, unlike in create; only an unknown name is
    // logged, by require.
    if (!definition || definition->base != SymbolBase::Font)
        return nullptr;
    rt::Font::ensureFonts();
    // A symbol without a font name of its own is looked up under its symbol name.
    return rt::Font::find(definition->fontName.empty() ? definition->name : definition->fontName);
}

std::shared_ptr<rt::BitmapData> ArtLibrary::createBitmapData(std::string_view name, int width, int height) {
    const std::shared_ptr<const SymbolDef> definition = require(name);
    if (!definition || definition->base != SymbolBase::BitmapData)
        return nullptr;
    auto bitmap = rt::BitmapData::create(width, height, true, 0xFFFFFFFF);
    // A symbol without a picture still yields a bitmap of the requested size, just with nothing
    // drawn on it.
    if (const std::shared_ptr<rt::BitmapData> picture = s_Table->bitmap(definition->name))
        bitmap->draw(*picture);
    return bitmap;
}

std::shared_ptr<rt::Bitmap> ArtLibrary::createBitmap(std::string_view name) {
    const std::shared_ptr<const SymbolDef> definition = require(name);
    if (!definition || definition->base != SymbolBase::Bitmap)
        return nullptr;
    const std::shared_ptr<rt::BitmapData> picture = s_Table->bitmap(definition->name);
    // The clone keeps later drawing on this bitmap away from the picture that the table shares
    // with other callers.
    return rt::Bitmap::create(picture ? picture->clone() : nullptr);
}

std::shared_ptr<rt::ByteArray> ArtLibrary::createByteArray(std::string_view name) {
    const std::shared_ptr<const SymbolDef> definition = require(name);
    if (!definition || definition->base != SymbolBase::ByteArray)
        return nullptr;
    const auto found = s_Table->files.find(definition->name);
    // A symbol with no stored file gives an empty array, not null; null means the name or base was
    // wrong.
    return rt::ByteArray::create(found == s_Table->files.end() ? std::vector<uint8_t>() : *found->second);
}

// The reference is to the static pointer itself and so follows later loads; copy the pointer to
// keep one table.
const std::shared_ptr<const SymbolTable>& ArtLibrary::table() {
    return s_Table;
}

void ArtLibrary::reset() {
    s_Table = std::make_shared<SymbolTable>();
    s_IsInited = false;
}

} // namespace art
