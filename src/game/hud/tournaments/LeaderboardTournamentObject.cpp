/*
 * Lays out one leaderboard row from its bound "info" and opens the player's card on a click.
 * updateDisplayInternal runs again whenever the row is updated, perhaps for another player, so it
 * first stores the art's own positions and background colour. It then either arranges name and
 * alliance around a title or puts the stored values back. The id it reads is kept for
 * getPlayerInfo, which hands it to the loader.
 */
#include "game/hud/tournaments/LeaderboardTournamentObject.h"

#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/ui/PlayerTitleManager.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/MouseEvent.h"

#include <cmath>

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardTournamentObject, "com.vexmoor.game.hud.tournaments", ButtonElement,
                [](rt::ClassBuilder<LeaderboardTournamentObject>&) {})

LeaderboardTournamentObject::LeaderboardTournamentObject(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

LeaderboardTournamentObject::~LeaderboardTournamentObject() = default;

void LeaderboardTournamentObject::constructed() {
    ButtonElement::constructed();
    setScaleWithClick(false);
    addClickFunction([this](rt::MouseEvent&) { getPlayerInfo(); });
}

void LeaderboardTournamentObject::updateDisplayInternal() {
    ButtonElement::updateDisplayInternal();
    const auto alliance = std::dynamic_pointer_cast<HudText>(getChildElementByName("info$allianceName"));
    const auto name = std::dynamic_pointer_cast<HudText>(getChildElementByName("info$playerName"));
    const auto title = std::dynamic_pointer_cast<HudText>(getChildElementByName("title"));
    std::shared_ptr<rt::DisplayObject> background = engine::Utils::getChildByType(
        getDisplayAsContainer(), [](const rt::DisplayObject& child) { return art::isSymbol(&child, kBackgroundSymbol); });

    // NaN marks a position not stored yet. It must be taken before the title branch moves the
    // text, or a shifted position would pass for the art's own and be restored later.
    if (std::isnan(m_OriginalPlayerY) && name)
        m_OriginalPlayerY = name->getDisplay()->y();
    if (std::isnan(m_OriginalAllianceY) && alliance)
        m_OriginalAllianceY = alliance->getDisplay()->y();
    // The first row with a background stores the colour for all rows, and must do so before any
    // tint is set below.
    if (!s_OriginalColorTransform && background)
        s_OriginalColorTransform = background->colorTransform();

    // Without an id in the info, the earlier m_PlayerId stays.
    const rt::Value info = getValue("info");
    if (info.isObject()) {
        const rt::Value id = info.get("id");
        if (!id.isNullish())
            m_PlayerId = id.toInt32();
    }

    const rt::Value titleIndex = info.isObject() ? info.get("title") : rt::Value();
    // No info, no title index and an index without a title all end in the untitled layout below.
    const auto titleTag = titleIndex.isNullish() ? nullptr
                                                 : managers::PlayerTitleManager::getPlayerTitle(titleIndex.toInt32());
    if (titleTag && title) {
        // An unset global scale is NaN, which would spoil every position computed from it, so it
        // counts as 1.
        const double scale = std::isnan(Globals::s_GlobalScale) ? 1 : Globals::s_GlobalScale;
        const auto& titleDisplay = title->getDisplay();
        title->setText(titleTag->getTitle());
        title->setColor(titleTag->getTextColor());
        // Both texts overlap the title by 3 units times the scale. With scale 1, a title at y 20
        // of height 16 and a name of height 18, the alliance goes to 20 + 16 - 3 = 33 and the name
        // to 20 - 18 + 3 = 5. The title's text is set first, so its height is read with the new
        // text in place.
        if (alliance)
            alliance->getDisplay()->setY(titleDisplay->y() + titleDisplay->height() - 3 * scale);
        if (name)
            name->getDisplay()->setY(titleDisplay->y() - name->getDisplay()->height() + 3 * scale);
        if (const auto tint = titleTag->getBackgroundColor(); tint && background)
            background->setColorTransform(*tint);
        titleDisplay->setVisible(true);
        return;
    }
    // A row that showed a titled player before gets the art's positions and colour back here.
    if (name && !std::isnan(m_OriginalPlayerY))
        name->getDisplay()->setY(m_OriginalPlayerY);
    if (alliance && !std::isnan(m_OriginalAllianceY))
        alliance->getDisplay()->setY(m_OriginalAllianceY);
    if (title)
        title->getDisplay()->setVisible(false);
    if (background && s_OriginalColorTransform)
        background->setColorTransform(*s_OriginalColorTransform);
}

void LeaderboardTournamentObject::getPlayerInfo() {
    // The load holds only what the card needs: the row may be gone when the record comes.
    m_Loader.load(m_PlayerId, kLoadingKey,
                  [](const OtherPlayerLoader::PlayerPtr& record, const OtherPlayerLoader::InfoPtr& info) {
                      HudCreationManager::playerInfoDialog(record, PlayerInfoBinding::of(info), true);
                  });
}

void LeaderboardTournamentObject::cleanupInternal() {
    m_Loader.cancel();
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
