# SPDX-License-Identifier: MIT
# Writes the bytes of INPUT as the application icon's C++ array in OUTPUT.
file(READ ${INPUT} HEX HEX)
string(LENGTH "${HEX}" HEX_LENGTH)
math(EXPR SIZE "${HEX_LENGTH} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," BYTES "${HEX}")
file(WRITE ${OUTPUT} "#include <cstddef>\nnamespace platform {\nextern const unsigned char APPLICATION_ICON_BMP[] = {${BYTES}};\nextern const std::size_t APPLICATION_ICON_BMP_SIZE = ${SIZE};\n}\n")
