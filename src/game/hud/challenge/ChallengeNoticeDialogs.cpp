/*
 * Implements four notices around a challenge: an announcement with a picture, a begin notice with
 * the reward pool, and two plain messages. The first two look up their button and publish
 * variables for their texts and image to read, then remove both again in cleanupInternal(). The
 * announcement takes its picture's name from a tutorial entry and binds it on each display update,
 * while the begin notice publishes itself and its challenge before the base sets up. The two
 * messages leave everything to InfoDialog.
 */
#include "game/hud/challenge/ChallengeNoticeDialogs.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/util/Utils.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/common/HudText.h"
#include "managers/challenge/ChallengeStateValue.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/events/TutorialManager.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(ChallengeAnnounceDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<ChallengeAnnounceDialog>&) {})
RT_DEFINE_CLASS(BeginChallengeDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<BeginChallengeDialog>& c) {
                    // These readers are reached through the "info" variable, which
                    // initVariablesInternal() sets to the dialog itself.
                    c.reader("infoTitle", &BeginChallengeDialog::infoTitle)
                        .reader("infoText", &BeginChallengeDialog::infoText)
                        .reader("lunarRewards", &BeginChallengeDialog::lunarRewards);
                })
RT_DEFINE_CLASS(ChallengeInfoDialog, "com.vexmoor.game.hud.dialog", InfoDialog,
                [](rt::ClassBuilder<ChallengeInfoDialog>&) {})
RT_DEFINE_CLASS(ChallengeMapInfoDialog, "com.vexmoor.game.hud.dialog", InfoDialog,
                [](rt::ClassBuilder<ChallengeMapInfoDialog>&) {})

namespace {

constexpr const char* kFilename = "filename";

// The first direct child element of type T.
template <typename T> std::shared_ptr<T> firstChildOfType(HudElement& parent) {
    // forEachChildElement() offers no early stop here, so later matches are skipped by testing
    // found. The callback gets a plain reference; shared_from_this() turns it into a pointer that
    // shares ownership with the existing holders.
    std::shared_ptr<T> found;
    parent.forEachChildElement([&found](HudElement& child) {
        if (!found) {
            if (auto* typed = dynamic_cast<T*>(&child))
                found = std::static_pointer_cast<T>(typed->shared_from_this());
        }
    });
    return found;
}

} // namespace

// ---- the announcement -----------------------------------------------------------------------------

ChallengeAnnounceDialog::ChallengeAnnounceDialog() : Dialog(createArt(kSymbol), nullptr) {}

ChallengeAnnounceDialog::~ChallengeAnnounceDialog() = default;

// Children are looked up after the base call, by name for the texts and by type for the image and
// button, so the first image and first button in child order are used. The picture's name is only
// stored here; without a tutorial entry m_Filename stays null and no name is bound.
void ChallengeAnnounceDialog::initVariablesInternal() {
    Dialog::initVariablesInternal();
    m_Title = std::dynamic_pointer_cast<HudText>(getChildElementByName("title"));
    m_Image = firstChildOfType<HudImage>(*this);
    m_Description = std::dynamic_pointer_cast<HudText>(getChildElementByName("description"));
    m_Button = firstChildOfType<ButtonElement>(*this);
    if (m_Button)
        m_Button->addClickFunction([this](rt::MouseEvent& event) { onCloseClick(event); });
    if (const auto tutorial = managers::TutorialManager::getTutorialDialog(kTutorialDialogId))
        m_Filename = tutorial->m_Filename;
}

// The name is bound before the base update so that the image finds it during that same refresh.
void ChallengeAnnounceDialog::updateDisplayInternal() {
    if (m_Filename)
        addVariable(rt::Value(m_Filename->getFilename()), kFilename);
    Dialog::updateDisplayInternal();
}

void ChallengeAnnounceDialog::cleanupInternal() {
    if (m_Button)
        m_Button->removeClickFunction();
    removeVariable(kFilename);
    // With the pointer cleared, a later display update cannot bind the name again after its
    // removal.
    m_Filename.reset();
    Dialog::cleanupInternal();
}

// ---- the begin notice -----------------------------------------------------------------------------

BeginChallengeDialog::BeginChallengeDialog(std::string title, std::string text,
                                           std::shared_ptr<managers::vo::ChallengeStateVO> state)
    : Dialog(createArt(kSymbol), nullptr), m_InfoTitle(std::move(title)), m_InfoText(std::move(text)),
      m_ChallengeData(std::move(state)) {}

BeginChallengeDialog::~BeginChallengeDialog() = default;

// Gives the text for 0 when there is no challenge, which is also the case once cleanupInternal()
// has released it.
std::string BeginChallengeDialog::lunarRewards() const {
    return engine::Utils::numberWithCommas(m_ChallengeData ? m_ChallengeData->m_RewardLunarPool : 0);
}

// The variables go in before the base call, since texts bound to "info" and "challenge" need them
// when the base sets them up.
void BeginChallengeDialog::initVariablesInternal() {
    m_AcceptButton = findButton("DoneButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onSelectClick(event); });
    addVariable(rt::Value(shared_from_this()), "info");
    addVariable(managers::ChallengeStateValue::wrap(m_ChallengeData), "challenge");
    Dialog::initVariablesInternal();
}

// Accepting just dismisses the notice; nothing is sent or started from here.
void BeginChallengeDialog::onSelectClick(rt::MouseEvent&) {
    close();
}

// Removing "info" also drops the shared pointer the dialog holds to itself through that variable.
void BeginChallengeDialog::cleanupInternal() {
    if (m_AcceptButton)
        m_AcceptButton->removeClickFunction();
    removeVariable("info");
    removeVariable("challenge");
    m_ChallengeData.reset();
    Dialog::cleanupInternal();
}

// ---- the two messages -----------------------------------------------------------------------------

ChallengeInfoDialog::ChallengeInfoDialog(std::string title, std::string text)
    : InfoDialog(std::move(title), std::move(text), false) {}

// Passes InfoDialog the same arguments as ChallengeInfoDialog does; the separate class gives this
// message its own registered type, so the two can be told apart by class.
ChallengeMapInfoDialog::ChallengeMapInfoDialog(std::string title, std::string text)
    : InfoDialog(std::move(title), std::move(text), false) {}

} // namespace game::hud::dialog
