// SPDX-License-Identifier: MIT
#include "text_wrap.h"

namespace platform {

namespace {

// Turns UTF-8 text into lines of code points that fit a width. wrap_text decodes the whole text
// first, gathers characters into words, and hands each word to a LineFiller at a blank, a line
// feed or the end of the text. The filler adds the word to the line it holds or starts a new one,
// and moves each finished line into the vector wrap_text returns.
constexpr char32_t REPLACEMENT = 0xFFFD;

// The length of the sequence a lead byte starts, and its payload bits; 0
// for a byte that starts none.
int sequence_length(unsigned char lead, char32_t& bits)
{
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they start nothing, like the
    // continuation bytes 0x80 to 0xBF.
    if (lead >= 0xC2 && lead < 0xE0) {
        bits = lead & 0x1F;
        return 2;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        bits = lead & 0x0F;
        return 3;
    }
    if (lead >= 0xF0 && lead < 0xF5) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

// One line of text, filled a word at a time.
class LineFiller {
public:
    LineFiller(int width, const Advance& advance, std::vector<std::u32string>& lines)
        : m_width(width)
        , m_advance(advance)
        , m_lines(lines)
    {
    }
    // An empty word still adds its blank, so two blanks in a row inside a line are both kept.
    void add_word(const std::u32string& word, bool first)
    {
        std::int64_t word_width = text_width(word, m_advance);
        std::int64_t blank = first ? 0 : m_advance(U' ');
        // With a width of 10, a line of 6, a blank of 1 and a word of 4 make 11, so the word moves
        // to the next line and the blank is dropped.
        if (m_line_width + blank + word_width <= m_width) {
            if (!first)
                m_line += U' ';
            m_line += word;
            m_line_width += blank + word_width;
            return;
        }
        if (!first)
            end_line();
        if (word_width <= m_width) {
            m_line = word;
            m_line_width = word_width;
            return;
        }
        for (char32_t c : word) {
            int advance = m_advance(c);
            // The check for an empty line keeps a character wider than the whole width from
            // pushing an empty line before it.
            if (m_line_width + advance > m_width && !m_line.empty())
                end_line();
            m_line += c;
            m_line_width += advance;
        }
    }
    void end_line()
    {
        m_lines.push_back(std::move(m_line));
        // A moved-from string has no specified content, so it is cleared before reuse.
        m_line.clear();
        m_line_width = 0;
    }

private:
    const std::int64_t m_width;
    const Advance& m_advance;
    std::vector<std::u32string>& m_lines;
    std::u32string m_line;
    std::int64_t m_line_width = 0;
};

}

std::u32string decode_utf8(const std::string& text)
{
    std::u32string decoded;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        int length = sequence_length(static_cast<unsigned char>(text[i]), c);
        bool whole = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; whole && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            whole = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and what lies past U+10FFFF are no
        // characters.
        static constexpr char32_t LEAST[] = { 0, 0, 0x80, 0x800, 0x10000 };
        // E0 80 80 decodes to 0, below the 0x800 that three bytes must reach, so it is refused.
        if (!whole || c < LEAST[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            decoded += REPLACEMENT;
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still decoded.
            ++i;
            continue;
        }
        decoded += c;
        i += static_cast<std::size_t>(length);
    }
    return decoded;
}

std::int64_t text_width(const std::u32string& text, const Advance& advance)
{
    std::int64_t width = 0;
    for (char32_t c : text)
        width += advance(c);
    return width;
}

std::vector<std::u32string> wrap_text(const std::string& text, int width, const Advance& advance)
{
    std::vector<std::u32string> lines;
    LineFiller filler(width, advance, lines);
    std::u32string word;
    bool first = true;
    for (char32_t c : decode_utf8(text)) {
        if (c == U'\r')
            continue;
        if (c == U' ' || c == U'\n') {
            filler.add_word(word, first);
            word.clear();
            first = c == U'\n';
            if (c == U'\n')
                filler.end_line();
            continue;
        }
        word += c;
    }
    // The last word has no separator after it. Empty text thus gives one empty line, and a final
    // line feed gives an empty last line.
    filler.add_word(word, first);
    filler.end_line();
    return lines;
}

}
