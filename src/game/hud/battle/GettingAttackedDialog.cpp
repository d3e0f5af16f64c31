/*
 * Keeps a countdown in the dialog's body text up to date while the home world is under attack. A
 * frame listener, added in constructed and removed in cleanupInternal, compares the time left
 * until m_EndTime with the seconds shown last and rewrites the text only on a change. A new end
 * time therefore needs no refresh call: the next frame picks it up.
 */
#include "game/hud/battle/GettingAttackedDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/util/TextUtils.h"
#include "game/hud/common/HudText.h"
#include "managers/session/TimeManager.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/text/TextField.h"

#include <cmath>

namespace game::hud::dialog {

RT_DEFINE_CLASS(GettingAttackedDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<GettingAttackedDialog>&) {})

GettingAttackedDialog::GettingAttackedDialog() : Dialog(createArt("GettingAttackedDialogMC"), nullptr) {
    // An opaque backdrop: the home world behind is not to be seen.
    m_BackdropAlpha = 1;
}

GettingAttackedDialog::~GettingAttackedDialog() = default;

void GettingAttackedDialog::setDialogFlags() {
    // Assigns the whole flag set, so flags that were there before do not survive.
    m_DialogFlag = kDialogFlagAlwaysInFront | kDialogFlagOnlyShowThisOne;
}

void GettingAttackedDialog::constructed() {
    Dialog::constructed();
    addEventListener(rt::Event::kEnterFrame, rt::bind(this, &GettingAttackedDialog::onEnterFrame));
    // Lets cleanupInternal remove the listener exactly when it was added.
    m_ListeningToEnterFrame = true;
}

void GettingAttackedDialog::onEnterFrame(rt::Event&) {
    const double left = managers::TimeManager::timeUntilSTS(m_EndTime);
    // Fractions are cut toward zero: 12.7 seconds left shows as 12, and 0.9 as 0. A time that is
    // not finite counts as 0 instead of reaching the integer conversion.
    const int32_t seconds = std::isfinite(left) ? rt::num::toInt32(std::trunc(left)) : 0;
    // The text changes only with the whole seconds; 0 at the start keeps the art's text.
    if (seconds == m_TimeUntilCache)
        return;
    // Stored before the text is built, so the remaining frames of the same second return early.
    m_TimeUntilCache = seconds;
    auto arguments = rt::Array::create();
    arguments->push(rt::Value(managers::TimeManager::secsToString(seconds, -1, 0)));
    const std::string text = managers::LocalizationManager::msg("getting_attacked", rt::Value(arguments));
    const auto body = std::dynamic_pointer_cast<HudText>(getChildElementByName("body"));
    if (!body || !body->textField())
        return;
    body->setText(text);
    // Format and size are settled after setText, as both steps work on the field that holds the
    // new text.
    engine::TextUtils::selectWhichTextFormatForTextField(text, *body->textField(), false);
    engine::TextUtils::resizeTextToTextfield(*body->textField());
}

void GettingAttackedDialog::cleanupInternal() {
    if (m_ListeningToEnterFrame) {
        // The removal names the same event, object and method as the addition in constructed.
        removeEventListener(rt::Event::kEnterFrame, rt::bind(this, &GettingAttackedDialog::onEnterFrame));
        m_ListeningToEnterFrame = false;
    }
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
