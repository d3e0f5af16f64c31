#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>
#include <string>

namespace game::hud {

// The HUD's progress bar: a fill ("fill") growing from the left edge of a
// background ("bg") in proportion to a value between a minimum and a maximum.
// The bar's instance name picks a built-in format (a colour and three binding
// paths); screens may also drive it with numbers and recolour it.
class BasicFillBar : public HudElement {
    RT_DECLARE_CLASS(BasicFillBar)
public:
    static constexpr const char* kValueOfZero = "IAMZERO";

    static constexpr uint32_t kFillBarPetAttackColor = 0xFF1111;
    static constexpr uint32_t kFillBarPetDefenseColor = 0x9999CC;
    static constexpr uint32_t kFillBarLunarColor = 0xFDC82D;
    static constexpr uint32_t kFillBarFuelColor = 0x4E24E1;
    static constexpr uint32_t kFillBarDustColor = 0xBF40FF;
    static constexpr uint32_t kFillBarGameLoadColor = 0xF96604;
    static constexpr uint32_t kFillBarRarityCommon = 0x44CA6F;
    static constexpr uint32_t kFillBarRarityUncommon = 0x1E72B3;
    static constexpr uint32_t kFillBarRarityRare = 0x9853C9;
    static constexpr uint32_t kFillBarRarityElite = 0xD54141;
    static constexpr uint32_t kFillBarRarityEpic = 0xF27734;
    static constexpr uint32_t kFillBarRarityLegendary = 0xFFD44B;

    // The display object must be a container (the art of the bar); throws
    // rt::ArgumentError for null.
    BasicFillBar(std::shared_ptr<rt::DisplayObject> container, HudElement* parent);

    void colorBar(double color);
    void reformatBar();
    void updateBar();
    void updateBarWithValue(double minimum, double maximum, double value);

    const std::string& currentValuePath() const { return m_CurrentValue; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void updateDisplayInternal() override;

private:
    void resizeBar();
    void formatBar();
    double readNumber(const std::string& path) const;

    std::string m_MinVal;
    std::string m_CurrentValue;
    std::string m_MaxVal;
};

// Stretches a dialog's backdrop over the whole native stage, whatever the
// scale of the dialog around it; sized once, when its variables are set up.
class FullScreenBackground : public HudElement {
    RT_DECLARE_CLASS(FullScreenBackground)
public:
    using HudElement::HudElement;

protected:
    void initVariablesInternal() override;
    virtual void constrainToStage();
};

// One dialog's backdrop, enlarged by a scale rule of its own.
class FusionModal : public FullScreenBackground {
    RT_DECLARE_CLASS(FusionModal)
public:
    using FullScreenBackground::FullScreenBackground;

protected:
    void constrainToStage() override;
};

} // namespace game::hud
