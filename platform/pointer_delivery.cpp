// SPDX-License-Identifier: MIT
#include "pointer_delivery.h"

namespace platform {

namespace {

// Filters a window's pointer input and restates it in the handlers' terms, with one flag
// remembering whether a left press still holds the pointer.
TMouseButton to_mouse_button(PhysicalButton button)
{
    switch (button) {
    case PhysicalButton::Right:
        return mbRight;
    case PhysicalButton::Middle:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

}

std::optional<PointerDelivery> PointerRouter::route(const PointerInput& input)
{
    bool is_button = input.action != PointerAction::Move;
    if (is_button && input.button == PhysicalButton::Other)
        return std::nullopt;
    // This test comes before the flag changes, so the left release that ends a capture is
    // delivered even outside the client area, while a press out there cannot start one.
    if (!m_captured && !input.inside_client)
        return std::nullopt;
    if (input.button == PhysicalButton::Left) {
        if (input.action == PointerAction::Press)
            m_captured = true;
        else if (input.action == PointerAction::Release)
            m_captured = false;
    }
    TShiftState shift = input.held;
    if (input.action == PointerAction::Press && input.double_click)
        shift |= ssDouble;
    return PointerDelivery { input.action, to_mouse_button(input.button), shift, input.x, input.y };
}

}
