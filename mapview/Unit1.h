// SPDX-License-Identifier: MIT
// The map view: its state and the main window's handlers.
#pragma once

#include "windowing_layer.h"

#include <cstdint>
#include <string>

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* Owner);

    TTimer* Timer1 = nullptr;

    void FormCreate(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
};

inline constexpr int TILE_COUNT = 3;
inline constexpr int MAP_SIZE = 10;    // cells on each axis
inline constexpr int TILE_SIZE = 60;   // pixels
inline constexpr int SCROLL_LIMIT = 120; // pixels; 600-pixel map less the 480-pixel client area

// The window, then the view state, shared by the handlers.
extern TForm1* Form1;
extern std::string ExeDir;
extern TBitmap* Tiles[TILE_COUNT];
extern std::int32_t Map[MAP_SIZE][MAP_SIZE]; // Map[column][row]
extern std::int32_t Mx;
extern std::int32_t MY;
extern std::int32_t StarX;
extern std::int32_t StarY;
extern std::uint8_t Dragging;
