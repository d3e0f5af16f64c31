/*
 * Shows a list of news pages one at a time, with m_CurrentPanel as the zero-based index that the
 * drawing, the arrows, the link and the banner removal share. Buttons and the image box are looked
 * up once construction is done, the text field when initialisation completes. An arrow click takes
 * the old banner off, moves the index and asks for a redraw, which fills in the page and records
 * which characters form the link. A click on the text is then tested against that recorded range.
 */
#include "game/hud/store/NewsInfoDialog.h"

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/HudText.h"
#include "managers/session/vo/NewsPanelInfoVO.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/MouseEvent.h"
#include "rt/geom/Point.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kNewsLog = "NewsInfoDialog";

bool newsIsWebAddress(std::string_view address) {
    auto startsWith = [&](std::string_view scheme) {
        if (address.size() < scheme.size())
            return false;
        for (std::size_t index = 0; index < scheme.size(); ++index) {
            if (std::tolower(static_cast<unsigned char>(address[index])) != scheme[index])
                return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

} // namespace

RT_DEFINE_CLASS(NewsInfoDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<NewsInfoDialog>& c) {
    c.reader("infoTitle", &NewsInfoDialog::infoTitle)
        .reader("currentPanel", &NewsInfoDialog::currentPanel)
        .reader("totalPanel", &NewsInfoDialog::totalPanel);
})

const rt::TextFormat& NewsInfoDialog::hyperlinkFormat() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const rt::TextFormat format = [] {
        rt::TextFormat link;
        link.color = 0x00FF00;
        link.underline = true;
        return link;
    }();
    return format;
}

NewsInfoDialog::NewsInfoDialog(std::string infoTitle, Panels panels)
    : Dialog(createArt("NewsInfoDialogMC"), nullptr), m_InfoTitle(std::move(infoTitle)), m_Panels(std::move(panels)) {
    // A page that is not there would be read on the first redraw.
    std::erase(m_Panels, nullptr);
}

// The accept button, arrows and image box are null until this has run, so functions that use them
// before then do nothing to them.
void NewsInfoDialog::constructed() {
    Dialog::constructed();
    initButtons();
}

void NewsInfoDialog::initButtons() {
    m_AcceptButton = findButton("DoneButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onSelectClick(event); });
    m_ArrowLeft = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("arrowLeft"));
    if (m_ArrowLeft)
        m_ArrowLeft->addClickFunction([this](rt::MouseEvent& event) { onLeftArrowClick(event); });
    m_ArrowRight = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("arrowRight"));
    if (m_ArrowRight)
        m_ArrowRight->addClickFunction([this](rt::MouseEvent& event) { onRightArrowClick(event); });
    m_Image = std::dynamic_pointer_cast<HudImage>(getChildElementByName("info$infoImage"));
}

void NewsInfoDialog::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), "info", "");
    Dialog::initVariablesInternal();
}

void NewsInfoDialog::initCompletedInternal() {
    m_TextField = std::dynamic_pointer_cast<HudText>(getChildElementByName("info$infoText"));
    if (m_TextField && m_TextField->textField()) {
        // The runtime's text field follows no anchor: the dialog takes the tap on the link itself.
        m_TextField->textField()->setMouseEnabled(true);
        m_TextField->textField()->addEventListener(rt::MouseEvent::kClick,
                                                   rt::bind(this, &NewsInfoDialog::onTextClick));
        // Remembered so that cleanup removes the listener only if it was added here.
        m_TextListening = true;
    }
    Dialog::initCompletedInternal();
}

void NewsInfoDialog::updateDisplayInternal() {
    const int32_t last = totalPanel() - 1;
    // The upper bound is raised to 0 because clamp requires it not to lie below the lower one, and
    // with no pages last is -1.
    m_CurrentPanel = std::clamp(m_CurrentPanel, 0, std::max(last, 0));
    // Both arrows are enabled first, then the one at an end is disabled; otherwise an arrow
    // switched off on the first page would stay off on the second.
    for (const auto& arrow : {m_ArrowLeft, m_ArrowRight}) {
        if (arrow)
            arrow->enable();
    }
    if (m_ArrowLeft && m_CurrentPanel == 0)
        m_ArrowLeft->disable();
    if (m_ArrowRight && m_CurrentPanel == last)
        m_ArrowRight->disable();
    // Forgets the previous page's link, so a tap on a page without one cannot open the old
    // address.
    m_LinkRange = {-1, -1};
    if (!m_Panels.empty()) {
        const auto& page = m_Panels[static_cast<std::size_t>(m_CurrentPanel)];
        if (page->m_Banner)
            showBanner(*page->m_Banner);
        if (m_TextField && m_TextField->textField()) {
            // The text goes in before the link is formatted, because the length and the character
            // range below refer to the new text.
            m_TextField->setHtmlText(page->m_Content);
            if (!page->m_Link.empty()) {
                // The range starts at the tag's offset in the content and is as long as the
                // address. A tag at 20 with an address of 30 characters gives [20, 50), or [20,
                // 40) when the field holds only 40 characters.
                const std::size_t at = page->m_Content.find("<a href=\"" + page->m_Link);
                rt::TextField& field = *m_TextField->textField();
                // A link not found gets no format; a range past the shown text is cut at its end.
                if (at != std::string::npos && static_cast<long long>(at) < field.length()) {
                    const int begin = static_cast<int>(at);
                    const int end = static_cast<int>(
                        std::min<long long>(field.length(), static_cast<long long>(at) +
                                                                static_cast<long long>(page->m_Link.size())));
                    field.setTextFormat(hyperlinkFormat(), begin, end);
                    m_LinkRange = {begin, end};
                }
            }
        }
    }
    if (m_Panels.size() == 1) {
        for (const auto& arrow : {m_ArrowLeft, m_ArrowRight}) {
            if (arrow)
                arrow->getDisplay()->setVisible(false);
        }
        for (std::string_view name : {"info$currentPanel", "info$totalPanel", "pageSplit"}) {
            if (auto element = getChildElementByName(name))
                element->getDisplay()->setVisible(false);
        }
    }
    Dialog::updateDisplayInternal();
}

// Puts the banner on the dialog and fits it to the image box without keeping its proportions, as
// each axis has its own factor. The factor multiplies the present scale: a box 300 wide and a
// banner 150 wide at scale 0.5 give 300 / 150 * 0.5 = 1. A side of zero length keeps its scale,
// which avoids a division by zero. Without an image box the banner keeps its own place and size.
void NewsInfoDialog::showBanner(rt::DisplayObject& banner) {
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    container->addChild(banner.sharedAs<rt::DisplayObject>());
    if (!m_Image)
        return;
    const auto& box = m_Image->getDisplay();
    banner.setX(box->x());
    banner.setY(box->y());
    const double width = banner.width();
    const double height = banner.height();
    if (width > 0)
        banner.setScaleX(m_Image->m_Width / width * banner.scaleX());
    if (height > 0)
        banner.setScaleY(m_Image->m_Height / height * banner.scaleY());
}

// Finds the banner through m_CurrentPanel, so it has to run before the index changes; afterwards
// it would look at the new page and leave the old banner on screen. The parent test skips a banner
// that is not on this dialog.
void NewsInfoDialog::removeBanner() {
    if (m_Panels.empty())
        return;
    const auto& banner = m_Panels[static_cast<std::size_t>(m_CurrentPanel)]->m_Banner;
    if (banner && banner->parent() == m_Display.get())
        getDisplayAsContainer()->removeChild(banner.get());
}

void NewsInfoDialog::onSelectClick(rt::MouseEvent&) {
    close();
}

void NewsInfoDialog::onLeftArrowClick(rt::MouseEvent&) {
    if (m_CurrentPanel <= 0)
        return;
    removeBanner();
    --m_CurrentPanel;
    updateDisplay();
}

void NewsInfoDialog::onRightArrowClick(rt::MouseEvent&) {
    // With 3 pages the last index is 2, and 2 + 1 >= 3 stops there without relying on the arrow
    // being disabled.
    if (m_CurrentPanel + 1 >= totalPanel())
        return;
    removeBanner();
    ++m_CurrentPanel;
    updateDisplay();
}

void NewsInfoDialog::onTextClick(rt::Event& event) {
    auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
    if (!mouse || m_LinkRange.first < 0 || m_Panels.empty() || !m_TextField)
        return;
    // The mouse position is in stage coordinates, while the character lookup works in the field's
    // own.
    const rt::Point local = m_TextField->textField()->globalToLocal(rt::Point(mouse->stageX(), mouse->stageY()));
    const int index = m_TextField->textField()->getCharIndexAtPoint(local.x, local.y);
    // The range is half open: for [20, 50) character 49 hits and 50 does not. A negative index
    // also misses, as a recorded range never begins below 0.
    if (index < m_LinkRange.first || index >= m_LinkRange.second)
        return;
    const std::string& address = m_Panels[static_cast<std::size_t>(m_CurrentPanel)]->m_Link;
    // The news file is outside input: only web pages are opened.
    if (!newsIsWebAddress(address)) {
        rt::Log::error(kNewsLog, "NewsInfoDialog: the link is not a web address; not opened");
        return;
    }
    try {
        openWebPage(address);
    } catch (const rt::Error& error) {
        rt::Log::error(kNewsLog, std::string("NewsInfoDialog: the link could not be opened: ") + error.what());
    }
}

// Has an effect only once the accept button has been found, that is, after constructed().
void NewsInfoDialog::setClickFunction(ClickFunction function) {
    if (m_AcceptButton)
        m_AcceptButton->replaceClickFunction(std::move(function));
}

void NewsInfoDialog::disableClose() {
    if (m_AcceptButton)
        m_AcceptButton->replaceClickFunction(nullptr);
}

void NewsInfoDialog::cleanupInternal() {
    // The click functions hold a plain pointer to this dialog, so they must not stay on the
    // buttons after it.
    for (const auto& button : {m_AcceptButton, m_ArrowLeft, m_ArrowRight}) {
        if (button)
            button->removeClickFunction();
    }
    // Needs the pages and the current index still in place.
    removeBanner();
    if (m_TextListening && m_TextField && m_TextField->textField())
        m_TextField->textField()->removeEventListener(rt::MouseEvent::kClick,
                                                      rt::bind(this, &NewsInfoDialog::onTextClick));
    m_TextListening = false;
    removeVariable("info", "");
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
