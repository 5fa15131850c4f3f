// SPDX-License-Identifier: MIT
#include "outside_destruction.h"

#include <algorithm>

namespace platform {

OutsideDestruction::OutsideDestruction(const X11Connection& connection, EventLoop& loop, XErrors& errors)
    : m_connection(connection)
    , m_loop(loop)
{
    loop.on_outside_destruction([this](Window window, unsigned long serial) { heard(window, serial); });
    errors.set_filter([this](const XErrorEvent& error) { return caused_by_it(error); });
}

void OutsideDestruction::heard(Window window, unsigned long destroyed_at)
{
    m_forgotten.push_back({ window, destroyed_at, NextRequest(m_connection.display) });
}

bool OutsideDestruction::caused_by_it(const XErrorEvent& error) const
{
    for (const Forgotten& gone : m_forgotten) {
        if (error.resourceid == gone.window || (error.serial >= gone.destroyed_at && error.serial < gone.heard_at))
            return true;
    }
    // The program destroys a window only after the loop has let go of it;
    // so a window that the loop still holds and the server calls bad was
    // destroyed by another client, which the program has not heard yet.
    return (error.error_code == BadWindow || error.error_code == BadDrawable)
        && m_loop.target_of(static_cast<Window>(error.resourceid)) != nullptr;
}

void OutsideDestruction::forget_settled()
{
    unsigned long answered = LastKnownRequestProcessed(m_connection.display);
    std::erase_if(m_forgotten, [&](const Forgotten& gone) { return answered >= gone.heard_at; });
}

}
