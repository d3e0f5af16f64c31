#pragma once

#include "engine/defs/DefsTag.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::vo {
class FilenameTagVO;
}

namespace managers::vo {

// A tab of the store: its link, tooltip, icon, entries (store items and further tabs) and store type.
// Its name is the localisation tag of its title.
class StoreTabVO : public engine::DefsTag {
    RT_DECLARE_CLASS(StoreTabVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.StoreTabVO";

    // The icon's file; empty without an icon.
    std::string getFilename() const;
    std::string getLocName() const;
    // Unlocked, unseen items here and in sub-tabs (a tab met again on the walk counts nothing).
    int32_t getUnlockedAndUnseenItemCount() const;
    // Whether some entry shows: a sub-tab that shows, or an item the store shows.
    bool hasShownItems() const;

private:
    int32_t countUnlockedAndUnseen(std::vector<const StoreTabVO*>& walk) const;
    bool showsItems(std::vector<const StoreTabVO*>& walk) const;

public:
    std::string m_UiLink;
    std::string tooltipTag;
    std::shared_ptr<engine::vo::FilenameTagVO> m_IconFilenameTag;
    // Vector.<StoreTabItemVO> or null, in display order.
    rt::Value m_Items = rt::Value::null();
    std::string m_StoreType;
};

} // namespace managers::vo
