// SPDX-License-Identifier: MIT
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Decodes a whole bitmap file with Wuffs into fresh memory, which it frees
// again; the failure's text, or NULL.
const char* wuffs_decode_file(const char* path, uint32_t* width, uint32_t* height);

#ifdef __cplusplus
}
#endif
