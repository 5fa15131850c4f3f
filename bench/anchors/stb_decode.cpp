// SPDX-License-Identifier: MIT
// stb-decode FILE: decodes a bitmap file with stb_image into four bytes a
// pixel, as the program's reader does, and prints WIDTHxHEIGHT.
#include <cstdio>
#include <stb/stb_image.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: stb-decode FILE\n");
        return 2;
    }
    int width, height, channels;
    stbi_uc* pixels = stbi_load(argv[1], &width, &height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "stb-decode: %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    std::printf("%dx%d\n", width, height);
    stbi_image_free(pixels);
    return 0;
}
