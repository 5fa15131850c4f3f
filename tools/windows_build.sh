# SPDX-License-Identifier: MIT
# The Windows build's folder (the one place it is named; CMake sources this
# file for its default) and its configuration: mingw-w64, Release, with any
# further CMake options. Sourced from the top of the tree.
WINDOWS_BUILD=build-windows
configure_windows_build() {
  cmake -S . -B "$WINDOWS_BUILD" -DCMAKE_TOOLCHAIN_FILE=tools/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release "$@"
}
