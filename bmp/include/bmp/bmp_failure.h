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

const char* failure_message(Failure kind);

// A failure kind with a short internal reason for diagnostics and tests.
struct DecodeError {
    Failure kind = Failure::None;
    std::string reason;

    explicit operator bool() const { return kind != Failure::None; }
};

inline DecodeError fail(Failure kind, std::string reason) { return {kind, std::move(reason)}; }

}
