/*
 * Edits the name, description, emblem, privacy and medal minimum of an alliance, either a new one
 * or the player's own. All edits go into m_PendingAlliance, a copy that is also bound to the art,
 * and nothing is sent before the OK button calls saveAlliance. That checks the texts, then either
 * sends the edit at once or asks for confirmation and starts the alliance. Each text is a pair: an
 * input field that shows only while it has the focus, and a faux text that shows the trimmed words
 * otherwise. The emblem comes back from the mascot browser through an event.
 */
#include "game/hud/alliance/CreateAlliancePanel.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/events/ButtonMouseEvent.h"
#include "engine/util/Utils.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/alliance/BrowseMascotsDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/Dialog.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/FocusEvent.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"

#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(CreateAlliancePanel, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<CreateAlliancePanel>&) {})

using managers::AllianceManager;
using managers::AllianceVO;

namespace {

// A text's length in characters (code points), as the fields count them.
size_t createAllianceLength(std::string_view text) {
    size_t count = 0;
    for (const char byte : text) {
        // In UTF-8 the bytes after a character's first have the form 10xxxxxx and are skipped:
        // "Zoë" is four bytes long but counts as 3.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// Messages take their arguments as an array, even a single number that fills %1.
rt::Value createAllianceArguments(int32_t value) {
    auto arguments = rt::Array::create();
    arguments->push(rt::Value(value));
    return rt::Value(arguments);
}

// The rank is asked for at each call and not remembered, so a change of rank while the panel is
// open takes effect at the next update or focus.
bool createAllianceIsCaptain() {
    return AllianceManager::playerAllianceRank() == AllianceManager::kAllianceRankCaptain;
}

} // namespace

CreateAlliancePanel::CreateAlliancePanel(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {
    // Before the art is walked: its texts read the pending copy from the start.
    setAlliance(AllianceManager::playerAlliance());
}

CreateAlliancePanel::~CreateAlliancePanel() = default;

// Replaces the pending copy, so unsaved edits are lost. The fields are copied one by one and the
// given alliance is not modified; null leaves a blank copy with the pending id, for an alliance
// yet to be started.
void CreateAlliancePanel::setAlliance(const AlliancePtr& alliance) {
    m_PendingAlliance = std::make_shared<AllianceVO>(AllianceVO::kAllianceIdPending);
    if (alliance) {
        m_PendingAlliance->id = alliance->id;
        m_PendingAlliance->name = alliance->name;
        m_PendingAlliance->description = alliance->description;
        m_PendingAlliance->iconId = alliance->iconId;
        m_PendingAlliance->m_IconEvoId = alliance->m_IconEvoId;
        m_PendingAlliance->m_IconSkinId = alliance->m_IconSkinId;
        m_PendingAlliance->isPrivate = alliance->isPrivate;
        // As it is: an unrounded count lands on a multiple of 50 at the first step.
        m_PendingAlliance->setMemberMinMedalsAsIs(alliance->memberMinMedals());
    }
    // The old binding refers to the previous copy, so the new one has to be bound in its place.
    bindAlliance();
    // Before initTexts has run the faux texts are not known yet; it fills them from the copy
    // itself.
    if (m_TextsReady) {
        if (m_FauxName)
            m_FauxName->setText(m_PendingAlliance->name);
        if (m_FauxDescription)
            m_FauxDescription->setText(m_PendingAlliance->description);
    }
}

void CreateAlliancePanel::bindAlliance() {
    addVariable(AllianceBinding::of(m_PendingAlliance), HudVariableManager::kValueAlliance);
    // The file name is a plain string worked out now. It does not follow later changes of the
    // icon, so whoever changes the icon must bind it again.
    addVariable(rt::Value(m_PendingAlliance->getIconFilename()), kMascotName);
}

void CreateAlliancePanel::constructed() {
    HudElement::constructed();
    initButtons();
}

void CreateAlliancePanel::initButtons() {
    // Only direct children are looked at; a button nested deeper in the art gets no handler here.
    for (const auto& child : m_Children) {
        auto button = std::dynamic_pointer_cast<ButtonElement>(child);
        if (!button)
            continue;
        const std::string type = button->getDisplay()->qualifiedClassName();
        for (const std::string_view known : kButtonDisplayTypes) {
            if (type != known)
                continue;
            // The handler holds a bare pointer to the panel, which is why cleanupInternal takes it
            // off again.
            button->addClickFunction([this](rt::MouseEvent& event) { onButtonClick(event); });
            if (known == "OpenToAllButtonMC" || known == "PrivateButtonMC")
                button->setScaleWithClick(false);
            m_Buttons.push_back(button);
            break;
        }
    }
}

// Gives the first button of that art class, or null where the art has none, so callers check the
// result.
std::shared_ptr<ButtonElement> CreateAlliancePanel::button(std::string_view displayType) const {
    for (const auto& button : m_Buttons) {
        if (button->getDisplay()->qualifiedClassName() == displayType)
            return button;
    }
    return nullptr;
}

void CreateAlliancePanel::initVariablesInternal() {
    initTexts();
    bindAlliance();
    HudElement::initVariablesInternal();
}

void CreateAlliancePanel::initTexts() {
    // Initialisation may run more than once, but the listeners must be added only once.
    if (m_TextsReady)
        return;
    m_TextsReady = true;
    m_NameText = std::dynamic_pointer_cast<HudText>(getChildElementByName("alliance$name"));
    if (m_NameText) {
        // The input starts transparent while fauxName shows the text; onNameTextFocus swaps the
        // two.
        m_NameText->getDisplay()->setAlpha(0);
        m_NameText->getDisplay()->addEventListener(rt::FocusEvent::kFocusIn,
                                                   rt::bind(this, &CreateAlliancePanel::onNameTextFocus));
        // One handler serves both focus events and tells them apart by the event's type.
        m_NameText->getDisplay()->addEventListener(rt::FocusEvent::kFocusOut,
                                                   rt::bind(this, &CreateAlliancePanel::onNameTextFocus));
        m_NameText->setAllowableCharacterSet(HudText::kCharacterSetNames);
        m_NameText->setMaxLength(AllianceManager::kAllianceNameMaxLength);
        m_NameText->onChange([this](rt::Event& event) { onNameTextChange(event); });
    }
    m_FauxName = std::dynamic_pointer_cast<HudText>(getChildElementByName("fauxName"));
    if (m_FauxName)
        m_FauxName->setText(m_PendingAlliance->name);
    m_DescriptionText = std::dynamic_pointer_cast<HudText>(getChildElementByName("alliance$description"));
    if (m_DescriptionText) {
        m_DescriptionText->getDisplay()->setAlpha(0);
        m_DescriptionText->getDisplay()->addEventListener(rt::FocusEvent::kFocusIn,
                                                          rt::bind(this, &CreateAlliancePanel::onDescriptionTextFocus));
        m_DescriptionText->getDisplay()->addEventListener(rt::FocusEvent::kFocusOut,
                                                          rt::bind(this, &CreateAlliancePanel::onDescriptionTextFocus));
        m_DescriptionText->setAllowableCharacterSet(HudText::kCharacterSetDefault);
        m_DescriptionText->setMaxLength(AllianceManager::kAllianceDescriptionMaxLength);
        m_DescriptionText->onChange([this](rt::Event& event) { onDescriptionTextChange(event); });
    }
    m_FauxDescription = std::dynamic_pointer_cast<HudText>(getChildElementByName("fauxDescription"));
    if (m_FauxDescription)
        m_FauxDescription->setText(m_PendingAlliance->description);
    // The emblem's picture is the first direct child image with this art class. Without one,
    // updateMascotPicture still updates the copy and the bound file name.
    for (const auto& child : m_Children) {
        if (auto image = std::dynamic_pointer_cast<HudImage>(child);
            image && image->getDisplay()->qualifiedClassName() == "BaseImageMC") {
            m_MascotImage = image;
            break;
        }
    }
}

void CreateAlliancePanel::updateDisplayInternal() {
    if (m_PendingAlliance) {
        // The highlight follows the pending copy, so the two buttons act as a pair: pressing one
        // lights it and darkens the other at the update that ends onButtonClick.
        if (const auto open = button("OpenToAllButtonMC"))
            open->setHighlit(m_PendingAlliance->isPrivate == AllianceManager::kIsPrivateNo);
        if (const auto closed = button("PrivateButtonMC"))
            closed->setHighlit(m_PendingAlliance->isPrivate == AllianceManager::kIsPrivateYes);
    }
    // A captain can still change the emblem, privacy and medal minimum. The inputs are disabled at
    // each update and this panel does not enable them again.
    if (createAllianceIsCaptain()) {
        // Name and description are the leader's.
        for (const auto& text : {m_NameText, m_FauxName, m_DescriptionText, m_FauxDescription}) {
            if (text)
                text->disableInput();
        }
    }
    HudElement::updateDisplayInternal();
}

void CreateAlliancePanel::onButtonClick(rt::MouseEvent& event) {
    // A plain mouse event has no target button, so it is ignored along with clicks that name no
    // element.
    auto* buttonEvent = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    const auto clicked = buttonEvent ? buttonEvent->targetButtonAs<HudElement>() : nullptr;
    if (!clicked || !m_PendingAlliance)
        return;
    const std::string type = clicked->getDisplay()->qualifiedClassName();
    if (type == "BrowseButtonMC") {
        // An earlier browser may still be open. Its listener goes first, so that only the newest
        // browser can change the emblem.
        stopListeningToMascotDialog();
        const auto browser = HudCreationManager::mascotSelectionDialog();
        if (!browser)
            return;
        // Held weakly: the panel does not keep a closed browser alive, and
        // stopListeningToMascotDialog copes with one that is already gone.
        m_MascotDialog = browser;
        browser->addEventListener(dialog::BrowseMascotsDialog::kEventSelectedMascot,
                                  rt::bind(this, &CreateAlliancePanel::onMascotSelected));
        return;
    }
    // The branches down to the medal steps change only the pending copy and then fall through to
    // the update at the end. Medals move by one interval per press, up or down.
    if (type == "OpenToAllButtonMC")
        m_PendingAlliance->isPrivate = AllianceManager::kIsPrivateNo;
    else if (type == "PrivateButtonMC")
        m_PendingAlliance->isPrivate = AllianceManager::kIsPrivateYes;
    else if (type == "AddTrophiesButton")
        m_PendingAlliance->setMemberMinMedals(m_PendingAlliance->memberMinMedals() +
                                              AllianceVO::kMinMedalCountInterval);
    else if (type == "MinusTrophiesButton")
        m_PendingAlliance->setMemberMinMedals(m_PendingAlliance->memberMinMedals() -
                                              AllianceVO::kMinMedalCountInterval);
    else if (type == "OkButtonMC") {
        // No display update follows, because saving may already have closed the window and cleaned
        // up this panel.
        saveAlliance();
        return;
    } else
        return;
    updateDisplay();
}

void CreateAlliancePanel::onMascotSelected(rt::Event& event) {
    if (auto* selected = dynamic_cast<HudEvent*>(&event))
        updateMascotPicture(*selected);
}

void CreateAlliancePanel::stopListeningToMascotDialog() {
    // Removal names the same event, object and method as the registration in onButtonClick; the
    // three have to stay in step.
    if (const auto browser = m_MascotDialog.lock())
        browser->removeEventListener(dialog::BrowseMascotsDialog::kEventSelectedMascot,
                                     rt::bind(this, &CreateAlliancePanel::onMascotSelected));
    m_MascotDialog.reset();
}

void CreateAlliancePanel::updateMascotPicture(HudEvent& event) {
    // One answer per browser.
    stopListeningToMascotDialog();
    // The browser sends a null pet when it was closed without a pick, and the emblem then stays as
    // it was.
    const auto pet = MonsterBinding::pet(engine::Utils::getObjectVal(event.m_Data, HudVariableManager::kValuePet,
                                                                     rt::Value::null()));
    if (!pet || !m_PendingAlliance)
        return;
    // Species, evolution stage and skin are replaced together, so the picture cannot mix the old
    // pet with the new one. A pet without a tag gives icon id 0.
    m_PendingAlliance->iconId = pet->tag() ? pet->tag()->id : 0;
    m_PendingAlliance->m_IconEvoId = pet->getEvolutionStage();
    m_PendingAlliance->m_IconSkinId = pet->getSkinId();
    // Bound before the image is redrawn, so that the redraw finds the new file name.
    addVariable(rt::Value(m_PendingAlliance->getIconFilename()), kMascotName);
    if (m_MascotImage)
        m_MascotImage->updateDisplay();
}

void CreateAlliancePanel::saveAlliance() {
    // Without both input fields nothing can be read, so nothing is saved.
    if (!m_NameText || !m_DescriptionText || !m_PendingAlliance)
        return;
    // The trimmed text replaces the raw typing that onNameTextChange kept. A name of blanks only
    // becomes empty and ends the save without a message.
    m_PendingAlliance->name = m_NameText->getTrimmedText();
    if (m_PendingAlliance->name.empty())
        return;
    m_PendingAlliance->description = m_DescriptionText->getTrimmedText();
    const std::string title = managers::LocalizationManager::msg("Alliance");
    // The length is checked again after trimming and in characters, not bytes, so accented letters
    // count once. A text of exactly the maximum passes.
    if (createAllianceLength(m_PendingAlliance->name) > static_cast<size_t>(AllianceManager::kAllianceNameMaxLength)) {
        HudCreationManager::infoDialog(
            title, managers::LocalizationManager::msg("Alliance name can only be %1 characters in length",
                                                      createAllianceArguments(AllianceManager::kAllianceNameMaxLength)));
        return;
    }
    if (createAllianceLength(m_PendingAlliance->description) >
        static_cast<size_t>(AllianceManager::kAllianceDescriptionMaxLength)) {
        HudCreationManager::infoDialog(
            title, managers::LocalizationManager::msg(
                       "Alliance description can only be %1 characters in length",
                       createAllianceArguments(AllianceManager::kAllianceDescriptionMaxLength)));
        return;
    }
    // An alliance that exists is edited without a question; a new one costs currency and goes
    // through the confirmation below.
    if (m_PendingAlliance->exists()) {
        // The window goes first (its clean-up reaches this panel); the answer reopens it.
        const AlliancePtr pending = m_PendingAlliance;
        // The local pointer keeps the edited values alive while closing cleans up the panel. With
        // no active dialog the edit is sent all the same.
        if (auto* active = managers::DialogManager::getActive())
            active->close();
        AllianceManager::editAlliance(pending->name, pending->description, pending->iconId, pending->m_IconEvoId,
                                      pending->m_IconSkinId, pending->isPrivate, pending->memberMinMedals());
        return;
    }
    auto options = rt::Object::create();
    options->set("title", rt::Value(managers::LocalizationManager::msg("Start Alliance?")));
    options->set("info", rt::Value(managers::LocalizationManager::msg(
                             "alliance_create_confirmation",
                             createAllianceArguments(AllianceManager::allianceStartCostLunar()))));
    // The confirmation can outlive the panel. A weak pointer neither keeps the panel alive nor
    // leaves the callback with a dangling one.
    const std::weak_ptr<CreateAlliancePanel> self =
        std::static_pointer_cast<CreateAlliancePanel>(shared_from_this());
    HudCreationManager::confirmationDialogSimple(
        [self](const std::vector<rt::Value>& arguments) {
            // A panel can still be referenced after its clean-up, so a successful lock alone is
            // not enough. The first argument is the player's answer.
            const auto panel = self.lock();
            if (panel && !panel->isCleanedUp() && !arguments.empty())
                panel->onAcceptStartAlliance(arguments[0].toInt32());
        },
        rt::Value(options));
}

void CreateAlliancePanel::onAcceptStartAlliance(int32_t result) {
    // Any other answer leaves the panel open with its edits, so the player can go on or try again.
    if (result != dialog::ConfirmationDialog::kReturnTypeTrue || !m_PendingAlliance)
        return;
    // Here the request goes out before the window closes, the reverse of the edit in saveAlliance.
    // The values are passed on while the panel is still intact.
    const AlliancePtr pending = m_PendingAlliance;
    AllianceManager::startAlliance(pending->name, pending->description, pending->iconId, pending->m_IconEvoId,
                                   pending->m_IconSkinId, pending->isPrivate, pending->memberMinMedals());
    if (auto* window = getParentByType<dialog::Dialog>())
        window->close();
}

bool CreateAlliancePanel::visible() const {
    return m_Display->visible();
}

void CreateAlliancePanel::setVisible(bool visible) {
    // Without a change nothing happens; in particular, hiding a panel that is already hidden does
    // not take the focus from a field elsewhere.
    if (visible == m_Display->visible())
        return;
    m_Display->setVisible(visible);
    // A hidden field must not keep the keyboard.
    if (!visible && Globals::nativeStage)
        Globals::nativeStage->setFocus(nullptr);
}

void CreateAlliancePanel::onNameTextFocus(rt::Event& event) {
    // A captain cannot type here, so the faux text stays in view and the input stays transparent.
    if (createAllianceIsCaptain())
        return;
    const bool focusIn = event.type() == rt::FocusEvent::kFocusIn;
    if (!focusIn && event.type() != rt::FocusEvent::kFocusOut)
        return;
    // Gaining the focus hides the faux text and sets the input's alpha to 1; losing it does the
    // reverse. Exactly one of the two is seen, so the text is not drawn twice.
    if (m_FauxName)
        m_FauxName->getDisplay()->setVisible(!focusIn);
    if (m_NameText)
        m_NameText->getDisplay()->setAlpha(focusIn ? 1 : 0);
}

void CreateAlliancePanel::onDescriptionTextFocus(rt::Event& event) {
    if (createAllianceIsCaptain())
        return;
    const bool focusIn = event.type() == rt::FocusEvent::kFocusIn;
    if (!focusIn && event.type() != rt::FocusEvent::kFocusOut)
        return;
    // The same swap as for the name, on the description's own pair.
    if (m_FauxDescription)
        m_FauxDescription->getDisplay()->setVisible(!focusIn);
    if (m_DescriptionText)
        m_DescriptionText->getDisplay()->setAlpha(focusIn ? 1 : 0);
}

void CreateAlliancePanel::onNameTextChange(rt::Event&) {
    if (!m_NameText)
        return;
    // Kept as typed in the copy: a redraw of the bound field must not take the typing back.
    if (m_PendingAlliance)
        m_PendingAlliance->name = m_NameText->getText();
    // The copy keeps the blanks and the faux text drops them: typing " Owls " stores " Owls " but
    // shows "Owls" once the focus leaves.
    if (m_FauxName)
        m_FauxName->setText(m_NameText->getTrimmedText());
}

void CreateAlliancePanel::onDescriptionTextChange(rt::Event&) {
    if (!m_DescriptionText)
        return;
    // Raw here as with the name; saveAlliance trims it before it is checked and sent.
    if (m_PendingAlliance)
        m_PendingAlliance->description = m_DescriptionText->getText();
    if (m_FauxDescription)
        m_FauxDescription->setText(m_DescriptionText->getTrimmedText());
}

void CreateAlliancePanel::cleanupInternal() {
    // A browser still queued must not call back into a panel that is gone.
    stopListeningToMascotDialog();
    for (const auto& button : m_Buttons)
        button->removeClickFunction();
    // One loop serves both fields. Each was given only one of the two focus handlers, and the
    // removals cover both.
    for (const auto& input : {m_NameText, m_DescriptionText}) {
        if (!input)
            continue;
        input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusIn,
                                                 rt::bind(this, &CreateAlliancePanel::onNameTextFocus));
        input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusOut,
                                                 rt::bind(this, &CreateAlliancePanel::onNameTextFocus));
        input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusIn,
                                                 rt::bind(this, &CreateAlliancePanel::onDescriptionTextFocus));
        input->getDisplay()->removeEventListener(rt::FocusEvent::kFocusOut,
                                                 rt::bind(this, &CreateAlliancePanel::onDescriptionTextFocus));
        // The change handler goes before the text is cleared. Otherwise clearing could write an
        // empty name or description into the pending copy, which saveAlliance still has to send
        // after closing the window.
        input->onChange(nullptr);
        input->setText("");
    }
    // Both values bound by bindAlliance are taken back, after the inputs have let go of their
    // handlers.
    removeVariable(HudVariableManager::kValueAlliance);
    removeVariable(kMascotName);
    HudElement::cleanupInternal();
}

} // namespace game::hud
