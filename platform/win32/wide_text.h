// SPDX-License-Identifier: MIT
// The layer's texts are UTF-8; Windows' are UTF-16.
#pragma once

#include <string>

namespace platform {

std::wstring wide_text(const std::string& utf8);
std::string utf8_text(const std::wstring& wide);

}
