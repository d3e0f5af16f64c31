/*
 * Keeps the one progress source that skill points query through current(). The slot starts with a
 * stand-by that answers 0, and install() replaces it.
 */
#include "engine/creatures/SkillPointProgress.h"

namespace engine {

namespace {

class NoSkillPointProgress final : public SkillPointProgress {
public:
    int32_t getConditionsTotalCount(const rt::Value&) const override { return 0; }
    int32_t getConditionsCount(const rt::Value&) const override { return 0; }
};

std::shared_ptr<const SkillPointProgress>& installedSkillPointProgress() {
    static std::shared_ptr<const SkillPointProgress> installed = std::make_shared<NoSkillPointProgress>();
    return installed;
}

} // namespace

const SkillPointProgress& SkillPointProgress::current() {
    return *installedSkillPointProgress();
}

void SkillPointProgress::install(std::shared_ptr<const SkillPointProgress> progress) {
    // Null is swapped for a new default, so the slot is never left empty and current() can
    // dereference it unchecked.
    installedSkillPointProgress() = progress ? std::move(progress) : std::make_shared<NoSkillPointProgress>();
}

} // namespace engine
