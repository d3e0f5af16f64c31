/*
 * Drives one text field: it turns a localisation tag, a bound value or typed input into shown
 * text. constructed() picks the role from the field's name and type, and a redraw runs
 * updateText(), which builds the string and hands it to setText() or setHtmlText(). Both setters,
 * and the change listener for typed input, keep m_CurrentText in step with the field, and unbound
 * redraws read their text back from it. Names that stand for a cost also set a currency code, by
 * which updateText() ends with a comparison against the player's holding. cleanupInternal() lets
 * go of the field, so the setters, which use it unchecked, belong before that point.
 */
#include "game/hud/common/HudText.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/player/Player.h"
#include "managers/session/TimeManager.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Utf16.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace game::hud {

namespace {

// Codes for m_SetInsufficientFundsFormat: each picks the holding that a shown cost is compared
// with at the end of updateText(). 0, the member's initial value, means no comparison.
constexpr int32_t kHudTextInsufficientCurrency = 1;
constexpr int32_t kHudTextInsufficientCurrency2 = 2;
constexpr int32_t kHudTextInsufficientFuel = 3;
constexpr int32_t kHudTextInsufficientDust = 4;
constexpr uint32_t kHudTextEnterKey = 13;

// Compares plain bytes, so the result depends on no locale, and the bytes of a multi-byte
// character never count as spaces.
bool hudTextIsSpace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' ||
           character == '\f' || character == '\v';
}

std::string hudTextTrimEnd(std::string_view text) {
    while (!text.empty() && hudTextIsSpace(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// The members whose text the game styles itself (a pet's skills with their names in colour).
bool hudTextIsMarkupMember(std::string_view bindingName) {
    static constexpr std::array<std::string_view, 1> kMarkupMembers = {"describeMonsterSkills"};
    // Only the part after the last '$' counts, so both "pet$describeMonsterSkills" and the bare
    // member name match.
    const size_t dollar = bindingName.rfind('$');
    const std::string_view member = dollar == std::string_view::npos ? bindingName : bindingName.substr(dollar + 1);
    return std::find(kMarkupMembers.begin(), kMarkupMembers.end(), member) != kMarkupMembers.end();
}

// True when the value holds an object whose class registers the name as a reader or a field.
// updateText() asks this first because hudTextMember() returns null both for a missing member and
// for one that is null.
bool hudTextHasMember(const rt::Value& value, std::string_view name) {
    const rt::Object* object = value.asObject().get();
    if (!object)
        return false;
    const rt::ClassInfo* info = object->classInfo();
    return info && (info->findReader(name) || info->findField(name));
}

// Looks for a field first and a reader second. A value without an object, or an object without
// class information, gives null.
rt::Value hudTextMember(const rt::Value& value, std::string_view name) {
    const rt::Object* object = value.asObject().get();
    const rt::ClassInfo* info = object ? object->classInfo() : nullptr;
    if (!info)
        return rt::Value::null();
    if (const auto* field = info->findField(name))
        return field->get(*object);
    if (const auto* reader = info->findReader(name))
        return (*reader)(*object);
    return rt::Value::null();
}

} // namespace

RT_DEFINE_CLASS(HudText, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<HudText>&) {})

const std::string HudText::kCharacterSetDefault =
    std::string(kCharacterSetInternationalAlpha) + std::string(kCharacterSetNumeric) +
    std::string(kCharacterSetWhitespace) + std::string(kCharacterSetBasicPunctuation) +
    std::string(kCharacterSetExtendedPunctuation);
// The default set without the extended punctuation, so a field restricted to it refuses characters
// such as @ or #. The parts are constexpr, so building the string at start-up does not depend on
// the order in which other statics are set up.
const std::string HudText::kCharacterSetNames =
    std::string(kCharacterSetInternationalAlpha) + std::string(kCharacterSetNumeric) +
    std::string(kCharacterSetWhitespace) + std::string(kCharacterSetBasicPunctuation);

// The base gets a copy of the pointer and the member takes the original. Bases are initialised
// first, so the copy is made before the move empties the parameter.
HudText::HudText(std::shared_ptr<rt::TextField> textField, HudElement* parent)
    : HudElement(textField, parent), m_TextField(std::move(textField)) {
    kValidTextFormat.color = 0xFFFFFF;
    kInvalidTextFormat.color = 0xFF0000;
    kDisabledTextFormat.color = 0x777777;
    m_TextField->setMouseWheelEnabled(false);
    m_TextField->setMouseEnabled(m_TextField->type() == "input");
    // Captured before constructed() changes the text or a cost changes the colour, so
    // resetFormat() goes back to the format the field came with.
    m_DefaultTextFormat = m_TextField->getTextFormat();
}

HudText::~HudText() = default;

void HudText::constructed() {
    HudElement::constructed();
    if (!m_TextField)
        return;
    const std::string& name = m_TextField->name();
    setStartText(m_TextField->text());
    // A '$' in the instance name, or the time-remaining name, marks the field as bound; any other
    // field keeps the text it was given.
    m_VariableText = name.find('$') != std::string::npos || name == HudVariableManager::kValueTimeRemaining;
    // cleanupInternal() removes these three listeners by the same object and method pairs, so a
    // listener added here needs its removal there.
    if (m_TextField->type() == "input") {
        setAllowableCharacterSet(kCharacterSetDefault);
        m_TextField->addEventListener("click", rt::bind(this, &HudText::onClick));
        m_TextField->addEventListener(rt::Event::kChange, rt::bind(this, &HudText::onChangeTextField));
        m_TextField->addEventListener(rt::KeyboardEvent::kKeyUp, rt::bind(this, &HudText::onKeyUp));
    }
}

// ---- text --------------------------------------------------------------------------

std::string HudText::getTrimmedText() const {
    std::string_view text = m_CurrentText;
    while (!text.empty() && hudTextIsSpace(text.front()))
        text.remove_prefix(1);
    return hudTextTrimEnd(text);
}

// Skips an empty field, which has no characters to carry a format.
void HudText::applyWholeFormat(const rt::TextFormat& format) {
    if (m_TextField->length() > 0)
        m_TextField->setTextFormat(format);
}

void HudText::setText(std::string_view text) {
    // An unchanged text returns before the layout work and without running m_OnSet. With
    // abbreviation on, m_CurrentText holds the shortened form, so setting the same long number
    // again does not match and goes through the whole path.
    if (text == m_CurrentText)
        return;
    const rt::TextFormat format = m_TextField->getTextFormat();
    std::string shown(text);
    if (m_AbbreviateValue)
        shown = engine::Utils::createAbbreviatedTextValueForString(shown, m_AbbreviateValueThreshold);
    m_CurrentText = shown;
    // Plain text replaces markup set by the owner, so a later redraw with a null binding may
    // localise the text again.
    m_HtmlSetByOwner = false;
    m_TextField->setText(m_CurrentText);
    // A colour set earlier survives a change of text.
    applyWholeFormat(format);
    if (m_TextField->type() != "input") {
        engine::TextUtils::selectWhichTextFormatForTextField(m_TextField->text(), *m_TextField, false);
        engine::TextUtils::resizeTextToTextfield(*m_TextField);
    }
    // Runs last, so the callback sees the text already stored, shown and, for a label, fitted.
    if (m_OnSet)
        m_OnSet(*this);
}

void HudText::setHtmlText(std::string_view html) {
    if (html == m_CurrentText)
        return;
    // The raw markup is stored, not the filtered one, so the equality test above recognises the
    // same input next time. Abbreviation is not applied to markup.
    m_CurrentText = std::string(html);
    m_HtmlSetByOwner = true;
    m_TextField->setHtmlText(sanitizeHtml(html));
    if (m_TextField->type() != "input") {
        engine::TextUtils::selectWhichTextFormatForTextField(m_CurrentText, *m_TextField, false);
        engine::TextUtils::resizeTextToTextfield(*m_TextField);
    }
    if (m_OnSet)
        m_OnSet(*this);
}

// Walks the text once: characters outside tags are copied, and each tag is copied whole,
// attributes included, or dropped by its name. For example, an "a" element around "Hi" leaves just
// "Hi", while a "B" element around "Hi" comes out unchanged.
std::string HudText::sanitizeHtml(std::string_view html) {
    static constexpr std::array<std::string_view, 6> kAllowed = {"font", "b", "i", "u", "br", "p"};
    std::string out;
    out.reserve(html.size());
    std::size_t index = 0;
    while (index < html.size()) {
        const char character = html[index];
        if (character != '<') {
            out += character;
            ++index;
            continue;
        }
        const std::size_t end = html.find('>', index);
        if (end == std::string_view::npos) {
            // An unclosed "<" is text.
            out += "&lt;";
            // Steps over the bracket alone, so the characters after it are still copied as
            // ordinary text.
            ++index;
            continue;
        }
        std::string_view tag = html.substr(index + 1, end - index - 1);
        std::string_view body = tag;
        // A closing tag is judged by the same name as its opening tag, so the two are kept or
        // dropped together.
        if (!body.empty() && body.front() == '/')
            body.remove_prefix(1);
        // The name ends at the first character that is not a letter or digit: "font color=..."
        // gives "font" and "br/" gives "br". A tag that starts with '!' gives an empty name, which
        // is not in the list, so it is dropped.
        std::size_t nameEnd = 0;
        while (nameEnd < body.size() && std::isalnum(static_cast<unsigned char>(body[nameEnd])))
            ++nameEnd;
        std::string name(body.substr(0, nameEnd));
        // Lower case is only for the lookup; the output keeps the spelling of the input. The casts
        // to unsigned char matter because the character functions are undefined for negative
        // values.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
        if (std::find(kAllowed.begin(), kAllowed.end(), name) != kAllowed.end())
            out.append(html.substr(index, end - index + 1));
        index = end + 1;
    }
    return out;
}

void HudText::setColor(uint32_t color) {
    m_TextField->setTextColor(color);
}

// A threshold of 0 stands for ten thousand. The text already shown is shortened in place, and
// later setText() calls shorten theirs too, as no method here turns the mode off. m_OnSet does not
// run for this change.
void HudText::setAbbrieviatedText(int32_t threshold) {
    m_AbbreviateValueThreshold = threshold == 0 ? kAbbreiviationValueTenThousand : threshold;
    m_AbbreviateValue = true;
    m_CurrentText =
        engine::Utils::createAbbreviatedTextValueForString(m_CurrentText, m_AbbreviateValueThreshold);
    m_TextField->setText(m_CurrentText);
}

void HudText::setStartText(std::string_view text) {
    // Keeps the untranslated tag without trailing white space; the field shows its translation.
    // textIsStartText() therefore translates the tag again before comparing.
    m_StartText = hudTextTrimEnd(text);
    if (!m_TextField)
        return;
    m_TextField->setDefaultTextFormat(m_TextField->getTextFormat());
    setText(managers::LocalizationManager::msg(m_StartText));
}

bool HudText::textIsStartText() const {
    return m_CurrentText == managers::LocalizationManager::msg(m_StartText);
}

void HudText::resetFormat() {
    applyWholeFormat(m_DefaultTextFormat);
}

void HudText::resetToStartText() {
    setText(getStartText());
    resetFormat();
}

void HudText::reset() {
    setText(getStartText());
    // onClick() takes itself off after the first click, so the listener is put back here.
    m_TextField->addEventListener("click", rt::bind(this, &HudText::onClick));
}

void HudText::setValidFormat(bool isValid) {
    // The flag starts as true, so a cost that can be paid from the start keeps the colour of the
    // art. With a cost of 80, a holding of 50 turns the text red, and a later holding of 90 turns
    // it white rather than back to the art's colour.
    if (isValid == m_ValidFormat)
        return;
    m_ValidFormat = isValid;
    applyWholeFormat(isValid ? kValidTextFormat : kInvalidTextFormat);
}

// ---- input -------------------------------------------------------------------------

void HudText::disableInput() {
    if (m_TextField->type() == "input") {
        m_TextField->setMouseEnabled(false);
        // From here on the type tests in this class see a label: setText() chooses a font and fits
        // the text, and setAllowableCharacterSet() does nothing.
        m_TextField->setType("dynamic");
    }
    m_TextField->setSelectable(false);
    applyWholeFormat(kDisabledTextFormat);
}

void HudText::setAllowableCharacterSet(std::string_view characterSet) {
    if (m_TextField->type() != "input")
        return;
    m_TextField->setRestrict(std::string(characterSet));
}

void HudText::setMaxLength(int32_t maxLength) {
    m_TextField->setMaxChars(maxLength);
}

// Applies the field's length limit and character set to text that is already there. The length is
// counted in UTF-16 units, and a limit of 0 means none. With a limit of 5 and '@' not allowed,
// "ABC@DEF" is cut to "ABC@D" and then becomes "ABC D".
void HudText::forceTextToConform() {
    std::u16string text = rt::toUtf16(getText());
    const int maxChars = m_TextField->maxChars();
    if (maxChars > 0 && static_cast<std::size_t>(maxChars) < text.size())
        text.resize(static_cast<std::size_t>(maxChars));
    std::string conformed;
    if (m_TextField->restrict()) {
        // Each character outside the set becomes a blank; surrogate pairs count as one character.
        std::u16string kept;
        for (std::size_t index = 0; index < text.size(); ++index) {
            char32_t character = text[index];
            std::size_t units = 1;
            if (character >= 0xD800 && character <= 0xDBFF && index + 1 < text.size()) {
                // Joins the two halves into one code point: D83D and DE00 give 0x10000 + 0xF400 +
                // 0x200 = 0x1F600.
                character = 0x10000 + ((character - 0xD800) << 10) + (text[index + 1] - 0xDC00);
                units = 2;
            }
            if (m_TextField->isCharacterAllowed(character))
                kept.append(text, index, units);
            else
                kept += u' ';
            // The loop itself advances by one, so only the second half of a pair is skipped here.
            index += units - 1;
        }
        text = std::move(kept);
    }
    conformed = rt::fromUtf16(text);
    setText(conformed);
}

void HudText::onChange(std::function<void(rt::Event&)> callback) {
    m_OnChange = std::move(callback);
    // A field that is not an input got no change listener in constructed(), so it gets one here. A
    // null callback only stops the notification; a listener already added goes on updating
    // m_CurrentText.
    if (m_OnChange)
        m_TextField->addEventListener(rt::Event::kChange, rt::bind(this, &HudText::onChangeTextField));
}

void HudText::onClick(rt::Event&) {
    if (textIsStartText())
        setText("");
    // Removed whether or not the text was cleared, so only the first click can empty the box.
    m_TextField->removeEventListener("click", rt::bind(this, &HudText::onClick));
}

void HudText::onChangeTextField(rt::Event& event) {
    // Stored directly because the field already shows it; going through setText() would lay it out
    // again and run m_OnSet. It comes before the callback so that getText() returns the new text
    // there.
    m_CurrentText = m_TextField->text();
    if (m_OnChange)
        m_OnChange(event);
    HudServices::get().resetLastInputTime();
}

void HudText::onKeyUp(rt::Event& event) {
    auto* key = dynamic_cast<rt::KeyboardEvent*>(&event);
    if (!key || key->keyCode() != kHudTextEnterKey)
        return;
    // Runs while the field still has the focus, which is cleared just below.
    if (m_OnDoneInput)
        m_OnDoneInput();
    // Clearing the focus closes the on-screen keyboard.
    if (rt::NativeStage* stage = Globals::nativeStage ? Globals::nativeStage : m_TextField->stage())
        stage->setFocus(nullptr);
}

// ---- life cycle --------------------------------------------------------------------

void HudText::initVariablesInternal() {
    if (m_VariableText) {
        HudVariableManager::addListener(*this, m_TextField->name());
        // Fills in the first text at once instead of waiting for the variable to change.
        updateText();
    }
    HudElement::initVariablesInternal();
}

void HudText::updateDisplayInternal() {
    HudElement::updateDisplayInternal();
    // The field is null after cleanupInternal(), so a late redraw leaves the text alone.
    if (m_TextField)
        updateText();
}

void HudText::updateText() {
    const std::string& name = m_TextField->name();
    std::string text;
    rt::Value value = rt::Value::null();
    // Only the game's own texts may be markup: localised texts, content
    // names and the few members that style their text. A bound text of any
    // other member may be a player's (a chat message, a name, a title) and
    // shows as it was typed.
    bool mayBeMarkup = true;
    if (!m_VariableText) {
        // An unbound field hands its own text back to the setters, whose equality test then makes
        // the redraw a no-op.
        text = m_CurrentText;
    } else {
        value = getValue(name);
        // A page of markup its owner set is not a text key: the redraw leaves it as it is.
        if (value.isNullish() && m_HtmlSetByOwner)
            return;
        if (value.isNullish())
            text = managers::LocalizationManager::msg(m_CurrentText);
        else if (hudTextHasMember(value, "getLocName"))
            text = hudTextMember(value, "getLocName").toString();
        else if (value.isNumber())
            text = engine::Utils::numberWithCommas(rt::num::round(value.toNumber()));
        else {
            text = value.toString();
            mayBeMarkup = hudTextIsMarkupMember(name);
        }

        // The bound value is a moment in time, and the text becomes the time left until it. Zero
        // or less keeps the text built above. A digits value that is missing, not an integer or 0
        // is passed on as -1.
        if (name == HudVariableManager::kValueTimeRemaining && value.toInt32() > 0) {
            const rt::Value digitsValue = getValue(HudVariableManager::kValueTimeRemainingDigits);
            const int32_t digits = digitsValue.isInt() ? digitsValue.toInt32() : 0;
            const double left = managers::TimeManager::timeUntilSTS(value.toNumber());
            text = managers::TimeManager::secsToString(rt::num::toInt32(left), digits == 0 ? -1 : digits, 0);
        }

        const auto lastDot = name.rfind('.');
        // Searched from the last '.' on: "cost$upgrade" splits into "cost" and "upgrade", while
        // "tile$upgrade.name" has no '$' after its dot and skips all the rules below.
        const auto dollar = name.find('$', lastDot == std::string::npos ? 0 : lastDot);
        if (dollar != std::string::npos) {
            const std::string_view prefix = std::string_view(name).substr(0, dollar);
            const std::string_view suffix = std::string_view(name).substr(dollar + 1);
            if (suffix == HudVariableManager::kValueSecondsAgo && !std::isfinite(value.toNumber())) {
                text.clear();
            } else if (suffix == HudVariableManager::kValueSecondsAgo) {
                // Whole units, rounded down, with a separate tag for exactly one. 90 seconds
                // become 1 minute; 7500 become 125 minutes and then 2 hours; 90000 become 1500
                // minutes, 25 hours and then 1 day.
                int32_t amount = value.toInt32();
                std::string tag = "chat_time_ago_seconds";
                if (amount > 59) {
                    amount /= 60;
                    tag = amount == 1 ? "chat_time_ago_minutes_1" : "chat_time_ago_minutes";
                    if (amount > 59 && amount != 1) {
                        amount /= 60;
                        tag = amount == 1 ? "chat_time_ago_hours_1" : "chat_time_ago_hours";
                        if (amount > 23 && amount != 1) {
                            amount /= 24;
                            tag = amount == 1 ? "chat_time_ago_days_1" : "chat_time_ago_days";
                        }
                    }
                }
                auto parameters = rt::Array::create();
                parameters->push(rt::Value(amount));
                text = managers::LocalizationManager::msg(tag, rt::Value(parameters));
            }
            // The first matching rule wins, so the prefix "tile" decides before any suffix further
            // down. If none matches, the code from an earlier redraw stays.
            if (prefix == "cost" || suffix == "remainingLunarToStargems") {
                m_SetInsufficientFundsFormat = kHudTextInsufficientCurrency2;
            } else if (prefix == "tile") {
                m_SetInsufficientFundsFormat = kHudTextInsufficientCurrency;
                // Drops anything after a second '$', so "tile$upgrade$amount" looks up the cost
                // object "tile$upgrade". If that is no CostVO, the plain currency chosen above
                // stands.
                const std::string_view member = suffix.substr(0, suffix.find('$'));
                auto cost = getValue("tile$" + std::string(member)).as<engine::vo::CostVO>();
                if (cost && cost->m_Type == engine::vo::CostVO::kCostTypeDust)
                    m_SetInsufficientFundsFormat = kHudTextInsufficientDust;
            } else if (prefix == "lunarCost") {
                m_SetInsufficientFundsFormat = kHudTextInsufficientCurrency;
            } else if (suffix == "getPvpBattleCost" || suffix == "getPlanetFuelCost" ||
                       suffix == "getFuelCampaignCost") {
                m_SetInsufficientFundsFormat = kHudTextInsufficientFuel;
            } else if (prefix == HudVariableManager::kStoreItem) {
                const uint32_t costType =
                    HudServices::get().storeItemCostType(getValue(HudVariableManager::kStoreItem));
                // Any other cost type leaves the code unchanged.
                if (costType == 2)
                    m_SetInsufficientFundsFormat = kHudTextInsufficientCurrency2;
                else if (costType == 1)
                    m_SetInsufficientFundsFormat = kHudTextInsufficientCurrency;
            } else if (suffix == "calcTrainingCost" || suffix == "calcEvolutionCost" ||
                       suffix == "lunarCost") {
                m_SetInsufficientFundsFormat = kHudTextInsufficientCurrency;
            } else if (suffix == "recipeDustCost" || suffix == "talismanDustCost") {
                m_SetInsufficientFundsFormat = kHudTextInsufficientDust;
            }
        }
    }

    if (mayBeMarkup && text.find("<font ") != std::string::npos) {
        setHtmlText(text);
        // This markup came from the redraw, not from the owner. Left true, the flag would make a
        // later null value return early and keep the old text on screen.
        m_HtmlSetByOwner = false;
    } else
        setText(text);

    if (m_SetInsufficientFundsFormat == 0)
        return;
    // A value that is no integer is read from its text without the commas, so "1,250" counts as
    // 1250. A null or otherwise false value leaves 0.
    int32_t required = 0;
    if (value.isInt()) {
        required = value.toInt32();
    } else if (value.toBoolean()) {
        std::string digits = value.toString();
        digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
        required = rt::Value(digits).toInt32();
    }
    const auto& player = Player::player();
    if (!player)
        return;
    int32_t holding = 0;
    switch (m_SetInsufficientFundsFormat) {
    case kHudTextInsufficientCurrency:
        holding = player->currency();
        break;
    case kHudTextInsufficientCurrency2:
        holding = player->getCurrency2();
        break;
    case kHudTextInsufficientFuel:
        holding = player->getFuelInt();
        break;
    case kHudTextInsufficientDust:
        holding = player->getDust();
        break;
    default:
        break;
    }
    // A holding equal to the cost is enough.
    setValidFormat(holding >= required);
}

void HudText::cleanupInternal() {
    if (m_TextField) {
        // The focus is cleared only if this field has it, so another field being typed into keeps
        // its own.
        if (rt::NativeStage* stage = m_TextField->stage(); stage && stage->focus() == m_TextField.get())
            stage->setFocus(nullptr);
        m_TextField->removeEventListener("click", rt::bind(this, &HudText::onClick));
        m_TextField->removeEventListener(rt::Event::kChange, rt::bind(this, &HudText::onChangeTextField));
        m_TextField->removeEventListener(rt::KeyboardEvent::kKeyUp, rt::bind(this, &HudText::onKeyUp));
    }
    // Dropping the callbacks also releases whatever they captured.
    m_OnChange = nullptr;
    m_OnDoneInput = nullptr;
    m_TextField = nullptr;
    HudElement::cleanupInternal();
}

} // namespace game::hud
