/*
 * Builds the index of player titles after loading and uses it to dress or undress a chat line.
 * Lookups find nothing until loadFinalize has run. The two chat line methods mirror each other and
 * keep no state, so the caller must hold on to the background's earlier transform.
 */
#include "managers/ui/PlayerTitleManager.h"

#include "managers/combat/CampaignView.h"
#include "rt/geom/ColorTransform.h"

namespace managers {

PlayerTitleManager::RecordPtr PlayerTitleManager::getPlayerTitle(int32_t index) {
    const auto& hash = state().titleHash;
    const auto found = hash.find(index);
    return found == hash.end() ? nullptr : found->second;
}

void PlayerTitleManager::loadFinalize() {
    auto& current = state();
    current.titleHash.clear();
    for (const RecordPtr& title : current.tags) {
        if (!title)
            continue;
        // The index shares its records with the tag list, so the localized text shows through
        // both.
        title->m_Title = localize(title->m_Loc);
        current.titleHash[title->m_Index] = title;
    }
}

void PlayerTitleManager::setTitleColors(const rt::ObjectPtr& element, int32_t titleIndex) {
    const RecordPtr title = getPlayerTitle(titleIndex);
    if (!title)
        return;
    CampaignView& view = CampaignView::current();
    // The shift is relative, so calls must alternate with removeTitleColors: with a title height
    // of 14, y 10 becomes 24, and a second call would make it 38.
    view.setChildY(element, kMessageChild,
                   view.childY(element, kMessageChild) + view.childHeight(element, kTitleChild));
    view.setChildText(element, kTitleChild, title->getTitle());
    view.setChildColor(element, kTitleChild, title->getTextColor());
    if (const auto background = title->getBackgroundColor())
        view.setBackgroundColorTransform(element, *background);
    view.setChildVisible(element, kTitleChild, true);
}

void PlayerTitleManager::removeTitleColors(const rt::ObjectPtr& element,
                                           const rt::ColorTransform& colorTransform) {
    CampaignView& view = CampaignView::current();
    view.setChildY(element, kMessageChild,
                   view.childY(element, kMessageChild) - view.childHeight(element, kTitleChild));
    view.setBackgroundColorTransform(element, colorTransform);
    view.setChildVisible(element, kTitleChild, false);
}

} // namespace managers
