// Every symbol of the bundled art library, built as the HUD builds it with
// the main player bound: no text on screen is a field's name, a binding path
// ("storeMain$getStoreTabName") or an unfilled placeholder ("%1").

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "art/ArtTestSupport.h"
#include "game/player/PlayerFixture.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using game::hud::HudElement;

// The texts of the tree that read as raw names: "<symbol>: <field> shows <text>".
std::vector<std::string> rawTexts(const std::string& symbol, rt::DisplayObject& root) {
    // Names and fields are gathered over the whole tree before any text is judged, because a field
    // may show the name of another field that comes later in the walk.
    std::set<std::string> fieldNames;
    std::vector<rt::TextField*> fields;
    // The lambda calls itself for children, which needs a named std::function captured by
    // reference.
    std::function<void(rt::DisplayObject&)> walk = [&](rt::DisplayObject& node) {
        if (auto* field = dynamic_cast<rt::TextField*>(&node)) {
            fields.push_back(field);
            // Unnamed fields add nothing to the set, and empty texts are passed over further down.
            if (!node.name().empty())
                fieldNames.insert(node.name());
        }
        if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(&node)) {
            for (int index = 0; index < container->numChildren(); ++index)
                walk(*container->getChildAt(index));
        }
    };
    walk(root);
    // A path is an identifier, a dollar sign and then a letter or underscore.
    // "storeMain$getStoreTabName" matches, while the price "$5" does not, having no identifier
    // before the sign and a digit after it.
    static const std::regex kPath("[A-Za-z_][A-Za-z0-9_]*\\$[A-Za-z_]");
    // A percent sign directly before a digit counts as a placeholder, so "%1" is found and "100%"
    // is not.
    static const std::regex kPlaceholder("%[0-9]");
    std::vector<std::string> found;
    for (rt::TextField* field : fields) {
        const std::string text = field->text();
        if (text.empty())
            continue;
        // The name check needs the whole text to equal a field name; the two patterns match
        // anywhere in the text.
        if (fieldNames.contains(text) || std::regex_search(text, kPath) || std::regex_search(text, kPlaceholder))
            found.push_back(symbol + ": " + field->name() + " shows \"" + text + "\"");
    }
    return found;
}

class HudArtTextsTest : public vex::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Art and HUD state are static, so they are cleared on both sides of a test; leftovers of
        // another test could change which texts are bound.
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        game::hud::HudVariableManager::reset();
        game::hud::HudManager::reset();
    }
    void TearDown() override {
        game::hud::HudVariableManager::reset();
        game::hud::HudManager::reset();
        art::ArtLibrary::reset();
        PlayerFixture::TearDown();
    }
};

TEST_F(HudArtTextsTest, NoSymbolOfTheBundledArtShowsAFieldNameAPathOrAPlaceholder) {
    // The player has to exist before the variables are initialised, so that bound texts have a
    // source to read from. The local variable keeps the player alive for the whole walk.
    auto player = makeMainPlayer();
    game::hud::HudVariableManager::init();
    std::vector<std::string> found;
    size_t built = 0;
    for (const std::string& name : art::ArtLibrary::symbolNames()) {
        // Symbols whose instance is not a container cannot hold a tree of fields; they are skipped
        // and not counted in built.
        auto instance = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(art::ArtLibrary::create(name));
        if (!instance)
            continue;
        instance->setName(name);
        auto root = HudElement::create<HudElement>(instance, nullptr);
        // The update pass runs before the texts are read; without it a binding path could still
        // stand in a field that the HUD would fill.
        game::hud::HudManager::update();
        ++built;
        for (std::string& line : rawTexts(name, *instance))
            found.push_back(std::move(line));
        // Each root is cleaned up before the next symbol is built, so the update passes do not
        // carry hundreds of finished trees along.
        root->cleanup();
    }
    // Guards the test against passing on nothing: with no symbols built, the list of raw texts
    // would be empty as well.
    EXPECT_GT(built, 400u);
    std::string lines;
    for (const std::string& line : found)
        lines += line + "\n";
    // The message lists every find at once, so one run shows the full extent instead of the first
    // symbol.
    EXPECT_TRUE(found.empty()) << found.size() << " raw texts:\n" << lines;
}

// Checks the finder itself, since the test above would also pass with a finder that sees nothing.
// It has one field for each kind of raw text and a fourth, "$5 100%", which holds both signs but
// neither pattern. The expected lines follow the order in which the fields were added.
TEST_F(HudArtTextsTest, ASymbolShowingItsFieldsNameIsFound) {
    auto clip = rt::MovieClip::create();
    auto field = rt::TextField::create();
    field->setName("warningText");
    field->setText("warningText");
    clip->addChild(field);
    auto path = rt::TextField::create();
    path->setName("title");
    path->setText("storeMain$getStoreTabName");
    clip->addChild(path);
    auto placeholder = rt::TextField::create();
    placeholder->setName("notice");
    placeholder->setText("%1 joined the alliance.");
    clip->addChild(placeholder);
    auto fine = rt::TextField::create();
    fine->setName("price");
    fine->setText("$5 100%");
    clip->addChild(fine);
    EXPECT_EQ(rawTexts("NewDialogObjectMC", *clip),
              (std::vector<std::string>{"NewDialogObjectMC: warningText shows \"warningText\"",
                                        "NewDialogObjectMC: title shows \"storeMain$getStoreTabName\"",
                                        "NewDialogObjectMC: notice shows \"%1 joined the alliance.\""}));
}

} // namespace
