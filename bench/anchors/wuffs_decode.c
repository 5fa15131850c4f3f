// SPDX-License-Identifier: MIT
// wuffs-decode FILE: decodes a bitmap file with Wuffs into four bytes a
// pixel (BGRA) and prints WIDTHxHEIGHT.
#include "wuffs_decode_file.h"

#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: wuffs-decode FILE\n");
        return 2;
    }
    uint32_t width = 0, height = 0;
    const char* failure = wuffs_decode_file(argv[1], &width, &height);
    if (failure) {
        fprintf(stderr, "wuffs-decode: %s: %s\n", argv[1], failure);
        return 1;
    }
    printf("%ux%u\n", width, height);
    return 0;
}
