// SPDX-License-Identifier: MIT
// bmpdecode FILE [OUT.ppm]: decodes a Windows bitmap with the program's
// reader, prints WIDTHxHEIGHT (or "empty") and optionally writes a P6 PPM.
#include "bmp/bmp_decode.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bmpdecode FILE [OUT.ppm]\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    bmp::DecodeResult result = bmp::decode(bytes);
    if (result.error) {
        std::fprintf(stderr, "%s\n", bmp::failure_message(result.error.kind));
        return 1;
    }
    const bmp::Picture& picture = result.picture;
    if (picture.empty()) {
        std::printf("empty\n");
        return 0;
    }
    std::printf("%dx%d\n", picture.width, picture.height);
    if (argc == 3) {
        std::ofstream output(argv[2], std::ios::binary);
        output << "P6\n" << picture.width << " " << picture.height << "\n255\n";
        for (std::uint32_t pixel : picture.pixels) {
            const char rgb[3] = { static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel) };
            output.write(rgb, 3);
        }
        if (!output) {
            std::perror(argv[2]);
            return 1;
        }
    }
    return 0;
}
