// SPDX-License-Identifier: MIT
// Decoding a bitmap file with Wuffs into four bytes a pixel (BGRA), reading
// the file in 64 KiB pieces as Wuffs' own examples do.
#define WUFFS_IMPLEMENTATION
#define WUFFS_CONFIG__MODULES
#define WUFFS_CONFIG__MODULE__BASE
#define WUFFS_CONFIG__MODULE__BMP
#include "wuffs-v0.4.c"

#include "wuffs_decode_file.h"

#include <stdio.h>
#include <stdlib.h>

// Feeds a bitmap through Wuffs' resumable decoder and drops the pixels, keeping the size and any
// failure text. When the buffer runs dry the decoder reports a short read, refill tops the buffer
// up and the same call is made again, first for the header, then for the frame. The buffer is
// static and shared between calls, so two decodes must not overlap in time.
static uint8_t source_bytes[1 << 16];

// Moves the unread bytes to the front and reads more after them.
static int refill(FILE* file, wuffs_base__io_buffer* source)
{
    // A closed source has no more bytes to give; returning 0 ends the caller's loop, which could
    // otherwise repeat forever.
    if (source->meta.closed)
        return 0;
    wuffs_base__io_buffer__compact(source);
    // After compacting, wi is the count of unread bytes: with 100 left over, up to 65436 new ones
    // go in behind them.
    source->meta.wi += fread(source->data.ptr + source->meta.wi, 1, source->data.len - source->meta.wi, file);
    if (feof(file))
        source->meta.closed = true;
    return !ferror(file);
}

static const char* decode(FILE* file, uint32_t* width, uint32_t* height)
{
    wuffs_bmp__decoder decoder;
    wuffs_base__status status = wuffs_bmp__decoder__initialize(&decoder, sizeof decoder, WUFFS_VERSION, 0);
    if (!wuffs_base__status__is_ok(&status))
        return wuffs_base__status__message(&status);
    // Length 0 makes the buffer start empty; a reader of the full length would count 65536 bytes
    // as already filled. The next line then opens the room for refill.
    wuffs_base__io_buffer source = wuffs_base__ptr_u8__reader(source_bytes, 0, false);
    source.data.len = sizeof source_bytes;
    wuffs_base__image_config config;
    while ((status = wuffs_bmp__decoder__decode_image_config(&decoder, &config, &source)).repr
        == wuffs_base__suspension__short_read) {
        if (!refill(file, &source))
            return "read error";
    }
    if (!wuffs_base__status__is_ok(&status))
        return wuffs_base__status__message(&status);
    *width = wuffs_base__pixel_config__width(&config.pixcfg);
    *height = wuffs_base__pixel_config__height(&config.pixcfg);
    wuffs_base__pixel_config__set(&config.pixcfg, WUFFS_BASE__PIXEL_FORMAT__BGRA_NONPREMUL,
        WUFFS_BASE__PIXEL_SUBSAMPLING__NONE, *width, *height);
    size_t bytes = (size_t)*width * *height * 4;
    uint64_t work_length = wuffs_bmp__decoder__workbuf_len(&decoder).max_incl;
    uint8_t* pixels = malloc(bytes);
    // malloc(0) may return NULL, which would pass for running out of memory.
    uint8_t* work = malloc(work_length ? work_length : 1);
    const char* failure = !pixels || !work ? "out of memory" : NULL;
    wuffs_base__pixel_buffer buffer;
    if (!failure) {
        status = wuffs_base__pixel_buffer__set_from_slice(&buffer, &config.pixcfg, wuffs_base__make_slice_u8(pixels, bytes));
        if (wuffs_base__status__is_ok(&status)) {
            while ((status = wuffs_bmp__decoder__decode_frame(&decoder, &buffer, &source, WUFFS_BASE__PIXEL_BLEND__SRC,
                        wuffs_base__make_slice_u8(work, work_length), NULL))
                       .repr
                == wuffs_base__suspension__short_read) {
                if (!refill(file, &source)) {
                    failure = "read error";
                    break;
                }
            }
        }
        // After a read error status still holds the short read, so the text already set must
        // stand.
        if (!failure && !wuffs_base__status__is_ok(&status))
            failure = wuffs_base__status__message(&status);
    }
    free(work);
    free(pixels);
    return failure;
}

const char* wuffs_decode_file(const char* path, uint32_t* width, uint32_t* height)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return "cannot open";
    const char* failure = decode(file, width, height);
    fclose(file);
    return failure;
}
