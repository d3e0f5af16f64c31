/*
 * Loads the A/B tests and groups from local records, assigns the player to at most one test at a
 * time, and swaps catalogue records for the variants of a test group. The player's test and group
 * ids live in game::Globals, and clearing sets both to 0. Joining and clearing change them at once
 * and queue a server call without waiting for the reply. Variant switching rests on abTestPairs,
 * which finalizeTag fills record by record; replaceTags can only swap what was filed there
 * beforehand.
 */
#include "managers/session/ABTestManager.h"

#include "engine/app/Globals.h"
#include "engine/util/MathUtils.h"
#include "managers/assets/RecordList.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/ABTestActionVO.h"
#include "managers/session/vo/ABTestGroupVO.h"
#include "managers/session/vo/ABTestTagVO.h"
#include "managers/ui/LocalPlayerFacts.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace managers {

namespace {

constexpr std::string_view kABTestManagerLog = "ABTestManager";

int32_t recordId(const rt::ObjectPtr& tag) {
    return tag->get("id").toInt32();
}

int32_t testIdOf(const rt::ObjectPtr& tag) {
    return tag->get("m_AbTestId").toInt32();
}

int32_t groupIdOf(const rt::ObjectPtr& tag) {
    return tag->get("m_AbTestGroupId").toInt32();
}

// A catalogue enters a record under its id and under its name.
void enter(const std::shared_ptr<rt::Dictionary>& hash, const rt::ObjectPtr& tag) {
    if (!hash || !tag)
        return;
    hash->insert(rt::Value(recordId(tag)), rt::Value(tag));
    hash->insert(tag->get("name"), rt::Value(tag));
}

// The items of a catalogue list, which may be an Array or a vector.
std::vector<rt::Value>* listItems(const rt::Value& list) {
    // The result points into the list object's own storage, so writing through it changes the
    // catalogue's list. Null means the value is neither kind of list.
    if (const auto array = list.as<rt::Array>())
        return &array->items();
    if (const auto vector = list.as<rt::VectorObject>())
        return &vector->items();
    return nullptr;
}

} // namespace

// ---- start-up step -------------------------------------------------------------------------

void ABTestManager::registerClassAliases() {
    rt::registerClassAlias(vo::ABTestActionVO::kAlias, vo::ABTestActionVO::staticClassInfo());
    rt::registerClassAlias(vo::ABTestGroupVO::kAlias, vo::ABTestGroupVO::staticClassInfo());
    rt::registerClassAlias(vo::ABTestTagVO::kAlias, vo::ABTestTagVO::staticClassInfo());
}

void ABTestManager::init() {
    if (_inited)
        return;
    loadLocal();
    _inited = true;
}

void ABTestManager::loadLocal() {
    loadFinalize(RecordList::read<vo::ABTestTagVO>(kDataKeyTags, kABTestManagerLog),
                 RecordList::read<vo::ABTestGroupVO>(kDataKeyGroups, kABTestManagerLog));
}

void ABTestManager::loadFinalize(std::vector<TagPtr> tags, std::vector<GroupPtr> groups) {
    allTags = std::move(tags);
    allGroups = std::move(groups);
    // Emptied first so that a reload does not leave tests findable that are no longer listed.
    s_TagById.clear();
    s_TagByName.clear();
    for (const TagPtr& tag : allTags) {
        if (!tag)
            continue;
        // With duplicate ids or names the later tag wins the lookup, while allTags keeps both.
        s_TagById[tag->id] = tag;
        s_TagByName[tag->name] = tag;
    }
}

// Forgets the filed variants too, so records must pass through finalizeTag again before
// replaceTags can find them. The player's assignment in Globals is left alone.
void ABTestManager::reset() {
    allTags.clear();
    allGroups.clear();
    s_TagById.clear();
    s_TagByName.clear();
    abTestPairs.clear();
    _inited = false;
}

// ---- tests and groups ----------------------------------------------------------------------

ABTestManager::TagPtr ABTestManager::getTag(int32_t id) {
    const auto found = s_TagById.find(id);
    return found == s_TagById.end() ? nullptr : found->second;
}

ABTestManager::TagPtr ABTestManager::getTag(std::string_view name) {
    const auto found = s_TagByName.find(std::string(name));
    return found == s_TagByName.end() ? nullptr : found->second;
}

std::vector<ABTestManager::ActionPtr> ABTestManager::getCurrentTestGroupActions() {
    if (game::Globals::m_AbTestId <= 1 || game::Globals::m_AbTestGroupId <= 0)
        return {};
    const TagPtr tag = getTag(game::Globals::m_AbTestId);
    if (!tag || !tag->groups)
        return {};
    for (const auto& group : tag->groups->itemsAs<vo::ABTestGroupVO>()) {
        // The first group with the player's id ends the search, even if it has no action list.
        if (group && group->id == game::Globals::m_AbTestGroupId)
            return group->actions ? group->actions->itemsAs<vo::ABTestActionVO>() : std::vector<ActionPtr>{};
    }
    return {};
}

bool ABTestManager::inGroup(int32_t groupId) {
    // The test id plays no part. With no assignment the stored group is 0, so asking for group 0
    // gives true.
    return groupId == game::Globals::m_AbTestGroupId;
}

// ---- assignment ----------------------------------------------------------------------------

void ABTestManager::doABTestAssignment() {
    const double now = TimeManager::getServerTime();
    // An expired test is cleared before the draw, so the same call can place the player in another
    // one.
    for (const TagPtr& tag : allTags) {
        if (tag && tag->id == game::Globals::m_AbTestId && tag->endTimestamp < now) {
            clearABTest();
            break;
        }
    }
    // A test missing from the loaded list is dropped as well. Call this after init: with no tests
    // loaded, an existing assignment would be cleared.
    if (game::Globals::m_AbTestId >= 1 && !getTag(game::Globals::m_AbTestId))
        clearABTest();
    if (game::Globals::m_AbTestId >= 1)
        return;

    const bool isFirstTimePlayer = LocalPlayerFacts::get().isFirstTimePlayer();
    std::vector<TagPtr> candidates;
    double sum = 0;
    for (const TagPtr& tag : allTags) {
        // Both ends count as open: a test that starts or ends exactly now is still a candidate.
        if (!tag || tag->startTimestamp > now || now > tag->endTimestamp)
            continue;
        if (tag->firstTimePlayersOnly && !isFirstTimePlayer)
            continue;
        candidates.push_back(tag);
        sum += tag->percentOfPlayerBase;
    }
    // Covers both an empty candidate list and candidates whose shares are all zero.
    if (sum == 0)
        return;

    const double draw = engine::MathUtils::random();
    // Shares are scaled down only when they add up to more than 100: 80 and 70 make 150 and become
    // about 53.3 and 46.7. Shares of 20 and 30 stay as they are, so a draw past 50 picks no test.
    for (const TagPtr& tag : candidates)
        tag->poolPercent = sum > 100 ? tag->percentOfPlayerBase / (sum / 100) : tag->percentOfPlayerBase;
    double position = draw * 100;
    TagPtr chosen;
    // Treats the shares as intervals laid end to end. With shares of 20 and 30, a draw of 0.35
    // gives position 35; that is not below 20, so 15 is left, which is below 30 and picks the
    // second test.
    for (const TagPtr& tag : candidates) {
        if (position < tag->poolPercent) {
            chosen = tag;
            break;
        }
        position -= tag->poolPercent;
    }
    // Nothing is chosen when the draw lies past the last share. An empty group list must stop
    // here, or the index range below would run from 0 to -1.
    if (!chosen || !chosen->groups || chosen->groups->items().empty())
        return;
    const auto count = static_cast<int32_t>(chosen->groups->items().size());
    const int32_t index = engine::MathUtils::randInRangeInt(0, count - 1);
    const auto group = chosen->groups->items()[static_cast<std::size_t>(index)].as<vo::ABTestGroupVO>();
    if (group)
        joinABTest(chosen->id, group->id);
}

void ABTestManager::joinABTest(int32_t abTestId, int32_t abTestGroupId) {
    game::Globals::m_AbTestId = abTestId;
    game::Globals::m_AbTestGroupId = abTestGroupId;
    rt::ObjectPtr params = rt::Object::create();
    params->set("abTestID", rt::Value(abTestId));
    params->set("abTestGroupID", rt::Value(abTestGroupId));
    TransactionManager::queue(kJoinServiceName, TransactionManager::Callback(&joinABTestCallback), params);
}

void ABTestManager::joinABTestCallback(const rt::ArrayPtr&) {}

// Resets the membership only; catalogue records stay as they are until clearABTestTags or
// replaceTags runs.
void ABTestManager::clearABTest() {
    game::Globals::m_AbTestId = 0;
    game::Globals::m_AbTestGroupId = 0;
    TransactionManager::queue(kClearServiceName, TransactionManager::Callback());
}

// ---- catalogue variants --------------------------------------------------------------------

bool ABTestManager::finalizeTag(const rt::ObjectPtr& tag, const std::shared_ptr<rt::Dictionary>& hash,
                                const rt::Value& list, const FindFunc& find) {
    // Files a variant under its test and group, with group 0 holding the test's base records. The
    // result tells whether the record applies now: true for an ordinary record with both ids 0, or
    // for a variant of the player's own test and group.
    if (!tag)
        return false;
    const int32_t testId = testIdOf(tag);
    const int32_t groupId = groupIdOf(tag);
    // Looks up the record already held under this id, so call this before entering the new one, or
    // the record would be found as its own predecessor.
    const rt::ObjectPtr current = find ? find(recordId(tag)) : nullptr;
    if (testId < 1) {
        // An ordinary record listed after a variant of its id becomes that
        // test's base record. Two ordinary records of one id have no test to
        // belong to and are not remembered.
        if (current) {
            const auto test = abTestPairs.find(testIdOf(current));
            if (test != abTestPairs.end() && testIdOf(current) >= 1)
                test->second[0].push_back({tag, hash, list});
        }
    } else {
        auto& groups = abTestPairs[testId];
        // For example, record 12 for test 7, group 2 goes to abTestPairs[7][2], and an ordinary
        // record 12 listed earlier goes to abTestPairs[7][0].
        groups[groupId].push_back({tag, hash, list});
        auto& bases = groups[0];
        if (current)
            bases.push_back({current, hash, list});
    }
    if (testId == 0 && groupId == 0)
        return true;
    return groupId == game::Globals::m_AbTestGroupId && testId == game::Globals::m_AbTestId;
}

void ABTestManager::clearABTestTags() {
    // Goes through every test, not just the player's. Only the hashes are restored; the lists keep
    // whatever records they hold.
    for (const auto& [testId, groups] : abTestPairs) {
        const auto bases = groups.find(0);
        if (bases == groups.end())
            continue;
        for (const ABTestPair& pair : bases->second)
            enter(pair.m_Hash, pair.m_Tag);
    }
}

void ABTestManager::replaceTags(int32_t abTestId, int32_t abTestGroupId) {
    // Base records go back first, so a record that varied in the previous group but not in the new
    // one returns to its base. With a group of 0 or less, that is all that happens.
    clearABTestTags();
    if (abTestGroupId <= 0)
        return;
    const auto test = abTestPairs.find(abTestId);
    if (test == abTestPairs.end())
        return;
    const auto variants = test->second.find(abTestGroupId);
    if (variants == test->second.end())
        return;
    const auto bases = test->second.find(0);
    for (const ABTestPair& variant : variants->second) {
        enter(variant.m_Hash, variant.m_Tag);
        std::vector<rt::Value>* items = listItems(variant.m_List);
        if (!items || bases == test->second.end())
            continue;
        const int32_t id = recordId(variant.m_Tag);
        // The list holds the base record, or, after an earlier switch (which
        // the lists keep), another variant of this test with the same id.
        auto slot = items->end();
        for (const ABTestPair& base : bases->second) {
            if (recordId(base.m_Tag) != id)
                continue;
            // The base is matched as an object, since its variants share its id.
            slot = std::find_if(items->begin(), items->end(), [&base](const rt::Value& item) {
                return item.as<rt::Object>() == base.m_Tag;
            });
            break;
        }
        if (slot == items->end()) {
            slot = std::find_if(items->begin(), items->end(), [id, abTestId](const rt::Value& item) {
                const auto record = item.as<rt::Object>();
                return record && recordId(record) == id && testIdOf(record) == abTestId;
            });
        }
        // Overwrites in place, which keeps the list's order and length. If neither search found a
        // slot, the list is left alone and only the hash has the variant.
        if (slot != items->end())
            *slot = rt::Value(variant.m_Tag);
    }
}

} // namespace managers
