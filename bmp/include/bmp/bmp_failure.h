// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace bmp {

// Every way a file can fail to decode; each kind has exactly one user-facing
// message (failure_message).
enum class Failure {
    None,
    StreamRead,
    InvalidImage,
    OutOfResources,
};

constexpr const char* failure_message(Failure kind)
{
    switch (kind) {
    case Failure::None:
        return "";
    case Failure::StreamRead:
        return "Stream read error";
    case Failure::InvalidImage:
        return "Bitmap image is not valid";
    case Failure::OutOfResources:
        return "Out of system resources";
    }
    return "";
}

// A failure kind with a short internal reason for diagnostics and tests.
struct DecodeError {
    Failure kind = Failure::None;
    std::string reason;

    explicit operator bool() const { return kind != Failure::None; }
};

inline DecodeError fail(Failure kind, std::string reason) { return {kind, std::move(reason)}; }

}
