#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

// A copy of what the mixer renders, handed from the rendering thread to the main thread without either waiting:
// a ring of interleaved samples that the mixer fills after each render and the main thread empties once a
// frame. What the main thread is too late for is dropped and counted, never waited for.
class AudioTap {
public:
    // Holds this many samples (frames times channels); allocated here, never while rendering.
    explicit AudioTap(std::size_t capacitySamples) : ring(capacitySamples + 1) {}

    // Rendering thread.
    void Push(const float* samples, std::size_t count) {
        const std::size_t read = readAt.load(std::memory_order_acquire);
        std::size_t write = writeAt.load(std::memory_order_relaxed);
        const std::size_t room = (read + ring.size() - write - 1) % ring.size();
        if (count > room) {
            dropped.fetch_add(count - room, std::memory_order_relaxed);
            count = room;
        }
        for (std::size_t i = 0; i < count; ++i) {
            ring[write] = samples[i];
            write = write + 1 == ring.size() ? 0 : write + 1;
        }
        writeAt.store(write, std::memory_order_release);
    }

    // Main thread: hands every sample pushed so far to take(const float*, count), in at most two runs.
    template <typename Take>
    void Drain(Take&& take) {
        const std::size_t write = writeAt.load(std::memory_order_acquire);
        const std::size_t read = readAt.load(std::memory_order_relaxed);
        if (write == read) return;
        if (write > read) {
            take(ring.data() + read, write - read);
        } else {
            take(ring.data() + read, ring.size() - read);
            take(ring.data(), write);
        }
        readAt.store(write, std::memory_order_release);
    }

    std::uint64_t Dropped() const { return dropped.load(std::memory_order_relaxed); }

private:
    std::vector<float> ring;
    std::atomic<std::size_t> writeAt{0};
    std::atomic<std::size_t> readAt{0};
    std::atomic<std::uint64_t> dropped{0};
};

}  // namespace engine
