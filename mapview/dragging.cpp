// SPDX-License-Identifier: MIT
#include "Unit1.h"

void TForm1::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    Dragging = 1;
    StarX = X;
    StarY = Y;
}

void TForm1::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) { Dragging = 0; }

void TForm1::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    if (Dragging == 1) {
        Mx += StarX - X;
        MY += StarY - Y;
    }
    // Four separate comparisons in this order; what a clamp cuts off is
    // not remembered, so the map turns back with the pointer at once.
    if (Mx < 0)
        Mx = 0;
    if (MY < 0)
        MY = 0;
    if (Mx > SCROLL_LIMIT)
        Mx = SCROLL_LIMIT;
    if (MY > SCROLL_LIMIT)
        MY = SCROLL_LIMIT;
    StarX = X;
    StarY = Y;
}
