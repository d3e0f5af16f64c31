#pragma once

// The pet pickers' tests (the centre-select lists, the draggable lists and
// the portraits): the "hud_test" art on a test stage with the dialog layers,
// the bundled content with a crystal maximum of 3 per echelon, and a main
// player whose pets the tests make. Lists start under the holder "H" as a
// dialog starts its children.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerFixture.h"

#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/dialog/Dialog.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/ui/DialogManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#include "support/HudTestRuntime.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vex::test {

// Bundled beasts: 21 flame, 534 snow, 484 and 105 of other elements.
constexpr int32_t kPickerFlame = 21;
constexpr int32_t kPickerSnow = 534;
constexpr int32_t kPickerOther = 484;
constexpr int32_t kPickerOtherToo = 105;

class PetPickerFixture : public PlayerFixture {
protected:
    using PetPtr = std::shared_ptr<engine::Pet>;

    void SetUp() override {
        PlayerFixture::SetUp();
        // The floating images are followed through the art cache: nothing left from an earlier test.
        managers::AssetManager::reset();
        managers::MovieClipAssetManager::reset();
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(artFixtureBytes("hud_test"), "hud_test"));
        m_Runtime = std::make_unique<HudTestRuntime>();
        engine::NativeDisplay::reset();
        managers::DialogManager::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        game::hud::HudServices::installDialogServices();

        managers::GlobalDataManager::reset();
        managers::RegisterClassAliases::registerClassAliases();
        engine::Defs::current().reset();
        loadContentWithCrystalMaximum(3);
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        game::Macro::init();
        m_Player = makeMainPlayer();
        managers::CreaturePlayer::install(m_Player);
        auto holder = rt::Sprite::create();
        holder->setName("H");
        m_Holder = game::hud::HudElement::create<game::hud::HudElement>(holder, nullptr);
    }
    void TearDown() override {
        for (const auto& element : m_Made)
            element->cleanup();
        m_Holder->cleanup();
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        managers::CreaturePlayer::install(nullptr);
        m_Player.reset();
        m_Runtime.reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        art::ArtLibrary::reset();
        managers::MovieClipAssetManager::reset();
        managers::AssetManager::reset();
        PlayerFixture::TearDown();
    }

    // The bundled content, its crystal maximum per echelon set to `maximum`.
    static void loadContentWithCrystalMaximum(double maximum) {
        contentc::registerContentClasses();
        const rt::Value table(contentc::DataCompiler::buildTable(bundledContentFolder()));
        if (auto tags = table.asObject()->get(game::Macro::kDataKey).as<rt::VectorObject>()) {
            for (const rt::Value& item : tags->items()) {
                auto tag = item.as<game::MacroValVO>();
                if (tag && tag->name == "crystalEnhancementMaxPerEchelon") {
                    auto rows = rt::Array::create();
                    rows->push(rt::Value(rt::Vector<double>::create({maximum})));
                    tag->valArr = rt::Value(rows);
                }
            }
        }
        rt::ByteArray bytes;
        bytes.writeObject(table);
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
    }

    PetPtr pet(int32_t tagId, int32_t level = 1) {
        auto made = m_Player->newPetById(tagId, level, rt::Value::null(), "", rt::Value::null());
        EXPECT_TRUE(made) << tagId;
        return made;
    }
    static rt::Value listOf(const std::vector<PetPtr>& pets) {
        auto list = rt::Array::create();
        for (const auto& each : pets)
            list->push(game::hud::MonsterBinding::of(each));
        return rt::Value(list);
    }
    // Published by the holder, where the lists under it read it.
    void bind(std::string_view name, const rt::Value& value) {
        game::hud::HudVariableManager::addToHash(m_Holder->getHudElementName(name, ""), value);
    }
    // A new instance of the symbol on the stage at (0, 0).
    std::shared_ptr<rt::DisplayObject> place(std::string_view symbol) {
        auto instance = art::ArtLibrary::create(symbol);
        EXPECT_TRUE(instance) << symbol;
        m_Runtime->stage().addChild(instance);
        return instance;
    }
    // A list of the symbol under the holder, made with the extra constructor arguments, set up by
    // `before` and then started as a dialog starts its children.
    template <typename List, typename... Extra>
    std::shared_ptr<List> startList(std::string_view symbol, const std::function<void(List&)>& before,
                                    Extra... extra) {
        auto made = game::hud::HudElement::create<List>(place(symbol), m_Holder.get(), extra...);
        if (before)
            before(*made);
        made->initVariables();
        made->updateDisplay();
        made->initCompleted();
        m_Made.push_back(made);
        return made;
    }
    // A root named "R" over the symbol with "pet" (and more) bound under its name.
    std::shared_ptr<game::hud::HudElement> root(std::string_view symbol, const PetPtr& shown,
                                                const std::vector<std::pair<std::string, rt::Value>>& more = {}) {
        auto display = place(symbol);
        display->setName("R");
        game::hud::HudVariableManager::addToHash("R.pet", game::hud::MonsterBinding::of(shown));
        for (const auto& [name, value] : more)
            game::hud::HudVariableManager::addToHash("R." + name, value);
        auto made = game::hud::HudElement::create<game::hud::HudElement>(display, nullptr);
        m_Made.push_back(made);
        return made;
    }
    // The class names of the queued dialogs, in order.
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        for (const auto& dialog : managers::DialogManager::queueSnapshot())
            names.push_back(dialog->dialogClassName());
        return names;
    }

    std::unique_ptr<HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    game::Player::PlayerPtr m_Player;
    std::shared_ptr<game::hud::HudElement> m_Holder;
    std::vector<std::shared_ptr<game::hud::HudElement>> m_Made;
};

} // namespace vex::test

#endif
