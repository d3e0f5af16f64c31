/*
 * Drives the popup that offers actions on one chat message. The list binds the message under the
 * popup's name, and redraws and clicks read that binding afresh, so a null binding hides the popup
 * and makes a click do nothing. Construction finds the buttons and the background in the art and
 * fits them to the local player's role. A click goes through one switch that acts on the player,
 * the chat manager or a dialog, and uses the owning list to close the popup or pause its
 * listening. The popup has to be a child element of that list for its buttons to work.
 */
#include "game/hud/chat/GlobalChatOptions.h"

#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/GlobalChatBindings.h"
#include "game/hud/chat/GlobalChatScrollCollection.h"
#include "game/player/Player.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(GlobalChatOptions, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<GlobalChatOptions>&) {})

using managers::vo::GlobalChatMessageVO;

namespace {

// The values index both s_ButtonDisplayTypes and m_Buttons, so the orders must agree. kSilence is
// also a border: initButtons treats it and the values after it as staff buttons.
enum GlobalChatOptionsButton : size_t { kProfile, kReport, kMute, kSilence, kGift, kTitle };

GlobalChatOptions::RedrawObserver& globalChatOptionsObserver() {
    // Built on first use and shared by all popups; an empty function is skipped at the redraw.
    static GlobalChatOptions::RedrawObserver observer;
    return observer;
}

} // namespace

void GlobalChatOptions::setRedrawObserver(RedrawObserver observer) {
    globalChatOptionsObserver() = std::move(observer);
}

GlobalChatOptions::GlobalChatOptions(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

GlobalChatOptions::~GlobalChatOptions() = default;

void GlobalChatOptions::constructed() {
    // The base step comes first, since initButtons reads m_Children and the display.
    HudElement::constructed();
    initButtons();
}

GlobalChatScrollCollection* GlobalChatOptions::list() const {
    // Null when the popup hangs under another kind of element; onButtonClick then returns without
    // acting.
    return dynamic_cast<GlobalChatScrollCollection*>(m_Parent);
}

std::shared_ptr<GlobalChatMessageVO> GlobalChatOptions::message() const {
    return GlobalChatMessageBinding::message(getValue("chatMessage"));
}

std::shared_ptr<ButtonElement> GlobalChatOptions::button(std::string_view artClass) const {
    // The place of the name in the table gives the slot. Null comes back for an unknown name and
    // also for a button the art lacks.
    for (size_t index = 0; index < s_ButtonDisplayTypes.size(); ++index) {
        if (s_ButtonDisplayTypes[index] == artClass)
            return m_Buttons[index];
    }
    return nullptr;
}

std::vector<std::shared_ptr<ButtonElement>> GlobalChatOptions::shownButtons() const {
    std::vector<std::shared_ptr<ButtonElement>> shown;
    for (const auto& each : m_Buttons) {
        if (each && each->getDisplay()->visible())
            shown.push_back(each);
    }
    return shown;
}

void GlobalChatOptions::initButtons() {
    for (const auto& child : m_Children) {
        const auto found = std::dynamic_pointer_cast<ButtonElement>(child);
        if (!found)
            continue;
        for (size_t index = 0; index < s_ButtonDisplayTypes.size(); ++index) {
            // The first match fills a slot and later ones are passed over. A slot without a match
            // stays null, which is why the other methods test it before use.
            if (!m_Buttons[index] && art::isSymbol(found->getDisplay().get(), s_ButtonDisplayTypes[index]))
                m_Buttons[index] = found;
        }
    }
    if (auto* container = getDisplayAsContainer()) {
        for (int32_t index = 0; index < container->numChildren() && !m_Background; ++index) {
            const auto child = container->getChildAt(index);
            if (child && art::isSymbol(child.get(), kBackgroundClass))
                m_Background = child;
        }
    }
    // The role is read once, here, so a change of role while the popup exists does not alter its
    // buttons. Without a player both flags are false and the staff buttons are hidden.
    const auto& player = Player::player();
    const bool admin = player && player->isAdmin();
    const bool staff = admin || (player && player->isMod());
    for (size_t index = 0; index < m_Buttons.size(); ++index) {
        const auto& each = m_Buttons[index];
        if (!each)
            continue;
        each->addClickFunction([this, index](rt::MouseEvent&) { onButtonClick(index); });
        if (index < kSilence)
            continue;
        const bool shown = index == kSilence ? staff : admin;
        each->getDisplay()->setVisible(shown);
        // The background ends under the last button shown: each staff button
        // adds its step from the button its background step is measured from.
        const size_t measuredFrom = index == kSilence ? kReport : index - 1;
        // Silence is measured from Report, Gift from Silence and Title from Gift. With those four
        // at y 30, 60, 90 and 120, a moderator's background grows by 30 and an administrator's by
        // 30 + 30 + 30 = 90. If the button above is absent, the step is left out.
        const auto& above = m_Buttons[measuredFrom];
        if (shown && above && m_Background)
            m_Background->setHeight(m_Background->height() + each->getDisplay()->y() - above->getDisplay()->y());
    }
}

void GlobalChatOptions::updateDisplayInternal() {
    const auto bound = message();
    // This is how the popup closes: the list binds null under its name and asks for a redraw.
    m_Display->setVisible(bound != nullptr);
    const auto& player = Player::player();
    if (const auto& report = m_Buttons[kReport])
        report->setEnabled(bound && (!player || player->canReportGlobalChatMessage(bound->m_Id)));
    if (const auto& mute = m_Buttons[kMute]; mute && bound) {
        // The frame names what a click would do now, so an author who is already muted gives
        // "unmute". onButtonClick makes the same test again when the click comes.
        if (auto* clip = dynamic_cast<rt::MovieClip*>(mute->getDisplay().get()))
            clip->gotoAndStop(player && player->isPlayerMuted(bound->m_AuthorId) ? "unmute" : "mute");
    }
    HudElement::updateDisplayInternal();
    // Called last, so the observer sees the finished state of the redraw.
    if (const auto& observer = globalChatOptionsObserver())
        observer(*this);
}

void GlobalChatOptions::onButtonClick(size_t index) {
    // The shared pointer keeps the message alive through the whole case, even after
    // hideGlobalChatOptions has bound null in its place.
    const auto bound = message();
    auto* owner = list();
    const auto& player = Player::player();
    if (!bound || !owner || !player)
        return;
    const int32_t authorId = bound->m_AuthorId;
    switch (index) {
    case kReport:
        player->reportGlobalChatMessage(bound->m_Id, nullptr);
        // Text and flag count change on the message itself, so a row built from it later comes out
        // as reported too. The row already on screen is not rebuilt, so its look is changed
        // separately.
        GlobalChatScrollCollection::replaceMessageContent(*bound, "report_message");
        GlobalChatScrollCollection::flagMessageAsInappropriate(*bound);
        if (const auto row = owner->getGlobalChatScrollItemMC(bound->m_Id))
            GlobalChatScrollCollection::displayMessageAsInappropriate(*row);
        owner->hideGlobalChatOptions();
        // The replaced text may give the row another height, so the rows are placed again.
        owner->setNeedsReposition();
        break;
    case kProfile:
        showProfile(authorId);
        break;
    case kMute:
        if (player->isPlayerMuted(authorId))
            player->unmutePlayer(authorId);
        else
            player->mutePlayer(authorId);
        owner->hideGlobalChatOptions();
        owner->updateDisplay();
        break;
    case kSilence: {
        HudServices::get().chatKeepExtended(true);
        // Held weakly because the row may leave the list while the dialog is open. The callback
        // copies the author's id and does not use this, so the answer can arrive after the popup
        // has closed.
        std::weak_ptr<rt::DisplayObject> row = owner->getGlobalChatScrollItemMC(bound->m_Id);
        auto options = rt::Object::create();
        options->set("title", rt::Value(managers::LocalizationManager::msg("silence_title")));
        options->set("info", rt::Value(managers::LocalizationManager::msg("silence_info")));
        HudCreationManager::confirmationDialogSimple(
            [authorId, row](const std::vector<rt::Value>& arguments) {
                // Released before the answer is tested, so a refusal ends it as well. The answer
                // is the last argument; no arguments, or a last one that is not a number, count as
                // a refusal.
                HudServices::get().chatKeepExtended(false);
                const bool accepted = !arguments.empty() && arguments.back().isNumber() &&
                                      arguments.back().toInt32() == dialog::ConfirmationDialog::kReturnTypeTrue;
                if (!accepted)
                    return;
                if (const auto shown = row.lock()) {
                    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(shown.get())) {
                        for (int32_t child = 0; child < container->numChildren(); ++child) {
                            const auto each = container->getChildAt(child);
                            if (each && art::isSymbol(each.get(), GlobalChatScrollCollection::kOptionsButtonSymbol))
                                each->setVisible(false);
                        }
                    }
                }
                managers::GlobalChatManager::silencePlayer(authorId, [](const rt::ArrayPtr&) {});
            },
            rt::Value(options));
        owner->hideGlobalChatOptions();
        break;
    }
    case kGift:
    case kTitle: {
        HudServices::get().chatKeepExtended(true);
        // A press outside the popup closes it through the list's stage listener, so listening
        // pauses while the dialog is up.
        owner->stopListen();
        owner->disable();
        // The list's own lifetime ends its listening: the dialog's close re-arms it only while it lives.
        std::weak_ptr<rt::Object> weakList = owner->weak_from_this();
        HudCreationManager::Callback onClose = [weakList](const std::vector<rt::Value>&) {
            // An object can outlive its cleanup while something still holds it, hence the second
            // test after the lock.
            if (const auto alive = std::dynamic_pointer_cast<GlobalChatScrollCollection>(weakList.lock());
                alive && !alive->isCleanedUp())
                alive->beginListen();
        };
        if (index == kGift)
            HudCreationManager::adminGiftDialog(authorId, onClose);
        else
            HudCreationManager::adminTitleDialog(authorId, onClose);
        break;
    }
    default:
        break;
    }
}

void GlobalChatOptions::showProfile(int32_t authorId) {
    // A press while the author's record loads would replace the record waited for.
    if (m_ProfileLoader.isPending())
        return;
    HudServices::get().chatKeepExtended(true);
    m_ProfileLoader.load(authorId, std::string(kLoadingKey),
                         [](const OtherPlayerLoader::PlayerPtr& record, const OtherPlayerLoader::InfoPtr& info) {
                             // From here the card owns the record and releases it at its close.
                             HudCreationManager::playerInfoDialog(record, PlayerInfoBinding::of(info), true);
                         });
}

void GlobalChatOptions::cleanupInternal() {
    // The click functions hold this, so they are taken off before the popup goes away.
    for (const auto& each : m_Buttons) {
        if (each)
            each->removeClickFunction();
    }
    // Only a record never handed to a card is released here.
    m_ProfileLoader.cancel();
    HudElement::cleanupInternal();
}

} // namespace game::hud
