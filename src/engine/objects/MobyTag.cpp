/*
 * Holds a creature definition's stat numbers and finds its art files. Stats live in a vector that
 * starts empty and grows as setStat writes to it, while getStat reads missing entries as 0. File
 * lookups walk a list of entries in order and match animation and rotation, using the definition's
 * own list unless the caller brings another. Both the coefficients and the file list may be null,
 * and most methods here throw in that case.
 */
#include "engine/objects/MobyTag.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/util/Utils.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

#include <cmath>

namespace engine {

RT_DEFINE_CLASS(MobyTag, "com.vexmoor.engine", GameObjTag, [](auto& c) {
    c.field("scale", &MobyTag::scale);
    c.field("height", &MobyTag::height);
    c.field("nameTag", &MobyTag::nameTag);
    c.field("debugName", &MobyTag::debugName);
    c.field("statCoeffs", &MobyTag::statCoeffs);
    c.field("xTiles", &MobyTag::xTiles);
    c.field("yTiles", &MobyTag::yTiles);
    c.field("tileCoords", &MobyTag::tileCoords);
    c.field("filenames", &MobyTag::filenames);
})

MobyTag::MobyTag(const rt::Value& params) : GameObjTag(params), statCoeffs(rt::Vector<double>::create()) {
    if (Utils::getObjectVal(params, "initTileCoords", rt::Value(true)).toBoolean())
        tileCoords = rt::Value(rt::Array::create());
    if (Utils::getObjectVal(params, "initFilenames", rt::Value(true)).toBoolean())
        filenames = rt::VectorObject::create(vo::FilenameTagVO::kAlias);
}

// Reading is lenient where setStat is strict: a negative index gives 0 here but a RangeError
// there.
double MobyTag::getStat(int32_t statIndex) const {
    if (!statCoeffs)
        throw rt::TypeError("MobyTag.getStat: no statCoeffs");
    if (statIndex < 0 || static_cast<uint32_t>(statIndex) >= statCoeffs->length())
        return 0;
    return statCoeffs->items()[static_cast<size_t>(statIndex)];
}

void MobyTag::setStat(int32_t stat, double val) {
    if (!statCoeffs)
        throw rt::TypeError("MobyTag.setStat: no statCoeffs");
    if (stat < 0)
        throw rt::RangeError("MobyTag.setStat: stat index " + std::to_string(stat));
    auto& items = statCoeffs->items();
    // With one entry stored, setStat(3, 2.5) first pads the list to four entries, then writes the
    // last one.
    while (items.size() <= static_cast<size_t>(stat))
        items.push_back(0);
    items[static_cast<size_t>(stat)] = val;
}

std::string MobyTag::getFilenameFromList(std::string_view anim, int32_t rotation,
                                         const std::shared_ptr<rt::VectorObject>& filesList) const {
    const std::shared_ptr<rt::VectorObject>& list = filesList ? filesList : filenames;
    if (!list)
        throw rt::TypeError("MobyTag.getFilenameFromList: no file list");
    const auto& items = list->items();
    // When the first entry has no file name, the search below still runs and looks for an entry
    // whose animation name is empty.
    if (anim.empty() && !items.empty()) {
        if (const auto first = items.front().as<vo::FilenameTagVO>(); first && !first->getFilename().empty())
            return first->getFilename();
    }
    for (const rt::Value& item : items) {
        const auto file = item.as<vo::FilenameTagVO>();
        if (file && file->animName == anim && file->rot == rotation)
            return file->getFilename();
    }
    return {};
}

std::string MobyTag::getFilename(std::string_view anim, int32_t rotation) const {
    return getFilenameFromList(anim, rotation);
}

// A null list counts as no art and gives 0, unlike the lookups above, which throw.
double MobyTag::animsComplete() const {
    if (!filenames)
        return 0;
    static constexpr std::pair<std::string_view, int32_t> kMobyTagCheckedAnims[] = {
        {"idle", 0}, {"idle", 1}, {"walk", 0}, {"walk", 1}};
    int32_t found = 0;
    for (const auto& [anim, rotation] : kMobyTagCheckedAnims) {
        for (const rt::Value& item : filenames->items()) {
            const auto file = item.as<vo::FilenameTagVO>();
            if (file && file->animName == anim && file->rot == rotation)
                ++found;
        }
    }
    // Adding 0.5 before the floor rounds to the nearest whole number; three files found give 75.
    return std::floor(found / 4.0 * 100 + 0.5);
}

} // namespace engine
