// SPDX-License-Identifier: MIT
#include "application_icon.h"

#include "bmp/bmp_decode.h"

#include <memory>
#include <vector>

namespace platform {

const Fl_RGB_Image* application_icon()
{
    static std::vector<unsigned char> rgb;
    static std::unique_ptr<Fl_RGB_Image> image = [] {
        bmp::DecodeResult result = bmp::decode({ APPLICATION_ICON_BMP, APPLICATION_ICON_BMP_SIZE });
        if (result.error || result.picture.empty())
            return std::unique_ptr<Fl_RGB_Image>();
        for (std::uint32_t pixel : result.picture.pixels) {
            rgb.push_back(static_cast<unsigned char>(pixel >> 16));
            rgb.push_back(static_cast<unsigned char>(pixel >> 8));
            rgb.push_back(static_cast<unsigned char>(pixel));
        }
        return std::make_unique<Fl_RGB_Image>(rgb.data(), result.picture.width, result.picture.height, 3);
    }();
    return image.get();
}

}
