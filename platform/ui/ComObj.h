// The COM error exception of the class library.
#pragma once

#include <stdexcept>

class EOleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
