// The native text field's HTML text: parsed into text and formats, written
// back as HTML, and that HTML parsed again into the same text.

#include "FuzzSupport.h"

#include "rt/text/TextField.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto field = rt::TextField::create();
    field->setMultiline(true);
    field->setHtmlText(vexfuzz::textOf(data, size));
    const std::string text = field->text();
    const std::string html = field->htmlText();
    (void)field->getTextFormat(0, field->length());

    const auto again = rt::TextField::create();
    again->setMultiline(true);
    again->setHtmlText(html);
    if (again->text() != text)
        vexfuzz::failInvariant("html_text", "text changed through htmlText:\n  text:  " + text +
                                                "\n  again: " + again->text() + "\n  html:  " + html);
    return 0;
}
