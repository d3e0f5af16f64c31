/*
 * Registers the reference to an art or sound file and keeps the table of file versions that is
 * used to build versioned names. The init step takes the table from the loaded data;
 * getVersionedFilename then looks a name up in it and setFilenameVersion can raise an entry. The
 * table belongs to the current catalogue state, not to single FilenameTagVO objects, so all of
 * them share it. Before init and after reset, lookups still work and report version 0.
 */
#include "engine/defs/vo/FilenameTagVO.h"

#include "engine/defs/DefsCatalogue.h"
#include "rt/app/Log.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Num.h"

#include <cmath>

namespace engine::vo {

namespace {

// The version table lives with the catalogues' state, so Defs::reset clears it too.
struct FilenameTagVOState : DefsStateBase {
    // Shared with the data table, not copied; null until the step has run.
    std::shared_ptr<rt::Dictionary> filenameVersionLookup;
    // Kept apart from the table pointer, because setFilenameVersion can create a table before init
    // has run.
    bool inited = false;
};

// Looks the state up on every call, so it follows whichever Defs is current; callers should not
// keep the reference across a change of it.
FilenameTagVOState& filenameTagVOState() {
    return Defs::current().state<FilenameTagVO, FilenameTagVOState>();
}

} // namespace

RT_DEFINE_CLASS(FilenameTagVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("_filename", &FilenameTagVO::_filename);
    c.field("m_MovieName", &FilenameTagVO::m_MovieName);
    c.field("animName", &FilenameTagVO::animName);
    c.field("subPart", &FilenameTagVO::subPart);
    c.field("type", &FilenameTagVO::type);
    c.field("rot", &FilenameTagVO::rot);
    c.field("xflip", &FilenameTagVO::xflip);
    c.field("under", &FilenameTagVO::under);
    c.field("sound", &FilenameTagVO::sound);
    c.field("frame", &FilenameTagVO::frame);
    c.field("m_OnDemand", &FilenameTagVO::m_OnDemand);
    c.field("m_IsOpaque", &FilenameTagVO::m_IsOpaque);
    c.field("m_IsLive", &FilenameTagVO::m_IsLive);
    c.field("m_WidthScale", &FilenameTagVO::m_WidthScale);
    c.field("m_HeightScale", &FilenameTagVO::m_HeightScale);
    c.field("m_OffsetX", &FilenameTagVO::m_OffsetX);
    c.field("m_OffsetY", &FilenameTagVO::m_OffsetY);
    c.field("version", &FilenameTagVO::version);
})

void FilenameTagVO::registerClassAliases() {
    DefsCatalogueSupport::registerClassAliases(kCatalogueName);
}

void FilenameTagVO::registerStep() {
    // init reads the data table, so GlobalDataManager is named as the step it depends on.
    DefsCatalogueSupport::registerStep(kStepName, &FilenameTagVO::init, &FilenameTagVO::inited,
                                       {"GlobalDataManager"});
}

// ---- the version table ----------------------------------------------------------------------

void FilenameTagVO::init() {
    auto& current = filenameTagVOState();
    // Because the dictionary is shared, a later setFilenameVersion also changes the data table's
    // own copy.
    current.filenameVersionLookup =
        DefsCatalogueSupport::dataValue(kDataKeyVersionLookup).as<rt::Dictionary>();
    if (!current.filenameVersionLookup) {
        // Every name then stays unversioned, which the package and the cache still serve.
        rt::Log::warning(kCatalogueName, std::string("FilenameTagVO: the data table has no ") +
                                             kDataKeyVersionLookup +
                                             "; files are fetched under their plain names");
        current.filenameVersionLookup = rt::Dictionary::create();
    }
    // Set even when the table was missing: the empty one counts as a finished step.
    current.inited = true;
}

bool FilenameTagVO::inited() {
    return filenameTagVOState().inited;
}

std::string FilenameTagVO::getVersionedFilename(std::string_view filename, uint32_t flags) {
    const double fileVersion = getFilenameVersion(filename);
    // The plain name is returned for a version below the minimum, and also whenever the flag is
    // set, however high the version.
    if (fileVersion < kMinVersionedVersion || (flags & GET_FILENAME_FLAG_OMIT_VERSION) != 0)
        return std::string(filename);
    // At the first ".": "tiles/tree.big.png" becomes "tiles/tree_1778457.big.png".
    const size_t dot = filename.find('.');
    // Without a dot, the position is npos and substr takes the whole name, so "readme" at version
    // 1778457 becomes "readme_1778457".
    const std::string_view base = filename.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : filename.substr(dot);
    return std::string(base) + "_" + rt::num::toString(fileVersion) + std::string(extension);
}

// A version can only rise: with 5 stored, 3 leaves it at 5 and 9 replaces it. A url without an
// entry counts as 0, so a negative version stores 0.
void FilenameTagVO::setFilenameVersion(std::string_view url, double fileVersion) {
    const double current = getFilenameVersion(url);
    // Taken by reference, so that a dictionary created here is kept in the shared state.
    auto& lookup = filenameTagVOState().filenameVersionLookup;
    if (!lookup)
        lookup = rt::Dictionary::create();
    // As the language's max of two numbers: a version that is not a number keeps the current one.
    lookup->insert(rt::Value(url), rt::Value(fileVersion > current ? fileVersion : current));
}

double FilenameTagVO::getFilenameVersion(std::string_view url) {
    const auto& lookup = filenameTagVOState().filenameVersionLookup;
    if (!lookup)
        return 0;
    // NaN must become 0 here: it compares false with everything, so getVersionedFilename's minimum
    // test would let it through and append it to the name.
    const double fileVersion = lookup->lookup(rt::Value(url)).toNumber();
    return std::isnan(fileVersion) ? 0 : fileVersion;
}

void FilenameTagVO::reset() {
    auto& current = filenameTagVOState();
    // Drops only this reference; the data table keeps its dictionary, including versions raised
    // meanwhile. Clearing inited as well marks the step as not done.
    current.filenameVersionLookup.reset();
    current.inited = false;
}

// ---- the reference ----------------------------------------------------------------------------

std::string FilenameTagVO::getMovieName() const {
    // m_MovieName wins when both names are set; the fallback may itself be empty.
    if (!m_MovieName.empty())
        return m_MovieName;
    return animName;
}

} // namespace engine::vo
