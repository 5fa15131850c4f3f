// SPDX-License-Identifier: MIT
// Files and a clock that a test gives, in force while it lives.
#pragma once

#include "files_and_clock.h"

#include <functional>
#include <string>

namespace testing_support {

class FakeFilesAndClock final : public platform::FilesAndClock {
public:
    FakeFilesAndClock() { platform::use_files_and_clock(this); }
    ~FakeFilesAndClock() override { platform::use_files_and_clock(nullptr); }
    FakeFilesAndClock(const FakeFilesAndClock&) = delete;
    FakeFilesAndClock& operator=(const FakeFilesAndClock&) = delete;

    platform::OpenedFile open_file(const std::string& path, std::uint64_t max_bytes) override
    {
        return files ? bmp::opened_from(files(path)) : FilesAndClock::open_file(path, max_bytes);
    }
    std::uint32_t milliseconds_since_start() override
    {
        ++clock_reads;
        return clock_ms;
    }

    // The files a test gives; the real ones when empty.
    std::function<platform::FileContents(const std::string& path)> files;
    std::uint32_t clock_ms = 4242;
    int clock_reads = 0;
};

}
