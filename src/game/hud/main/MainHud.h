#pragma once

#include "game/hud/HudElement.h"
#include "game/hud/buttons/ButtonElement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class Tile;
}
namespace rt {
class Event;
class MouseEvent;
class MovieClip;
class Shape;
} // namespace rt

namespace game::hud {

class ButtonElement;
class ChatWindow;
class CoinBar;
class DustBar;
class FuelBar;
class StargemBar;
class TargetTileHud;

// The home world's HUD over the playfield: the currency bars, the main
// buttons, the cancel-placement button, the selected tile with its action
// bar, the chat window and the dark backdrop behind dialogs. One per
// session; it follows DialogManager's events by itself.
//
// Files: MainHud.cpp (construction, layout, bars, redraw, clean-up),
// MainHudSelection.cpp (the selected tile), MainHudDialogs.cpp (backdrop,
// dialogs, chat, promotions, cancel placement).
class MainHud : public HudElement {
    RT_DECLARE_CLASS(MainHud)
public:
    using TilePtr = std::shared_ptr<engine::Tile>;

    // The art is designed for this stage and anchored to the real one.
    static constexpr double kDesignWidth = 1024;
    static constexpr double kDesignHeight = 768;
    static constexpr double kBackdropAlpha = 0.8;
    static constexpr int32_t kPlayfieldEndOn = 2;
    static constexpr double kPanTime = 1.5;

    MainHud();
    ~MainHud() override;

    void onPlayerLoaded();
    void checkPromos();
    void switchPromoButton(bool show);
    void showPromo(rt::MouseEvent& event);
    void promoPurchased();
    void onClickChatButton(rt::MouseEvent& event);
    void openChatWindow();
    bool isChatWindowOpen() const;
    // Slides an open chat window shut (nothing while it is kept open).
    void retractChatWindow();
    void onAndroidBackButton();
    rt::MovieClip* getDisplayAsMainHud() const;
    void updateBars();

    // ---- the selected tile ----
    bool hasTargetTile() const { return m_Tile != nullptr; }
    // The selected tile's action bar and the chat window (tools that find
    // what a player can touch); null while there is none.
    const std::shared_ptr<TargetTileHud>& tileHud() const { return m_TileHud; }
    const std::shared_ptr<ChatWindow>& chatWindow() const { return m_ChatWindow; }
    void toggleTargetTile(const TilePtr& tile);
    void targetTile(const TilePtr& tile);
    void moveTargetTile();
    void clearTargetTile();
    void clearTargetTileHard(bool forgetTile);
    void onTargetTileCleanup(rt::Event& event);
    void assignNextTargetTile();
    void hideTargetHud();
    void showTargetHud();
    // Taps the button of that art symbol as a player would (tools driving
    // the HUD by name): the action bar's before the HUD's own, the first a
    // tap can reach; when none can, nothing is tapped and the first one's
    // reason comes back (hidden, disabled, covered). Nothing: no such button.
    std::optional<ButtonElement::PlayerPress> pressButton(std::string_view symbol);

    void showCancelPlacementButton();
    void hideCancelPlacementButton();
    bool cancelPlacementButtonIsVisible() const;

    // ---- dialogs and backdrop ----
    void onDialogActive(rt::Event& event);
    void onAllDialogClose(rt::Event& event);
    void enableMainHud();
    void disableMainHud();
    void hideOnFullscreenDialog();
    void showOnFullscreenDialog();
    void removeMainHudBackdrop();
    void addMainHudBackdrop();
    void addBackdropOnMultipleDialogs();
    void removeBackdropOnMultipleDialogs();
    void checkCargo();

    // Fits art designed for 1024 x 768 to the native stage (scale and anchors);
    // again after the stage changed size, from the design places.
    static void constrainChildrenToStage(rt::MovieClip* art);
    void refitToStage();

    // ---- state (read by tests and tools) ----
    TilePtr m_Tile;
    std::shared_ptr<TargetTileHud> m_TileHud;
    // The chat window; null when the art has none (or only a plain element
    // over it), in which case the chat never opens.
    std::shared_ptr<ChatWindow> m_ChatWindow;
    // Its display, off the art while the window is closed.
    DisplayPtr m_ChatWindowDisplay;
    int32_t m_ChatWindowIndex = 0;
    std::shared_ptr<rt::Shape> m_HomeworldCover;
    std::shared_ptr<ButtonElement> m_AchievementsButton;
    std::shared_ptr<ButtonElement> m_ShopButton;
    std::shared_ptr<ButtonElement> m_AttackButton;
    std::shared_ptr<ButtonElement> m_ChatButton;
    std::shared_ptr<ButtonElement> m_PromoButton;
    std::shared_ptr<CoinBar> m_CoinBar;
    std::shared_ptr<DustBar> m_DustBar;
    std::shared_ptr<FuelBar> m_FuelBar;
    std::shared_ptr<StargemBar> m_StargemsBar;
    bool m_CanSeeDustBar = false;
    bool m_ShowWithoutDust = false;
    bool m_ShowMainHudBackdrop = false;

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    // The element (at any depth) whose display is an instance of the symbol.
    ElementPtr findBySymbol(std::string_view symbol) const;
    std::shared_ptr<ButtonElement> buttonBySymbol(std::string_view symbol) const;
    void listenToBar(bool on);
    void forEachMainButton(bool enable);

    bool m_ListeningToDialogs = false;
    bool m_ListeningToBar = false;
};

} // namespace game::hud
