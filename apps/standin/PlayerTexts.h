#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace standin {

// What a player may have typed into the game's input fields, checked again
// on arrival: a modified client or a hand-made request could send anything.
// Every character must be one the field's character set lets be typed (the
// sets of the game's inputs), so control characters, NUL, bidirectional
// overrides, zero-width and other invisible characters never pass; and the
// text may hold nothing that reads as markup ("<" before a tag name, "/",
// "!" or "?").
class PlayerTexts {
public:
    PlayerTexts() = delete;

    enum class Kind {
        // Player and alliance names.
        kName,
        // Descriptions, join messages, chat texts.
        kText,
    };

    // Why the text is refused; nothing when it fits. Valid UTF-8 only.
    static std::optional<std::string> refusal(std::string_view text, Kind kind);
};

} // namespace standin
