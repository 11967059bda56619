// Failures inside the drawing server: an exception with a Russian description for the user,
// turned into an HRESULT and an error object once, where an automation member is implemented.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/com/Com.h"

namespace drawsrv {

class ServerError : public std::runtime_error {
public:
    // `description`: UTF-8, read by the user in a message box.
    ServerError(std::string description, HRESULT hr = E_FAIL) : std::runtime_error(std::move(description)), hr_(hr) {}
    HRESULT Code() const { return hr_; }

private:
    HRESULT hr_;
};

[[noreturn]] inline void Fail(std::string description) { throw ServerError(std::move(description), E_FAIL); }
[[noreturn]] inline void FailArgument(std::string description) {
    throw ServerError(std::move(description), E_INVALIDARG);
}

// A number as the user reads it in a message: shortest form, no trailing zeros.
std::string FormatNumber(double v);
// "(x; y)"
std::string FormatPoint(double x, double y);

}  // namespace drawsrv
