// Handlers that tear down what called them: a click that closes the list or
// dialog its button sits in, a drop that cleans up its own drag element, a
// child left behind by a parent that is gone. Run under ASan, each would read
// freed memory if the caller touched what its handler destroyed.

#include "game/hud/DialogTestSupport.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudDragable.h"
#include "game/hud/common/ScrollCollection.h"

#include "art/ArtLibrary.h"
#include "rt/events/MouseEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using game::hud::ButtonElement;
using game::hud::HudDragable;
using game::hud::HudElement;
using game::hud::ScrollCollection;

class ClickTeardownTest : public vex::test::DialogFixture {
protected:
    // A list (its art at the stage's corner) under `owner`, with one button
    // (the OK art, pressed at 50, 20) that belongs to the list.
    std::shared_ptr<ButtonElement> listButton(HudElement& owner, std::weak_ptr<ScrollCollection>& listOut) {
        auto list = HudElement::create<ScrollCollection>(place("ListTestMC"), &owner, ScrollCollection::kDirectionY,
                                                         false, true);
        owner.addChildElement(list);
        auto item = art::ArtLibrary::create("OkButtonMC");
        list->addScrollableObject(item);
        auto button = HudElement::create<ButtonElement>(item, list.get());
        list->addChildElement(button);
        listOut = list;
        return button;
    }
};

TEST_F(ClickTeardownTest, AClickThatDestroysItsListEndsWithoutTouchingTheList) {
    struct Case {
        const char* name;
        bool inDialog;
    };
    for (const Case& c : {Case{"the list's owner dropped", false}, Case{"the dialog closed", true}}) {
        std::shared_ptr<HudElement> owner = c.inDialog
                                                ? std::shared_ptr<HudElement>(make(0, "Store"))
                                                : HudElement::create<HudElement>(rt::Sprite::create(), nullptr);
        auto* dialog = dynamic_cast<vex::test::TestDialog*>(owner.get());
        if (dialog)
            managers::DialogManager::pushDialog(std::static_pointer_cast<vex::test::TestDialog>(owner));
        std::weak_ptr<ScrollCollection> list;
        auto button = listButton(*owner, list);
        bool stillClosedAfter = false;
        int clicks = 0;
        // As the store's grid does: the purchase closes what holds the list, and
        // the dialog's own code goes on after the close.
        button->addClickFunction([&](rt::MouseEvent&) {
            ++clicks;
            if (dialog) {
                dialog->close();
                stillClosedAfter = dialog->isClosed();
            } else {
                owner->cleanup();
            }
            owner.reset();
        });
        if (dialog)
            owner.reset();
        // The redraw queue lets go of what it holds.
        game::hud::HudManager::update();
        runtime().wait(1000);
        runtime().down(50, 20);
        ASSERT_TRUE(list.lock() && list.lock()->isMouseDown()) << c.name;
        runtime().up(50, 20);
        EXPECT_EQ(clicks, 1) << c.name;
        EXPECT_EQ(stillClosedAfter, c.inDialog) << c.name;
        // The list really went with its owner, and the button is out of use.
        EXPECT_TRUE(list.expired()) << c.name;
        EXPECT_TRUE(button->isCleanedUp()) << c.name;
        EXPECT_EQ(button->m_Parent, nullptr) << c.name;
        // The next press reaches nothing of it.
        runtime().wait(1000);
        runtime().tap(50, 20);
        EXPECT_EQ(clicks, 1) << c.name;
    }
}

TEST_F(ClickTeardownTest, ADropThatCleansUpItsDragElementFinishesItsCallback) {
    auto art = rt::Sprite::create();
    art->graphics().beginFill(0x00FF00);
    art->graphics().drawRect(0, 0, 100, 100);
    runtime().stage().addChild(art);
    auto element = HudElement::create<HudDragable>(art, nullptr);
    std::string seen;
    // Longer than a short string: the text lives on the heap with the callback.
    const std::string text(64, 'd');
    element->addDropCallback([&element, &seen, text](double, double) {
        element->cleanup();
        seen = text;
    });
    runtime().wait(1000);
    runtime().down(50, 50);
    runtime().move(70, 50);
    runtime().up(70, 50);
    EXPECT_EQ(seen, text);
    EXPECT_TRUE(element->isCleanedUp());
}

TEST_F(ClickTeardownTest, AChildCleanedUpWithItsParentNoLongerReachesIt) {
    auto parent = HudElement::create<HudElement>(rt::Sprite::create(), nullptr);
    auto child = HudElement::create<HudElement>(rt::Sprite::create(), parent.get());
    parent->addChildElement(child);
    ASSERT_EQ(child->m_Parent, parent.get());
    std::weak_ptr<HudElement> gone = parent;
    parent->cleanup();
    parent.reset();
    game::hud::HudManager::update();
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(child->m_Parent, nullptr);
    EXPECT_EQ(child->getParentByType<HudElement>(), nullptr);
    EXPECT_TRUE(child->getValue("anything").isNullish());
}

} // namespace
