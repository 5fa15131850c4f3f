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

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <filesystem>
#include <fstream>
#include <future>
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


// Malformed files of the kinds whose answer depends on where the file ends,
// cut or padded to length bytes.
struct Malformed {
    const char* kind;
    std::vector<std::uint8_t> (*make)(std::size_t length);
};

std::vector<std::uint8_t> to_length(std::vector<std::uint8_t> bytes, std::size_t length)
{
    std::mt19937 random(static_cast<unsigned>(length));
    while (bytes.size() < length)
        bytes.push_back(static_cast<std::uint8_t>(random()));
    bytes.resize(length);
    return bytes;
}

void set_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// An 8-bit picture of 300 x 300 with a full colour table.
std::vector<std::uint8_t> paletted(std::uint32_t compression = 0)
{
    BmpBuilder b;
    b.file_header(54 + 1024).info_header(300, 300, 8, compression);
    for (int entry = 0; entry < 256; ++entry)
        b.color(static_cast<std::uint32_t>(entry * 0x030507));
    return b.bytes;
}

const Malformed MALFORMED[] = {
    { "info header past the end",
        [](std::size_t length) {
            std::vector<std::uint8_t> bytes = to_length(paletted(), length);
            set_u32(bytes, 14, length);
            return bytes;
        } },
    { "colour table past the end",
        [](std::size_t length) {
            std::vector<std::uint8_t> bytes = to_length(paletted(), length);
            set_u32(bytes, 14, length - 14 - 100);
            return bytes;
        } },
    { "pixel offset past the end",
        [](std::size_t length) {
            std::vector<std::uint8_t> bytes = to_length(paletted(), length);
            set_u32(bytes, 10, length + 10);
            return bytes;
        } },
    { "pixel offset at the last byte",
        [](std::size_t length) {
            std::vector<std::uint8_t> bytes = to_length(paletted(), length);
            set_u32(bytes, 10, length - 1);
            return bytes;
        } },
    { "rows cut short", [](std::size_t length) { return to_length(paletted(), length); } },
    { "run-length stream cut short", [](std::size_t length) { return to_length(paletted(1), length); } },
};

// Sends the file and ends it.
void send_whole(int fd, const std::vector<std::uint8_t>& file)
{
    for (std::size_t at = 0; at < file.size();) {
        ssize_t got = ::send(fd, file.data() + at, file.size() - at, MSG_NOSIGNAL);
        if (got <= 0)
            break;
        at += static_cast<std::size_t>(got);
    }
    ::close(fd);
}

std::string answer(const bmp::DecodeResult& result)
{
    // Appended piece by piece: g++ 12 at -O3 warns of a string sum here.
    std::string text = result.error ? "error: " : "picture";
    text += result.error.reason;
    std::uint64_t sum = 0;
    for (std::uint32_t pixel : result.picture.pixels)
        sum = sum * 31 + pixel;
    for (const std::string& part : { std::string(" "), std::to_string(result.picture.width), std::string("x"),
             std::to_string(result.picture.height), std::string(" sum "), std::to_string(sum) })
        text += part;
    return text;
}

// A file whose size the system does not tell gives the answer a regular
// file with the same bytes gives, at every length: around the first bytes
// that are read before the file is taken as a stream (64 KiB), and well
// past them. A socket stands in for such a file.
TEST(UnsizedFile, SameBytesGiveTheSameAnswerAsARegularFile)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("unsized-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const Malformed& malformed : MALFORMED) {
        for (std::size_t length : { 65535, 65536, 65537, 69633, 200000 }) {
            SCOPED_TRACE(std::string(malformed.kind) + ", " + std::to_string(length) + " bytes");
            std::vector<std::uint8_t> file = malformed.make(length);
            const std::string path = (folder / "file.bmp").string();
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                static_cast<std::streamsize>(file.size()));
            bmp::OpenedFile regular = bmp::open_file(path);
            ASSERT_TRUE(regular.source);
            std::string expected = answer(bmp::decode(*regular.source, { 600, 600 }));

            int ends[2];
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
            std::thread writer(send_whole, ends[1], std::cref(file));
            bmp::OpenedFile streamed = bmp::opened_as_stream(ends[0]);
            std::string got = streamed.source ? answer(bmp::decode(*streamed.source, { 600, 600 })) : "no source";
            streamed.source.reset();
            writer.join();
            EXPECT_EQ(got, expected);
        }
    }
    std::filesystem::remove_all(folder);
}

// FUSE and procfs files say they are readable whatever their server holds:
// poll says so here of the one descriptor named, as theirs do.
std::atomic<int> g_always_readable { -1 };

}

// glibc declares poll's array write-only, which it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
extern "C" int poll(pollfd* fds, nfds_t count, int timeout)
{
    if (count == 1 && fds[0].fd == g_always_readable.load()) {
        fds[0].revents = static_cast<short>(fds[0].events & POLLIN);
        return 1;
    }
    timespec span { timeout / 1000, static_cast<long>(timeout % 1000) * 1'000'000 };
    return ::ppoll(fds, count, timeout < 0 ? nullptr : &span, nullptr);
}

namespace {

void send_all(int fd, std::span<const std::uint8_t> bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        ssize_t got = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (got <= 0)
            return;
        at += static_cast<std::size_t>(got);
    }
}

// A stream that delivers a whole picture and then stalls (a FUSE file whose
// server answers nothing past the end) loads, whatever its first read
// brings and whether or not its poll says readable when it has nothing:
// the reader asks for nothing past the end of the bitmap, also in a
// run-length stream, which it reads in large pieces, and one whose last
// row ends it; nor for header bytes past a short file's header; and it
// keeps the colour table that a short first read ends inside. The pixels
// are the regular file's.
TEST(UnsizedFile, StreamThatStallsAfterAWholePictureLoadsForAnyFirstRead)
{
    struct Kind {
        const char* name;
        std::vector<std::uint8_t> file;
    } kinds[] = {
        { "rows", [] {
             BmpBuilder b = BmpBuilder();
             b.bytes = paletted();
             for (int i = 0; i < 300 * 300; ++i)
                 b.u8(static_cast<std::uint8_t>(i * 7));
             return b.bytes;
         }() },
        { "run-length stream", [] {
             BmpBuilder b = BmpBuilder();
             b.bytes = paletted(1);
             for (int row = 0; row < 300; ++row)
                 b.raw({ 255, 7, 45, 9, 0, 0 });
             b.raw({ 0, 1 });
             return b.bytes;
         }() },
        // Its last row complete, a stream needs no end of the bitmap.
        { "run-length stream without an end", [] {
             BmpBuilder b = BmpBuilder();
             b.bytes = paletted(1);
             for (int row = 0; row < 299; ++row)
                 b.raw({ 255, 7, 45, 9, 0, 0 });
             b.raw({ 255, 7, 45, 9 });
             return b.bytes;
         }() },
        // Shorter than the most a header can take.
        { "a 1 x 1 picture of 58 bytes", [] {
             BmpBuilder b = BmpBuilder();
             b.file_header(54).info_header(1, 1, 24, 0, 0).raw({ 0x10, 0x20, 0x30, 0 });
             return b.bytes;
         }() },
    };
    for (const Kind& kind : kinds) {
        const std::string expected = answer(bmp::decode(kind.file, { 600, 600 }));
        for (std::size_t first_read : { 50, 127, 128, 1100, 65537 }) {
            // A first read may bring the whole of a small file.
            const std::size_t first = std::min(first_read, kind.file.size());
            for (bool poll_lies : { false, true }) {
                SCOPED_TRACE(std::string(kind.name) + ", first read " + std::to_string(first) + " bytes"
                    + (poll_lies ? ", poll always readable" : ""));
                int ends[2];
                ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
                g_always_readable = poll_lies ? ends[0] : -1;
                std::span<const std::uint8_t> bytes = kind.file;
                send_all(ends[1], bytes.first(first));
                auto opened = std::async(std::launch::async, [&] { return bmp::opened_as_stream(ends[0]); });
                // Generous for busy cores; a stall would wait for ever.
                bool head_read = opened.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
                std::thread writer;
                std::future<std::string> decoded;
                if (head_read) {
                    // The rest comes once the first read is done, and the
                    // connection is held open after it.
                    writer = std::thread([&] { send_all(ends[1], bytes.subspan(first)); });
                    decoded = std::async(std::launch::async, [&] {
                        bmp::OpenedFile file = opened.get();
                        return file.source ? answer(bmp::decode(*file.source, { 600, 600 })) : "no source";
                    });
                }
                bool loaded = head_read && decoded.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
                ::shutdown(ends[1], SHUT_RDWR);
                if (writer.joinable())
                    writer.join();
                EXPECT_TRUE(loaded) << "the reader waited for bytes past the picture";
                if (loaded) {
                    EXPECT_EQ(decoded.get(), expected);
                }
                g_always_readable = -1;
                ::close(ends[1]);
            }
        }
    }
}

}
