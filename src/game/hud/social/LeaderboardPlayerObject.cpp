/*
 * Fills one row of a player list from the bound player and list state, and opens that player's
 * card on a tap. A display update stores the player, writes the texts, then arranges name,
 * alliance and background around the player's title if there is one. Since rows can be rebound,
 * the art's own positions and tint are remembered before the first change and put back for a
 * player without a title. The stored player is also what the tap and the loader work from, so a
 * tap before the first update does nothing.
 */
#include "game/hud/social/LeaderboardPlayerObject.h"

#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/common/HudText.h"
#include "game/hud/social/LeaderboardsPlayerScrollCollection.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/PlayerTitleManager.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/MouseEvent.h"

#include <cmath>

namespace game::hud {

RT_DEFINE_CLASS(LeaderboardPlayerObject, "com.vexmoor.game.hud.social", ButtonElement,
                [](rt::ClassBuilder<LeaderboardPlayerObject>&) {})

LeaderboardPlayerObject::LeaderboardPlayerObject(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent),
      // The card shows the row's summary, known at the tap.
      m_Loader([this](int32_t, std::function<void(const OtherPlayerLoader::InfoPtr&)> answer) {
          // Answers at once and ignores the id it is asked for, because the summary held by the
          // row is the one wanted.
          answer(m_PlayerHold);
      }) {}

LeaderboardPlayerObject::~LeaderboardPlayerObject() = default;

void LeaderboardPlayerObject::constructed() {
    ButtonElement::constructed();
    setScaleWithClick(false);
    addClickFunction([this](rt::MouseEvent&) { showPlayerInfo(); });
}

void LeaderboardPlayerObject::initVariablesInternal() {
    ButtonElement::initVariablesInternal();
}

// Null both for a missing child and for one that is not a HudText, so callers need a single test.
std::shared_ptr<HudText> LeaderboardPlayerObject::textChild(const char* name) const {
    return std::dynamic_pointer_cast<HudText>(getChildElementByName(name));
}

void LeaderboardPlayerObject::showChild(const char* name, bool shown) const {
    // Looks among the display's children, not the HUD elements, so plain art such as an icon can
    // be switched too. A missing child is ignored.
    const auto* container = getDisplayAsContainer();
    if (const auto child = container ? container->getChildByName(name) : nullptr)
        child->setVisible(shown);
}

void LeaderboardPlayerObject::updateDisplayInternal() {
    const rt::Value info = getValue("info");
    const int32_t state = info.isNullish() ? -1 : info.toInt32();
    m_PlayerHold = PlayerInfoBinding::player(getValue("friend"));
    // Without a player the update ends here, and the row keeps the texts and layout it last had.
    if (!m_PlayerHold)
        return;

    m_TotalLunarJackedText = textChild("shownValue");
    if (m_TotalLunarJackedText) {
        // Exactly one of the two unit icons is shown in either known state. Any other state,
        // including the -1 for none bound, leaves icons and number as they were.
        if (state == LeaderboardsPlayerScrollCollection::kPlayerLeaderboardStateLunarJacked) {
            showChild("lunar", true);
            showChild("medal", false);
            // Not a number (no value in the reply) shows as 0.
            const double lunar = std::isfinite(m_PlayerHold->m_TotalLunarJacked) ? m_PlayerHold->m_TotalLunarJacked : 0;
            m_TotalLunarJackedText->setStartText(engine::Utils::numberWithCommas(lunar));
        } else if (state == LeaderboardsPlayerScrollCollection::kPlayerLeaderboardStateMedals) {
            showChild("lunar", false);
            showChild("medal", true);
            m_TotalLunarJackedText->setStartText(engine::Utils::numberWithCommas(m_PlayerHold->m_Medals));
        }
    }

    const auto name = textChild("playerName");
    const auto alliance = textChild("allianceName");
    if (name)
        name->setStartText(m_PlayerHold->m_Name);
    // A player whose rank is not a member's gets an empty text, which also clears the alliance
    // name of a player shown here before.
    if (alliance)
        alliance->setStartText(managers::AllianceManager::rankIsMember(m_PlayerHold->m_AllianceRank)
                                   ? m_PlayerHold->m_AllianceName
                                   : std::string());

    const auto title = textChild("title");
    const std::shared_ptr<rt::DisplayObject> background = engine::Utils::getChildByType(
        getDisplayAsContainer(), [](const rt::DisplayObject& child) { return art::isSymbol(&child, kBackgroundSymbol); });
    // NaN means not yet recorded. The position is taken once, on the first update that finds the
    // text and before the title code below can move it; taken later, a shifted position would pass
    // for the art's own. The alliance text and the background tint follow the same rule.
    if (std::isnan(m_ArtNameY) && name)
        m_ArtNameY = name->getDisplay()->y();
    if (std::isnan(m_ArtAllianceY) && alliance)
        m_ArtAllianceY = alliance->getDisplay()->y();
    if (!m_ArtTint && background)
        m_ArtTint = background->colorTransform();

    // The index is checked before the lookup, and an invalid one leaves titleTag null, which leads
    // to the untitled layout.
    const auto titleTag = managers::PlayerTitleManager::isValidTitleIndex(m_PlayerHold->m_PlayerTitle)
                              ? managers::PlayerTitleManager::getPlayerTitle(m_PlayerHold->m_PlayerTitle)
                              : nullptr;
    if (titleTag) {
        // An unset global scale, held as NaN, counts as 1; otherwise NaN would spread into the
        // positions computed below.
        const double g = std::isnan(Globals::s_GlobalScale) ? 1 : Globals::s_GlobalScale;
        if (title) {
            const auto& titleDisplay = title->getDisplay();
            title->setText(titleTag->getTitle());
            title->setColor(titleTag->getTextColor());
            titleDisplay->setVisible(true);
            // The name goes above the title and the alliance below it, each overlapping it by 3 *
            // g. With g = 2 and a title at y 40 of height 20, the alliance lands at 40 + 20 - 6 =
            // 54, and a name of height 18 at 40 - 18 + 6 = 28. The texts are set before their
            // heights are read.
            if (alliance)
                alliance->getDisplay()->setY(titleDisplay->y() + titleDisplay->height() - 3 * g);
            if (name)
                name->getDisplay()->setY(titleDisplay->y() - name->getDisplay()->height() + 3 * g);
        }
        // A title without a background colour falls back to the art's tint, so that the tint of a
        // title shown earlier does not stay on the row.
        if (const auto tint = titleTag->getBackgroundColor(); tint && background)
            background->setColorTransform(*tint);
        else if (background && m_ArtTint)
            background->setColorTransform(*m_ArtTint);
    } else {
        // A rebound row of a titled player goes back to the art's layout.
        if (title) {
            title->setText("");
            title->getDisplay()->setVisible(false);
        }
        // The NaN test skips a position that was never recorded, since there is nothing to go back
        // to.
        if (name && !std::isnan(m_ArtNameY))
            name->getDisplay()->setY(m_ArtNameY);
        if (alliance && !std::isnan(m_ArtAllianceY))
            alliance->getDisplay()->setY(m_ArtAllianceY);
        if (background && m_ArtTint)
            background->setColorTransform(*m_ArtTint);
    }
    ButtonElement::updateDisplayInternal();
}

void LeaderboardPlayerObject::showPlayerInfo() {
    if (!m_PlayerHold)
        return;
    // The load holds only what the card needs: the row may be gone when the record comes.
    m_Loader.load(m_PlayerHold->m_Id, kLoadingKey,
                  [](const OtherPlayerLoader::PlayerPtr& record, const OtherPlayerLoader::InfoPtr& info) {
                      HudCreationManager::playerInfoDialog(record, PlayerInfoBinding::of(info), true);
                  });
}

void LeaderboardPlayerObject::cleanupInternal() {
    // The load is ended before the player is cleared, because the loader's callback captures this
    // and answers with m_PlayerHold.
    m_Loader.cancel();
    m_PlayerHold = nullptr;
    m_TotalLunarJackedText = nullptr;
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
