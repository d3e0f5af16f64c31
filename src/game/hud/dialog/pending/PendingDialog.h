#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"
#include "rt/lang/Value.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game::hud::dialog {

// An argument that is no object of the runtime (a tile, a pet, a creature),
// kept as it was given, with the name it is known by ("$tile" and the luid,
// "$pet" and the pet index, "$monster" and the creature's id).
class PendingArgument : public rt::Object {
    RT_DECLARE_CLASS(PendingArgument)
public:
    PendingArgument(std::any held, std::string kind, double id)
        : m_Held(std::move(held)), m_Kind(std::move(kind)), m_Id(id) {}

    // The argument when it was a std::shared_ptr<T>; null otherwise.
    template <typename T> std::shared_ptr<T> held() const {
        const auto* typed = std::any_cast<std::shared_ptr<T>>(&m_Held);
        return typed ? *typed : nullptr;
    }
    const std::string& kind() const { return m_Kind; }
    double id() const { return m_Id; }

private:
    std::any m_Held;
    std::string m_Kind;
    double m_Id;
};

// The std::shared_ptr<T> a kept argument holds; null for anything else.
template <typename T> std::shared_ptr<T> heldArgument(const rt::Value& value) {
    if (auto argument = value.as<PendingArgument>())
        return argument->held<T>();
    return nullptr;
}

// Stands in for a dialog whose class is not built yet: it shows the art
// symbol the dialog will use with a close button, keeps the creator's
// arguments and does nothing else. A completion handed over (the result of a
// finished job) runs at its close, so the job's result is never lost. The
// real class replaces the declaration; its creator stays.
class PendingDialog : public Dialog {
    RT_DECLARE_CLASS(PendingDialog)
public:
    using Arguments = std::vector<rt::Value>;
    using Completion = std::function<void()>;

    PendingDialog(std::string_view symbol, Arguments arguments, Completion completion = nullptr,
                  uint32_t flags = kDialogFlagHaveBlackBackground);

    void close() override;
    const Arguments& arguments() const { return m_Arguments; }
    const std::string& symbol() const { return m_Symbol; }

protected:
    void setDialogFlags() override { m_DialogFlag = m_Flags; }
    void initClose() override;

private:
    std::string m_Symbol;
    Arguments m_Arguments;
    Completion m_Completion;
    uint32_t m_Flags;
};

// Stands in for a confirmation dialog not built yet: closes with
// kReturnTypeFalse unless answered, and calls back as a ConfirmationDialog.
class PendingConfirmationDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(PendingConfirmationDialog)
public:
    using Arguments = std::vector<rt::Value>;

    // `data` is the object the confirmation reads ("title", "info",
    // "callbackParams", "sound"); null when its arguments hold none.
    PendingConfirmationDialog(std::string_view symbol, Arguments arguments, Callback callback,
                              const rt::Value& data);

    // Closes with `answer` as the result.
    void answer(int32_t answer);
    const Arguments& arguments() const { return m_Arguments; }
    const std::string& symbol() const { return m_Symbol; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initClose() override;

private:
    std::string m_Symbol;
    Arguments m_Arguments;
};

} // namespace game::hud::dialog

// Declares a stand-in dialog class: (arguments, completion).
#define VEX_PENDING_DIALOG(Name)                                                                             \
    class Name : public ::game::hud::dialog::PendingDialog {                                                 \
        RT_DECLARE_CLASS(Name)                                                                               \
    public:                                                                                                  \
        explicit Name(Arguments arguments, Completion completion = nullptr);                                 \
    };

// Declares a stand-in confirmation class: (arguments, callback, data).
#define VEX_PENDING_CONFIRMATION(Name)                                                                       \
    class Name : public ::game::hud::dialog::PendingConfirmationDialog {                                     \
        RT_DECLARE_CLASS(Name)                                                                               \
    public:                                                                                                  \
        Name(Arguments arguments, Callback callback, const rt::Value& data);                                 \
    };

#define VEX_DEFINE_PENDING_DIALOG(Name, Symbol)                                                              \
    RT_DEFINE_CLASS(Name, "com.vexmoor.game.hud.dialog", ::game::hud::dialog::PendingDialog,                 \
                    [](rt::ClassBuilder<Name>&) {})                                                          \
    Name::Name(Arguments arguments, Completion completion)                                                   \
        : PendingDialog(Symbol, std::move(arguments), std::move(completion)) {}

#define VEX_DEFINE_PENDING_CONFIRMATION(Name, Symbol)                                                        \
    RT_DEFINE_CLASS(Name, "com.vexmoor.game.hud.dialog", ::game::hud::dialog::PendingConfirmationDialog,     \
                    [](rt::ClassBuilder<Name>&) {})                                                          \
    Name::Name(Arguments arguments, Callback callback, const rt::Value& data)                                \
        : PendingConfirmationDialog(Symbol, std::move(arguments), std::move(callback), data) {}
