/*
 * Drives one battle's button on an opened planet, from placing its art to passing a tap on to the
 * map. Construction moves the art, applies the unselected look, marks the stars won, and then
 * either makes the button clickable or greys it out. A tap on an unlocked battle restyles the
 * button first and then hands its battle id and itself to the MissionMap above it. The battle and
 * planet are looked up from the bound variables at each use, so no copy of them is kept here.
 */
#include "game/hud/campaign/MissionPlanet.h"

#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/campaign/MissionMap.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/filters/DropShadowFilter.h"
#include "rt/lang/Error.h"

#include <string>

namespace game::hud {

namespace {

// A clip of the art to a labelled frame; art without the label keeps its frame.
void missionPlanetFrame(const std::shared_ptr<rt::DisplayObject>& display, std::string_view label) {
    // A null display fails this cast as well, so callers may pass the result of a child lookup
    // unchecked.
    auto* clip = dynamic_cast<rt::MovieClip*>(display.get());
    if (!clip)
        return;
    try {
        clip->gotoAndStop(label);
    } catch (const rt::Error&) {
    }
}

} // namespace

RT_DEFINE_CLASS(MissionPlanet, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<MissionPlanet>& c) {
    c.reader("missionName", &MissionPlanet::missionName);
})

const std::vector<double> MissionPlanet::s_DesaturateMatrix = {1, 0, 0, 0, -70, 0, 1, 0, 0, -70,
                                                               0, 0, 1, 0, -70, 0, 0, 0, 1, 0};

// Built on the first call, once the matrix above is initialised, and then shared by the buttons. A
// channel at 200 comes out at 130, and one at 50 ends at 0.
const std::shared_ptr<rt::ColorMatrixFilter>& MissionPlanet::kSlightDarkenFilter() {
    static const auto filter = rt::ColorMatrixFilter::create(s_DesaturateMatrix);
    return filter;
}

const std::shared_ptr<rt::DropShadowFilter>& MissionPlanet::kDropShadowFilter() {
    static const auto filter = rt::DropShadowFilter::create(4, 45, 0x000000, 1, 4, 4, 1, 1, false, false, false);
    return filter;
}

MissionPlanet::MissionPlanet(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

MissionPlanet::~MissionPlanet() = default;

// The order matters: deselectThisMission sets the darkening filter and turns mouse effects on, and
// initBehaviour then overrides both for a locked battle. For art at (100, 200) sized 40 by 60, the
// display moves to (80, 140), and the scaling to 0.75 then puts it at (85, 155), so its bottom
// centre is still (100, 200).
void MissionPlanet::constructed() {
    // The art's position names the button's bottom centre.
    m_Display->setX(m_Display->x() - m_Display->width() / 2);
    m_Display->setY(m_Display->y() - m_Display->height());
    HudElement::constructed();
    deselectThisMission();
    updateStars();
    initBehaviour();
}

void MissionPlanet::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), "info");
    HudElement::initVariablesInternal();
}

int32_t MissionPlanet::battleId() const {
    const rt::Value id = getValue("battleTag");
    return id.isNumber() ? id.toInt32() : 0;
}

// Checks the binding itself instead of going through battleId(), whose 0 for an unbound id would
// otherwise be looked up as a real one.
std::shared_ptr<engine::CampaignBattleTag> MissionPlanet::battleTag() const {
    const rt::Value id = getValue("battleTag");
    return id.isNumber() ? managers::CampaignManager::getBattleTagById(id.toInt32()) : nullptr;
}

std::shared_ptr<engine::CampaignPlanetTag> MissionPlanet::planet() const {
    return getValue("planet").as<engine::CampaignPlanetTag>();
}

std::shared_ptr<ButtonElement> MissionPlanet::battleButton() const {
    return std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("battleButton"));
}

std::string MissionPlanet::missionName() const {
    const auto battle = battleTag();
    return battle ? battle->m_LocName : std::string();
}

void MissionPlanet::initBehaviour() {
    const auto planetTag = planet();
    const auto battle = battleTag();
    const auto button = battleButton();
    // A missing planet or battle counts as locked, so the button is greyed out and gets no click
    // function.
    const bool unlocked =
        planetTag && battle && managers::CampaignManager::isBattleUnlocked(*planetTag, *battle);
    if (unlocked) {
        if (button)
            button->addClickFunction([this](rt::MouseEvent&) { onSelectThisMission(); });
    } else {
        m_Display->setFilters({ButtonElement::s_DesaturateFilter()});
        if (button)
            button->surpressMouseEffect(true);
    }
    if (button)
        button->setScaleWithClick(false);
}

void MissionPlanet::updateStars() {
    const auto planetTag = planet();
    const auto battle = battleTag();
    auto* player = managers::CampaignPlayer::current();
    // The rating is a set of bits, one for each star, not a count: 5 (binary 101) lights star0 and
    // star2 and leaves star1 on "none".
    int32_t rating = planetTag && battle && player ? player->getCampaignProgressStarRating(*planetTag, *battle) : 0;
    // A negative rating has its low bits set in two's complement, so -1 would light all three
    // stars if it were not raised to 0.
    if (rating < 0)
        rating = 0;
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    for (int star = 0; star < 3; ++star) {
        missionPlanetFrame(container->getChildByName("star" + std::to_string(star)),
                           (rating & (1 << star)) != 0 ? "star" : "none");
    }
}

void MissionPlanet::scaleAroundBottom(double scale) {
    // Both sizes are taken before scaling, because the shifts below are the differences between
    // old and new size. Going from 40 by 60 to 30 by 45 moves x by 5 and y by 15.
    const double width = m_Display->width();
    const double height = m_Display->height();
    m_Display->setScaleX(scale);
    m_Display->setScaleY(scale);
    m_Display->setX(m_Display->x() + (width - m_Display->width()) / 2);
    m_Display->setY(m_Display->y() + (height - m_Display->height()));
}

void MissionPlanet::deselectThisMission() {
    const auto button = battleButton();
    if (button) {
        button->surpressMouseEffect(false);
        missionPlanetFrame(button->getDisplay(), "none");
    }
    scaleAroundBottom(kUnselectedScale);
    m_Display->setFilters({kSlightDarkenFilter()});
}

void MissionPlanet::selectThisMission() {
    const auto button = battleButton();
    if (button) {
        button->surpressMouseEffect(true);
        missionPlanetFrame(button->getDisplay(), "selected");
    }
    scaleAroundBottom(1);
    // The last child is drawn on top, so the enlarged button and its shadow are not covered by its
    // siblings.
    if (auto* parent = m_Display->parent())
        parent->setChildIndex(m_Display.get(), parent->numChildren() - 1);
    m_Display->setFilters({kDropShadowFilter()});
}

// The button takes its selected look even when no MissionMap is found among its parents; in that
// case nobody is told of the choice.
void MissionPlanet::onSelectThisMission() {
    selectThisMission();
    if (auto* map = getParentByType<MissionMap>())
        map->showSelectedMission(battleId(), this);
}

void MissionPlanet::cleanupInternal() {
    removeVariable("info");
    // The click function holds a raw this, so it is taken off before the element is torn down.
    if (const auto button = battleButton())
        button->removeClickFunction();
    HudElement::cleanupInternal();
}

} // namespace game::hud
