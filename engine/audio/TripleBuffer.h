#pragma once

#include <array>
#include <atomic>

namespace engine {

// Hands the latest value from one writer thread to one reader thread without either ever waiting: the writer
// fills its back slot and publishes it, the reader takes the newest published slot when there is one. Values
// published in between are skipped, which suits state (the newest wins) and not commands.
template <typename T>
class TripleBuffer {
public:
    // Writer side. The back slot holds whatever it held before; fill it completely before publishing.
    T& Back() { return slots[back]; }
    void Publish() { back = middle.exchange(back | FreshBit, std::memory_order_acq_rel) & IndexMask; }

    // Reader side. True when a newer value was taken into Front().
    bool Acquire() {
        if ((middle.load(std::memory_order_relaxed) & FreshBit) == 0) return false;
        front = middle.exchange(front, std::memory_order_acq_rel) & IndexMask;
        return true;
    }
    const T& Front() const { return slots[front]; }

private:
    static constexpr unsigned IndexMask = 3;
    static constexpr unsigned FreshBit = 4;

    std::array<T, 3> slots{};
    std::atomic<unsigned> middle{1};
    unsigned back = 0;   // the writer's alone
    unsigned front = 2;  // the reader's alone
};

}  // namespace engine
