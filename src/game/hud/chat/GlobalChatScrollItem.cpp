/*
 * Keeps one chat row in step with its message and its author. Construction finds the row's parts
 * once, initialisation asks for the author's summary, and each redraw settles the mascot and the
 * title. The summary may be at hand or arrive later through setAuthorInfo, which binds it and
 * redraws. New text and title changes both lead to onSetText, which fits the background and tells
 * the parent list when the row outgrows its first height. That height and the background's colours
 * are shared by the rows, taken from the first row that has a background.
 */
#include "game/hud/chat/GlobalChatScrollItem.h"

#include "art/SymbolInstance.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/chat/GlobalChatBindings.h"
#include "game/hud/chat/GlobalChatScrollCollection.h"
#include "game/hud/common/HudText.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "managers/ui/PlayerTitleManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(GlobalChatScrollItem, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<GlobalChatScrollItem>&) {})

using managers::vo::GlobalChatMessageVO;

namespace {

// Looks at direct children only and returns the first match. A null container gives null, so
// callers can pass the result of a failed cast.
std::shared_ptr<rt::DisplayObject> globalChatChildOfClass(rt::DisplayObjectContainer* container,
                                                          std::string_view symbol) {
    if (!container)
        return nullptr;
    for (int32_t index = 0; index < container->numChildren(); ++index) {
        auto child = container->getChildAt(index);
        if (child && art::isSymbol(child.get(), symbol))
            return child;
    }
    return nullptr;
}

} // namespace

GlobalChatScrollItem::GlobalChatScrollItem(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

GlobalChatScrollItem::~GlobalChatScrollItem() = default;

void GlobalChatScrollItem::constructed() {
    HudElement::constructed();
    auto* container = getDisplayAsContainer();
    m_Background = globalChatChildOfClass(container, kBackgroundClass);
    m_OptionsButton = globalChatChildOfClass(container, kOptionsButtonClass);
    // The mascot is a child of the options button, not of the row, so the button has to be found
    // first.
    m_Mascot = globalChatChildOfClass(dynamic_cast<rt::DisplayObjectContainer*>(m_OptionsButton.get()), kMascotClass);
    // Taken before the text handler below is installed, so the height recorded is the one from
    // before onSetText has stretched this background.
    if (m_Background && !s_OriginalColorTransform) {
        s_OriginalColorTransform = m_Background->colorTransform();
        s_OriginalBackgroundSize = m_Background->height();
    }
    m_ContentText = std::dynamic_pointer_cast<HudText>(getChildElementByName("chatMessage$content"));
    if (m_ContentText) {
        // The handler holds a bare this, so it must be taken off again in cleanupInternal.
        m_ContentText->onSet([this](HudText& text) { onSetText(text); });
        if (const auto& field = m_ContentText->textField())
            field->setAutoSize("left");
    }
    m_TitleText = std::dynamic_pointer_cast<HudText>(getChildElementByName("title"));
}

std::shared_ptr<GlobalChatMessageVO> GlobalChatScrollItem::message() const {
    return GlobalChatMessageBinding::message(getValue("chatMessage"));
}

std::shared_ptr<managers::PlayerInfoVO> GlobalChatScrollItem::authorInfo() const {
    return PlayerInfoBinding::player(getValue("friend"));
}

void GlobalChatScrollItem::initVariablesInternal() {
    HudElement::initVariablesInternal();
    const auto shown = message();
    std::shared_ptr<managers::PlayerInfoVO> info;
    // Author ids below 1 are never looked up; such a row starts with its title hidden.
    if (shown && shown->m_AuthorId >= 1) {
        // The lookup may answer after the row is gone: it holds the row weakly.
        std::weak_ptr<rt::Object> weak = weak_from_this();
        info = managers::PlayerInfoManager::getCachedPlayerInfo(
            shown->m_AuthorId, [weak](const std::shared_ptr<managers::PlayerInfoVO>& answer) {
                const auto row = std::dynamic_pointer_cast<GlobalChatScrollItem>(weak.lock());
                if (row && !row->isCleanedUp() && answer)
                    row->setAuthorInfo(answer);
            });
        // A "friend" that is already bound is kept; only a row without one takes the returned
        // summary.
        if (info && !authorInfo())
            addVariable(PlayerInfoBinding::of(info), "friend");
    }
    // Judged by the summary returned just now. When the answer comes later the title starts
    // hidden, and the redraw from setAuthorInfo settles it.
    const bool titled = info && managers::PlayerTitleManager::isValidTitleIndex(info->m_PlayerTitle);
    if (m_TitleText)
        m_TitleText->getDisplay()->setVisible(titled);
    if (titled)
        managers::PlayerTitleManager::setTitleColors(shared_from_this(), info->m_PlayerTitle);
}

void GlobalChatScrollItem::setAuthorInfo(const std::shared_ptr<managers::PlayerInfoVO>& info) {
    addVariable(PlayerInfoBinding::of(info), "friend");
    updateDisplay();
}

void GlobalChatScrollItem::tellListToReposition() {
    if (auto* list = getParentByType<GlobalChatScrollCollection>())
        list->setNeedsReposition();
}

void GlobalChatScrollItem::onSetText(HudText&) {
    // The shared height is NaN until some row with a background has been constructed, and there is
    // nothing to fit against before that.
    if (!m_ContentText || !m_Background || !std::isfinite(s_OriginalBackgroundSize))
        return;
    const auto& content = m_ContentText->getDisplay();
    // With a first height of 60, text at y 20 and 45 high needs 20 + 45 + 10 = 75, so the
    // background grows and the list is told. Text 25 high needs 55, so the background stays at 60
    // and no layout is asked for.
    const double fitted = content->y() + content->height() + kBackgroundMargin;
    m_Background->setHeight(std::max(fitted, s_OriginalBackgroundSize));
    if (std::max(fitted, s_OriginalBackgroundSize) != s_OriginalBackgroundSize)
        tellListToReposition();
}

void GlobalChatScrollItem::updateDisplayInternal() {
    const auto shown = message();
    // A row without a message, or with one of another type, shows no mascot.
    if (m_Mascot)
        m_Mascot->setVisible(shown && shown->m_Type == GlobalChatMessageVO::kMessageTypeChat);
    if (m_TitleText) {
        const auto info = authorInfo();
        const bool visible = m_TitleText->getDisplay()->visible();
        const bool titled = info && managers::PlayerTitleManager::getPlayerTitle(info->m_PlayerTitle);
        bool changed = false;
        // The title field's visibility is compared with the author's title, and work is done only
        // where the two disagree. A redraw that finds them in agreement leaves colours and layout
        // alone.
        if (!visible && titled) {
            managers::PlayerTitleManager::setTitleColors(shared_from_this(), info->m_PlayerTitle);
            changed = true;
        } else if (visible && !titled) {
            // If no background was ever recorded, a default transform stands in for the original
            // colours.
            managers::PlayerTitleManager::removeTitleColors(shared_from_this(),
                                                            s_OriginalColorTransform.value_or(rt::ColorTransform()));
            changed = true;
        }
        if (changed) {
            tellListToReposition();
            if (m_ContentText)
                onSetText(*m_ContentText);
        }
    }
    HudElement::updateDisplayInternal();
}

void GlobalChatScrollItem::cleanupInternal() {
    // Removed before the base cleans up, so text set later cannot call back into this row.
    if (m_ContentText)
        m_ContentText->onSet(nullptr);
    removeVariable("friend");
    HudElement::cleanupInternal();
}

} // namespace game::hud
