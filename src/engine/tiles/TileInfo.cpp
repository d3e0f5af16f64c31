/*
 * Manages what is shown around a tile besides its art: an expansion flag, a build timer, a row of
 * icons on backdrops, an info tip and the roll-over reactions. PlayfieldServices makes the pieces,
 * and the flag, timer and icons hang on the tile as HUD overlays that must be taken off before
 * their pointers are dropped. The info tip exists twice, as a native clip in m_InfoTip that holds
 * texts, position and visibility, and as a GPU image in the playfield's HUD layer that copies
 * them. Code that swaps the tip calls clearInfo first and checkSetInfoTip last, so the two stay in
 * step.
 */
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Model.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "gpu2d/display/Sprite.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"
#include "rt/geom/Point.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/text/TextField.h"

#include <string>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kTileInfoLog = "Tile";

// The named children of the two info-tip symbols.
const std::vector<std::string>& tileSmallInfoChildren() {
    static const std::vector<std::string> s_Children = {"icon"};
    return s_Children;
}
const std::vector<std::string>& tileBigInfoChildren() {
    static const std::vector<std::string> s_Children = {"bg",          "iconBG",   "smallBG", "txtFinish",
                                                        "txtItemName", "txtTimer", "txtTitle"};
    return s_Children;
}

// A child that is missing or is not a text field is passed over silently, so callers need not know
// which parts a symbol has.
void tileSetChildText(rt::MovieClip& clip, std::string_view child, const std::string& text) {
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(clip.getChildByName(child)))
        field->setText(text);
}

void tileSetChildVisible(rt::MovieClip& clip, std::string_view child, bool visible) {
    if (auto part = clip.getChildByName(child))
        part->setVisible(visible);
}

rt::Value tileInfoOptions(double scale, int32_t borderPixels) {
    auto options = rt::Object::create();
    options->set("scaleX", rt::Value(scale));
    options->set("scaleY", rt::Value(scale));
    options->set("borderPixels", rt::Value(borderPixels));
    options->set("mipMapped", rt::Value(true));
    return rt::Value(options);
}

} // namespace

// ---- expansion flag and build timer ----------------------------------------------------------------

void Tile::createExpansionFlag() {
    if (tileGameData()->storeItemId == 0)
        return;
    // Dropping the old flag first keeps a repeated call from leaving two flags on the tile. A tile
    // without a store item returned above, with its flag untouched.
    destroyExpansionFlag();
    auto me = self();
    if (!me)
        return;
    m_ExpansionFlag = PlayfieldServices::get().createExpansionFlag(me);
    if (m_ExpansionFlag)
        addHudOverlay(m_ExpansionFlag->display(), -1);
}

void Tile::destroyExpansionFlag() {
    if (!m_ExpansionFlag)
        return;
    // The flag's display is still needed for the removal, so the pointer is cleared last.
    m_ExpansionFlag->cleanup();
    removeHudOverlay(m_ExpansionFlag->display(), false);
    m_ExpansionFlag = nullptr;
}

void Tile::displayTimer(const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& appointment) {
    PlayfieldServices& services = PlayfieldServices::get();
    // A null appointment also differs from the running one, so passing null is a way to end the
    // timer. The same appointment again falls through to the next test and changes nothing.
    if (m_HaveActiveTimer && m_TimerAppointment != appointment) {
        // The new job's timer waits for the next call.
        endBuildTimer();
        return;
    }
    if (m_HaveActiveTimer || !appointment || services.appointmentFinished(appointment))
        return;
    auto me = self();
    if (!me)
        return;
    m_RemainingTimeObject = services.createBuildTimer(me, appointment);
    if (!m_RemainingTimeObject)
        return;
    // Remembered so that the next call can tell this job from another one.
    m_TimerAppointment = appointment;
    addHudOverlay(m_RemainingTimeObject->display(), -1);
    m_HaveActiveTimer = true;
    // A job started while the building is being moved shows once it is put down.
    if (m_PlayfieldMode == kPlayfieldModeMoving)
        m_RemainingTimeObject->onParentTileBuildingModeChange(m_PlayfieldMode);
}

void Tile::endBuildTimer() {
    if (!m_HaveActiveTimer)
        return;
    // The flag and both pointers are cleared after the two calls have succeeded. If one of them
    // throws, the timer still counts as active and a later call tries again.
    try {
        m_RemainingTimeObject->cleanup();
        removeHudOverlay(m_RemainingTimeObject->display(), false);
        m_HaveActiveTimer = false;
        m_RemainingTimeObject = nullptr;
        m_TimerAppointment = nullptr;
    } catch (const std::exception& error) {
        rt::Log::info(kTileInfoLog, std::string("endBuildTimer: ") + error.what());
    }
}

// ---- info icons ------------------------------------------------------------------------------------

void Tile::setInfosByFilename(const std::vector<std::string>& names, bool tinted) {
    // Brings the icon row in line with names slot by slot, so an unchanged icon keeps its model.
    // m_InfoIds and m_InfoModels have the same length; m_InfoBkgds may be longer. Slot k uses
    // overlay index 2k for the backdrop and 2k + 1 for the icon, which gives slot 1 the indices 2
    // and 3.
    PlayfieldServices& services = PlayfieldServices::get();
    const double s = Iso::getScale();
    const std::string backdrop = services.getImageFilename("collectible_backdrop");
    const size_t previous = m_InfoIds.size();
    const bool playfield = Playfield::getInstance() != nullptr;
    int32_t overlayIndex = 0;
    for (size_t k = 0; k < names.size(); ++k) {
        if (k >= m_InfoIds.size()) {
            m_InfoIds.push_back(names[k]);
            m_InfoModels.push_back(nullptr);
        }
        // A changed name throws away the icon but just detaches the backdrop. The null model left
        // behind makes the next step load the new icon and attach the backdrop again.
        if (m_InfoIds[k] != names[k]) {
            m_InfoIds[k] = names[k];
            if (auto old = m_InfoModels[k]) {
                old->cleanup();
                if (playfield)
                    removeHudOverlay(old, false);
            }
            if (playfield && k < m_InfoBkgds.size() && m_InfoBkgds[k])
                removeHudOverlay(m_InfoBkgds[k], false);
            m_InfoModels[k] = nullptr;
        }
        // A slot whose icon could not be had earlier is null as well, so it is asked for again on
        // each call.
        if (!m_InfoModels[k]) {
            // Slots are visited in order, so a single push is enough to make index k valid here
            // and in the tint step below.
            if (k >= m_InfoBkgds.size())
                m_InfoBkgds.push_back(services.getModel(backdrop, "", tileInfoOptions(s, 1)));
            if (m_InfoBkgds[k])
                addHudOverlay(m_InfoBkgds[k], overlayIndex);
            m_InfoModels[k] = services.getModel(names[k], "", tileInfoOptions(s, 2));
            if (m_InfoModels[k])
                addHudOverlay(m_InfoModels[k], static_cast<int32_t>(2 * k + 1));
        }
        // Runs for unchanged slots too, so a call with the same names and another tinted value
        // still recolours them. The empty list takes an earlier tint off.
        if (m_InfoBkgds[k]) {
            if (tinted && context().backdropColorFilter)
                m_InfoBkgds[k]->setBakeInFilters({context().backdropColorFilter});
            else
                m_InfoBkgds[k]->setBakeInFilters({});
        }
        overlayIndex += 2;
    }
    // Backgrounds past the list stay for reuse.
    while (m_InfoIds.size() > names.size()) {
        const size_t i = m_InfoIds.size() - 1;
        if (i < m_InfoBkgds.size() && m_InfoBkgds[i])
            removeHudOverlay(m_InfoBkgds[i], false);
        if (auto icon = m_InfoModels[i]) {
            removeHudOverlay(icon, false);
            icon->cleanup();
        }
        m_InfoModels.pop_back();
        m_InfoIds.pop_back();
    }
    // The click handler follows the step between no icons and some icons; going from two to three
    // leaves it alone. It holds the tile weakly, so it does not keep the tile alive, and this
    // serves as the key for removing it.
    if (previous == 0 && !m_InfoIds.empty()) {
        std::weak_ptr<Tile> weak = self();
        services.registerOwnedInputHandler(
            [weak](const PlayfieldInputEvent& event) {
                auto tile = weak.lock();
                return tile ? tile->onInputInfos(event) : 2;
            },
            "TileInfo", 0, this);
        m_InfoHandlerRegistered = true;
    } else if (previous >= 1 && m_InfoIds.empty()) {
        services.removeInputHandler(this);
        m_InfoHandlerRegistered = false;
    }
    igRenderInfos();
}

void Tile::igRenderInfos() {
    if (m_InfoIds.empty())
        return;
    const double s = Iso::getScale();
    // The row is centred on x 0. With s at 1 and, say, a width of 40 and a spacing of 10, three
    // icons span 2 * 40 + 2 * 10 = 100 between the first and the last, so they stand at -50, 0 and
    // 50.
    const auto m = static_cast<double>(m_InfoModels.size());
    const auto total = rt::num::toInt32(
        s * rt::num::toInt32(rt::num::toInt32((m - 1) * kTileInfoWidth) + (m - 1) * kTileInfoSpacing));
    const auto w = rt::num::toInt32(s * kTileInfoWidth);
    double px = rt::num::toInt32(total * -0.5);
    const std::string type = m_BuildingTag ? m_BuildingTag->type : std::string();
    for (size_t k = 0; k < m_InfoIds.size(); ++k) {
        const auto& bg = k < m_InfoBkgds.size() ? m_InfoBkgds[k] : nullptr;
        const auto& icon = m_InfoModels[k];
        // A slot without an icon takes no room, because px moves on just for icons that are
        // placed.
        if (!icon)
            continue;
        if (bg)
            bg->setWidthHeight(w, w * 1.5, 2, 1);
        icon->setWidthHeight(w * 0.8, w * 0.8, 2, 1);
        icon->setX(px);
        px = rt::num::toInt32(s * kTileInfoSpacing + px + w);
        // Puts the icon above the tile by a quarter more than its height: -100 for a tile 80 high.
        icon->setY(-1.25 * height());
        if (type == "cosmic forge") {
            icon->setY(icon->y() - 0.5 * icon->height());
            icon->setX(icon->x() - 0.5 * icon->width());
        }
        if (!bg)
            continue;
        bg->setX(icon->x());
        bg->setY(icon->y());
        // The backdrop has just copied the icon's shifted position, so adding the halves back
        // returns it to the normal spot. The icon alone ends up displaced.
        if (type == "cosmic forge") {
            bg->setX(bg->x() + 0.5 * icon->width());
            bg->setY(bg->y() + 0.5 * icon->height());
        }
        // Lowers icon and backdrop together, from -1.25 to -1 times the tile's height. An icon
        // without a backdrop has left the loop above and is not lowered.
        if (type == "arena") {
            icon->setY(icon->y() + 0.25 * height());
            bg->setY(bg->y() + 0.25 * height());
        }
    }
}

// Answers 1 when a click lands on a visible backdrop and 2 otherwise. The backdrops are what is
// tested, so a click on an icon counts where a backdrop lies under it.
int32_t Tile::onInputInfos(const PlayfieldInputEvent& event) {
    if (event.type != "click")
        return 2;
    const rt::Point point(event.stageX, event.stageY);
    for (const auto& bg : m_InfoBkgds) {
        // Backdrops kept for reuse stay in this list while detached; the parent test keeps them
        // from catching clicks.
        if (!bg || !bg->parent() || !bg->visible())
            continue;
        if (bg->hitTest(bg->globalToLocal(point), false)) {
            if (auto me = self())
                PlayfieldServices::get().handleBuildingClick(me);
            return 1;
        }
    }
    return 2;
}

// ---- the native info tip ---------------------------------------------------------------------------

void Tile::removeInfoTipImage() {
    if (!m_InfoTipImage)
        return;
    m_InfoTipImage->removeFromParent(false);
    m_InfoTipImage->dispose();
    m_InfoTipImage = nullptr;
}

void Tile::clearInfo() {
    if (m_InfoTip) {
        Utils::safeRemovaleOfDisplayObject(m_InfoTip.get());
        m_InfoTip = nullptr;
    }
    removeInfoTipImage();
}

void Tile::setSmallInfo(const std::shared_ptr<rt::DisplayObject>& object, const rt::Value& options) {
    // Roll-out hides a tip just when this flag is false, so the small tip stays up while the big
    // one comes and goes with the pointer.
    alwaysShowInfoTip = true;
    clearInfo();
    m_InfoTip = PlayfieldServices::get().createArtSymbol("BuildingInfoSmallMC", tileSmallInfoChildren());
    if (m_InfoTip) {
        m_InfoTip->setMouseEnabled(false);
        m_InfoTip->setMouseChildren(false);
    }
    if (object) {
        object->setX(object->x() + Utils::getObjectVal(options, "addX", 0).toNumber());
        object->setY(object->y() + Utils::getObjectVal(options, "addY", 0).toNumber());
        if (m_InfoTip) {
            if (auto icon = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(m_InfoTip->getChildByName("icon")))
                Utils::removeChildren(icon.get(), 10000);
        }
    }
    checkSetInfoTip();
}

void Tile::setBigInfo(const std::shared_ptr<rt::DisplayObject>& object, std::string_view text) {
    alwaysShowInfoTip = false;
    clearInfo();
    // A mailbox ends up with no tip at all: the old one is gone and checkSetInfoTip returns at
    // once without one.
    if (tileGameData()->action == ACTION_MAILBOX) {
        rt::Log::info(kTileInfoLog, "MAILBOX");
        checkSetInfoTip();
        return;
    }
    PlayfieldServices& services = PlayfieldServices::get();
    auto tip = services.createArtSymbol("HarvestProgressToolTip", tileBigInfoChildren());
    if (!tip)
        return;
    // Starts hidden; showToolTip turns it on at roll-over. checkSetInfoTip copies this state to
    // the image.
    tip->setVisible(false);
    tileSetChildText(*tip, "txtTitle", tileName());
    const bool habitat = m_BuildingTag && m_BuildingTag->type == "habitat";
    tileSetChildVisible(*tip, "txtFinish", !habitat);
    if (!habitat)
        tileSetChildText(*tip, "txtFinish", services.localize("Click to finish now", {}));
    tip->setMouseEnabled(false);
    tip->setMouseChildren(false);
    tileSetChildText(*tip, "txtItemName", std::string(text));
    if (object) {
        object->setX(23);
        object->setY(8);
    }
    // Stored after the texts are filled in, because checkSetInfoTip makes the image from the tip
    // as it is at that moment.
    m_InfoTip = tip;
    checkSetInfoTip();
}

void Tile::updateBigInfo(std::string_view text) {
    if (m_InfoTip && m_InfoTip->name() == "HarvestProgressToolTip")
        tileSetChildText(*m_InfoTip, "txtTimer", std::string(text));
}

// With a cost, or with customGate at 0 or above, the present tip is cleared; with neither it is
// left alone. Only a cost also switches the tile to tips shown on roll-over.
void Tile::setGateInfo() {
    if (!getGateCost().empty())
        alwaysShowInfoTip = false;
    else if (tileGameData()->customGate < 0)
        return;
    // Gates have no tip of their own: the old one goes.
    clearInfo();
}

void Tile::checkSetInfoTip() {
    if (!m_InfoTip)
        return;
    m_InfoTip->setMouseEnabled(false);
    m_InfoTip->setMouseChildren(false);
    // Centres the tip over the tile and sets its lower edge two height units above y. A tip 60
    // wide over x 100 starts at 70.
    m_InfoTip->setX(x - m_InfoTip->width() / 2);
    m_InfoTip->setY(y - Iso::heightOnScreen(2) - m_InfoTip->height());
    // One GPU image per tip, made once and removed with the tip.
    if (!m_InfoTipImage && !m_InfoTip->parent()) {
        auto playfield = Playfield::getInstance();
        if (playfield && playfield->hudLayer) {
            m_InfoTipImage = PlayfieldServices::get().imageOfNativeArt(*m_InfoTip);
            if (m_InfoTipImage)
                playfield->hudLayer->addChild(m_InfoTipImage);
        }
    }
    if (m_InfoTipImage) {
        m_InfoTipImage->setX(m_InfoTip->x());
        m_InfoTipImage->setY(m_InfoTip->y());
        m_InfoTipImage->setVisible(m_InfoTip->visible());
    }
}

// ---- roll-over and tool tip ------------------------------------------------------------------------

void Tile::rollOnEffect(const rt::Value& options) {
    PlayfieldServices& services = PlayfieldServices::get();
    if (hasAnim("hover"))
        playAnim("hover");
    if (services.gameMode() == 15) {
        // Kept in the field because rollOutEffect needs the same value to drop the cursor.
        cursorType = getCursorType();
        services.setTempCursor(cursorType);
    }
    const bool toolTipOnly = Utils::getObjectVal(options, "toolTipOnly", false).toBoolean();
    showToolTip();
    // toolTipOnly holds back just this event; the hover animation and the cursor change happen
    // regardless.
    if (!toolTipOnly && m_Model)
        m_Model->dispatchEventWith("rollOver", true);
}

void Tile::rollOutEffect() {
    // Comes before the test for models, so a tile that has none still gives its cursor back.
    PlayfieldServices::get().dropTempCursor(cursorType);
    if (!m_Models)
        return;
    if (state == 0 && hasAnim("hover")) {
        // Plays the first of these names the tile has, so "close" is used when there is no
        // "unhover", and the unnamed animation comes last.
        for (std::string_view next : {"unhover", "close", ""}) {
            if (hasAnim(next)) {
                playAnim(next);
                break;
            }
        }
    }
    if (tileGameData()->action == ACTION_MAILBOX)
        rt::Log::info(kTileInfoLog, "MAIL AVAILABLE!");
    if (m_InfoTip && !alwaysShowInfoTip) {
        m_InfoTip->setVisible(false);
        if (m_InfoTipImage)
            m_InfoTipImage->setVisible(false);
    }
    if (m_Model)
        m_Model->dispatchEventWith("rollOut", true);
}

void Tile::showToolTip() {
    if (!m_BuildingTag) {
        const auto gd = tileGameData();
        if (gd->action == ACTION_MAILBOX) {
            rt::Log::info(kTileInfoLog, "mailbox!");
        } else if (gd->action == ACTION_GATE) {
            // Both branches clear the gate's tip. This condition matches the tests in setGateInfo,
            // so its early return is not taken from here.
            if (state == 0 && (!getGateCost().empty() || gd->customGate >= 0))
                setGateInfo();
            else
                clearInfo();
        }
    }
    if (m_InfoTip && !alwaysShowInfoTip) {
        m_InfoTip->setVisible(true);
        if (m_InfoTipImage)
            m_InfoTipImage->setVisible(true);
    }
}

bool Tile::hasRollover() const {
    return hasAction() || !tileGameData()->hoverName.empty();
}

// ---- names and diagnostics -------------------------------------------------------------------------

std::string Tile::tileName() const {
    // The upgrade name comes first for tags with a building id, then the tag's own name. A tile
    // that no shared pointer owns skips the first step, since the service needs an owning pointer.
    PlayfieldServices& services = PlayfieldServices::get();
    std::string key;
    if (m_Tag && m_Tag->buildingID != -1) {
        if (auto me = std::const_pointer_cast<Tile>(std::static_pointer_cast<const Tile>(weak_from_this().lock())))
            key = services.upgradeName(me);
    }
    if (key.empty() && m_Tag)
        key = m_Tag->name;
    return services.localize(key, {});
}

std::string Tile::tileNameAndLevel() const {
    // The level is left out without a building tag, for building 412 and for fewer than two
    // upgrades. An upgrades value that is not a vector gives no count, so the level is shown.
    const auto list = m_BuildingTag ? m_BuildingTag->upgrades.as<rt::VectorObject>() : nullptr;
    if (!m_BuildingTag || (list && list->items().size() < 2) || m_BuildingTag->id == 412)
        return tileName();
    // Upgrades count from 0 and the text from 1, so missing building data reads as level 1.
    const int32_t level = buildingData() ? buildingData()->upgrade() : 0;
    return tileName() + " [" + PlayfieldServices::get().localize("building_level", {std::to_string(level + 1)}) + "]";
}

std::string Tile::toString() const {
    return "[Tile " + (m_Tag ? m_Tag->name : std::string()) + " " + std::to_string(id()) + "]";
}

// Gives the screen box with the iso scale taken out, rounded to three places. The upper ends start
// from the rounded lower ends.
std::string Tile::sis() const {
    const double v = Iso::getInvScale();
    const auto num = [](double value) { return rt::num::toString(value); };
    const double minX = MathUtils::round(v * (x + offsetX()), 3);
    const double maxX = MathUtils::round(minX + v * width(), 3);
    const double minY = MathUtils::round(v * (y + offsetY()), 3);
    const double maxY = MathUtils::round(minY + v * height(), 3);
    return tileName() + " luid:" + std::to_string(luid()) + " x: " + num(minX) + "/" + num(maxX) + " y: " + num(minY) +
           "/" + num(maxY);
}

std::string Tile::debugInfo() const {
    return (m_Tag ? m_Tag->name : std::string()) + "/" + std::to_string(luid()) + " x/y:" +
           rt::num::toString(pos.x) + "/" + rt::num::toString(pos.y);
}

} // namespace engine
