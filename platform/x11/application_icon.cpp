// SPDX-License-Identifier: MIT
#include "application_icon.h"

#include "bmp/bmp_decode.h"

#include <memory>

namespace platform {

namespace {

constexpr int ICON_SIZES[] = { 16, 24, 32, 48, 64 };

// The built-in bitmap as FLTK's RGB picture; nullptr when it cannot be read.
std::unique_ptr<Fl_RGB_Image> decoded_icon(std::vector<unsigned char>& rgb)
{
    bmp::DecodeResult result = bmp::decode({ APPLICATION_ICON_BMP, APPLICATION_ICON_BMP_SIZE });
    if (result.error || result.picture.empty())
        return nullptr;
    for (std::uint32_t pixel : result.picture.pixels) {
        rgb.push_back(static_cast<unsigned char>(pixel >> 16));
        rgb.push_back(static_cast<unsigned char>(pixel >> 8));
        rgb.push_back(static_cast<unsigned char>(pixel));
    }
    return std::make_unique<Fl_RGB_Image>(rgb.data(), result.picture.width, result.picture.height, 3);
}

}

const std::vector<const Fl_RGB_Image*>& application_icons()
{
    static std::vector<unsigned char> rgb;
    static std::vector<std::unique_ptr<Fl_Image>> owned;
    static const std::vector<const Fl_RGB_Image*> icons = [] {
        std::vector<const Fl_RGB_Image*> made;
        std::unique_ptr<Fl_RGB_Image> full = decoded_icon(rgb);
        if (!full)
            return made;
        Fl_Image::RGB_scaling(FL_RGB_SCALING_BILINEAR);
        for (int size : ICON_SIZES) {
            owned.emplace_back(full->w() == size ? nullptr : full->copy(size, size));
            made.push_back(owned.back() ? static_cast<Fl_RGB_Image*>(owned.back().get()) : full.get());
        }
        owned.push_back(std::move(full));
        return made;
    }();
    return icons;
}

}
