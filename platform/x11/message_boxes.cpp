// SPDX-License-Identifier: MIT
#include "message_boxes.h"

#include "../operating_system.h"
#include "core_box_text.h"
#include "message_box.h"

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>

namespace platform {

// Shows each box from inside the caller by running the event loop until the box is closed. Since
// events go on meanwhile, one box can open over another, and m_open lists those now running so
// that close_all can end them together. The text machinery is chosen at the first box and kept for
// later ones.
MessageBoxes::MessageBoxes(const X11Connection& connection, EventLoop& loop,
    std::function<Window(XRectangle& area)> main_window)
    : m_x(connection)
    , m_loop(loop)
    , m_main_window(std::move(main_window))
{
}

// Defined here because BoxText is incomplete in the header, and unique_ptr needs the whole type to
// delete it.
MessageBoxes::~MessageBoxes() = default;

namespace {

// Pango's text, from the module beside the program; nothing where it
// cannot be loaded (the reason goes to standard error) or finds no font.
std::unique_ptr<BoxText> load_pango_text(const X11Connection& x)
{
    std::filesystem::path module = std::filesystem::path(running_executable_path().path).parent_path() / BOX_TEXT_MODULE;
    // Never closed: Xft hooks itself into the display's closing, which runs
    // at the program's end.
    void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* open = library ? reinterpret_cast<OpenBoxText*>(dlsym(library, OPEN_BOX_TEXT)) : nullptr;
    if (!open) {
        const char* reason = dlerror();
        std::fprintf(stderr, "%s: no Pango for the message boxes' text (%s); the server's font is used\n",
            x.application_title.c_str(), reason ? reason : "not found");
        return nullptr;
    }
    return std::unique_ptr<BoxText>(open({ x.display, x.screen, x.visual.visual, x.colormap }));
}

}

BoxText& MessageBoxes::box_text()
{
    if (!m_text)
        m_text = load_pango_text(m_x);
    // The fallback is kept as well, so a failed load is not tried again for the next box.
    if (!m_text)
        m_text = std::make_unique<CoreBoxText>(m_x);
    return *m_text;
}

void MessageBoxes::show(const std::string& caption, const std::string& text)
{
    if (m_closed_for_good)
        return;
    XRectangle area = m_x.primary_monitor;
    Window owner = m_main_window(area);
    MessageBox box(m_x, m_loop, box_text(), caption, text, owner, area);
    m_open.push_back(&box);
    while (box.open())
        m_loop.wait_and_dispatch();
    std::erase(m_open, &box);
}

void MessageBoxes::close_all()
{
    // Closing just clears flags: each show returns once its own loop gets control back, inner
    // boxes before outer ones.
    m_closed_for_good = true;
    for (MessageBox* box : m_open)
        box->close();
}

}
