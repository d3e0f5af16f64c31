/*
 * Registers the fields of effect definitions, indexes the loaded list by id and by name, and
 * answers lookups and questions about a single definition. loadFinalize() has to run once the tag
 * list is filled, since the lookups read only the two maps it builds. A lookup that finds nothing
 * gives null or -1, while a file list that is null makes animsComplete() throw.
 */
#include "engine/objects/EffectTag.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

#include <cctype>
#include <cmath>

namespace engine {

namespace {

// The result is a view into the caller's text, so it lives no longer than that text. The cast to
// unsigned char is needed because std::isspace is undefined for negative char values.
std::string_view trimEffectOption(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// An empty list is a valid "no files"; a null one is an error and throws.
bool hasEffectFiles(const std::shared_ptr<rt::VectorObject>& list) {
    if (!list)
        throw rt::TypeError("EffectTag.animsComplete: a file list is missing");
    return list->length() > 0;
}

} // namespace

RT_DEFINE_CLASS(EffectTag, "com.vexmoor.engine", rt::Object, [](auto& c) {
    c.field("id", &EffectTag::id);
    c.field("name", &EffectTag::name);
    c.field("sound", &EffectTag::sound);
    c.field("targetSound", &EffectTag::targetSound);
    c.field("filenames", &EffectTag::filenames);
    c.field("codeEffectClassName", &EffectTag::codeEffectClassName);
    c.field("codeEffectOptions", &EffectTag::codeEffectOptions);
    c.field("contactDelay", &EffectTag::contactDelay);
    c.field("scale", &EffectTag::scale);
    c.field("attackFilenames", &EffectTag::attackFilenames);
    c.field("targetFilenames", &EffectTag::targetFilenames);
    c.field("projectileFilenames", &EffectTag::projectileFilenames);
    c.field("projectileArc", &EffectTag::projectileArc);
    c.field("projectileSpeed", &EffectTag::projectileSpeed);
    c.field("projectileRotation", &EffectTag::projectileRotation);
    c.field("projectileAmount", &EffectTag::projectileAmount);
    c.field("projectileReverse", &EffectTag::projectileReverse);
    c.field("projectileAlignment", &EffectTag::projectileAlignment);
    c.field("projectileSpecial", &EffectTag::projectileSpecial);
    c.field("attackerMaskedAnimation", &EffectTag::attackerMaskedAnimation);
    c.field("targetMaskedAnimation", &EffectTag::targetMaskedAnimation);
})

// ---- the catalogue ----------------------------------------------------------

void EffectTag::loadFinalize() {
    auto& current = state();
    for (const RecordPtr& tag : current.tags) {
        if (!tag)
            continue;
        // The first of a shared id or name is the one found.
        if (current.firstById.emplace(tag->id, tag).second)
            current.tagHash->insert(rt::Value(tag->id), rt::Value(tag));
        current.firstByName.emplace(tag->name, tag);
    }
}

EffectTag::RecordPtr EffectTag::getTagByID(int32_t id) {
    const auto& byId = state().firstById;
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

int32_t EffectTag::getTagIdByName(std::string_view name) {
    std::string lower(name);
    // Only the name asked for is lowered: "Smoke" finds a tag stored as "smoke".
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto& byName = state().firstByName;
    const auto found = byName.find(lower);
    return found == byName.end() ? -1 : found->second->id;
}

EffectTag::RecordPtr EffectTag::getTagByName(std::string_view name) {
    // Goes from name to id and then to the definition, so the result is the first definition filed
    // under that id. A negative id counts as not found.
    const int32_t id = getTagIdByName(name);
    return id < 0 ? nullptr : getTagByID(id);
}

// ---- the definition ---------------------------------------------------------

std::string EffectTag::toString() const {
    const std::string files = filenames ? filenames->toString() : std::string("null");
    return "[EffectTag name:" + name + " id:" + std::to_string(id) + " filenames:" + files + " " +
           codeEffectClassName + "]";
}

double EffectTag::animsComplete() const {
    // Both lists are checked before the projectile list, so a null attack or target list throws
    // even for an effect that has a projectile.
    const bool hasAttack = hasEffectFiles(attackFilenames);
    const bool hasTarget = hasEffectFiles(targetFilenames);
    if (hasEffectFiles(projectileFilenames))
        return 100;
    return std::floor((hasAttack ? 50 : 0) + (hasTarget ? 50 : 0) + 0.5);
}

std::shared_ptr<rt::Object> EffectTag::getOptions() const {
    auto options = rt::Object::create();
    // For "size: 2, color:red:blue, loop" the result is size = " 2" and color = "red". The blank
    // before 2 stays because only the whole part is trimmed, "blue" is dropped, and "loop" has no
    // colon. Values stay strings; the reader converts them.
    std::string_view rest = codeEffectOptions;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view part = trimEffectOption(rest.substr(0, comma));
        // Without a further comma the rest becomes empty, which ends the loop after this part.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const size_t colon = part.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view key = part.substr(0, colon);
        std::string_view value = part.substr(colon + 1);
        value = value.substr(0, value.find(':'));
        options->set(key, rt::Value(std::string(value)));
    }
    return options;
}

} // namespace engine
