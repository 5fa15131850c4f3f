# SPDX-License-Identifier: MIT
# Cross-building for arm64 Linux with Debian's cross toolchain and the
# arm64 libraries of a multiarch system (tools/package.sh arm64 sets both
# up): cmake -DCMAKE_TOOLCHAIN_FILE=tools/aarch64-linux-gnu.cmake. The
# unit tests run under qemu's user-mode emulation.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
# pkgconf's wrapper for arm64 reads arm64's .pc files.
set(PKG_CONFIG_EXECUTABLE /usr/bin/aarch64-linux-gnu-pkg-config CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
