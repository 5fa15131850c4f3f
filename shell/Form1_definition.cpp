// SPDX-License-Identifier: MIT
// The main window's stored definition, read setting by setting in this
// order when the window is created.
#include "Unit1.h"

// Sets up the form by handing ReadDefinition a list of steps, each naming an object and a setting
// beside a lambda that assigns it. The lambdas work on this form through the captured pointer, and
// the event settings bind its own methods, so creation, mouse and timer handling all lead back to
// this class.
TForm1::TForm1(TComponent* Owner)
    : TForm(Owner)
{
    // The row that creates Timer1 has to stay ahead of the Interval and OnTimer rows: their
    // lambdas go through the pointer it assigns.
    ReadDefinition({
        { "Form1", "Left", [this] { Left = 192; } },
        { "Form1", "Top", [this] { Top = 113; } },
        { "Form1", "BorderStyle", [this] { BorderStyle = bsDialog; } },
        { "Form1", "Caption", [this] { Caption = "Form1"; } },
        { "Form1", "ClientHeight", [this] { ClientHeight = 480; } },
        { "Form1", "ClientWidth", [this] { ClientWidth = 480; } },
        { "Form1", "Color", [this] { Color = clBtnFace; } },
        { "Form1", "Font.Color", [this] { Font.Color = clWindowText; } },
        { "Form1", "Font.Height", [this] { Font.Height = -11; } },
        { "Form1", "Font.Name", [this] { Font.Name = "MS Sans Serif"; } },
        { "Form1", "OldCreateOrder", [this] { OldCreateOrder = false; } },
        { "Form1", "OnCreate", [this] { OnCreate = bind_method(this, &TForm1::FormCreate); } },
        { "Form1", "OnMouseDown", [this] { OnMouseDown = bind_method(this, &TForm1::FormMouseDown); } },
        { "Form1", "OnMouseMove", [this] { OnMouseMove = bind_method(this, &TForm1::FormMouseMove); } },
        { "Form1", "OnMouseUp", [this] { OnMouseUp = bind_method(this, &TForm1::FormMouseUp); } },
        { "Form1", "PixelsPerInch", [this] { PixelsPerInch = 96; } },
        { "Form1", "TextHeight", [this] { TextHeight = 13; } },
        { "Form1", "Timer1", [this] { Timer1 = new TTimer(this); } },
        { "Timer1", "Interval", [this] { Timer1->SetInterval(100); } },
        { "Timer1", "OnTimer", [this] { Timer1->SetOnTimer(bind_method(this, &TForm1::Timer1Timer)); } },
    });
}
