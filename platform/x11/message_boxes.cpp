// SPDX-License-Identifier: MIT
#include "message_boxes.h"

#include "box_font.h"
#include "message_box.h"

#include <algorithm>

namespace platform {

MessageBoxes::MessageBoxes(const X11Connection& connection, EventLoop& loop,
    std::function<Window(XRectangle& area)> main_window)
    : m_x(connection)
    , m_loop(loop)
    , m_main_window(std::move(main_window))
{
}

MessageBoxes::~MessageBoxes() = default;

BoxFont& MessageBoxes::font()
{
    if (!m_font)
        m_font = std::make_unique<BoxFont>(m_x);
    return *m_font;
}

void MessageBoxes::show(const std::string& caption, const std::string& text)
{
    if (m_closed_for_good)
        return;
    XRectangle area { 0, 0, static_cast<unsigned short>(DisplayWidth(m_x.display, m_x.screen)),
        static_cast<unsigned short>(DisplayHeight(m_x.display, m_x.screen)) };
    Window owner = m_main_window(area);
    MessageBox box(m_x, m_loop, font(), caption, text, owner, area);
    m_open.push_back(&box);
    while (box.open())
        m_loop.wait_and_dispatch();
    std::erase(m_open, &box);
}

void MessageBoxes::close_all()
{
    m_closed_for_good = true;
    for (MessageBox* box : m_open)
        box->close();
}

}
