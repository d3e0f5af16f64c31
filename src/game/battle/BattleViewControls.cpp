// The battle view's controls and overlays: the speed buttons, the element
// wheel, the players' names and the item bar with its cooldown counters.

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/DisposableImage.h"
#include "engine/objects/Model.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleElementWheel.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleItem.h"
#include "game/battle/BattleView.h"
#include "game/battle/TimeActiveSimulation.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/events/Touch.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/events/TouchPhase.h"
#include "gpu2d/filters/ColorMatrixFilter.h"
#include "gpu2d/text/TextField.h"
#include "managers/assets/ModelManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"

#include <cmath>
#include <string>

namespace game::battle {

// Hands back a sprite in every case. If the symbol is unknown or gives no image, the sprite is
// simply empty, so createSpeedButton can scale, place and hook it without a null check.
std::shared_ptr<gpu2d::display::Sprite> BattleView::createSymbolButton(const char* symbolName) {
    auto sprite = std::make_shared<gpu2d::display::Sprite>();
    if (const auto symbol = art::ArtLibrary::create(symbolName)) {
        // The words go in before the art becomes pixels: nothing can change them after.
        managers::LocalizationManager::localizeChildren(*symbol);
        if (auto image = engine::Gpu2DUtils::fromFlashDisplayObject(*symbol))
            sprite->addChild(image);
    }
    return sprite;
}

// ---- speed -----------------------------------------------------------------------------

void BattleView::createSpeedButton() {
    const double s = Globals::s_GlobalScale;
    // Pointers to the member fields let the loop both test and fill them. The speed-one entry has
    // to stay first, because the other two copy its position.
    const std::pair<std::shared_ptr<gpu2d::display::Sprite>*, const char*> buttons[] = {
        {&m_SpeedOneButton, kSpeedOneSymbol},
        {&m_SpeedTwoButton, kSpeedTwoSymbol},
        {&m_SpeedFourButton, kSpeedFourSymbol}};
    for (const auto& [field, symbolName] : buttons) {
        // A button that exists already is left alone, so a repeated call adds no second sprite and
        // no second listener.
        if (*field)
            continue;
        auto button = createSymbolButton(symbolName);
        m_TouchableHud->addChild(button);
        // Scaling comes before placing, since the centring below reads the width after scaling.
        button->setScaleX(button->scaleX() * s);
        button->setScaleY(button->scaleY() * s);
        if (field == &m_SpeedOneButton) {
            button->setX(s_StageWidth * 0.5 - button->width() * 0.5);
            button->setY(s_StageHeight * kSpeedButtonY);
        } else {
            // The three buttons lie on top of one another at the same point, and showSpeedButton
            // lets one of them through at a time.
            button->setX(m_SpeedOneButton->x());
            button->setY(m_SpeedOneButton->y());
        }
        // The handler captures this, so destroyControls has to take it off before the view goes
        // away.
        auto listener =
            button->addEventListener(gpu2d::events::TouchEvent::TOUCH, [this](gpu2d::events::Event& event) {
                if (auto* touch = dynamic_cast<gpu2d::events::TouchEvent*>(&event))
                    onSpeedButtonTouch(*touch);
            });
        // The button is kept as a bare pointer here, valid as long as its field holds the sprite.
        // The list must therefore be emptied before the fields are reset.
        m_SpeedListeners.emplace_back(button.get(), std::move(listener));
        // Hidden at first: showSpeedButton decides which one matches the current speed.
        button->setVisible(false);
        *field = std::move(button);
    }
}

void BattleView::hideSpeedButton() {
    for (const auto* button : {&m_SpeedOneButton, &m_SpeedTwoButton, &m_SpeedFourButton}) {
        if (*button)
            (*button)->setVisible(false);
    }
}

// The simulation's speed is the single source for what is shown. Every button is hidden first,
// then the one for speed 1, 2 or 4 appears; with another speed, or before the buttons are created,
// none does.
void BattleView::showSpeedButton() {
    hideSpeedButton();
    std::shared_ptr<gpu2d::display::Sprite> shown;
    switch (m_Simulation->getBattleSpeed()) {
    case 1:
        shown = m_SpeedOneButton;
        break;
    case 2:
        shown = m_SpeedTwoButton;
        break;
    case 4:
        shown = m_SpeedFourButton;
        break;
    default:
        break;
    }
    if (shown)
        shown->setVisible(true);
}

void BattleView::setSpeedOptionsAvailable(bool available) {
    if (available)
        showSpeedButton();
    else
        hideSpeedButton();
}

// One handler serves the three buttons. It takes the next speed from the simulation, not from the
// button touched, and goes round 1, 2, 4 and back to 1. While a dialog is open, touches are
// ignored.
void BattleView::onSpeedButtonTouch(gpu2d::events::TouchEvent& event) {
    if (managers::DialogManager::hasDialog())
        return;
    auto* button = dynamic_cast<gpu2d::display::DisplayObject*>(event.currentTarget());
    // A change needs a touch that ended on a button still visible, so the press itself and a
    // hidden button do nothing.
    if (!button || !button->visible() || !event.getTouch(button, gpu2d::events::TouchPhase::ENDED, -1))
        return;
    const int32_t speed = m_Simulation->getBattleSpeed();
    // Starts as the current speed, so a value outside 1, 2 and 4 is set again unchanged.
    int32_t next = speed;
    if (speed == 1)
        next = 2;
    else if (speed == 2)
        next = 4;
    else if (speed == 4)
        next = 1;
    m_Simulation->setBattleSpeed(next);
    managers::SoundManager::stopSoundByName("battle_countdown");
    trace("speed " + std::to_string(next));
    // Called after the new speed is set, because it reads the speed back to pick the button.
    showSpeedButton();
}

// ---- wheel and names -----------------------------------------------------------------------

void BattleView::createElementChart() {
    m_ElementChart = std::make_shared<BattleElementWheel>();
    m_DisplayHud->addChild(m_ElementChart);
    // Half the chart's own width is taken off to centre it, as x is its left edge.
    m_ElementChart->setX(s_StageWidth * 0.5 - m_ElementChart->width() * 0.5);
    m_ElementChart->setY(5);
}

rt::Point BattleView::getElementChartPos() const {
    // Gives the middle of the chart, not its corner: at x 100 with a width of 40, the result's x
    // is 120. Without a chart the answer is (0, 0), which a caller can't tell from a real point.
    if (!m_ElementChart)
        return rt::Point(0, 0);
    return rt::Point(m_ElementChart->x() + m_ElementChart->width() * 0.5,
                     m_ElementChart->y() + m_ElementChart->height() * 0.5);
}

// May be called again with new names: each old image is removed before its replacement is made.
// The names are centred at one fifth and four fifths of the stage, so at 200 and 800 on a stage
// 1000 wide.
void BattleView::setPlayersNames(const std::string& first, const std::string& second) {
    const double scale = Globals::s_GlobalScale * kNamesScale;
    const auto place = [&](std::shared_ptr<gpu2d::display::Image>& field, const std::string& text,
                           double centre) {
        if (field) {
            // Dropped before the new texture is tried, so that a failure leaves no name rather
            // than the previous one.
            field->removeFromParent(true);
            field.reset();
        }
        const auto texture = engine::Gpu2DUtils::textureFromText(text, rt::Value::null());
        if (!texture)
            return;
        field = std::make_shared<gpu2d::display::Image>(texture);
        // Placed before scaling: the centring takes the unscaled width.
        field->setX(centre - field->width() * 0.5);
        field->setY(s_StageHeight - kNamesBottom);
        field->setScaleX(field->scaleX() * scale);
        field->setScaleY(field->scaleY() * scale);
    };
    place(m_LeftPlayerName, first, s_StageWidth / 5);
    place(m_RightPlayerName, second, s_StageWidth * 4 / 5);
    // A name whose texture could not be made has a null field and is passed over; the other one
    // still appears.
    for (const auto* name : {&m_LeftPlayerName, &m_RightPlayerName}) {
        if (!*name)
            continue;
        m_PlayersNames->addChild(*name);
        (*name)->setVisible(true);
    }
}

// ---- item bar --------------------------------------------------------------------------

void BattleView::onItemAdded(BattleEvent& event) {
    if (event.m_Item)
        addItem(event.m_Item);
}

void BattleView::onItemRemoved(BattleEvent& event) {
    if (event.m_Item)
        removeItem(event.m_Item);
}

// Adds an icon if the item has a file name, has no icon yet and its model loads. The bar is laid
// out again in any case, since its centring depends on the simulation's item list and not on the
// icons held here.
void BattleView::addItem(const std::shared_ptr<BattleItem>& item) {
    const std::string file = item->getFilename();
    if (!file.empty() && !getItemGraphic(item.get())) {
        auto icon = managers::ModelManager::getModel(file, "", rt::Value::null());
        if (icon) {
            const double side = kItemIconSize * Globals::s_GlobalScale;
            icon->setWidthHeight(side, side, engine::Model::kTargetSizeScaleAspectFit, -1);
            // The entry shares ownership of both item and icon, which keeps the bare pointers from
            // getItemGraphic valid until the entry is erased.
            m_ItemHash.emplace_back(item, icon);
            m_DisplayItems->addChild(icon);
        }
    }
    positionItems();
}

void BattleView::removeItem(const std::shared_ptr<BattleItem>& item) {
    for (auto it = m_ItemHash.begin(); it != m_ItemHash.end(); ++it) {
        if (it->first != item)
            continue;
        // A copy, not a reference: the erase destroys the entry, and the icon is still needed for
        // the two calls after it.
        const auto icon = it->second;
        m_ItemHash.erase(it);
        icon->removeFromParent(false);
        icon->cleanup();
        break;
    }
    removeItemTimer(item.get());
    // Icons move before the counters are checked, because positionTimer places a counter by its
    // icon's position.
    positionItems();
    checkItemTimers();
}

// Places follow the index in the simulation's list. An item without an icon still uses up its
// place and leaves a gap, which keeps the icons in line with getItemAtScreenPosition.
void BattleView::positionItems() {
    const auto& items = m_Simulation->getUsableItems();
    for (size_t index = 0; index < items.size(); ++index) {
        engine::Model* icon = getItemGraphic(items[index].get());
        if (!icon)
            continue;
        const rt::Point point = getScreenPositionForItemIndex(static_cast<int32_t>(index));
        icon->setX(point.x);
        icon->setY(point.y);
    }
}

// One formula for placing and for the touch test, scale included, so that on
// a scaled stage the boxes stay under their icons.
rt::Point BattleView::getScreenPositionForItemIndex(int32_t index) const {
    const double count = static_cast<double>(m_Simulation->getUsableItems().size());
    const double step = kItemSpacingX * Globals::s_GlobalScale;
    // The row is centred on the stage. With a stage 1000 wide, a step of 100 and three items, the
    // places are 400, 500 and 600; with two items they are 450 and 550.
    return rt::Point(s_StageWidth * 0.5 + (index - (count - 1) * 0.5) * step, s_StageHeight - kItemBottom);
}

rt::Point BattleView::getScreenPositionFromItem(const BattleItem* item) const {
    const auto& items = m_Simulation->getUsableItems();
    // Stays -1 for an item that isn't in the list, and the result is then the place one step left
    // of the first item.
    int32_t index = -1;
    for (size_t at = 0; at < items.size(); ++at) {
        if (items[at].get() == item) {
            index = static_cast<int32_t>(at);
            break;
        }
    }
    return getScreenPositionForItemIndex(index);
}

// The inverse of getScreenPositionForItemIndex: turns a point into a list index, or null outside
// the boxes. The boxes touch each other, each one step wide. A change to the layout formula has to
// be made here too.
std::shared_ptr<BattleItem> BattleView::getItemAtScreenPosition(double x, double y) const {
    const auto& items = m_Simulation->getUsableItems();
    if (items.empty())
        return nullptr;
    // Distance below the top edge of the touch band, which is kItemClickY high and centred
    // kItemClickYOffset above the line of the icons.
    const double d = y - (s_StageHeight - kItemBottom - kItemClickYOffset - kItemClickY * 0.5);
    // Written as a negated test so that a NaN coordinate is turned away as well; the same goes for
    // u below.
    if (!(d >= 0) || d > kItemClickY)
        return nullptr;
    const double count = static_cast<double>(items.size());
    const double step = kItemSpacingX * Globals::s_GlobalScale;
    // The last 0.5 moves the box edges onto whole numbers. With three items, a step of 100 and a
    // stage 1000 wide, x = 460 gives -0.4 + 1 + 0.5 = 1.1, so index 1, whose icon is at 500. At x
    // = 650 u is 3 and nothing is hit.
    const double u = (x - s_StageWidth * 0.5) / step + (count - 1) * 0.5 + 0.5;
    if (!(u >= 0) || u >= count)
        return nullptr;
    return items[static_cast<size_t>(std::floor(u))];
}

void BattleView::fadeItem(const BattleItem* item) {
    if (engine::Model* icon = getItemGraphic(item))
        icon->setAlpha(kItemFadedAlpha);
}

void BattleView::unfadeItem(const BattleItem* item) {
    if (engine::Model* icon = getItemGraphic(item))
        icon->setAlpha(1);
}

// Compares addresses and never reads through item, so a pointer to an item already gone just finds
// nothing. Null means the item has no icon.
engine::Model* BattleView::getItemGraphic(const BattleItem* item) const {
    for (const auto& [owner, icon] : m_ItemHash) {
        if (owner.get() == item)
            return icon.get();
    }
    return nullptr;
}

std::shared_ptr<BattleItem> BattleView::getItemFromGraphic(const engine::Model* model) const {
    for (const auto& [owner, icon] : m_ItemHash) {
        if (icon.get() == model)
            return owner;
    }
    return nullptr;
}

// ---- cooldown counters -----------------------------------------------------------------

gpu2d::text::TextField* BattleView::getItemTimer(const BattleItem* item) const {
    for (const auto& [owner, counter] : m_ItemTimers) {
        if (owner.get() == item)
            return counter.get();
    }
    return nullptr;
}

// Adds a counter without looking for an existing one; checkItemTimers makes that test first. The
// returned pointer is owned by m_ItemTimers. "999" stands until updateItemCounters writes the real
// number.
gpu2d::text::TextField* BattleView::addItemTimer(const std::shared_ptr<BattleItem>& item) {
    auto counter = std::make_shared<gpu2d::text::TextField>(kItemCounterSize, kItemCounterSize, "999",
                                                            Battle::kCooldownFontName, kItemCounterFontSize,
                                                            0xFFFFFF, false);
    counter->setBatchable(true);
    m_DisplayItems->addChild(counter);
    m_ItemTimers.emplace_back(item, counter);
    // Works only after the counter is in m_ItemTimers, since positionTimer looks it up there.
    positionTimer(item.get());
    if (engine::Model* icon = getItemGraphic(item.get())) {
        auto darken = std::make_shared<gpu2d::filters::ColorMatrixFilter>();
        // The icon stays dark as long as its counter exists; removeItemTimer clears the filter.
        darken->adjustBrightness(kItemCooldownBrightness);
        icon->setFilter(std::move(darken));
    }
    return counter.get();
}

void BattleView::positionTimer(const BattleItem* item) {
    engine::Model* icon = getItemGraphic(item);
    gpu2d::text::TextField* counter = getItemTimer(item);
    if (!icon || !counter)
        return;
    // The counter's middle is laid on the icon's point, hence half its size off each way.
    counter->setX(icon->x() - counter->width() * 0.5);
    counter->setY(icon->y() - counter->height() * 0.5);
}

void BattleView::checkItemTimers() {
    // A copy: addItemTimer does not touch the icons, but keep the walk plain.
    const auto icons = m_ItemHash;
    for (const auto& [item, icon] : icons) {
        // Starts counters but does not end them: that is the work of updateItemCounters. Existing
        // ones are just put back over their icons.
        if (!getItemTimer(item.get()) && m_Simulation->getItemCooldown(item) != 0)
            addItemTimer(item);
        positionTimer(item.get());
    }
}

void BattleView::updateItemCounters() {
    // Removal changes the list: walk a copy.
    const auto counters = m_ItemTimers;
    for (const auto& [item, counter] : counters) {
        const int32_t cooldown = m_Simulation->getItemCooldown(item);
        // Divides by 30 and rounds up: 1 and 30 both give "1", 31 gives "2". The counter thus
        // never reads 0; at zero or below it is removed.
        if (cooldown >= 1)
            counter->setText(std::to_string((cooldown + 29) / 30));
        else
            removeItemTimer(item.get());
    }
}

void BattleView::removeItemTimer(const BattleItem* item) {
    for (auto it = m_ItemTimers.begin(); it != m_ItemTimers.end(); ++it) {
        if (it->first.get() != item)
            continue;
        const auto counter = it->second;
        m_ItemTimers.erase(it);
        counter->removeFromParent(true);
        // The erase may have dropped the last owner of the item, so from here on it serves as an
        // address to compare and must not be read.
        if (engine::Model* icon = getItemGraphic(item))
            icon->setFilter(nullptr);
        return;
    }
}

// Undoes what the create and add methods built and leaves the fields null and the lists empty, so
// a second call finds nothing to do.
void BattleView::destroyControls() {
    // Listeners go first, while the bare button pointers still have live sprites behind them.
    for (auto& [button, listener] : m_SpeedListeners)
        button->removeEventListener(gpu2d::events::TouchEvent::TOUCH, listener);
    m_SpeedListeners.clear();
    for (auto* button : {&m_SpeedOneButton, &m_SpeedTwoButton, &m_SpeedFourButton}) {
        if (*button) {
            (*button)->removeFromParent(true);
            button->reset();
        }
    }
    if (m_ElementChart) {
        m_ElementChart->removeFromParent(false);
        m_ElementChart->cleanup();
        m_ElementChart.reset();
    }
    for (auto* name : {&m_LeftPlayerName, &m_RightPlayerName}) {
        if (*name) {
            (*name)->removeFromParent(true);
            name->reset();
        }
    }
    // Ends because each call erases one entry. It runs before the icons are dropped, so that
    // removeItemTimer can still find each icon and clear its filter.
    while (!m_ItemTimers.empty())
        removeItemTimer(m_ItemTimers.back().first.get());
    for (auto& [item, icon] : m_ItemHash) {
        icon->removeFromParent(false);
        icon->cleanup();
    }
    m_ItemHash.clear();
}

} // namespace game::battle
