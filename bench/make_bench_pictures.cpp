// SPDX-License-Identifier: MIT
// make-bench-pictures DIR [SIZE]: writes the benchmark pictures, SIZE x
// SIZE pixels (4096 by default), as DIR/<layout>.bmp.
#include "bench_pictures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make-bench-pictures DIR [SIZE]\n");
        return 2;
    }
    int size = argc == 3 ? std::atoi(argv[2]) : 4096;
    for (const bench::BenchPicture& picture : bench::make_bench_pictures(size)) {
        std::string path = std::string(argv[1]) + "/" + picture.name + ".bmp";
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(picture.bytes.data()), static_cast<std::streamsize>(picture.bytes.size()));
        if (!file) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
