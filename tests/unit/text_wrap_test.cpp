// SPDX-License-Identifier: MIT
#include "text_wrap.h"

#include <gtest/gtest.h>

namespace {

using platform::wrap_text;

// Every character 10 pixels wide, but "W", which is 30.
int advance(char32_t c) { return c == U'W' ? 30 : 10; }

// The text is given as bytes, so a case can hold invalid UTF-8; the lines are expected as decoded
// characters.
struct WrapCase {
    const char* name;
    std::string text;
    int width;
    std::vector<std::u32string> lines;
};

TEST(TextWrap, BreaksAtBlanksAndInsideWordsLongerThanALine)
{
    // The width is inclusive: "ab cd" takes exactly 50 and fits. At 40 it breaks, and the blank at
    // the break belongs to neither line. A "W" of 30 exceeds the width of 20, yet each line must
    // take at least one character.
    const WrapCase cases[] = {
        { "fits", "ab cd", 50, { U"ab cd" } },
        { "breaks at the blank", "ab cd", 40, { U"ab", U"cd" } },
        { "line feeds end lines, carriage returns go", "ab\r\ncd\n\nef", 100, { U"ab", U"cd", U"", U"ef" } },
        { "a path longer than a line breaks between characters", "see /abcdefgh/ij", 50,
            { U"see", U"/abcd", U"efgh/", U"ij" } },
        { "a wide character alone on its line", "WW", 20, { U"W", U"W" } },
        { "blanks kept inside a line", "a  b", 100, { U"a  b" } },
        { "UTF-8 counts characters, not bytes", "\xC3\xA9\xC3\xA9\xC3\xA9", 20, { U"\u00E9\u00E9", U"\u00E9" } },
        { "an invalid byte is one replacement character", "a\xFF", 100, { U"a\uFFFD" } },
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wrap_text(c.text, c.width, advance), c.lines);
    }
}

// A text far wider than 16 bits of pixels is measured and wrapped whole.
TEST(TextWrap, WidthsPast16BitsAreCounted)
{
    // 10000 characters of 10 pixels make 100000, which 16 bits would cut to 34464. A line of 400
    // holds 40 characters, hence 250 full lines.
    std::string word(10000, 'x');
    std::u32string decoded = platform::decode_utf8(word);
    EXPECT_EQ(platform::text_width(decoded, advance), 100000);
    std::vector<std::u32string> lines = wrap_text(word, 400, advance);
    ASSERT_EQ(lines.size(), 250u);
    EXPECT_EQ(lines.back(), std::u32string(40, U'x'));
}

}
