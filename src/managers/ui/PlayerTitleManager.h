#pragma once

#include "engine/defs/DefsCatalogue.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace rt {
class ColorTransform;
}

namespace managers {

// The player titles: restored from the data file, found by title index, and
// shown on a chat line (the title text above the message, the line's
// background tinted) through the installed CampaignView.
class PlayerTitleManager : public engine::DefsCatalogue<PlayerTitleManager, vo::PlayerTitle> {
public:
    static constexpr std::string_view kCatalogueName = "PlayerTitleManager";
    static constexpr std::string_view kDataKey = "PlayerTitleManager.s_PlayerTitles";
    static constexpr std::string_view kPlayerTitleAlias = kDataKey;
    // The chat line's children.
    static constexpr std::string_view kTitleChild = "title";
    static constexpr std::string_view kMessageChild = "chatMessage$content";

    struct State : engine::DefsState<vo::PlayerTitle> {
        // m_Index -> title (later ones win).
        std::unordered_map<int32_t, RecordPtr> titleHash;
    };

    PlayerTitleManager() = delete;

    static const engine::DefsList<vo::PlayerTitle>& getPlayerTitles() { return tags(); }
    // Null when no title has that index.
    static RecordPtr getPlayerTitle(int32_t index);
    static bool isValidTitleIndex(int32_t index) { return getPlayerTitle(index) != nullptr; }

    // Shows the title on a chat line: the message moves down by the title's
    // height, the title gets its text and colour, the background its
    // transform (when the title has one). An unknown index changes nothing.
    static void setTitleColors(const rt::ObjectPtr& element, int32_t titleIndex);
    // Undoes setTitleColors: the message moves up, the background takes the
    // transform kept from before, the title hides.
    static void removeTitleColors(const rt::ObjectPtr& element, const rt::ColorTransform& colorTransform);

    // ---- life cycle hooks ----
    // Every title's text from m_Loc, then the index map.
    static void loadFinalize();
};

} // namespace managers
