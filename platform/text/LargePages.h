#pragma once

// Large pages: buffers of many megabytes allocated so that filling them takes few page faults.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace rowquill {

// Filling a freshly allocated buffer of many megabytes takes one page fault per 4 KiB, which
// costs more than the copying itself. Large pages (2 MiB) take one fault per 2 MiB.

// Asks the kernel to back the buffer's whole 2 MiB stretches with large pages when they are
// first written. Only advice: nothing changes where the system offers no large pages.
void preferLargePages(const void* data, std::size_t bytes) noexcept;

// reserve() on a vector or string, then the advice above for its whole capacity.
template <typename Container> void reserveWithLargePages(Container& c, std::size_t count) {
    c.reserve(count);
    preferLargePages(c.data(), c.capacity() * sizeof(*c.data()));
}

// Blocks from this size on are mapped on their own, aligned to 2 MiB and advised as above, so
// that even their first megabytes get large pages. Smaller ones stay on small pages: a large
// page is cleared whole at its first write, which for a block of a few hundred kilobytes, or one
// written only in part (a grid column read up to one row), clears and holds more than it uses.
// Not under the address checker, which watches only blocks from the heap.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 22;
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMapsLargeBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kMapsLargeBlocks = false;
#else
inline constexpr bool kMapsLargeBlocks = true;
#endif
#else
inline constexpr bool kMapsLargeBlocks = true;
#endif
void* mapLargeBlock(std::size_t bytes); // throws std::bad_alloc
void unmapLargeBlock(void* block, std::size_t bytes) noexcept;

// The standard allocator, except for large blocks (see above).
template <typename T> struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() noexcept = default;
    template <typename U> LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (kMapsLargeBlocks && n * sizeof(T) >= kLargeBlockBytes)
            return static_cast<T*>(mapLargeBlock(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (kMapsLargeBlocks && n * sizeof(T) >= kLargeBlockBytes)
            unmapLargeBlock(p, n * sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }

    template <typename U> bool operator==(const LargePageAllocator<U>&) const noexcept {
        return true;
    }
};

// A vector for tables of many thousands of entries.
template <typename T> using LargeVector = std::vector<T, LargePageAllocator<T>>;

} // namespace rowquill
