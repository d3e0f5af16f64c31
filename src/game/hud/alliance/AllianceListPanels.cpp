#include "game/hud/alliance/AllianceListPanels.h"

#include "engine/app/Globals.h"
#include "game/hud/alliance/AllianceScrollCollection.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/session/Debug.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/FocusEvent.h"
#include "rt/events/MouseEvent.h"
#include "rt/platform/NativeStage.h"

#include <string>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(JoinAlliancePanel, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<JoinAlliancePanel>&) {})
RT_DEFINE_CLASS(SearchAlliancesPanel, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<SearchAlliancesPanel>&) {})

using managers::AllianceManager;

namespace {

// As the alliance panel: no keyboard for a hidden panel, no drags for its hidden list.
void allianceListPanelVisible(const HudElement::DisplayPtr& display, bool visible,
                              const std::shared_ptr<AllianceScrollCollection>& list) {
    // An unchanged state returns early, so hiding a panel that is already hidden does not take the
    // focus from whatever holds it by now.
    if (visible == display->visible())
        return;
    display->setVisible(visible);
    if (!visible && Globals::nativeStage)
        Globals::nativeStage->setFocus(nullptr);
    if (list)
        visible ? list->enable() : list->disable();
}

// The reply for a panel that may be gone by then.
template <typename Panel> AllianceManager::AlliancesCallback allianceListReply(Panel& panel) {
    // A pending request does not keep the panel alive. The clean-up state is tested as well,
    // because another owner may still hold a panel that has already been cleaned up.
    const std::weak_ptr<HudElement> self = panel.template sharedAs<HudElement>();
    return [self](const std::vector<std::shared_ptr<managers::AllianceVO>>& list) {
        const auto shown = std::dynamic_pointer_cast<Panel>(self.lock());
        if (shown && !shown->isCleanedUp())
            shown->setAllianceList(list);
    };
}

} // namespace

// ---- the proposed alliances ----

JoinAlliancePanel::JoinAlliancePanel(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

JoinAlliancePanel::~JoinAlliancePanel() = default;

void JoinAlliancePanel::initVariablesInternal() {
    HudElement::initVariablesInternal();
    // The flag is set only when a request really goes out. A player who is in an alliance leaves
    // it false, so a later run of this method can still ask.
    if (m_Asked || AllianceManager::isInAlliance())
        return;
    m_Asked = true;
    AllianceManager::getAlliances(AllianceManager::SORT_FILTER_JOIN, kProposedCount, allianceListReply(*this));
}

std::shared_ptr<AllianceScrollCollection> JoinAlliancePanel::list() const {
    return getChildElementByType<AllianceScrollCollection>();
}

void JoinAlliancePanel::setAllianceList(const std::vector<AlliancePtr>& list) {
    // The new list is bound before the rebuild, so the rows are not rebuilt while the old one is
    // still in place. Without a collection in the art the variable is set and nothing else
    // happens.
    addVariable(AllianceListBinding::of(list), AllianceScrollCollection::kListName);
    if (const auto rows = this->list())
        rows->rebuildCollection();
}

bool JoinAlliancePanel::visible() const {
    return m_Display->visible();
}

void JoinAlliancePanel::setVisible(bool visible) {
    allianceListPanelVisible(m_Display, visible, list());
}

void JoinAlliancePanel::cleanupInternal() {
    removeVariable(AllianceScrollCollection::kListName);
    HudElement::cleanupInternal();
}

// ---- the search ----

SearchAlliancesPanel::SearchAlliancesPanel(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {
    if (auto* container = getDisplayAsContainer()) {
        // Hidden until a reply decides: before the first search there is no result to report.
        if (const auto none = container->getChildByName("noResults"))
            none->setVisible(false);
    }
}

SearchAlliancesPanel::~SearchAlliancesPanel() = default;

void SearchAlliancesPanel::initVariablesInternal() {
    // The wiring is done once. A second run finds m_SearchText set and skips it, which keeps the
    // listeners from being added twice; if the input was not found, the next run tries again.
    if (!m_SearchText) {
        m_SearchText = std::dynamic_pointer_cast<HudText>(getChildElementByName("alliance$name"));
        if (m_SearchText) {
            // No alliance name is longer.
            m_SearchText->setMaxLength(AllianceManager::kAllianceNameMaxLength);
            m_SearchText->onChange([this](rt::Event& event) { onChangeInput(event); });
            // Transparent rather than invisible: gaining focus is what brings the input to alpha
            // 1, so it has to stay there to receive it.
            m_SearchText->getDisplay()->setAlpha(0);
            m_SearchText->getDisplay()->addEventListener(rt::FocusEvent::kFocusIn,
                                                         rt::bind(this, &SearchAlliancesPanel::onInputFocus));
            m_SearchText->getDisplay()->addEventListener(rt::FocusEvent::kFocusOut,
                                                         rt::bind(this, &SearchAlliancesPanel::onInputFocus));
        }
        // Only the first button of this art class becomes the search button.
        for (const auto& child : m_Children) {
            auto button = std::dynamic_pointer_cast<ButtonElement>(child);
            if (button && button->getDisplay()->qualifiedClassName() == "SearchButtonMC") {
                m_SearchButton = button;
                m_SearchButton->addClickFunction([this](rt::MouseEvent& event) { onButtonClick(event); });
                break;
            }
        }
        m_FauxSearchText = std::dynamic_pointer_cast<HudText>(getChildElementByName("fauxInput"));
        if (m_FauxSearchText && m_SearchText)
            m_FauxSearchText->setText(m_SearchText->getText());
    }
    HudElement::initVariablesInternal();
}

std::shared_ptr<AllianceScrollCollection> SearchAlliancesPanel::list() const {
    return getChildElementByType<AllianceScrollCollection>();
}

void SearchAlliancesPanel::onButtonClick(rt::MouseEvent&) {
    if (!m_SearchText)
        return;
    // Start text is not something the player typed, so both texts are replaced before the term is
    // read below.
    if (m_SearchText->textIsStartText()) {
        if (m_FauxSearchText)
            m_FauxSearchText->setText("");
        m_SearchText->setText("");
    }
    // As typed: the server reads the term.
    const std::string term = m_SearchText->getText();
    Debug::log("searching for " + term, 0);
    // A typed "red" goes out as the filter "search~red", with 50 as the count.
    AllianceManager::getAlliances(std::string(kSearchFilter) + term, kSearchCount, allianceListReply(*this));
}

void SearchAlliancesPanel::onChangeInput(rt::Event&) {
    if (m_SearchText && m_FauxSearchText)
        m_FauxSearchText->setText(m_SearchText->getTrimmedText());
}

void SearchAlliancesPanel::onInputFocus(rt::Event& event) {
    const bool focusIn = event.type() == rt::FocusEvent::kFocusIn;
    if (!focusIn && event.type() != rt::FocusEvent::kFocusOut)
        return;
    if (m_FauxSearchText)
        m_FauxSearchText->getDisplay()->setVisible(!focusIn);
    if (m_SearchText)
        m_SearchText->getDisplay()->setAlpha(focusIn ? 1 : 0);
}

void SearchAlliancesPanel::setAllianceList(const std::vector<AlliancePtr>& list) {
    addVariable(AllianceListBinding::of(list), AllianceScrollCollection::kListName);
    if (const auto rows = this->list())
        rows->rebuildCollection();
    // Set on every reply in both directions, so a search with results also takes away the notice
    // left by an empty one before it.
    if (auto* container = getDisplayAsContainer()) {
        if (const auto none = container->getChildByName("noResults"))
            none->setVisible(list.empty());
    }
}

// False as well when the art has no such child.
bool SearchAlliancesPanel::showsNoResults() const {
    auto* container = getDisplayAsContainer();
    const auto none = container ? container->getChildByName("noResults") : nullptr;
    return none && none->visible();
}

bool SearchAlliancesPanel::visible() const {
    return m_Display->visible();
}

void SearchAlliancesPanel::setVisible(bool visible) {
    allianceListPanelVisible(m_Display, visible, list());
}

// Takes off what initVariablesInternal put on, while the elements are still held. Dropping
// m_SearchText afterwards also reopens the guard there, so a later run would wire the panel anew.
void SearchAlliancesPanel::cleanupInternal() {
    if (m_SearchButton)
        m_SearchButton->removeClickFunction();
    m_SearchButton.reset();
    if (m_SearchText) {
        m_SearchText->onChange(nullptr);
        m_SearchText->getDisplay()->removeEventListener(rt::FocusEvent::kFocusIn,
                                                        rt::bind(this, &SearchAlliancesPanel::onInputFocus));
        m_SearchText->getDisplay()->removeEventListener(rt::FocusEvent::kFocusOut,
                                                        rt::bind(this, &SearchAlliancesPanel::onInputFocus));
    }
    m_SearchText.reset();
    m_FauxSearchText.reset();
    removeVariable(AllianceScrollCollection::kListName);
    HudElement::cleanupInternal();
}

} // namespace game::hud
