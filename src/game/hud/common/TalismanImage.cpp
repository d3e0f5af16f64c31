/*
 * Decides on every display update whether to show a real talisman with claws, a faded picture for
 * a required rarity, or no claws at all. The decision is passed on through the element's own
 * "centerSelectItem" binding, which is dropped and made anew each time. The claws are built on
 * first need, then reused or hidden, and taken away only for the faded picture. The base update
 * comes last, when the binding is settled.
 */
#include "game/hud/common/TalismanImage.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudImage.h"
#include "managers/loot/LootManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/lang/ClassRegistry.h"

#include <algorithm>

namespace game::hud {

namespace {

constexpr const char* kTalismanImageLog = "HudManager";
// The claws are drawn for a 250-unit talisman and overhang it by 10 units a side.
constexpr double kTalismanImageArtHeight = 250;
constexpr double kTalismanImageOverhang = 10;

} // namespace

RT_DEFINE_CLASS(TalismanImage, "com.vexmoor.game.hud.common", HudElement,
                [](rt::ClassBuilder<TalismanImage>&) {})

void TalismanImage::updateDisplayInternal() {
    // An earlier pass may have left the picture faded, so it returns to full strength before the
    // case is chosen.
    const auto image = getChildElementByType<HudImage>();
    if (image) {
        image->getDisplay()->setFilters({});
        image->getDisplay()->setAlpha(1);
    }
    // This must come before the lookups below: the talisman bound by the last pass would otherwise
    // be found as the selected one and hide a change of "talisman".
    removeVariable(HudVariableManager::kValueCenterSelectItem);
    setClawsVisible(true);

    // With its own binding gone, "centerSelectItem" is found on the ancestors only.
    const int32_t requiredRarity = getValue(HudVariableManager::kValueTalismanRarity).toInt32();
    const auto selected = getValue(HudVariableManager::kValueCenterSelectItem).as<tracked::TalismanDataVO>();
    const auto talisman = getValue(HudVariableManager::kValueTalisman).as<tracked::TalismanDataVO>();
    if (selected) {
        updateClaws();
    } else if (talisman) {
        // Bound before the claws are built or refreshed, so that their jewels can already find the
        // talisman.
        addVariable(rt::Value(talisman), HudVariableManager::kValueCenterSelectItem);
        updateClaws();
    } else if (requiredRarity < 1) {
        // The claws are only hidden here, not removed, so a later talisman shows the same ones
        // again.
        setClawsVisible(false);
    } else {
        removeClaws();
        // A rarity the catalogue lacks has no picture.
        if (const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(requiredRarity))) {
            // The picture is faded even if no loot, and so no file name, is found for the rarity.
            if (const auto loot = managers::LootManager::getTalismanLootByRarity(rarity->m_Id))
                addVariable(rt::Value(loot->getFilename()), HudVariableManager::kValueCenterSelectItem);
        }
        if (image)
            image->getDisplay()->setAlpha(kPlaceholderAlpha);
    }
    HudElement::updateDisplayInternal();
}

// Scale and position are set only when the claws are built. While at least one claw exists, later
// calls just update the claws' elements; if both failed to be created, the next call tries again.
void TalismanImage::updateClaws() {
    const auto image = getChildElementByType<HudImage>();
    if (m_LeftClaw || m_RightClaw) {
        for (const DisplayPtr& claw : {m_LeftClaw, m_RightClaw}) {
            if (!claw)
                continue;
            if (const ElementPtr element = getChildElementByDisplay(claw.get()))
                element->updateDisplay();
        }
        return;
    }
    const double imageWidth = image ? image->m_Width : 100;
    const double imageHeight = image ? image->m_Height : 100;
    // An image 125 high gives a scale of 0.5, so each claw sticks out 5 units at its side. Without
    // an image the size of 100 gives 0.4 and 4 units.
    const double scale = imageHeight / kTalismanImageArtHeight;
    m_LeftClaw = addClaw(kLeftClawSymbol, "leftClaw", scale);
    m_RightClaw = addClaw(kRightClawSymbol, "rightClaw", scale);
    if (m_LeftClaw) {
        // addClaw has already set the scale when width and height are read here. Subtracting the
        // claw's height puts its lower edge level with the image's.
        m_LeftClaw->setX(-kTalismanImageOverhang * scale);
        m_LeftClaw->setY(imageHeight - m_LeftClaw->height());
        HudManager::checkDisplay(m_LeftClaw, this, true);
    }
    if (m_RightClaw) {
        m_RightClaw->setX(imageWidth - m_RightClaw->width() + kTalismanImageOverhang * scale);
        m_RightClaw->setY(imageHeight - m_RightClaw->height());
        HudManager::checkDisplay(m_RightClaw, this, true);
    }
}

// Returns null, after logging, both when the symbol can't be created and when the display is no
// container; callers must check the result.
TalismanImage::DisplayPtr TalismanImage::addClaw(const char* symbol, const char* name, double scale) {
    auto* container = getDisplayAsContainer();
    DisplayPtr claw = container ? art::ArtLibrary::create(symbol) : nullptr;
    if (!claw) {
        rt::Log::error(kTalismanImageLog, "TalismanImage: no art symbol " + std::string(symbol) + " at " +
                                              getRootName() + "; the talisman shows without it");
        return nullptr;
    }
    claw->setName(name);
    claw->setScaleX(scale);
    claw->setScaleY(scale);
    container->addChild(claw);
    return claw;
}

void TalismanImage::setClawsVisible(bool isVisible) {
    for (const DisplayPtr& claw : {m_LeftClaw, m_RightClaw}) {
        if (claw)
            claw->setVisible(isVisible);
    }
}

void TalismanImage::removeClaws() {
    // The loop runs over copies of the two pointers, and the local element pointer is still held
    // after the erase, so cleanup runs on an element that has already left the child list.
    for (const DisplayPtr& claw : {m_LeftClaw, m_RightClaw}) {
        if (!claw)
            continue;
        const ElementPtr element = getChildElementByDisplay(claw.get());
        if (element) {
            m_Children.erase(std::remove(m_Children.begin(), m_Children.end(), element), m_Children.end());
            element->cleanup();
        }
        engine::Utils::safeRemovaleOfDisplayObject(claw.get());
    }
    // updateClaws takes null claws as the sign to build new ones.
    m_LeftClaw = nullptr;
    m_RightClaw = nullptr;
}

void TalismanImage::cleanupInternal() {
    removeVariable(HudVariableManager::kValueCenterSelectItem);
    HudElement::cleanupInternal();
}

} // namespace game::hud
