// SPDX-License-Identifier: MIT
// Files whose size the system reports as 0 (procfs, FUSE) and whose content
// may never end: the reader takes them as streams and reads no further than
// the part it decodes needs. A socket stands in for such a file: it is read
// forward only, and the test's writer never stops until it is closed.
#include "bmp/bmp_decode.h"
#include "bmp_files/open_file.h"
#include "bmp_builder.h"
#include "file_sources.h"
#include "pixel_buffer_equality.h"

#include <gtest/gtest.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::BmpBuilder;

// A 24-bit picture of random pixels, 300 rows of 300 (270 KB).
std::vector<std::uint8_t> picture_file(bool top_down)
{
    BmpBuilder b;
    b.file_header(54).info_header(300, top_down ? -300 : 300, 24);
    std::mt19937 random(5);
    for (int i = 0; i < 300 * 900; ++i)
        b.u8(static_cast<std::uint8_t>(random()));
    return b.bytes;
}

// Sends file, then junk for as long as the other end is open; how much it
// sent in all.
std::uint64_t send_without_end(int fd, const std::vector<std::uint8_t>& file)
{
    std::uint64_t sent = 0;
    std::vector<std::uint8_t> junk(4096, 0x5A);
    for (std::span<const std::uint8_t> next = file;; next = junk) {
        for (std::size_t at = 0; at < next.size();) {
            ssize_t got = ::send(fd, next.data() + at, next.size() - at, MSG_NOSIGNAL);
            if (got <= 0)
                return sent;
            at += static_cast<std::size_t>(got);
            sent += static_cast<std::uint64_t>(got);
        }
    }
}

TEST(UnsizedFile, EndlessFileDecodesAsItsPictureAndIsReadNoFurtherThanThePartNeeds)
{
    struct Case {
        const char* name;
        bool top_down;
        bmp::Region part;
        std::uint64_t read_at_most; // bytes of the file the part lies in
    } cases[] = {
        { "bottom-up, whole", false, { 600, 600 }, 54 + 300 * 900 },
        { "bottom-up, top rows (the last stored)", false, { 60, 60 }, 54 + 300 * 900 },
        { "top-down, top rows (the first stored)", true, { 60, 60 }, 54 + 60 * 900 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> file = picture_file(c.top_down);
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        // The smallest buffers, so that what was sent is close to what was read.
        int small = 4096;
        ::setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        ::setsockopt(ends[0], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        std::uint64_t sent = 0;
        std::thread writer([&] { sent = send_without_end(ends[1], file); });
        bmp::DecodeResult streamed;
        {
            std::unique_ptr<bmp::ByteSource> source = bmp::unsized_file_source(ends[0], {}, bmp::MAX_FILE_BYTES);
            streamed = bmp::decode(*source, c.part);
        }
        ::shutdown(ends[1], SHUT_RDWR);
        writer.join();
        ::close(ends[1]);
        bmp::DecodeResult held = bmp::decode(file, c.part);
        ASSERT_FALSE(streamed.error) << streamed.error.reason;
        EXPECT_EQ(streamed.picture.pixels, std::vector<std::uint32_t>(held.picture.pixels.begin(), held.picture.pixels.end()));
        // What the socket's buffers held beyond what was read: a few pages.
        EXPECT_LT(sent, c.read_at_most + (std::uint64_t { 1 } << 17)) << "sent " << sent;
    }
}

}
