// The main HUD's construction, the layout of its art on the stage, the
// currency bars, the redraw and the clean-up.
#include "game/hud/main/MainHud.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/hud/main/CoinBar.h"
#include "game/hud/main/DustBar.h"
#include "game/hud/main/FuelBar.h"
#include "game/hud/main/StargemBar.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/player/Player.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/platform/NativeStage.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace game::hud {

namespace {

// Builds the clip that is handed to the HudElement constructor, so it runs before any MainHud
// member exists. An empty clip stands in when the library has no such symbol or returns null,
// which lets the calls below use the result unchecked.
std::shared_ptr<rt::MovieClip> mainHudArt() {
    std::shared_ptr<rt::MovieClip> art;
    if (art::ArtLibrary::has("MainHudMC"))
        art = art::ArtLibrary::create("MainHudMC");
    if (!art)
        art = rt::MovieClip::create();
    art->setName("mainHud");
    // The first fit happens here, while the chat window is still a child of the art; constructed()
    // takes it off later. Its design place is therefore recorded and it gets laid out with the
    // rest.
    MainHud::constrainChildrenToStage(art.get());
    return art;
}

// The part of the stage a child keeps its distance to when the stage differs from the design size.
// Other is the fallback for names that are in no group.
enum class MainHudAnchor { TopRight, BottomRight, Centred, BottomCentre, BottomLeft, MiddleLeft, Other };

// Matches the whole name, case included: "dustBar" is found, "dustbar" is not and yields Other.
MainHudAnchor mainHudAnchorOf(const std::string& name) {
    struct Group {
        MainHudAnchor anchor;
        std::array<std::string_view, 4> names;
    };
    static constexpr std::array<Group, 6> kGroups = {{
        {MainHudAnchor::TopRight, {"coinbar", "fuelbar", "gembar", "dustBar"}},
        {MainHudAnchor::BottomRight, {"leaderboardBtn", "friendsBtn", "shopBtn", "promoBtn"}},
        {MainHudAnchor::Centred, {"shield"}},
        {MainHudAnchor::BottomCentre, {"cancel"}},
        {MainHudAnchor::BottomLeft, {"attackBtn", "optionsBtn"}},
        {MainHudAnchor::MiddleLeft, {"fullChatWindow", "chatWindowBtn"}},
    }};
    // Groups with fewer than four names leave empty slots at the end of their array. Those are
    // skipped, otherwise a child with an empty name would match the first such slot and become
    // Centred instead of Other.
    for (const Group& group : kGroups)
        for (std::string_view candidate : group.names)
            if (!candidate.empty() && candidate == name)
                return group.anchor;
    return MainHudAnchor::Other;
}

} // namespace

RT_DEFINE_CLASS(MainHud, "com.vexmoor.game.hud.main", HudElement, [](rt::ClassBuilder<MainHud>&) {})

MainHud::MainHud() : HudElement(mainHudArt(), nullptr) {
    // Without a native stage both sizes stay 0 and the cover is drawn as an empty rectangle.
    double width = 0;
    double height = 0;
    if (const rt::NativeStage* stage = Globals::nativeStage) {
        width = stage->stageWidth();
        height = stage->stageHeight();
    }
    m_HomeworldCover = rt::Shape::create();
    m_HomeworldCover->setName("HomeWorld Cover");
    m_HomeworldCover->graphics().beginFill(0, kBackdropAlpha);
    m_HomeworldCover->graphics().drawRect(0, 0, width, height);
    m_HomeworldCover->graphics().endFill();
    m_HomeworldCover->setX(0);
    m_HomeworldCover->setY(0);
}

MainHud::~MainHud() = default;

// Looks up the parts by art symbol and keeps them. A part that is absent from the art leaves its
// pointer null, so code that uses these members has to test them first.
void MainHud::constructed() {
    HudElement::constructed();
    auto& services = HudServices::get();
    m_AchievementsButton = buttonBySymbol("AchievementsButtonMC");
    if (m_AchievementsButton)
        services.addTutorialTarget("skill points button", m_AchievementsButton->getDisplay());
    m_ShopButton = buttonBySymbol("ShopButtonMC");
    m_AttackButton = buttonBySymbol("AttackButtonMC");
    m_ChatButton = buttonBySymbol("ChatButton");
    if (m_ChatButton) {
        m_ChatButton->addClickFunction([this](rt::MouseEvent& event) { onClickChatButton(event); });
        // With mouse children off, a click on art inside the button is reported for the button's
        // own container rather than for the inner piece.
        if (const auto container =
                std::dynamic_pointer_cast<rt::DisplayObjectContainer>(m_ChatButton->getDisplay()))
            container->setMouseChildren(false);
    }
    if (const auto chat = findBySymbol("ChatWindowDialogMC")) {
        m_ChatWindowDisplay = chat->getDisplay();
        // A plain element is art without its window class: it stays closed.
        m_ChatWindow = std::dynamic_pointer_cast<ChatWindow>(chat);
        if (rt::MovieClip* art = getDisplayAsMainHud()) {
            // The child index is kept so that the window's depth in the art is still known after
            // its removal. m_ChatWindowDisplay shares ownership, so the display outlives being
            // taken off. A negative index leaves both the art and m_ChatWindowIndex as they were.
            const int index = art->getChildIndex(m_ChatWindowDisplay.get());
            if (index >= 0) {
                m_ChatWindowIndex = index;
                art->removeChild(m_ChatWindowDisplay.get());
            }
        }
    }
    m_PromoButton = buttonBySymbol("PromoAnnoyButtonMC");
    if (m_PromoButton)
        m_PromoButton->getDisplay()->setVisible(false);
    managers::DialogManager::addEventListener(managers::DialogManager::kEventTypeDialogSetActive,
                                              rt::bind(this, &MainHud::onDialogActive));
    managers::DialogManager::addEventListener(managers::DialogManager::kEventTypeAllDialogClose,
                                              rt::bind(this, &MainHud::onAllDialogClose));
    // Tells cleanupInternal() that there are two listeners to take off again.
    m_ListeningToDialogs = true;
}

namespace {

// Where each child of a fitted art sat at the design size, so that a later
// fit (the window resized) starts from the design again.
struct MainHudDesignPlacement {
    // Weak, so this record does not keep a removed child alive; an expired entry is passed over
    // when places are restored.
    std::weak_ptr<rt::DisplayObject> child;
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
};
struct MainHudDesign {
    std::weak_ptr<rt::Object> art;
    std::vector<MainHudDesignPlacement> placements;
};

// One list for the whole run, made on first use. It lives outside MainHud because fitting is
// static and starts before the object is constructed.
std::vector<MainHudDesign>& mainHudDesigns() {
    static std::vector<MainHudDesign> designs;
    return designs;
}

// Puts the art's children back at their design places; the first fit records them.
void restoreDesignPlacements(rt::MovieClip& art) {
    auto& designs = mainHudDesigns();
    // Drops the records of arts that are gone, so the list does not grow with each art that was
    // ever fitted.
    std::erase_if(designs, [](const MainHudDesign& design) { return design.art.expired(); });
    // Needs an art that is already owned by a shared_ptr. The shared pointer also serves as the
    // identity that the records are compared with.
    const auto self = art.shared_from_this();
    for (const MainHudDesign& design : designs) {
        if (design.art.lock() != self)
            continue;
        for (const MainHudDesignPlacement& placement : design.placements) {
            if (const auto child = placement.child.lock()) {
                child->setX(placement.x);
                child->setY(placement.y);
                child->setScaleX(placement.scaleX);
                child->setScaleY(placement.scaleY);
            }
        }
        // A known art is not recorded again: its children now hold fitted values, and storing
        // those would lose the design places.
        return;
    }
    MainHudDesign design;
    design.art = self;
    // Records just the children present at the first fit, with position and scale.
    for (int i = 0; i < art.numChildren(); ++i) {
        if (const auto& child = art.getChildAt(i))
            design.placements.push_back({child, child->x(), child->y(), child->scaleX(), child->scaleY()});
    }
    designs.push_back(std::move(design));
}

} // namespace

void MainHud::refitToStage() {
    if (rt::MovieClip* art = getDisplayAsMainHud())
        constrainChildrenToStage(art);
}

void MainHud::constrainChildrenToStage(rt::MovieClip* art) {
    if (!art)
        return;
    // Has to come before anything is measured or scaled, because the steps below multiply the
    // current scale. Two fits with a scale of 2 would otherwise give 4.
    restoreDesignPlacements(*art);
    const double s = Globals::s_GlobalScale;
    double W = 0;
    double H = 0;
    if (const rt::NativeStage* stage = Globals::nativeStage) {
        W = stage->stageWidth();
        H = stage->stageHeight();
    }
    // Each child's anchor comes from its name; a child the names leave out
    // (a panel drawn behind buttons) follows the one anchor of the named
    // children it lies under at the design size, so it stays behind them.
    // The chat window slides over everything and backs nothing.
    std::vector<MainHudAnchor> anchors;
    // Runs parallel to anchors, by child index. The bounds are taken in the art's coordinates
    // before the layout loop moves anything, so overlaps are judged on the design.
    std::vector<rt::Rectangle> designBounds;
    for (int i = 0; i < art->numChildren(); ++i) {
        rt::DisplayObject* child = art->getChildAt(i).get();
        anchors.push_back(child ? mainHudAnchorOf(child->name()) : MainHudAnchor::Other);
        designBounds.push_back(child ? child->getBounds(art) : rt::Rectangle());
    }
    // Example: a panel overlapping "shopBtn" and "friendsBtn" becomes BottomRight; one overlapping
    // "shopBtn" and "coinbar" finds two different anchors and stays Other.
    for (size_t i = 0; i < anchors.size(); ++i) {
        if (anchors[i] != MainHudAnchor::Other || designBounds[i].isEmpty())
            continue;
        std::optional<MainHudAnchor> shared;
        bool isMixed = false;
        for (size_t j = 0; j < anchors.size(); ++j) {
            if (j == i || !designBounds[j].intersects(designBounds[i]))
                continue;
            const rt::DisplayObject* other = art->getChildAt(static_cast<int>(j)).get();
            // Asks for the anchor by name again instead of reading anchors[j], which may already
            // hold an inherited one. Anchors thus pass from named children only, and the result
            // does not depend on child order.
            const MainHudAnchor named = mainHudAnchorOf(other->name());
            if (named == MainHudAnchor::Other || other->qualifiedClassName() == "ChatWindowDialogMC")
                continue;
            // Once set, the flag stays set, even if later neighbours agree with each other again.
            isMixed = isMixed || (shared && *shared != named);
            shared = named;
        }
        if (shared && !isMixed)
            anchors[i] = *shared;
    }

    rt::DisplayObject* chatWindow = nullptr;
    rt::DisplayObject* chatButton = nullptr;
    for (int i = 0; i < art->numChildren(); ++i) {
        rt::DisplayObject* child = art->getChildAt(i).get();
        if (!child)
            continue;
        child->setScaleX(child->scaleX() * s);
        child->setScaleY(child->scaleY() * s);
        // The chat window and its button are recognised by art symbol, not by instance name, for
        // the alignment after the loop.
        const std::string symbol = child->qualifiedClassName();
        if (symbol == "ChatWindowDialogMC")
            chatWindow = child;
        else if (symbol == "ChatButtonOnlyMC")
            chatButton = child;
        // Still the design position, since only the scale has been changed so far.
        const double x = child->x();
        const double y = child->y();
        // Right and bottom anchors keep the scaled distance to that edge. With W = 2048, s = 2 and
        // x = 900, the design gap is 1024 - 900 = 124, so x becomes 2048 - 248 = 1800. Centre
        // anchors keep the scaled distance to the middle: x = 512 lands on W * 0.5 at any scale.
        switch (anchors[static_cast<size_t>(i)]) {
        case MainHudAnchor::TopRight:
            child->setX(W - s * (kDesignWidth - x));
            child->setY(s * y);
            break;
        case MainHudAnchor::BottomRight:
            child->setX(W - s * (kDesignWidth - x));
            child->setY(H - s * (kDesignHeight - y));
            break;
        case MainHudAnchor::Centred:
            child->setX(W * 0.5 - s * (kDesignWidth / 2 - x));
            break;
        case MainHudAnchor::BottomCentre:
            child->setX(W * 0.5 - s * (kDesignWidth / 2 - x));
            child->setY(H - s * (kDesignHeight - y));
            break;
        case MainHudAnchor::BottomLeft:
            child->setY(H - s * (kDesignHeight - y));
            break;
        case MainHudAnchor::MiddleLeft:
            child->setY(H * 0.5 - s * (kDesignHeight / 2 - y));
            break;
        case MainHudAnchor::Other:
            child->setY(s * y);
            break;
        }
    }
    // Lines up the right edges, after the loop because it needs the final position and scaled
    // widths. A button at x = 700 that is 60 wide and a window 300 wide give 460, so both end at
    // 760.
    if (chatButton && chatWindow)
        chatWindow->setX(chatButton->x() + chatButton->width() - chatWindow->width());
}

// Null when the display is missing or is not a MovieClip; callers test for it.
rt::MovieClip* MainHud::getDisplayAsMainHud() const {
    return dynamic_cast<rt::MovieClip*>(getDisplay().get());
}

// Searches depth first, an element before its descendants, and returns the first match. This
// element's own display is not compared.
HudElement::ElementPtr MainHud::findBySymbol(std::string_view symbol) const {
    ElementPtr found;
    std::function<void(const HudElement&)> walk = [&](const HudElement& element) {
        for (const auto& child : element.children()) {
            // Ends the loops of the outer levels too, once a deeper call has found something.
            if (found)
                return;
            if (child->getDisplay() && child->getDisplay()->qualifiedClassName() == symbol) {
                found = child;
                return;
            }
            walk(*child);
        }
    };
    walk(*this);
    return found;
}

// Also null when the symbol exists but its element is not a ButtonElement.
std::shared_ptr<ButtonElement> MainHud::buttonBySymbol(std::string_view symbol) const {
    return std::dynamic_pointer_cast<ButtonElement>(findBySymbol(symbol));
}

void MainHud::initVariablesInternal() {
    addVariable(rt::Value(Player::player()), "player");
    HudElement::initVariablesInternal();
}

// Both listeners are taken off by removeListeners() in cleanupInternal().
void MainHud::onPlayerLoaded() {
    HudVariableManager::addListener(*this, "player$alliance");
    HudVariableManager::addListener(*this, "player$allianceChat");
    updateDisplay();
}

void MainHud::updateBars() {
    // While no bar is known, searches the direct children and redraws those it finds. If the art
    // has none, the search is repeated on the next call; otherwise later calls use the kept
    // pointers.
    if (!m_CoinBar && !m_DustBar && !m_FuelBar && !m_StargemsBar) {
        for (const auto& child : children()) {
            if (auto fuel = std::dynamic_pointer_cast<FuelBar>(child)) {
                m_FuelBar = fuel;
            } else if (auto coin = std::dynamic_pointer_cast<CoinBar>(child)) {
                m_CoinBar = coin;
            } else if (auto dust = std::dynamic_pointer_cast<DustBar>(child)) {
                m_DustBar = dust;
            } else if (auto gems = std::dynamic_pointer_cast<StargemBar>(child)) {
                m_StargemsBar = gems;
            } else {
                continue;
            }
            child->updateDisplay();
        }
        return;
    }
    m_CoinBar->updateDisplay();
    const auto& player = Player::player();
    if (player && player->m_PlayerDataLoaded) {
        // A dust amount of -1 means the bar is not to be seen, and it is then not redrawn either.
        // Until the player's data has loaded, the bar counts as visible.
        m_CanSeeDustBar = player->getDust() != -1;
        if (m_CanSeeDustBar)
            m_DustBar->updateDisplay();
    } else {
        m_CanSeeDustBar = true;
        m_DustBar->updateDisplay();
    }
    m_FuelBar->updateDisplay();
    m_StargemsBar->updateDisplay();
}

void MainHud::updateDisplayInternal() {
    auto& services = HudServices::get();
    if (m_AttackButton) {
        m_AttackButton->getDisplay()->setVisible(services.canSeeAttackButton());
        m_AttackButton->updateDisplay();
    }
    if (m_ChatButton) {
        // The visibility is set on the parent when there is one, so whatever shares that holder
        // with the button shows and hides with it.
        rt::DisplayObject* holder = m_ChatButton->getDisplay().get();
        if (holder->parent())
            holder = holder->parent();
        holder->setVisible(services.showGlobalChat() || services.getAlliancesAvailable());
    }
    updateBars();
    // Without these three bars there is nothing to close up or move apart.
    if (!m_DustBar || !m_FuelBar || !m_StargemsBar)
        return;
    // Whole pixels: a height of 48.6 moves the bars by 48, so a fuel bar at y = 150 goes to 102
    // and back to 150.
    const double h = std::trunc(m_DustBar->getDisplay()->height());
    // The move is relative to the current y, so it may happen only once per change.
    // m_ShowWithoutDust remembers that the gap is closed; without it each redraw would push the
    // two bars up further.
    if (!m_CanSeeDustBar && !m_ShowWithoutDust) {
        m_FuelBar->getDisplay()->setY(m_FuelBar->getDisplay()->y() - h);
        m_StargemsBar->getDisplay()->setY(m_StargemsBar->getDisplay()->y() - h);
        m_DustBar->getDisplay()->setVisible(false);
        m_ShowWithoutDust = true;
    } else if (m_CanSeeDustBar && m_ShowWithoutDust) {
        m_FuelBar->getDisplay()->setY(m_FuelBar->getDisplay()->y() + h);
        m_StargemsBar->getDisplay()->setY(m_StargemsBar->getDisplay()->y() + h);
        m_DustBar->getDisplay()->setVisible(true);
        m_ShowWithoutDust = false;
    }
}

void MainHud::checkCargo() {
    if (m_AttackButton)
        m_AttackButton->updateDisplay();
}

// Undoes what constructed(), initVariablesInternal() and onPlayerLoaded() registered, and leaves
// the base class's own clean-up for last.
void MainHud::cleanupInternal() {
    HudVariableManager::removeListeners(*this);
    removeVariable("player");
    if (m_ListeningToDialogs) {
        // Names the same event types, object and methods as the registration in constructed(); a
        // change there has to be repeated here.
        managers::DialogManager::removeEventListener(managers::DialogManager::kEventTypeDialogSetActive,
                                                     rt::bind(this, &MainHud::onDialogActive));
        managers::DialogManager::removeEventListener(managers::DialogManager::kEventTypeAllDialogClose,
                                                     rt::bind(this, &MainHud::onAllDialogClose));
        m_ListeningToDialogs = false;
    }
    listenToBar(false);
    // The action bar gets its hard clean-up before this reference to it is dropped.
    if (m_TileHud) {
        m_TileHud->cleanupHard();
        m_TileHud.reset();
    }
    // The name must stay the same as the one used in constructed().
    HudServices::get().removeTutorialTarget("skill points button", nullptr);
    HudElement::cleanupInternal();
}

} // namespace game::hud
