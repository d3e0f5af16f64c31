#include "rt/platform/Mouse.h"

namespace rt {

namespace {

bool s_SupportsCursor = true;
bool s_IsHidden = false;

} // namespace

bool Mouse::supportsCursor() {
    return s_SupportsCursor;
}

void Mouse::setSupportsCursor(bool supportsCursor) {
    s_SupportsCursor = supportsCursor;
}

void Mouse::hide() {
    s_IsHidden = true;
}

void Mouse::show() {
    s_IsHidden = false;
}

bool Mouse::isHidden() {
    return s_IsHidden;
}

} // namespace rt
