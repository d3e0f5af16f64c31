/*
 * Works out how one portrait looks and reacts from the bound species, the bound stage and what the
 * player has seen or owned. Initialisation picks the badge frame, the filter and, for a lone icon,
 * a click listener. A load event later triggers the flattening, which also reports to the parent
 * row, whose count moves the list's loading bar. Taps arrive through the icon's own listener or
 * through onProfileClick from the list; for an owned stage both end in showPetInfo.
 */
#include "game/hud/pets/BeastJournalIcon.h"

#include "engine/app/Globals.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/ElementVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/pets/BeastTypesScrollList.h"
#include "game/hud/pets/BeastsByType.h"
#include "game/player/Player.h"
#include "rt/display/Bitmap.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/image/BitmapData.h"
#include "rt/platform/NativeStage.h"

#include <array>

namespace game::hud {

namespace {

constexpr const char* kClickEvent = "click";
constexpr const char* kNoBadgeLabel = "none";

} // namespace

RT_DEFINE_CLASS(BeastJournalIcon, "com.vexmoor.game.hud.pets", HudElement,
                [](rt::ClassBuilder<BeastJournalIcon>& c) {
                    c.reader("getHudFilename", &BeastJournalIcon::getHudFilename);
                })

const std::vector<double>& BeastJournalIcon::desaturateMatrix() {
    // Each row of five makes one output channel from red, green, blue, alpha and an offset. The
    // three colour rows are equal, so the result is grey: (200, 100, 50) gives 0.3 * 350 = 105 in
    // each channel. The last row passes alpha through, so the outline stays.
    static const std::vector<double> matrix = {0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0,
                                               0.3, 0.3, 0.3, 0, 0, 0,   0,   0,   1, 0};
    return matrix;
}

const std::vector<double>& BeastJournalIcon::darkenMatrix() {
    // Only alpha keeps a factor of 1; red, green and blue become 0, so visible pixels turn black
    // and transparent ones stay transparent.
    static const std::vector<double> matrix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    return matrix;
}

const std::shared_ptr<rt::ColorMatrixFilter>& BeastJournalIcon::desaturateFilter() {
    // Built on the first call; after that the same instance serves every icon that asks for it.
    static const auto filter = rt::ColorMatrixFilter::create(desaturateMatrix());
    return filter;
}

const std::shared_ptr<rt::ColorMatrixFilter>& BeastJournalIcon::darkenFilter() {
    static const auto filter = rt::ColorMatrixFilter::create(darkenMatrix());
    return filter;
}

BeastJournalIcon::BeastJournalIcon(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {
    // Registered before the art below is converted, so a portrait already loaded is not missed.
    m_LoadedListener = m_Display->addEventListener(HudImage::kHudImageFinishedLoading,
                                                   [this](rt::Event& event) { convertToBitmap(event); });
    // With mouse children off, a tap anywhere on the icon has the icon itself as its target, which
    // the symbol check in BeastTypesScrollList::onClick relies on.
    if (auto* container = getDisplayAsContainer())
        container->setMouseChildren(false);
}

BeastJournalIcon::~BeastJournalIcon() {
    // The callback captures this, so a listener still waiting for its portrait has to go before
    // the icon does. After convertToBitmap the id is 0 and nothing is left to remove.
    if (m_LoadedListener)
        m_Display->removeEventListener(m_LoadedListener);
}

void BeastJournalIcon::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    HudElement::initVariablesInternal();
}

std::string BeastJournalIcon::getHudFilename() const {
    const auto species = getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>();
    if (!species)
        return {};
    return species->getHudFilenamePortrait(getValue(HudVariableManager::kValueIndex).toInt32(), 0);
}

bool BeastJournalIcon::isOwned() const {
    const auto species = getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>();
    const auto& player = game::Player::player();
    // Without a species or a player the answer is false, so a tap then takes the path of a stage
    // that is not owned.
    return species && player &&
           player->hasOwnedMonsterByIdAndEvolution(species->id,
                                                   getValue(HudVariableManager::kValueIndex).toInt32());
}

void BeastJournalIcon::initCompletedInternal() {
    HudElement::initCompletedInternal();
    const auto species = getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>();
    if (!species)
        return;
    const int32_t evo = getValue(HudVariableManager::kValueIndex).toInt32();
    const auto& player = game::Player::player();
    const bool seen = player && player->hasSeenMonsterByIdAndEvolution(species->id, evo);
    const bool owned = player && player->hasOwnedMonsterByIdAndEvolution(species->id, evo);
    // Either flag is enough for the badge, so an owned stage shows it even if its seen flag is not
    // set.
    showElement(seen || owned);
    if (owned) {
        initButton();
    } else if (seen) {
        // The filter sits on the whole display, so badge and portrait turn grey together.
        m_Display->setFilters({desaturateFilter()});
    } else if (const auto image = getChildElementByType<HudImage>()) {
        // Only the image child is blackened; the rest of the clip, already sent to frame "none",
        // keeps its colours.
        image->getDisplay()->setFilters({darkenFilter()});
    }
}

void BeastJournalIcon::initButton() {
    // Inside a row the list routes taps; only a lone icon listens itself.
    if (getParentByType<BeastsByType>())
        return;
    m_ClickListening = true;
    addEventListener(kClickEvent, [this](rt::Event& event) { showPetInfo(event); });
}

void BeastJournalIcon::showElement(bool show) {
    auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get());
    if (!clip)
        return;
    if (!show) {
        clip->gotoAndStop(kNoBadgeLabel);
        return;
    }
    const auto species = getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>();
    if (!species)
        return;
    const auto element = managers::ElementManager::getElementById(species->elementId);
    if (!element)
        return;
    // The element names double as frame labels. An element with another name leaves the clip on
    // its current frame.
    static constexpr std::array<const char*, 6> kBadges = {"snow", "flame", "flora", "terra", "lightning", "aquatic"};
    for (const char* badge : kBadges) {
        if (element->m_Name == badge) {
            clip->gotoAndStop(badge);
            return;
        }
    }
}

void BeastJournalIcon::convertToBitmap(rt::Event&) {
    // Flattening is a one-time step: a second load event would draw the bitmap into another bitmap
    // and count this icon twice in its row.
    if (m_LoadedListener) {
        m_Display->removeEventListener(m_LoadedListener);
        m_LoadedListener = 0;
    }
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    const int width = static_cast<int>(m_Display->width());
    const int height = static_cast<int>(m_Display->height());
    // The sizes are cut to whole pixels, so a width of 0.6 counts as 0. The art then stays as it
    // is, but the row is still told below, so its count does not stall.
    if (width > 0 && height > 0) {
        auto data = rt::BitmapData::create(width, height, true, 0);
        // The snapshot has to come before removeChildren, because the children are what it draws.
        data->draw(*m_Display);
        container->removeChildren();
        container->addChild(rt::Bitmap::create(data, "auto", false));
    }
    if (auto* row = dynamic_cast<BeastsByType*>(m_Parent))
        row->onBeastJournalImageLoaded();
}

void BeastJournalIcon::onProfileClick(rt::Event& event) {
    if (isOwned()) {
        showPetInfo(event);
        return;
    }
    // The list has switched scrolling off and is waiting for this event when it calls here;
    // without it, a tap on a stage that is not owned would leave the list still.
    if (Globals::nativeStage) {
        rt::Event finished(BeastTypesScrollList::kFinishedViewingEvent, false, false);
        Globals::nativeStage->dispatchEvent(finished);
    }
}

void BeastJournalIcon::showPetInfo(rt::Event&) {
    const auto species = getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>();
    if (!species || !isOwned())
        return;
    HudCreationManager::beastInfoDialog(species, getValue(HudVariableManager::kValueIndex).toInt32());
}

void BeastJournalIcon::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo);
    if (m_ClickListening) {
        m_ClickListening = false;
        // The element drops its own listeners with its clean-up.
    }
    HudElement::cleanupInternal();
}

} // namespace game::hud
