/*
 * Compiles level documents into encoded level files, singly or by the folder. compileAll picks the
 * sources and writes the results, compile encodes what build returns, and build fills a playfield
 * object from JSON. Tiles and objects share one template that puts some members into typed fields
 * and the rest into dynamic keys, guided by a key table per record kind. An unknown key or a wrong
 * type throws a ContentError, so a file that fails is not written.
 */
#include "contentc/LevelCompiler.h"

#include "contentc/ContentError.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"
#include "contentc/SourceNotation.h"

#include "engine/playfield/vo/PlayfieldPriusVO.h"
#include "managers/assets/loader/SnoVO.h"
#include "rt/lang/Vector.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace contentc {

namespace {

// Members a tile takes as dynamic keys. col, row, id and luid are absent because levelRecord
// stores them in typed fields. "type" is listed here but not for objects, where it is a typed
// field too.
constexpr std::array<std::string_view, 13> kLevelTileKeys = {"z",     "rot",   "region",  "depthPush", "type",
                                                            "layer", "scale", "name",    "group",     "tintStr",
                                                            "loot",  "respawn", "gameData"};
constexpr std::array<std::string_view, 8> kLevelObjectKeys = {"z",    "rot",  "region",  "name",
                                                             "group", "loot", "respawn", "gameData"};

template <size_t N>
bool levelKeyKnown(const std::array<std::string_view, N>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Tests how the number was parsed, not its value, so 3.0 is refused although it is whole.
int32_t levelInt(const nlohmann::ordered_json& value, const std::string& where) {
    if (!value.is_number_integer())
        throw ContentError(where + ": not a whole number");
    return value.get<int32_t>();
}

// One tile or object record: the sealed members, then every other member
// as a dynamic key, in the order of the source.
template <typename Record, size_t N>
std::shared_ptr<Record> levelRecord(const nlohmann::ordered_json& source, const std::array<std::string_view, N>& keys,
                                    const std::string& where) {
    if (!source.is_object())
        throw ContentError(where + ": not an object");
    auto record = std::make_shared<Record>();
    // Members missing from the source are never touched, so typed fields keep the record's
    // defaults and dynamic keys stay unset.
    for (const auto& [key, value] : source.items()) {
        const std::string at = where + "." + key;
        if (key == "col")
            record->col = levelInt(value, at);
        else if (key == "row")
            record->row = levelInt(value, at);
        else if (key == "id")
            record->id = levelInt(value, at);
        else if (key == "luid")
            record->luid = levelInt(value, at);
        else if constexpr (std::is_same_v<Record, engine::vo::GameObjPriusVO>) {
            // This branch is compiled for objects alone, so the assignment to the typed field is
            // not instantiated for tiles. A tile's "type" takes the later branch and goes through
            // setKey.
            if (key == "type")
                record->type = levelInt(value, at);
            else if (levelKeyKnown(keys, key))
                record->setKey(key, SourceNotation::toValue(value, at));
            else
                throw ContentError(where + ": unknown key \"" + key + "\"");
        } else if (levelKeyKnown(keys, key)) {
            record->setKey(key, SourceNotation::toValue(value, at));
        } else {
            throw ContentError(where + ": unknown key \"" + key + "\"");
        }
    }
    return record;
}

} // namespace

rt::Value LevelCompiler::build(const std::filesystem::path& source) {
    const std::string name = source.filename().string();
    const nlohmann::ordered_json document = SourceNotation::parseFile(source, name);
    // Must come before the key loop, which would reject "$class" as unknown. Such a document skips
    // the level checks below.
    if (document.is_object() && document.contains("$class"))
        return SourceNotation::toValue(document, name);
    if (!document.is_object())
        throw ContentError(name + ": a level is an object");
    auto level = std::make_shared<engine::vo::PlayfieldPriusVO>();
    for (const auto& [key, value] : document.items()) {
        if (key == "highestLuid") {
            level->m_HighestLuid = levelInt(value, name + ": highestLuid");
        } else if (key == "tiles" || key == "objects") {
            if (!value.is_array())
                throw ContentError(name + ": " + key + " is a list");
            // Records are pushed into the vectors the level already holds, and nothing is assigned
            // back. An absent "tiles" or "objects" leaves its vector as constructed.
            auto list = key == "tiles" ? level->m_TilePriuses.as<rt::VectorObject>()
                                       : level->m_GameObjPriuses.as<rt::VectorObject>();
            for (size_t index = 0; index < value.size(); ++index) {
                const std::string where = name + ": " + key + "[" + std::to_string(index) + "]";
                if (key == "tiles")
                    list->push(levelRecord<engine::vo::TilePriusVO>(value[index], kLevelTileKeys, where));
                else
                    list->push(levelRecord<engine::vo::GameObjPriusVO>(value[index], kLevelObjectKeys, where));
            }
        } else {
            throw ContentError(name + ": unknown key \"" + key + "\"");
        }
    }
    return rt::Value(level);
}

std::vector<uint8_t> LevelCompiler::compile(const std::filesystem::path& source) {
    return DataCompiler::encode(build(source), DataCompiler::scrambling());
}

// The meaning of out depends on source: a folder makes out a folder, and anything else makes it
// the target file.
void LevelCompiler::compileAll(const std::filesystem::path& source, const std::filesystem::path& out) {
    if (!std::filesystem::is_directory(source)) {
        FileIo::writeBytes(out, compile(source));
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
        // Looks at the folder's own entries without descending. The extension match is exact, so
        // "a.JSON" is skipped.
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting fixes which bad file is reported first. Files are
    // written as they are compiled, so those before a failure have already been written.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        FileIo::writeBytes(out / (file.stem().string() + ".sno"), compile(file));
}

} // namespace contentc
