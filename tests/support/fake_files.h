// SPDX-License-Identifier: MIT
#pragma once

#include "system_files.h"

#include <functional>

namespace testing_support {

// Files of the test's own, which it gives its application.
class FakeFiles final : public platform::SystemFiles {
public:
    FakeFiles() = default;
    FakeFiles(const FakeFiles&) = delete;
    FakeFiles& operator=(const FakeFiles&) = delete;

    platform::OpenedFile open_file(const std::string& path, std::uint64_t max_bytes) override
    {
        return files ? bmp::opened_from(files(path)) : SystemFiles::open_file(path, max_bytes);
    }

    // The files a test gives; the real ones when empty.
    std::function<platform::FileContents(const std::string& path)> files;
};

}
