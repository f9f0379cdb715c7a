#pragma once

#include <cstddef>

namespace squish::testing {

// Counts heap allocations made on the calling thread while a scope is open. Linking this file replaces the
// global operator new of the test executable.
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    std::size_t Count() const;

private:
    std::size_t startCount;
    bool wasCounting;
};

}  // namespace squish::testing
