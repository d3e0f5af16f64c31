/*
 * Builds one button row per title in the catalogue and tracks which is chosen. Initialisation
 * stacks the rows, binds each title under its clip's name and marks the current title, which it
 * reads from the enclosing title dialog. A press goes through onSelect, which swaps the two looks
 * and passes the title to that dialog. Clean-up undoes the click handlers and bindings by the same
 * clip names.
 */
#include "game/hud/chat/PlayerTitleScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/AdminPlayerTitleDialog.h"
#include "game/hud/common/HudText.h"
#include "managers/ui/PlayerTitleManager.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"

#include <string>

namespace game::hud {

RT_DEFINE_CLASS(PlayerTitleScrollCollection, "com.vexmoor.game.hud.common", ScrollCollection,
                [](rt::ClassBuilder<PlayerTitleScrollCollection>&) {})

namespace {

constexpr const char* kPlayerTitleListLog = "PlayerTitleScrollCollection";
constexpr const char* kTitleValue = "title";

// Climbs the parent chain, starting with the given element, to the nearest title dialog; null when
// the list stands outside one.
dialog::AdminPlayerTitleDialog* playerTitleTool(HudElement* from) {
    for (HudElement* element = from; element; element = element->m_Parent) {
        if (auto* tool = dynamic_cast<dialog::AdminPlayerTitleDialog*>(element))
            return tool;
    }
    return nullptr;
}

} // namespace

PlayerTitleScrollCollection::PlayerTitleScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

PlayerTitleScrollCollection::~PlayerTitleScrollCollection() = default;

void PlayerTitleScrollCollection::initVariablesInternal() {
    // The tool has taken the player's current title before its list initialises.
    const auto* tool = playerTitleTool(m_Parent);
    // Without the dialog, -1 stands for no current title.
    const int32_t current = tool ? tool->getTitleIndex() : -1;
    int32_t rows = 0;
    for (const auto& title : managers::PlayerTitleManager::getPlayerTitles()) {
        if (!title)
            continue;
        const std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(kRowSymbol);
        if (!clip) {
            rt::Log::error(kPlayerTitleListLog, std::string(kRowSymbol) + " is not in the art");
            break;
        }
        const std::string name = clip->name();
        addVariable(rt::Value(title), kTitleValue, name);
        // The counter covers finished rows only, so a null title leaves no gap. With clips 40 high
        // the rows sit at 0, 52 and 104.
        clip->setY(rows * (clip->height() + s_YSpacing));
        addScrollableObject(clip);
        HudManager::checkDisplay(clip, this, true);
        // The new element is expected at the end of m_Children; it counts only if it is a button
        // wrapping this very clip.
        const auto button = m_Children.empty() ? nullptr : std::dynamic_pointer_cast<ButtonElement>(m_Children.back());
        if (!button || button->getDisplay() != clip) {
            // Takes back the binding and the clip, so a failed row leaves nothing behind. The loop
            // then ends, since the other rows would use the same symbol.
            removeVariable(kTitleValue, name);
            removeScrollableObject(clip);
            rt::Log::error(kPlayerTitleListLog, std::string(kRowSymbol) + " makes no button");
            break;
        }
        if (const auto text = std::dynamic_pointer_cast<HudText>(button->getChildElementByName("title")))
            text->setText(title->getTitle());
        // A strong pointer in the button's own handler would keep the button alive through itself.
        const std::weak_ptr<ButtonElement> weak = button;
        button->addClickFunction([this, weak](rt::MouseEvent&) {
            if (const auto pressed = weak.lock())
                onSelect(pressed);
        });
        m_Buttons.push_back(button);
        // The calls run opposite to their names: the chosen row is deselected to get normal
        // colours, and the others are selected to be greyed.
        if (title->m_Index == current) {
            m_SelectedButton = button;
            button->deselect();
        } else {
            button->select();
        }
        ++rows;
    }
    ScrollCollection::initVariablesInternal();
}

void PlayerTitleScrollCollection::onSelect(const std::shared_ptr<ButtonElement>& button) {
    if (!button)
        return;
    // The old row is greyed first, so pressing the chosen row again still leaves it in normal
    // colours.
    if (m_SelectedButton)
        m_SelectedButton->select();
    m_SelectedButton = button;
    button->deselect();
    const auto title = button->getValue(kTitleValue).as<managers::vo::PlayerTitle>();
    if (auto* tool = playerTitleTool(m_Parent); tool && title)
        tool->updateExample(*title);
}

void PlayerTitleScrollCollection::cleanupInternal() {
    // Needs the buttons and their displays, so it runs before the vector is cleared and the base
    // cleans up.
    for (const auto& button : m_Buttons) {
        button->removeClickFunction();
        removeVariable(kTitleValue, button->getDisplay()->name());
    }
    m_Buttons.clear();
    m_SelectedButton.reset();
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
