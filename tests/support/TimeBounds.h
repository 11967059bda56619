// How long the tests let a step take whose work grows linearly with its input: generous for a
// loaded machine, yet far below what a step that grows faster takes on the inputs they use. The
// sanitizers slow the program's own code down several times.
#pragma once

#include <chrono>

namespace testsupport {

#ifdef __SANITIZE_ADDRESS__
inline constexpr std::chrono::seconds kLinearStepBound{4};
#else
inline constexpr std::chrono::seconds kLinearStepBound{1};
#endif

}  // namespace testsupport
