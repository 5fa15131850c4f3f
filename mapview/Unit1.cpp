// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include <cstring>

TForm1* Form1 = nullptr;
std::string ExeDir;
TBitmap* Tiles[TILE_COUNT] = {};
std::int32_t Map[MAP_SIZE][MAP_SIZE] = {};
std::int32_t Mx = 0;
std::int32_t MY = 0;
std::int32_t StarX = 0;
std::int32_t StarY = 0;
std::uint8_t Dragging = 0;

// A failed tile load leaves FormCreate at once; the platform reports it and
// the view runs on what was set up until then.
void TForm1::FormCreate(TObject*)
{
    ExeDir = ExtractFileDir(Application->ExeName);
    for (int k = 0; k < TILE_COUNT; ++k) {
        Tiles[k] = new TBitmap();
        // A tile is drawn from its top-left corner at offsets of at most
        // SCROLL_LIMIT, so no more of it than this can ever show: a file
        // that declares a huge picture costs no more than a small one.
        Tiles[k]->LimitToShownPart(ClientWidth + SCROLL_LIMIT, ClientHeight + SCROLL_LIMIT);
        Tiles[k]->LoadFromFile(ExeDir + PathDelim + "images" + PathDelim + IntToStr(k) + ".bmp");
    }
    Randomize();
    for (int i = 0; i < MAP_SIZE; ++i) {
        for (int j = 0; j < MAP_SIZE; ++j)
            Map[i][j] = Random(TILE_COUNT);
    }
    Mx = 0;
    MY = 0;
    Dragging = 0;
}
