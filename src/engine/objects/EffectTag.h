#pragma once

#include "engine/defs/DefsCatalogue.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rt {
class VectorObject;
}

namespace engine {

namespace vo {
class FilenameTagVO;
}

// A visual effect: the sounds and art of an attack or ability (attacker,
// target, projectile, masked animations) and an optional code-driven effect
// with its options. Its own catalogue ("EffectTag.tagsArray"): by id the
// first definition in list order wins, by name the first whose stored name
// equals the lower-case form of the name asked for.
class EffectTag : public rt::Object, public DefsCatalogue<EffectTag, EffectTag> {
    RT_DECLARE_CLASS(EffectTag)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.EffectTag";
    static constexpr std::string_view kCatalogueName = "EffectTag";
    static constexpr std::string_view kDataKey = "EffectTag.tagsArray";
    static constexpr DefsFinalize kFinalize = DefsFinalize::Plain;

    static constexpr int32_t EFFECT_TAG_ID_CAPTURE = 723;
    static constexpr int32_t EFFECT_TAG_ID_SUPER_CAPTURE = 701;
    static constexpr std::string_view EFFECT_TARGET_ENEMY = "enemy";
    static constexpr std::string_view EFFECT_TARGET_SELF = "self";
    static constexpr std::string_view PROJECTILE_SPECIAL_BEAM = "beam";
    static constexpr std::string_view PROJECTILE_SPECIAL_VACUUM = "vacuum";
    static constexpr std::string_view PROJECTILE_SPECIAL_BULLET = "bullet";
    static constexpr std::string_view PROJECTILE_ALIGNMENT_CENTER = "center";
    static constexpr std::string_view PROJECTILE_ALIGNMENT_BASE = "base";

    struct State : DefsState<EffectTag> {
        std::unordered_map<int32_t, std::shared_ptr<EffectTag>> firstById;
        std::unordered_map<std::string, std::shared_ptr<EffectTag>> firstByName;
    };

    // ---- the catalogue ----
    // Whether the data file held at least one effect.
    static bool tagsLoaded() { return !tags().empty(); }
    // The first definition with the id, or null.
    static RecordPtr getTagByID(int32_t id);
    // The id of the first definition whose name is `name` in lower case, or -1.
    static int32_t getTagIdByName(std::string_view name);
    static RecordPtr getTagByName(std::string_view name);
    // Files the first definition of each id and name.
    static void loadFinalize();

    // ---- the definition ----
    std::string toString() const override;
    // 100 with a projectile; else 50 for each of attacker and target art.
    double animsComplete() const;
    // "key:value" parts separated by commas, each part trimmed as a whole:
    // a dynamic object of the string values (later keys win; parts without
    // a colon are skipped, pieces after a second colon ignored).
    std::shared_ptr<rt::Object> getOptions() const;

    int32_t id = 0;
    // Matched by getTagIdByName as stored, so stored names are lower case.
    std::string name;
    std::string sound;
    std::string targetSound;
    // Of FilenameTagVO.
    std::shared_ptr<rt::VectorObject> filenames;
    std::string codeEffectClassName;
    std::string codeEffectOptions;
    double contactDelay = rt::num::kNaN;
    double scale = 1.0;
    // Of FilenameTagVO.
    std::shared_ptr<rt::VectorObject> attackFilenames;
    std::shared_ptr<rt::VectorObject> targetFilenames;
    std::shared_ptr<rt::VectorObject> projectileFilenames;
    double projectileArc = rt::num::kNaN;
    double projectileSpeed = rt::num::kNaN;
    double projectileRotation = rt::num::kNaN;
    double projectileAmount = rt::num::kNaN;
    bool projectileReverse = false;
    // "center" or "base".
    std::string projectileAlignment;
    // "beam", "vacuum" or "bullet".
    std::string projectileSpecial;
    std::shared_ptr<vo::FilenameTagVO> attackerMaskedAnimation;
    std::shared_ptr<vo::FilenameTagVO> targetMaskedAnimation;
};

} // namespace engine
