#pragma once

#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/ScrollCollection.h"
#include "managers/session/vo/UuidPlayerIdPair.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class MouseEvent;
}

namespace game::hud {

// One known player identity as a list row reads it ("playerSelect$...").
class DebugPlayerRecord : public rt::Object {
    RT_DECLARE_CLASS(DebugPlayerRecord)
public:
    DebugPlayerRecord() = default;
    explicit DebugPlayerRecord(managers::vo::UuidPlayerIdPair pair) : m_Pair(std::move(pair)) {}

    const managers::vo::UuidPlayerIdPair& pair() const { return m_Pair; }
    std::string playerId() const { return m_Pair.playerId(); }
    std::string playerName() const { return m_Pair.playerName(); }
    std::string uuid() const { return m_Pair.uuid(); }
    std::string debugIndicator() const { return m_Pair.debugIndicator(); }

private:
    managers::vo::UuidPlayerIdPair m_Pair;
};

// A developer's list of the player identities known on the device for the
// current server environment, one row each. Rows are added incrementally:
// only identities past the last one examined are looked at.
class DebugPlayerVerticalContainer : public ScrollCollection {
    RT_DECLARE_CLASS(DebugPlayerVerticalContainer)
public:
    static constexpr const char* kRowSymbol = "DebugPlayerSelectorInfoLightMC";
    static constexpr const char* kRowNamePrefix = "debugPlayerSelectorInfoLightMC";
    static constexpr const char* kRowVariable = "playerSelect";
    static constexpr double kRowGap = 20;

    DebugPlayerVerticalContainer(DisplayPtr display, HudElement* parent);

    void enable() override;
    void disable() override;
    // Adds rows for the identities added since the last build.
    virtual void updatePlayerButtons();
    // Removes every row and counts again from the start.
    virtual void resetList();
    // Removes one row (its variable, its scroll object, the row itself).
    virtual void removeChild(const std::shared_ptr<HudElement>& row);

    int32_t rowsShown() const { return m_OldUuidIndex; }
    int32_t uuidsExamined() const { return m_OldUuidLength; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void buildRows();
    void removeRows();

    int32_t m_OldUuidIndex = -1;
    int32_t m_OldUuidLength = 0;
};

// One row of that list: a tap switches the game to the row's identity, its
// cancel button forgets the identity on the device.
class DebugPlayerSelectorInfoLight : public ButtonElement {
    RT_DECLARE_CLASS(DebugPlayerSelectorInfoLight)
public:
    static constexpr const char* kDeleteSymbol = "CancelButtonMC";

    DebugPlayerSelectorInfoLight(DisplayPtr display, HudElement* parent);

    virtual void onPlayerSelectClick(rt::MouseEvent& event);
    virtual void deleteElement(rt::MouseEvent& event);
    const std::shared_ptr<ButtonElement>& deleteButton() const { return m_DeleteButton; }
    // The selection flags of an identity (debug 1, trace 2, spoofing 4).
    static uint32_t selectFlags(const managers::vo::UuidPlayerIdPair& pair);

protected:
    void constructed() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<DebugPlayerRecord> record() const;

    std::shared_ptr<ButtonElement> m_DeleteButton;
};

} // namespace game::hud
