// SPDX-License-Identifier: MIT
// Failures raised by the layer; the error boxes show their messages.
#pragma once

#include "bmp/bmp_failure.h"

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    const char* what() const noexcept override { return Message.c_str(); }
    virtual const char* ClassName() const { return "Exception"; }
    // Where the failure was raised, as a code address.
    const void* ExceptAddr() const { return m_address; }

    std::string Message;

private:
    const void* m_address;
};

#define DECLARE_EXCEPTION(Name, Base)                                                                                  \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        const char* ClassName() const override { return #Name; }                                                       \
    };

DECLARE_EXCEPTION(EStreamError, Exception)
DECLARE_EXCEPTION(EFOpenError, EStreamError)
DECLARE_EXCEPTION(EReadError, EStreamError)
DECLARE_EXCEPTION(EInvalidGraphic, Exception)
DECLARE_EXCEPTION(EOutOfResources, Exception)
DECLARE_EXCEPTION(EOSError, Exception)

#undef DECLARE_EXCEPTION

// What a lack of room that the system does not describe reads as.
inline constexpr const char* OUT_OF_SYSTEM_RESOURCES = bmp::failure_message(bmp::Failure::OutOfResources);
