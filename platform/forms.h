// SPDX-License-Identifier: MIT
// Forms, and how a form is built from its stored definition.
#pragma once

#include "classes.h"
#include "running_program.h"
#include "graphics.h"
#include "pointer_delivery.h"
#include "window_system.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

// Colours as 0x00RRGGBB; clBtnFace is the face colour of buttons.
using TColor = std::uint32_t;
inline constexpr TColor clBtnFace = 0xF0F0F0;
inline constexpr TColor clWindowText = 0x000000;

struct TFont {
    int Height = -11; // negative: character height in pixels
    std::string Name = "MS Sans Serif";
    TColor Color = clWindowText;
};

class TForm;

// The window title: assigning a text byte for byte equal to the current
// title does nothing; any other text becomes the title.
class TCaption {
public:
    explicit TCaption(TForm& form)
        : m_form(form)
    {
    }
    TCaption& operator=(std::string_view text);
    const std::string& str() const { return m_text; }

private:
    TForm& m_form;
    std::string m_text;
};

class TForm : public TComponent, public platform::WindowEvents, private platform::DispatchedForm {
public:
    explicit TForm(TComponent* Owner);
    ~TForm() override;

    // Every setting of a stored definition has its field here. Some are a
    // record only, which the layer does not act on: BorderStyle (every
    // window is the fixed dialog frame), OldCreateOrder, PixelsPerInch
    // (definitions are made at 96, as the scaling assumes) and the font's
    // Name and Color (only its height scales the window).
    int Left = 0;
    int Top = 0;
    TFormBorderStyle BorderStyle = bsSizeable;
    int ClientWidth = 0;
    int ClientHeight = 0;
    TColor Color = clBtnFace;
    TFont Font;
    bool OldCreateOrder = false;
    int PixelsPerInch = 96;
    int TextHeight = 13;
    TCaption Caption;
    TCanvas* const Canvas;

    TNotifyEvent OnCreate;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    void Show();
    // Ends a pointer capture without reporting a release.
    void CancelModes();
    // Called by the window system for every pointer event on the window.
    void pointer_input(const platform::PointerInput& input) override;
    // Runs OnCreate; a failure is reported and creation goes on.
    void DoCreate();
    void close_requested() override;
    void capture_lost() override { m_router.cancel_capture(); }
    // The form as the dispatch sees it, which the application compares.
    platform::DispatchedForm& dispatched() { return *this; }

protected:
    // One stored setting: which component and setting, and how to apply it.
    struct Setting {
        const char* component;
        const char* name;
        std::function<void()> apply;
    };
    // Applies the stored settings in order, then creates the system window
    // (scaled to the screen) and applies the client size. A setting that
    // fails raises EReadError naming it.
    void ReadDefinition(std::initializer_list<Setting> settings);

private:
    friend class TCaption;
    void create_window();
    void end_event() override { m_canvas.FreeHandle(); }
    void cancel_modes() override { CancelModes(); }

    TCanvas m_canvas;
    std::unique_ptr<platform::WindowPeer> m_peer;
    platform::PointerRouter m_router;
};

namespace platform {

// The client size after scaling to a screen of pixels_per_inch, for a
// window defined at 96 pixels per inch with an 11-pixel font whose "0" is
// text_height pixels high.
int scaled_client_size(int client_size, int pixels_per_inch, int font_height, int text_height);

}
