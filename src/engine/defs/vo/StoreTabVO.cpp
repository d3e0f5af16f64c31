/*
 * Answers what a store tab presents: its title, its icon's path, how many unlocked, unseen items
 * lie beneath it and whether it has anything to show. The last two start with an empty walk and
 * recurse through the entries that name further tabs. Entries hold ids only, so
 * WorldDefsNeighbours::current() resolves sub-tabs and answers for the items.
 */
#include "engine/defs/vo/StoreTabVO.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/StoreTabItemVO.h"

#include <algorithm>

namespace managers::vo {

RT_DEFINE_CLASS(StoreTabVO, "com.vexmoor.managers.vo", engine::DefsTag, [](auto& c) {
    c.field("m_UiLink", &StoreTabVO::m_UiLink);
    c.field("tooltipTag", &StoreTabVO::tooltipTag);
    c.field("m_IconFilenameTag", &StoreTabVO::m_IconFilenameTag);
    c.field("m_Items", &StoreTabVO::m_Items);
    c.field("m_StoreType", &StoreTabVO::m_StoreType);
    // What the store's tab buttons bind ("storeTab$getLocName", the unseen count and the
    // picture "storeTab$getFilename").
    c.reader("getLocName", &StoreTabVO::getLocName);
    c.reader("getFilename", &StoreTabVO::getFilename);
    c.reader("getUnlockedAndUnseenItemCount", &StoreTabVO::getUnlockedAndUnseenItemCount);
})

namespace {

bool storeTabOnWalk(const std::vector<const StoreTabVO*>& walk, const StoreTabVO* tab) {
    return std::find(walk.begin(), walk.end(), tab) != walk.end();
}

} // namespace

std::string StoreTabVO::getFilename() const {
    return m_IconFilenameTag ? m_IconFilenameTag->getFilename() : std::string();
}

// Looked up on each call, not cached.
std::string StoreTabVO::getLocName() const {
    return LocalizationManager::msg(name);
}

int32_t StoreTabVO::getUnlockedAndUnseenItemCount() const {
    std::vector<const StoreTabVO*> walk;
    return countUnlockedAndUnseen(walk);
}

bool StoreTabVO::hasShownItems() const {
    std::vector<const StoreTabVO*> walk;
    return showsItems(walk);
}

// The tabs form a tree; a tab that contains itself would walk forever, so a
// tab already on the walk counts nothing.
int32_t StoreTabVO::countUnlockedAndUnseen(std::vector<const StoreTabVO*>& walk) const {
    // If A holds one unseen item and tab B, and B holds one unseen item and A again, the count
    // from A is 1 + (1 + 0) = 2.
    if (storeTabOnWalk(walk, this))
        return 0;
    // The walk is the path from the starting tab down to this one, not a list of all tabs visited.
    walk.push_back(this);
    auto& neighbours = engine::WorldDefsNeighbours::current();
    int32_t count = 0;
    for (const auto& item :
         engine::TagListFields::records<game::vo::StoreTabItemVO>(m_Items, "m_Items", "StoreTabVO")) {
        if (!item)
            continue;
        if (item->m_Type == game::vo::StoreTabItemVO::kTypeStoreItem &&
            neighbours.isUnlockedAndUnseen(item->m_Id))
            ++count;
        else if (item->m_Type == game::vo::StoreTabItemVO::kTypeStoreTab) {
            // An id without a tab adds nothing.
            if (const auto tab = neighbours.getStoreTabByID(item->m_Id))
                count += tab->countUnlockedAndUnseen(walk);
        }
    }
    // Leaving the path lets a sibling branch reach this tab again; a tab listed under two
    // different sub-tabs is therefore counted in both.
    walk.pop_back();
    return count;
}

bool StoreTabVO::showsItems(std::vector<const StoreTabVO*>& walk) const {
    if (storeTabOnWalk(walk, this))
        return false;
    walk.push_back(this);
    auto& neighbours = engine::WorldDefsNeighbours::current();
    bool shows = false;
    for (const auto& item :
         engine::TagListFields::records<game::vo::StoreTabItemVO>(m_Items, "m_Items", "StoreTabVO")) {
        if (!item)
            continue;
        // Plain assignment is enough because the loop stops at the first true, so no later entry
        // can overwrite it.
        if (item->m_Type == game::vo::StoreTabItemVO::kTypeStoreItem)
            shows = neighbours.isStoreItemShown(item->m_Id);
        else if (item->m_Type == game::vo::StoreTabItemVO::kTypeStoreTab) {
            const auto tab = neighbours.getStoreTabByID(item->m_Id);
            shows = tab && tab->showsItems(walk);
        }
        // Breaks instead of returning so that the pop below still runs and the caller's walk stays
        // balanced.
        if (shows)
            break;
    }
    walk.pop_back();
    return shows;
}

} // namespace managers::vo
