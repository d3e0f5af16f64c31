#pragma once

#include "engine/objects/GameObjTag.h"
#include "rt/lang/Num.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class VectorObject;
template <typename T> class Vector;
} // namespace rt

namespace engine {

// The definition of a creature that lives on the playfield: its size, stat
// coefficients, footprint and art.
class MobyTag : public GameObjTag {
    RT_DECLARE_CLASS(MobyTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.MobyTag";

    // Options "initTileCoords" and "initFilenames" (each true when absent)
    // create tileCoords and filenames empty; false leaves them null.
    MobyTag() : MobyTag(rt::Value::null()) {}
    explicit MobyTag(const rt::Value& params);

    // ---- stats (0 attack, 1 defense, 2 speed, 3 health) ----
    // 0 past the end of statCoeffs.
    double getStat(int32_t statIndex) const;
    // Grows statCoeffs with zeros up to the index.
    void setStat(int32_t stat, double val);

    // ---- art ----
    // With an empty anim, the first entry's file when it has one; otherwise
    // the first entry of that animation and rotation, or "". The list is
    // filesList, or filenames when that is null.
    std::string getFilenameFromList(std::string_view anim = {}, int32_t rotation = 0,
                                    const std::shared_ptr<rt::VectorObject>& filesList = nullptr) const;
    virtual std::string getFilename(std::string_view anim = {}, int32_t rotation = 0) const;
    // How much of the idle and walk art exists, 0 to 100 (25 per file of
    // idle or walk at rotation 0 or 1).
    double animsComplete() const;

    double scale = rt::num::kNaN;
    double height = rt::num::kNaN;
    // Localisation tag of the display name.
    std::string nameTag;
    std::string debugName;
    // Base stat coefficients by stat index.
    std::shared_ptr<rt::Vector<double>> statCoeffs;
    // Footprint in tiles.
    int32_t xTiles = 1;
    int32_t yTiles = 1;
    // An Array or vector of tile coordinates.
    rt::Value tileCoords = rt::Value::null();
    // Of FilenameTagVO.
    std::shared_ptr<rt::VectorObject> filenames;
};

} // namespace engine
