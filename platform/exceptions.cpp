// SPDX-License-Identifier: MIT
#include "exceptions.h"

// Keeps the address this constructor returns to, which lies in the code that called it.
Exception::Exception(std::string message)
    : Message(std::move(message))
    , m_address(__builtin_return_address(0))
{
}
