// The action bar's build: the buttons laid out in a row, the measures, the
// name label, the start positions of the slide and the lunar button.
#include "game/hud/main/TargetTileHud.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/TextUtils.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/session/Debug.h"
#include "managers/buildings/BuildingManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace game::hud {

namespace {

using TargetTileHudBuildBM = managers::BuildingManager;

// Falls back to 1 when the global scale is NaN, infinite, zero or negative. The label placement
// divides by the scale set from this value, so a zero must not get through.
double targetTileHudScale() {
    const double scale = Globals::s_GlobalScale;
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// The bar's content in its own coordinates (its scale left out).
rt::Rectangle targetTileHudOwnBounds(const rt::DisplayObject& display) {
    return display.getBounds(&display);
}

// Whether the player can press the display: it and every parent shown.
bool targetTileHudShown(const rt::DisplayObject* display) {
    // Climbs from the display to the root, since a display marked visible is still unseen when one
    // of its parents is hidden.
    for (; display; display = display->parent()) {
        if (!display->visible())
            return false;
    }
    return true;
}

// The stage bounds of every button of `owner`'s tree (the main HUD's Attack,
// Options, Shop...) the player can press, the bar's own left out.
std::vector<rt::Rectangle> targetTileHudPressable(const HudElement& owner, const HudElement& bar) {
    std::vector<rt::Rectangle> areas;
    const rt::NativeStage* stage = Globals::nativeStage;
    // Without a stage there is no common coordinate space to measure in, so the list stays empty
    // and no button counts as covered.
    if (!stage)
        return areas;
    // Held in a std::function because the lambda has to call itself for nested elements.
    std::function<void(const HudElement&)> walk = [&](const HudElement& element) {
        for (const auto& child : element.children()) {
            // Skipping the bar here also skips its whole subtree, otherwise the row would be found
            // to cover its own buttons.
            if (!child || child.get() == &bar)
                continue;
            const auto* button = dynamic_cast<const ButtonElement*>(child.get());
            // Elements that are not buttons are only searched. A button is treated as a leaf, so
            // nothing below it is looked at.
            if (!button) {
                walk(*child);
                continue;
            }
            // Disabled or hidden buttons are dropped, so the row may lie over them.
            if (button->m_ButtonEnabled && targetTileHudShown(button->getDisplay().get())) {
                const rt::Rectangle area = button->getDisplay()->getBounds(stage);
                if (!area.isEmpty())
                    areas.push_back(area);
            }
        }
    };
    walk(owner);
    return areas;
}

// Any overlap with a single pressable button is enough. The areas and `row` must both be in stage
// coordinates.
bool targetTileHudCovers(const HudElement& owner, const HudElement& bar, const rt::Rectangle& row) {
    const auto areas = targetTileHudPressable(owner, bar);
    return std::any_of(areas.begin(), areas.end(), [&](const rt::Rectangle& area) { return area.intersects(row); });
}

// The widest row centred on the stage, from `top` to `bottom`, that leaves
// every pressable button of the tree uncovered (a button across the middle
// cannot be avoided by narrowing and is left out).
double targetTileHudRoom(const HudElement& owner, const HudElement& bar, double top, double bottom) {
    // The room is measured as the distance from the stage's middle to the nearest obstacle on
    // either side. With a stage of 1000 the middle is 500; a button ending at 200 leaves 300, one
    // starting at 760 leaves 260, so 260 wins and the result is (260 - 8) * 2 = 504. Without a
    // stage the result is 0.
    const double middle = Globals::nativeStage ? Globals::nativeStage->stageWidth() * 0.5 : 0;
    double halfRoom = middle;
    for (const rt::Rectangle& area : targetTileHudPressable(owner, bar)) {
        // Buttons wholly above or below the row cannot collide with it; one that merely touches
        // its edge counts as outside.
        if (area.bottom() <= top || area.y >= bottom)
            continue;
        if (area.x >= middle)
            halfRoom = std::min(halfRoom, area.x - middle);
        else if (area.right() <= middle)
            halfRoom = std::min(halfRoom, middle - area.right());
    }
    // A little air between the row and the buttons beside it.
    constexpr double kGap = 8;
    // Clamped at zero, so a button right beside the middle gives no room rather than a negative
    // width. The caller reads 0 as "do not narrow".
    return std::max(0.0, halfRoom - kGap) * 2;
}

// Looks up the message `tag` with `value` as the single entry of its parameter array.
std::string targetTileHudMsg(std::string_view tag, const std::string& value) {
    auto parameters = rt::Array::create();
    parameters->push(rt::Value(value));
    return managers::LocalizationManager::msg(tag, rt::Value(parameters));
}

} // namespace

// Rebuilds the bar in a fixed order: choose the buttons, lay them out, measure, avoid the HUD's
// other buttons, add the label, then move everything to where the slide starts. The measures are
// taken before the label joins the container, so its box does not widen the row.
void TargetTileHud::createButtons() {
    using BM = TargetTileHudBuildBM;
    m_AllButtons.clear();
    m_UnaffordableCosts.clear();
    m_CurrentFrameCount = 0;
    const TilePtr tile = getTile();
    // A bar without a tile cannot be built, so this throws instead of leaving an empty row.
    if (!tile)
        throw rt::Error("TargetTileHud: the tile variable holds no tile");
    // Fills the container and m_AllButtons; all measuring below depends on it having run.
    chooseButtons(tile);

    double scale = targetTileHudScale();
    m_Display->setScaleX(scale);
    m_Display->setScaleY(scale);

    rt::DisplayObjectContainer& container = *getDisplayAsContainer();
    m_StartButtonPositionsX.clear();
    // Each button starts where the last one ended plus the spacing, cut to a whole number so
    // fractions do not add up along the row. The recorded X values get one entry per child, in
    // child order.
    double runningX = 0;
    double lastWidth = 0;
    for (int index = 0; index < container.numChildren(); ++index) {
        rt::DisplayObject& child = *container.getChildAt(index);
        child.setX(runningX);
        m_StartButtonPositionsX.push_back(child.x());
        lastWidth = child.width();
        runningX = std::trunc(runningX + lastWidth + kButtonSpacingX);
    }

    const rt::Rectangle bounds = targetTileHudOwnBounds(*m_Display);
    // The height stays in the bar's own units plus a margin, with a separate default when no
    // button was made, while the width below is multiplied by the scale.
    m_UnbiasedHeight = bounds.height + (m_AllButtons.empty() ? kNoButtonDefaultHeight : kTileHudSpacingY);
    m_UnbiasedWidth = bounds.width * scale;

    const double count = container.numChildren();
    // Half of what scaling adds to the row, taking the last button's width for all of them. With a
    // width of 80, a scale of 1.5 and 4 buttons it is (120 - 80) * 4 * 0.5 = 80; at scale 1 it is
    // 0.
    double shift = m_AllButtons.empty() ? 0 : std::trunc((lastWidth * scale - lastWidth) * count * 0.5);
    // A row that would cover a button the HUD still offers (six creature
    // slots over Options and Shop) is centred and narrowed to fit between them.
    if (const rt::NativeStage* stage = Globals::nativeStage; stage && m_Parent && bounds.width > 0) {
        const double top = stage->stageHeight() - m_UnbiasedHeight;
        const double bottom = top + bounds.height * scale;
        // Predicts where the row will lie on the stage. With a stage of 1000, an own width of 400,
        // scale 1.5 and shift 80, it runs from 500 - 300 + 80 * 1.5 = 320 to 920.
        const double left = stage->stageWidth() * 0.5 - m_UnbiasedWidth * 0.5 + (bounds.x + shift) * scale;
        const rt::Rectangle row(left, top, bounds.width * scale, bottom - top);
        if (targetTileHudCovers(*m_Parent, *this, row)) {
            // The shift goes first, because the room is worked out for a row centred on the stage.
            shift = 0;
            const double room = targetTileHudRoom(*m_Parent, *this, top, bottom);
            // Only a row wider than the room shrinks: 600 in a room of 504 takes the scale from
            // 1.5 to 1.26, and 400 * 1.26 is 504 again. A room of 0 leaves the scale alone, as it
            // would make the bar vanish.
            if (m_UnbiasedWidth > room && room > 0) {
                scale *= room / m_UnbiasedWidth;
                m_Display->setScaleX(scale);
                m_Display->setScaleY(scale);
                m_UnbiasedWidth = bounds.width * scale;
            }
        }
    }
    // The children and their recorded positions move together. The index is valid because the
    // layout loop stored one entry per child and none has been added since.
    if (shift != 0) {
        for (int index = 0; index < container.numChildren(); ++index) {
            rt::DisplayObject& child = *container.getChildAt(index);
            child.setX(child.x() + shift);
            m_StartButtonPositionsX[static_cast<std::size_t>(index)] += shift;
        }
    }

    // Must follow the measuring and come before the loop below, which leaves the label where it
    // was put.
    createNameLabel(tile);
    addListenersOnButtons();

    m_StartButtonPositionsY.clear();
    if (!m_AllButtons.empty()) {
        const rt::DisplayObject& last = *m_AllButtons.back();
        // Half of the last button's right edge, which is the middle of a row starting at 0. A last
        // button at 240 with width 80 gives 160, so each 80-wide button is stacked at 120,
        // invisible, while the recorded X values still hold its place in the row.
        const double mid = (last.x() + last.width()) * 0.5;
        for (int index = 0; index < container.numChildren(); ++index) {
            const auto child = container.getChildAt(index);
            if (child == m_NameIdentifier)
                continue;
            child->setX(mid - child->width() * 0.5);
            child->setY(kButtonStartY);
            child->setAlpha(0);
            // The label was added last and is skipped, so these entries line up by index with the
            // X positions.
            m_StartButtonPositionsY.push_back(child->y());
        }
    }

    m_AnimationState = kAnimationStateIn;
    listenForFrames(true);
    // Fills in the lunar amount at once instead of leaving it blank until the next tick of the
    // second timer.
    const auto& tag = tile->getBuildingTag();
    if (tag && tag->type == BM::kBuildingTypeHabitat)
        updateLunarButton();
}

std::string TargetTileHud::labelText(const TilePtr& tile) const {
    using BM = TargetTileHudBuildBM;
    using managers::LocalizationManager;
    const auto& tag = tile->getBuildingTag();
    const auto& tileTag = tile->tag();
    const std::string tileName = tileTag ? LocalizationManager::msg(tileTag->name) : std::string();
    // A tile without a building shows its own name, which is empty if it has no tag either.
    if (!tag)
        return tileName;
    const std::string name = LocalizationManager::msg(tag->name);
    const auto& record = tile->buildingData();
    // A building without a record counts as upgrade 0.
    const int32_t upgrade = record ? record->upgrade() : 0;
    const std::string& type = tag->type;
    if (type == BM::kBuildingTypeHabitat) {
        // A level that names no rarity leaves the brackets empty.
        const auto rarity = managers::MonsterRarityManager::getRarityByOrder(upgrade);
        // Habitats are named after the tile, not the building, followed by the rarity.
        return tileName + " [" + (rarity ? rarity->m_Name : std::string()) + "]";
    }
    if (type == BM::kBuildingTypeQuantum || type == BM::kBuildingTypeIncubation ||
        type == BM::kBuildingTypeBreeding)
        return name;
    if (type == BM::kBuildingTypeArena || type == BM::kBuildingTypeCommTower) {
        // An upgrade still to come means the building is not yet repaired, so it is marked broken.
        if (BM::hasUpgrade(tile, -1))
            return name + " [" + LocalizationManager::msg("comm_tower_broken") + "]";
        return name;
    }
    if (type == BM::kBuildingTypeCryo) {
        const auto jobs = BM::getAppointmentDatas(
            tile, BM::kAppointmentTypeDefault, BM::kAppointmentSlotScheduled, BM::kAppointmentSortNone, true);
        // A missing job list counts as zero used slots. Three jobs in a building for ten give
        // "3/10".
        const std::size_t used = jobs ? jobs->size() : 0;
        // The capacity of the building's own job type (the default type names none).
        const int32_t capacity = BM::getAppointmentCapacity(tile, BM::getAppointmentTypeDefaultForTile(tile));
        return name + " [" +
               targetTileHudMsg("cryo_capacity", std::to_string(used) + "/" + std::to_string(capacity)) + "]";
    }
    if (type == BM::kBuildingTypeFusion || type == BM::kBuildingTypeCrystallizer) {
        const auto quality = BM::getCurrentQuality(tile, -1);
        return name + " [" +
               targetTileHudMsg(type == BM::kBuildingTypeFusion ? "max_fuse_level" : "max_crystal_level",
                                quality ? quality->m_Name : std::string()) +
               "]";
    }
    // Upgrades count from 0 but levels are shown from 1, so upgrade 0 reads as level 1.
    return name + " [" + targetTileHudMsg("building_level", std::to_string(upgrade + 1)) + "]";
}

void TargetTileHud::createNameLabel(const TilePtr& tile) {
    rt::DisplayObjectContainer& container = *getDisplayAsContainer();
    m_NameIdentifier = art::ArtLibrary::create("BuildingNameMC");
    if (!m_NameIdentifier) {
        Debug::log("TargetTileHud: no BuildingNameMC in the art; the bar has no name label");
        // The children are searched on this path too, so missing label art does not cost the
        // buttons their step.
        HudManager::searchChildren(&container, this, nullptr);
        return;
    }
    const auto field =
        std::dynamic_pointer_cast<rt::TextField>(m_NameIdentifier->getChildByName("buildingname"));
    const std::string text = labelText(tile);
    if (field) {
        field->setText(text);
        engine::TextUtils::selectWhichTextFormatForTextField(text, *field, false);
    }
    // The label's box is art of its own width: the box, not the text, is
    // centred on the row (measured before the label joins it) and kept on the
    // stage; the bar itself is centred on the stage (updateDisplayInternal).
    const double barWidth = std::trunc(targetTileHudOwnBounds(*m_Display).width);
    // Called before the label joins the bar and again after the search, so a changed width is
    // measured afresh. The left check comes last and wins for a label wider than the stage: with a
    // stage of 500, bar left at 10, scale 1.5, x -40 and width 400, the right check moves x to
    // about -73 and the left check back to about -6.7, which puts the label's start at stage 0.
    const auto placeLabel = [&] {
        double x = barWidth * 0.5 - m_NameIdentifier->width() * 0.5;
        if (const rt::NativeStage* stage = Globals::nativeStage) {
            const double scale = m_Display->scaleX();
            const double barLeft = stage->stageWidth() * 0.5 - m_UnbiasedWidth * 0.5;
            const double right = barLeft + (x + m_NameIdentifier->width()) * scale;
            if (right > stage->stageWidth())
                x -= (right - stage->stageWidth()) / scale;
            const double left = barLeft + x * scale;
            if (left < 0)
                x -= left / scale;
        }
        m_NameIdentifier->setX(x);
    };
    // The negative factor puts the label above the row: a height of 40 gives -60.
    m_NameIdentifier->setY(m_NameIdentifier->height() * -1.5);
    placeLabel();
    m_NameIdentifier->setAlpha(0);
    container.addChild(m_NameIdentifier);

    HudManager::searchChildren(&container, this, nullptr);
    placeLabel();
    // Gives the label's HUD element the text the field now holds, or the computed text when the
    // art has no such field.
    if (const auto label = getChildElementByDisplay(m_NameIdentifier.get()))
        if (const auto name =
                std::dynamic_pointer_cast<HudText>(label->getChildElementByName("buildingname")))
            name->setText(field ? field->text() : text);
    if (field) {
        // Narrowed to its text, the field keeps its middle where the box has it.
        const double middle = field->x() + field->width() * 0.5;
        // With x 10 and width 200 the middle is 110; a text 95 wide makes the field 100 wide and
        // moves it to 60.
        field->setWidth(field->textWidth() + 5);
        field->setX(middle - field->width() * 0.5);
    }
}

void TargetTileHud::updateLunarButtonPerSecond(rt::Event&) {
    updateLunarButton();
}

void TargetTileHud::updateLunarButton() {
    const TilePtr tile = getTile();
    // The timer can call this when the bar has no tile or no lunar button; then there is nothing
    // to update.
    if (!tile || !m_CollectLunarButton)
        return;
    const int32_t amount = managers::BuildingManager::getBuildingHarvest(tile, false, nullptr, false);
    const auto button = std::dynamic_pointer_cast<ButtonElement>(elementOf(m_CollectLunarButton));
    if (!button)
        return;
    const auto text = std::dynamic_pointer_cast<HudText>(button->getChildElementByName("collectionMoney"));
    if (!text)
        return;
    // The button works from an amount of 1 upwards. Its state is compared first, so enable and
    // disable run on a change and not on every tick.
    if (amount >= 1 && !button->m_ButtonEnabled)
        button->enable();
    else if (amount < 1 && button->m_ButtonEnabled)
        button->disable();
    text->setText(std::to_string(amount));
}

} // namespace game::hud
