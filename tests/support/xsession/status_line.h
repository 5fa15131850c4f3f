// SPDX-License-Identifier: MIT
// The viewer's status line as its window title shows it.
#pragma once

#include <optional>
#include <regex>
#include <string>

namespace e2e {

struct StatusLine {
    int star_x, star_y, mx, my;
};

// The four numbers of a title that is a status line, signs and all.
inline std::optional<StatusLine> parse_status_line(const std::string& title)
{
    static const std::regex STATUS("StarX=(-?[0-9]+) StarY=(-?[0-9]+) Mx=(-?[0-9]+) MY=(-?[0-9]+)");
    std::smatch match;
    if (!std::regex_match(title, match, STATUS))
        return std::nullopt;
    return StatusLine { std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4]) };
}

// A status line the viewer can show: the offset is never negative.
inline bool is_status_line(const std::string& title)
{
    std::optional<StatusLine> line = parse_status_line(title);
    return line && line->mx >= 0 && line->my >= 0;
}

inline std::string status_line(int star_x, int star_y, int mx, int my)
{
    return "StarX=" + std::to_string(star_x) + " StarY=" + std::to_string(star_y) + " Mx=" + std::to_string(mx)
        + " MY=" + std::to_string(my);
}

}
