// SPDX-License-Identifier: MIT
#include "forms.h"

#include "exceptions.h"
#include "runtime_operations.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// Height of "0" in the window's font at a character height in pixels.
int text_height_of_zero(int character_height)
{
    // The window's font is a bitmap font made in a few sizes; a request
    // takes the largest size not above it. Pairs of character height and
    // the height of "0" (the line height).
    static constexpr std::array<std::array<int, 2>, 6> SIZES { {
        { 11, 13 },
        { 13, 16 },
        { 16, 20 },
        { 19, 24 },
        { 24, 29 },
        { 32, 37 },
    } };
    // Starting from the smallest size gives heights below 11 an answer too, 13. The sizes ascend,
    // so the last match wins: 15 stops at the entry for 13 and gives 16.
    int height = SIZES[0][1];
    for (const auto& size : SIZES) {
        if (size[0] <= character_height)
            height = size[1];
    }
    return height;
}

}

// Sizes round to the nearest pixel, halves away from zero (std::lround).
int scaled_client_size(int client_size, int pixels_per_inch, int font_height, int text_height)
{
    int height = font_height;
    // This is 8 points at the screen's density: 11 pixels at 96, 13 at 120. A font of exactly this
    // height counts as already fitting the screen; any other is scaled up or down from 96.
    int default_font_height = static_cast<int>(std::lround(8.0 * pixels_per_inch / 72.0));
    if (pixels_per_inch != DESIGN_PIXELS_PER_INCH && default_font_height != font_height)
        height = static_cast<int>(
            std::lround(static_cast<double>(font_height) * pixels_per_inch / DESIGN_PIXELS_PER_INCH));
    int zero_height = text_height_of_zero(height);
    if (zero_height == text_height)
        return client_size;
    // For example, font height 11 at 120 pixels per inch becomes 14, whose "0" is 16 high; with a
    // text height of 13, a client size of 400 becomes 492.
    return static_cast<int>(std::lround(static_cast<double>(client_size) * zero_height / text_height));
}

}

TCaption& TCaption::operator=(std::string_view text)
{
    if (text == m_text)
        return *this;
    m_text.assign(text);
    // There is no window yet while the stored settings are applied; the text is kept and
    // create_window hands it over.
    if (m_form.m_peer)
        m_form.m_peer->set_title(m_text);
    return *this;
}

TForm::TForm(TComponent* Owner)
    : TComponent(Owner)
    , Caption(*this)
    , Canvas(&m_canvas)
{
    platform::running().add_form(*this);
}

TForm::~TForm()
{
    // Leaving the dispatch first means that no later end of an event or error box reaches a form
    // being torn down.
    platform::running().remove_form(*this);
    m_canvas.FreeHandle();
    // The timer goes before the window it draws on.
    destroy_components();
    // The canvas only borrows the window, so it must forget it before the window is destroyed.
    m_canvas.attach(nullptr, 0, 0);
    m_peer.reset();
}

void TForm::ReadDefinition(std::initializer_list<Setting> settings)
{
    for (const Setting& setting : settings) {
        try {
            setting.apply();
        } catch (const Exception& failure) {
            // Only the message survives the change of type. Leaving here skips the remaining
            // settings and create_window, so a definition that fails gets no window.
            throw EReadError(std::string("Error reading ") + setting.component + "." + setting.name + ": "
                + failure.Message);
        }
    }
    create_window();
}

void TForm::create_window()
{
    platform::WindowSystem& system = platform::running().window_system();
    int pixels_per_inch = system.screen_pixels_per_inch();
    int font_height = std::abs(Font.Height);
    platform::WindowSettings settings;
    settings.left = Left;
    settings.top = Top;
    settings.client_width = platform::scaled_client_size(ClientWidth, pixels_per_inch, font_height, TextHeight);
    settings.client_height = platform::scaled_client_size(ClientHeight, pixels_per_inch, font_height, TextHeight);
    settings.color = Color;
    settings.caption = Caption.str();
    m_peer = system.create_window(*this, settings);
    // The design size gives way to the size in screen pixels, which the canvas needs as its
    // bounds. Running this method twice would therefore scale twice.
    ClientWidth = settings.client_width;
    ClientHeight = settings.client_height;
    m_canvas.attach(m_peer.get(), ClientWidth, ClientHeight);
}

void TForm::Show()
{
    if (m_peer)
        m_peer->show();
}

void TForm::CancelModes()
{
    // The router's flag and the window's own capture are separate and must end together; with the
    // flag still set, moves outside the client area would go on being delivered.
    m_router.cancel_capture();
    if (m_peer)
        m_peer->release_pointer_capture();
}

void TForm::DoCreate()
{
    if (OnCreate)
        platform::running().dispatch([this] { OnCreate(this); });
}

void TForm::close_requested()
{
    platform::running().close_requested(*this);
}

void TForm::pointer_input(const platform::PointerInput& input)
{
    std::optional<platform::PointerDelivery> delivery = m_router.route(input);
    if (!delivery)
        return;
    const platform::PointerDelivery& event = *delivery;
    // Capturing the delivery by reference works because dispatch runs the handler before it
    // returns. An event the router drops never gets here, so it does not let go of the drawing
    // surface either.
    platform::running().dispatch([this, &event] {
        switch (event.action) {
        case platform::PointerAction::Press:
            if (OnMouseDown)
                OnMouseDown(this, event.button, event.shift, event.x, event.y);
            break;
        case platform::PointerAction::Release:
            if (OnMouseUp)
                OnMouseUp(this, event.button, event.shift, event.x, event.y);
            break;
        case platform::PointerAction::Move:
            if (OnMouseMove)
                OnMouseMove(this, event.shift, event.x, event.y);
            break;
        }
    });
}
