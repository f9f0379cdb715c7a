#pragma once

#include <functional>

namespace squish::testing {

// Runs `write` in a child process that saves as fast as it can and calls `acknowledge` after each save has
// returned; the parent kills the child (SIGKILL) once `killAfter` saves were acknowledged. Returns how many
// saves were acknowledged in all: saves 0 ... n-1 returned, save n may or may not have landed. -1 when the
// child could not be started or was not killed. A store's connection must not cross the fork: close it first
// and open the file again in the child.
int RunUntilKilled(int killAfter, const std::function<void(const std::function<void(int save)>& acknowledge)>& write);

}  // namespace squish::testing
