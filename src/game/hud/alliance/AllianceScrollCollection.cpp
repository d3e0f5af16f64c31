/*
 * Shows alliances as scrolling rows and opens the tapped one in the alliance window. With an
 * AllianceListBinding bound under "allianceList", rebuildCollection drops the old rows and makes
 * one per alliance. m_Shown is filled alongside the rows, and onClick uses a tapped row's child
 * index to look up its alliance there, so rows and m_Shown must change together and the content
 * must hold nothing but rows. The row items cache their art as a bitmap and take taps as a whole.
 */
#include "game/hud/alliance/AllianceScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/HudManager.h"
#include "game/hud/alliance/AllianceDialog.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/session/Debug.h"
#include "managers/alliance/AllianceVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(AllianceListBinding, "com.vexmoor.game.hud.dialog", rt::Object,
                [](rt::ClassBuilder<AllianceListBinding>& c) { c.reader("length", &AllianceListBinding::length); })
RT_DEFINE_CLASS(AllianceScrollCollection, "com.vexmoor.game.hud.dialog", ScrollCollection,
                [](rt::ClassBuilder<AllianceScrollCollection>&) {})
RT_DEFINE_CLASS(AllianceScrollCollectionItem, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<AllianceScrollCollectionItem>&) {})

namespace {

// One observer shared by all lists, created at first use, so it can be set before any list exists.
AllianceScrollCollection::LayoutObserver& allianceListObserver() {
    static AllianceScrollCollection::LayoutObserver observer;
    return observer;
}

std::shared_ptr<rt::DisplayObject> allianceRowPrepared(std::shared_ptr<rt::DisplayObject> display) {
    if (display) {
        display->setCacheAsBitmap(true);
        if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(display.get()))
            container->setMouseChildren(false);
    }
    return display;
}

} // namespace

rt::Value AllianceListBinding::of(std::vector<AlliancePtr> alliances) {
    return rt::Value(std::make_shared<AllianceListBinding>(std::move(alliances)));
}

// The pointer reaches into the binding itself, so the caller must keep the value alive for as long
// as it reads the list.
const std::vector<AllianceListBinding::AlliancePtr>* AllianceListBinding::alliances(const rt::Value& value) {
    const auto binding = value.as<AllianceListBinding>();
    return binding ? &binding->m_Alliances : nullptr;
}

void AllianceScrollCollection::setLayoutObserver(LayoutObserver observer) {
    allianceListObserver() = std::move(observer);
}

AllianceScrollCollection::AllianceScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

AllianceScrollCollection::~AllianceScrollCollection() = default;

void AllianceScrollCollection::initBehaviour() {
    // The content holds the rows only, so a row's child index is its place in the list.
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

void AllianceScrollCollection::rebuildCollection() {
    removeCollectionElements();
    addCollectionElements();
    if (allianceListObserver())
        allianceListObserver()(*this);
}

void AllianceScrollCollection::addCollectionElements() {
    // The value stays bound while the rows live: the list of the bound value is walked as it is.
    const rt::Value bound = getValue(kListName);
    const auto* list = AllianceListBinding::alliances(bound);
    if (!list)
        return;
    // Pairs with releaseRowLayout below. The loop must not return early, or the layout would stay
    // held.
    holdRowLayout();
    for (const AlliancePtr& alliance : *list) {
        if (!alliance)
            continue;
        auto row = art::ArtLibrary::create(kRowSymbol);
        if (!row) {
            Debug::error("AllianceScrollCollection " + getRootName() + ": no art symbol " + kRowSymbol);
            // A missing symbol would fail for the other alliances too, so the loop ends here, yet
            // the layout is still released and the display updated.
            break;
        }
        // The counter is not reset by a rebuild, so a new row cannot share a variable name with a
        // removed one: after rows alliance0 to alliance2, the next build starts at alliance3.
        row->setName("alliance" + std::to_string(m_RowsMade++));
        addVariable(AllianceBinding::of(alliance), "alliance", row->name());
        row->setX(0);
        // Placed by the number of rows already shown, so a null alliance leaves no gap. With rows
        // 60 high and the spacing of 12, they stand at 0, 72 and 144.
        row->setY(static_cast<double>(m_Shown.size()) * (row->height() + m_YSpacing));
        m_Shown.push_back(alliance);
        addScrollableObject(row);
        HudManager::checkDisplay(row, this, true);
    }
    releaseRowLayout();
    updateDisplay();
}

void AllianceScrollCollection::removeCollectionElements() {
    // The content goes back to its starting height, so the next build is seen from the top.
    if (m_DragObject)
        m_DragObject->setY(m_InitialObjectPosition.y);
    // Walked as a copy, so that taking rows out cannot disturb the loop.
    const auto rowsNow = m_AllScrollObjects;
    holdRowLayout();
    for (const auto& row : rowsNow) {
        if (!art::isSymbol(row.get(), kRowSymbol))
            continue;
        removeVariable("alliance", row->name());
        // The row's element is cleaned up and dropped from m_Children while its display is still
        // in the content.
        if (const auto element = getChildElementByDisplay(row.get())) {
            element->cleanup();
            std::erase(m_Children, element);
        }
        removeScrollableObject(row);
    }
    releaseRowLayout();
    m_ScrollObjectRelativePosition = 0;
    m_Shown.clear();
}

std::vector<std::shared_ptr<rt::DisplayObject>> AllianceScrollCollection::rows() const {
    std::vector<std::shared_ptr<rt::DisplayObject>> found;
    if (auto* content = getDragObjectAsContainer()) {
        for (int32_t index = 0; index < content->numChildren(); ++index)
            found.push_back(content->getChildAt(index));
    }
    return found;
}

void AllianceScrollCollection::setFinalObjects() {
    if (!m_DragObject || !m_MaskObject) {
        ScrollCollection::setFinalObjects();
        return;
    }
    // The base's limit is replaced below: only its window is needed (measuring costs a walk of every row).
    ensureMaskRectangle();
    // Content 900 high in a mask of 400 may scroll by 500 plus the end buffer. Content that fits,
    // buffer included, gives 0 and not a negative limit.
    m_FinalObjectPosition.y = std::max(0.0, m_DragObject->height() - m_MaskObject->height() + kEndScrollBuffer);
}

void AllianceScrollCollection::onClick(rt::Event& event) {
    // Rows switch off mouse handling for their children, so the target is the row and not a text
    // or picture inside it.
    auto* row = dynamic_cast<rt::DisplayObject*>(event.target());
    if (row && art::isSymbol(row, kRowSymbol)) {
        const auto content = childElementBySymbol("MaskParentObjectMC");
        auto* container = content ? content->getDisplayAsContainer() : nullptr;
        if (container && container->contains(row)) {
            const int32_t index = container->getChildIndex(row);
            auto* window = getParentByType<dialog::AllianceDialog>();
            if (window && index >= 0 && static_cast<size_t>(index) < m_Shown.size()) {
                // Held by its own pointer, so the alliance outlives a rebuild that empties m_Shown
                // during the call.
                const AlliancePtr alliance = m_Shown[static_cast<size_t>(index)];
                window->viewAlliance(alliance);
                window->updateDisplay();
            }
        }
    }
    // The base gets the click in every case, whether or not a row was opened.
    ScrollCollection::onClick(event);
}

void AllianceScrollCollection::cleanupInternal() {
    // Rows go first, while the content and the variables they are bound to are still there.
    removeCollectionElements();
    ScrollCollection::cleanupInternal();
}

AllianceScrollCollectionItem::AllianceScrollCollectionItem(DisplayPtr display, HudElement* parent)
    : HudElement(allianceRowPrepared(std::move(display)), parent) {}

AllianceScrollCollectionItem::~AllianceScrollCollectionItem() = default;

} // namespace game::hud
