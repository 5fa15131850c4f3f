// SPDX-License-Identifier: MIT
#include "runtime_operations.h"

#include "operating_system.h"

#include <cctype>

// Takes paths apart and shapes texts for titles and error boxes. The texts are worked on as
// copies: system texts lose their trailing periods, so they can be built into longer messages, and
// the error box adds a closing one.
std::string ExtractFileDir(std::string_view path)
{
    std::size_t separator = path.find_last_of(PATH_DELIMITERS);
    if (separator == std::string_view::npos)
        return {};
    // A single separator within the path is dropped, so "/a/b" gives "/a". One at the very start
    // or right after another delimiter stays, so "/a" gives "/".
    bool after_another = separator > 0 && PATH_DELIMITERS.find(path[separator - 1]) != std::string_view::npos;
    if (separator > 0 && path[separator] == PathDelim && !after_another)
        return std::string(path.substr(0, separator));
    return std::string(path.substr(0, separator + 1));
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

namespace platform {

std::string application_title(std::string_view executable_path)
{
    std::size_t separator = executable_path.rfind(PathDelim);
    std::string_view name = separator == std::string_view::npos ? executable_path : executable_path.substr(separator + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    // Starting at 1 leaves the first character as it is: "/opt/MyGame.x.bin" gives "Mygame".
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

std::string error_box_text(std::string_view message)
{
    std::string text(message);
    // The unsigned cast puts bytes from 128 up above the period, so a message ending in a UTF-8
    // letter gets one too; "!" lies below it and gets none.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

std::string system_error_text(int error_number) { return trimmed_system_text(system_error_description(error_number)); }

std::string trimmed_system_text(std::string text)
{
    while (!text.empty()) {
        unsigned char last = static_cast<unsigned char>(text.back());
        if (last > ' ' && last != '.')
            break;
        text.pop_back();
    }
    return text;
}

}
