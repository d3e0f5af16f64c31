/*
 * Builds one element's icons a few at a time and arranges them in a grid. The constructor measures
 * the grid from the template icons; later updateBeasts either starts the building or, once it is
 * finished, runs the layout. A frame listener walks the sorted species, binds each stage's
 * variables and creates its icon, which later reports its loaded portrait back for the list's bar.
 * Created icons stay in m_AllBeastsInList, so a filter change only takes them off and places them
 * again.
 */
#include "game/hud/pets/BeastsByType.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/pets/BeastTypesScrollList.h"
#include "game/session/Debug.h"
#include "rt/app/Clock.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <array>

namespace game::hud {

namespace {

constexpr const char* kHeaderName = "beastType";
constexpr int32_t kRarityOrders = 6;

} // namespace

RT_DEFINE_CLASS(BeastsByType, "com.vexmoor.game.hud.pets", HudElement, [](rt::ClassBuilder<BeastsByType>&) {})

BeastsByType::BeastsByType(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {
    // The art is converted in constructed(), after this: the templates are gone by then.
    setupBeasts(m_Display);
}

BeastsByType::~BeastsByType() { stopCreating(); }

void BeastsByType::constructed() {
    HudElement::constructed();
    // Needs the pet list, which the owner binds before creating the row. Until this runs the total
    // is NaN, and no loaded count compares as greater than or equal to that.
    m_AllBeastsOfType = calcualteBeastsByType();
}

void BeastsByType::initVariablesInternal() { HudElement::initVariablesInternal(); }

std::vector<std::shared_ptr<engine::MonsterTag>> BeastsByType::petList() const {
    std::vector<std::shared_ptr<engine::MonsterTag>> species;
    const rt::Value list = getValue(HudVariableManager::kValuePetList);
    auto add = [&](const rt::Value& item) {
        // Items that are not species are skipped, so the callers can use each entry without a null
        // check.
        if (auto tag = item.as<engine::MonsterTag>())
            species.push_back(std::move(tag));
    };
    if (const auto array = list.as<rt::Array>()) {
        for (uint32_t index = 0; index < array->length(); ++index)
            add(array->at(index));
    } else if (const auto vector = list.as<rt::VectorObject>()) {
        for (const rt::Value& item : vector->items())
            add(item);
    }
    return species;
}

double BeastsByType::calcualteBeastsByType() const {
    double count = 0;
    // Adds up stages, not species: three species with 3 stages, 2 stages and no stage list give 5.
    // The list's bar waits for that many loaded portraits.
    for (const auto& species : petList())
        count += species->m_Evos ? species->m_Evos->length() : 0;
    return count;
}

void BeastsByType::setupBeasts(const DisplayPtr& display) {
    m_DisplaysPerRow = 0;
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(display.get());
    if (!container)
        return;
    bool spacingLogged = false;
    // The index moves on only past children that stay. Removing a template shifts the next child
    // into its place, so advancing there too would skip one.
    for (int index = 0; index < container->numChildren();) {
        const auto& icon = container->getChildAt(index);
        if (!art::isSymbol(icon.get(), kIconSymbol)) {
            ++index;
            continue;
        }
        ++m_DisplaysPerRow;
        // The first template's corner becomes the grid's origin, cut to whole units.
        if (m_DisplayOffsetX == 0 && m_DisplaysPerRow == 1) {
            m_DisplayOffsetX = static_cast<int32_t>(icon->x());
            m_DisplayOffsetY = static_cast<int32_t>(icon->y());
        }
        if (m_DisplaySpacingX == 0 && m_DisplaysPerRow >= 2) {
            if (index + 1 < container->numChildren()) {
                const auto& next = container->getChildAt(index + 1);
                // The gaps come from the second template and the child after it, and are positive
                // when that child lies one column right and one line up. With the icon at (100,
                // 90), the next at (190, 0) and both 80 by 80, they are 190 - 100 - 80 = 10 and 90
                // - (0 + 80) = 10.
                m_DisplaySpacingX = static_cast<int32_t>(next->x() - icon->x() - icon->width());
                m_DisplaySpacingY = static_cast<int32_t>(icon->y() - (next->y() + next->height()));
            } else if (!spacingLogged) {
                // The art lacks the cell that gives the gaps; the icons then touch.
                spacingLogged = true;
                Debug::error("BeastsByType: the second template icon has no child after it; spacings stay 0");
            }
        }
        // Removal comes last because the measuring above still needs this icon and its neighbour
        // at their indexes.
        container->removeChildAt(index);
    }
}

int32_t BeastsByType::sortMonsterTagsByRarity(const engine::MonsterTag& a, const engine::MonsterTag& b) {
    const int32_t oa = managers::MonsterRarityManager::getRarityOrder(rt::Value(a.rarityId));
    const int32_t ob = managers::MonsterRarityManager::getRarityOrder(rt::Value(b.rarityId));
    // A three-way result: orders 3 and 1 give 1, 1 and 3 give -1, equal orders give 0. The sort in
    // createBeastList treats only the negative case as "comes before".
    if (ob < oa)
        return 1;
    return oa == ob ? 0 : -1;
}

void BeastsByType::updateBeasts() {
    if (m_BeastListCreated)
        updateBeastList();
    else
        createBeastList();
    updateDisplay();
}

void BeastsByType::createBeastList() {
    // The list calls updateBeasts on each selection, so this can run again during a build;
    // starting over would drop the icons made so far.
    if (m_EnterFrameListener)
        return;
    m_AllBeastsInList.clear();
    m_AllCreatedBeastProfiles = 0;
    m_CreatedBeastProfiles = 0;
    m_SortedSpecies = petList();
    // The sort must be stable, or species of equal rarity could change places.
    std::stable_sort(m_SortedSpecies.begin(), m_SortedSpecies.end(),
                     [](const auto& a, const auto& b) { return sortMonsterTagsByRarity(*a, *b) < 0; });
    const std::string slot = getValue(HudVariableManager::kValueSlot).toString();
    if (const auto header = getChildElementByName(kHeaderName)) {
        // The slot's element name, such as "flora", serves as the message key of the header text.
        if (auto* text = dynamic_cast<HudText*>(header.get()))
            text->setText(managers::LocalizationManager::msg(slot));
    }
    m_EnterFrameListener = m_Display->addEventListener(rt::Event::kEnterFrame,
                                                       [this](rt::Event& event) { createBeastIconsOverTime(event); });
}

void BeastsByType::stopCreating() {
    if (!m_EnterFrameListener)
        return;
    m_Display->removeEventListener(m_EnterFrameListener);
    m_EnterFrameListener = 0;
}

void BeastsByType::createBeastIconsOverTime(rt::Event&) {
    const int start = rt::getTimer();
    // The clock is read between species only, so one with many stages can run past the 20 ms. The
    // rest waits for the next frame.
    while (rt::getTimer() - start < kTimePerFrame) {
        // m_CreatedBeastProfiles is the position in the sorted species and carries over between
        // frames. m_AllCreatedBeastProfiles is a separate count of loaded portraits. An empty row
        // ends here on its first frame.
        if (m_CreatedBeastProfiles >= static_cast<int32_t>(m_SortedSpecies.size())) {
            stopCreating();
            m_BeastListCreated = true;
            return;
        }
        const auto& species = m_SortedSpecies[static_cast<std::size_t>(m_CreatedBeastProfiles)];
        const uint32_t stages = species->m_Evos ? species->m_Evos->length() : 0;
        for (uint32_t stage = 0; stage < stages; ++stage) {
            DisplayPtr icon = art::ArtLibrary::create(kIconSymbol);
            if (!icon) {
                Debug::error("BeastsByType: no art symbol BeastJournalIconMC");
                break;
            }
            // Unique names keep each icon's bindings apart.
            icon->setName("beast" + std::to_string(m_AllBeastsInList.size()));
            // Species and stage are bound before checkDisplay, because the new icon reads both to
            // choose its portrait and its look.
            addVariable(rt::Value(species), HudVariableManager::kValueMonsterTag, icon->name());
            addVariable(rt::Value(static_cast<int32_t>(stage)), HudVariableManager::kValueIndex, icon->name());
            HudManager::checkDisplay(icon, this, true);
            // The icon is kept here but not yet added to the row's display; updateBeastList does
            // that.
            m_AllBeastsInList.push_back(std::move(icon));
        }
        ++m_CreatedBeastProfiles;
    }
}

bool BeastsByType::getFlagFromElementName(const std::string& name) const {
    const auto& order = BeastTypesScrollList::elementsInOrder();
    const auto found = std::find(order.begin(), order.end(), name);
    if (found == order.end())
        return false;
    // True means that this row's element is not the selected one. For slot "flora", at position 2,
    // a "monsterElement" of 2 gives false and 3 gives true. An unknown name gives false, so its
    // row is not emptied.
    return static_cast<int32_t>(found - order.begin()) !=
           getValue(HudVariableManager::kValueMonsterElement).toInt32();
}

void BeastsByType::updateBeastList() {
    const uint32_t mask = getValue(HudVariableManager::kValueRarityMask).toUint32();
    std::array<bool, kRarityOrders> hidden{};
    // A set bit shows its rarity order and a mask of 0 shows all. Mask 5, binary 101, shows orders
    // 0 and 2 and hides 1, 3, 4 and 5.
    for (int32_t order = 0; order < kRarityOrders; ++order)
        hidden[static_cast<std::size_t>(order)] = mask != 0 && (mask & (1u << order)) == 0;
    const bool rowEmpty = getFlagFromElementName(getValue(HudVariableManager::kValueSlot).toString());
    auto* container = getDisplayAsContainer();
    int32_t row = -1;
    int32_t column = 0;
    std::shared_ptr<engine::MonsterTag> previous;
    for (const auto& icon : m_AllBeastsInList) {
        // Each icon comes off before any check, so one shown by the last pass disappears if the
        // filter now hides it. On the first pass the icons have no parent yet.
        if (icon->parent() && container)
            container->removeChild(icon);
        const ElementPtr element = getChildElementByDisplay(icon.get());
        const auto species =
            element ? element->getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>() : nullptr;
        if (!species || rowEmpty || !container)
            continue;
        const int32_t order = managers::MonsterRarityManager::getRarityOrder(rt::Value(species->rarityId));
        // The range check protects the array index; a rarity order outside 0 to 5 has no bit in
        // the mask and stays visible.
        if (order >= 0 && order < kRarityOrders && hidden[static_cast<std::size_t>(order)])
            continue;
        // Stages of a species follow each other in the list, so a change of name starts a new
        // line. The line advances only for icons that are shown, so hidden species leave no gap.
        if (!previous || previous->name != species->name) {
            ++row;
            column = 0;
        }
        // With an offset of 10, a gap of 5 and icons 80 wide, column 2 lies at 10 + 2 * (5 + 80) =
        // 180.
        icon->setX(m_DisplayOffsetX + column * (m_DisplaySpacingX + icon->width()));
        icon->setY(m_DisplayOffsetY + row * (m_DisplaySpacingY + icon->height()));
        container->addChild(icon);
        ++column;
        previous = species;
    }
}

void BeastsByType::cleanupInternal() {
    HudElement::cleanupInternal();
    // Ends a build that is still under way, so no later frame adds icons or variables to a row
    // that has been cleaned up.
    stopCreating();
    for (const auto& icon : m_AllBeastsInList) {
        // The icon names are the keys the bindings were made under, so the icons must still be in
        // the list here.
        removeVariable(HudVariableManager::kValueMonsterTag, icon->name());
        removeVariable(HudVariableManager::kValueIndex, icon->name());
    }
}

} // namespace game::hud
