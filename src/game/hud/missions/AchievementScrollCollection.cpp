/*
 * Builds a vertical list with one row per unlocked mission and switches it between the primary
 * missions and all of them. Rows are created once, during initialisation, and kept in a list in
 * the order the missions arrive; switching only takes the clips out and places the wanted ones
 * again. Each mission is bound to its row under the clip's name, and that binding is later read
 * back to filter the rows. Clean-up needs the rows to find those names, so it drops the bindings
 * before it clears the list.
 */
#include "game/hud/missions/AchievementScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/creatures/SkillPointTag.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/TutorialManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/text/TextField.h"

#include <string>

namespace game::hud {

namespace {

constexpr const char* kAchievementListLog = "AchievementScrollCollection";

// Returns null both when the clip cannot hold children and when it has no child of that name, so
// callers make one test. The result is a plain pointer that the clip's own child list keeps alive.
rt::DisplayObject* achievementPart(rt::DisplayObject& clip, std::string_view name) {
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(&clip);
    return container ? container->getChildByName(name).get() : nullptr;
}

void hideAchievementPart(rt::DisplayObject& clip, std::string_view name) {
    if (auto* part = achievementPart(clip, name))
        part->setVisible(false);
}

} // namespace

RT_DEFINE_CLASS(AchievementScrollCollection, "com.vexmoor.game.hud.missions", ScrollCollection,
                [](rt::ClassBuilder<AchievementScrollCollection>&) {})

AchievementScrollCollection::AchievementScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

AchievementScrollCollection::~AchievementScrollCollection() = default;

// The rows are built first, so they already exist when the base class initialises.
void AchievementScrollCollection::initVariablesInternal() {
    initPositions();
    ScrollCollection::initVariablesInternal();
}

// Creates, binds, marks and registers a row for each mission, but places only the primary ones, so
// the list starts on those. The others still get an entry, ready for switchToAllAchievements. No
// result from the manager leaves the list empty, and a row that cannot be made ends the loop with
// the earlier rows kept.
void AchievementScrollCollection::initPositions() {
    using managers::SkillPointManager;
    std::optional<SkillPointManager::TagVector> unlocked = SkillPointManager::getUnlockedSkillPoints();
    if (!unlocked)
        return;
    m_AllValidSkillPointTags = std::move(*unlocked);
    int32_t primaryPlaced = 0;
    // Bounded by the mission catalogue.
    for (const TagPtr& mission : m_AllValidSkillPointTags) {
        const std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(kEntrySymbol);
        if (!clip) {
            rt::Log::error(kAchievementListLog, std::string(kEntrySymbol) + " is not in the art; the list stays short");
            return;
        }
        // Bound before checkDisplay makes the entry, so the mission is already there under the
        // clip's name at that point.
        addVariable(rt::Value(mission), HudVariableManager::kValueSkillPointTag, clip->name());
        // The mark has to come before the mission is recorded as seen, because markEntry reads the
        // seen status. In the other order a new mission could be drawn as an old one.
        markEntry(*clip, mission->id);
        SkillPointManager::setSeenSkillPoint(mission->id);
        clip->setCacheAsBitmap(true);
        if (mission->m_PrimaryAchievement) {
            clip->setX(m_XBuffer);
            // With rows 60 high and a spacing of 5, the primary rows land at 0, 65 and 130.
            // Missions that are not primary do not advance the count and so leave no gap.
            clip->setY(primaryPlaced * (clip->height() + m_YSpacing));
            addScrollableObject(clip);
            ++primaryPlaced;
        }
        HudManager::checkDisplay(clip, this, true);
        // A new entry is expected as the last child. Comparing displays tells a fresh entry from
        // one left by an earlier mission, and on a mismatch the binding and the clip are taken
        // back.
        const auto entry = m_Children.empty() ? nullptr : m_Children.back();
        if (!entry || entry->getDisplay() != clip) {
            removeVariable(HudVariableManager::kValueSkillPointTag, clip->name());
            removeScrollableObject(clip);
            rt::Log::error(kAchievementListLog, std::string(kEntrySymbol) + " makes no entry; the list stays short");
            return;
        }
        m_AllAchievementObjects.push_back(entry);
    }
}

// Sets the warning, bar and progress text of a row from the mission's state. Collected is tested
// first and hides all three, whatever the seen status says.
void AchievementScrollCollection::markEntry(rt::DisplayObject& clip, int32_t id) {
    using managers::SkillPointManager;
    if (SkillPointManager::isCollected(id)) {
        hideAchievementPart(clip, "achievementWarning");
        hideAchievementPart(clip, "achievementBar");
        hideAchievementPart(clip, "info$achievementTextProgress");
        return;
    }
    switch (SkillPointManager::hasBeenSeen(id)) {
    case SkillPointManager::kSeenStatusTrue:
        hideAchievementPart(clip, "achievementWarning");
        break;
    case SkillPointManager::kSeenStatusFalse:
        // New: the warning keeps the art's own text.
        break;
    // Reached for an uncollected mission whose status is neither of the two above. The warning
    // shows "!" in place of the art's text, and the bar and progress are hidden.
    default: {
        if (auto* warning = achievementPart(clip, "achievementWarning")) {
            if (auto* text = dynamic_cast<rt::TextField*>(achievementPart(*warning, "warningText")))
                text->setText("!");
        }
        hideAchievementPart(clip, "achievementBar");
        hideAchievementPart(clip, "info$achievementTextProgress");
        if (id == kTutorialCollectMission) {
            auto* container = dynamic_cast<rt::DisplayObjectContainer*>(&clip);
            if (auto button = container ? container->getChildByName("collectRewardButton") : nullptr) {
                // Kept so that cleanupInternal can hand the same button back when it removes the
                // tutorial target.
                m_TutorialTarget = button;
                HudServices::get().addTutorialTarget(managers::TutorialManager::kTargetFirstSkillPointCollectButton,
                                                     button);
            }
        }
        break;
    }
    }
}

AchievementScrollCollection::TagPtr AchievementScrollCollection::missionOf(const HudElement& entry) const {
    return entry.getValue(HudVariableManager::kValueSkillPointTag).as<engine::SkillPointTag>();
}

// Empties the view and stacks the wanted rows again from the top. For rows primary, other,
// primary, 60 high with a spacing of 5, the primary view uses 0 and 65, and the full view 0, 65
// and 130. A row without a mission is left out of the primary view only.
void AchievementScrollCollection::showEntries(bool primaryOnly) {
    removeAllScrollableObjects();
    int32_t placed = 0;
    for (const auto& entry : m_AllAchievementObjects) {
        const auto mission = missionOf(*entry);
        if (primaryOnly && !(mission && mission->m_PrimaryAchievement))
            continue;
        const auto& clip = entry->getDisplay();
        clip->setX(m_XBuffer);
        clip->setY(placed * (clip->height() + m_YSpacing));
        addScrollableObject(clip);
        ++placed;
    }
    // Scrolling goes back to the start, since the old offset belonged to a list of another length.
    // The end position is measured after the rows are placed, and the visible rows are worked out
    // last.
    m_ScrollObjectRelativePosition = m_InitialObjectPosition.y;
    setFinalObjects();
    showVisibleChildren();
}

// Does nothing when the primary rows are already shown, so a repeated click does not reset the
// scroll position.
void AchievementScrollCollection::switchToPrimaryAchievements() {
    if (m_IsShowingPrimary)
        return;
    showEntries(true);
    m_IsShowingPrimary = true;
}

void AchievementScrollCollection::switchToAllAchievements() {
    if (!m_IsShowingPrimary)
        return;
    showEntries(false);
    m_IsShowingPrimary = false;
}

// Works out how far the list can scroll. Content 900 high behind a mask of 400 gives 500 plus the
// bottom spacing; without a mask the full content height counts.
void AchievementScrollCollection::setFinalObjects() {
    if (!m_DragObject)
        return;
    const auto mask = childElementBySymbol("MaskObjectMC");
    const double maskHeight = mask ? mask->getDisplay()->height() : 0;
    m_FinalObjectPosition.y = m_DragObject->height() - maskHeight + kBottomSpacing;
}

void AchievementScrollCollection::cleanupInternal() {
    for (const auto& entry : m_AllAchievementObjects)
        removeVariable(HudVariableManager::kValueSkillPointTag, entry->getDisplay()->name());
    if (auto* content = getDragObjectAsContainer()) {
        // Removing from the end avoids shifting the remaining children at each step.
        while (content->numChildren() > 0)
            content->removeChildAt(content->numChildren() - 1);
    }
    HudServices::get().removeTutorialTarget(managers::TutorialManager::kTargetFirstSkillPointCollectButton,
                                            m_TutorialTarget);
    m_TutorialTarget = nullptr;
    m_AllAchievementObjects.clear();
    m_AllValidSkillPointTags.clear();
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
