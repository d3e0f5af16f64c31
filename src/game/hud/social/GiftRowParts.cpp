/*
 * Gives the gift rows null-tolerant access to their named children and one shared way to send a
 * claim, whose answer needs only the gift and a flag.
 */
#include "game/hud/social/GiftRowParts.h"

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/session/Debug.h"
#include "managers/loot/GiftManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"

namespace game::hud::giftrow {

std::shared_ptr<ButtonElement> button(const HudElement& row, std::string_view name) {
    // Null both for a missing child and for one that is not a button, so callers test the result.
    return std::dynamic_pointer_cast<ButtonElement>(row.getChildElementByName(name));
}

rt::MovieClip* clip(const HudElement& row, std::string_view name) {
    auto* container = row.getDisplayAsContainer();
    // The raw pointer owns nothing: use it at once and don't store it.
    return container ? dynamic_cast<rt::MovieClip*>(container->getChildByName(name).get()) : nullptr;
}

void setText(const HudElement& row, std::string_view name, std::string_view text) {
    if (auto field = std::dynamic_pointer_cast<HudText>(row.getChildElementByName(name)))
        field->setText(text);
}

void showFrame(rt::MovieClip* clip, std::string_view label) {
    // An unknown label leaves the clip on its present frame.
    if (clip && clip->hasLabel(label))
        clip->gotoAndStop(label);
}

void claim(const std::shared_ptr<managers::vo::GiftVO>& gift, bool inFriendsList) {
    // Captures by value keep the gift alive until the answer and leave the row out of it.
    managers::GiftManager::giveThisGift(gift, [gift, inFriendsList](const std::string& answer) {
        if (inFriendsList)
            FriendsScrollCollection::removeThisGift(gift);
        Debug::log(std::string("gift was: ") + answer, 0);
    });
}

} // namespace game::hud::giftrow
