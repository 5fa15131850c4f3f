// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include <string_view>

namespace {

// The status line is built in a fixed buffer: a tick allocates nothing.
// The longest line, four labels of 21 characters in all and four 32-bit
// numbers of up to 11 characters each, is 65 characters long.
constexpr std::size_t STATUS_LINE_CAPACITY = 96;

class StatusLine {
public:
    void append(std::string_view text)
    {
        std::size_t count = text.size() < sizeof m_text - m_length ? text.size() : sizeof m_text - m_length;
        text.copy(m_text + m_length, count);
        m_length += count;
    }
    std::string_view view() const { return { m_text, m_length }; }

private:
    char m_text[STATUS_LINE_CAPACITY];
    std::size_t m_length = 0;
};

}

void TForm1::Timer1Timer(TObject*)
{
    for (int i = 0; i < MAP_SIZE; ++i) {
        for (int j = 0; j < MAP_SIZE; ++j)
            Form1->Canvas->Draw(i * TILE_SIZE - Mx, j * TILE_SIZE - MY, Tiles[Map[i][j]]);
    }
    StatusLine line;
    line.append("StarX=");
    line.append(IntToStr(StarX));
    line.append(" StarY=");
    line.append(IntToStr(StarY));
    line.append(" Mx=");
    line.append(IntToStr(Mx));
    line.append(" MY=");
    line.append(IntToStr(MY));
    Form1->Caption = line.view();
}
