// Large pages: buffers of many megabytes allocated so that filling them takes few page faults.
#include "platform/text/LargePages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace rowquill {

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{1} << 21;

std::uintptr_t pageSize() {
    static const std::uintptr_t size = [] {
        const long s = ::sysconf(_SC_PAGESIZE);
        return s > 0 ? static_cast<std::uintptr_t>(s) : std::uintptr_t{4096};
    }();
    return size;
}

std::size_t blockSpan(std::size_t bytes) {
    return (bytes + kLargePage - 1) & ~(kLargePage - 1);
}

void advise(std::uintptr_t begin, std::uintptr_t end) {
#ifdef MADV_HUGEPAGE
    if (begin < end) // failure only means small pages
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)end;
#endif
}

} // namespace

void preferLargePages(const void* data, std::size_t bytes) noexcept {
    if (data == nullptr || bytes < kLargePage)
        return;
    // Whole small pages only; the kernel takes a large page wherever a 2 MiB stretch of the
    // advised range is not yet written.
    const std::uintptr_t page = pageSize();
    const auto from = reinterpret_cast<std::uintptr_t>(data);
    advise((from + page - 1) & ~(page - 1), (from + bytes) & ~(page - 1));
}

void* mapLargeBlock(std::size_t bytes) {
    const std::size_t span = blockSpan(bytes);
    if (span < bytes || span + kLargePage < span)
        throw std::bad_alloc();
    // Map one large page more than needed, then give back what lies before and after the
    // aligned block.
    void* raw = ::mmap(nullptr, span + kLargePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto from = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t to = from + span + kLargePage;
    const std::uintptr_t begin = (from + kLargePage - 1) & ~(kLargePage - 1);
    if (begin > from)
        ::munmap(raw, begin - from);
    if (to > begin + span)
        ::munmap(reinterpret_cast<void*>(begin + span), to - (begin + span));
    advise(begin, begin + span);
    return reinterpret_cast<void*>(begin);
}

void unmapLargeBlock(void* block, std::size_t bytes) noexcept {
    if (block != nullptr)
        ::munmap(block, blockSpan(bytes));
}

} // namespace rowquill
