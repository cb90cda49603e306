/*
 * Keeps snapshots of the process by copying its stack and the pages that have been written to.
 * `start` lists the writable memory, installs a fault handler and makes the listed areas
 * read-only. The first write to a page then faults, and the handler stores the page's content,
 * notes its address and lets the write go on. `save` and `restore` copy the noted pages to and
 * from a slot. The list of pages only grows and keeps its order, so an index means the same page
 * in every slot.
 */
#include "lab/proof/rewinder.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/rseq.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <span>
#include <sstream>
#include <vector>

#include "platform/base/error.h"

namespace korvath::lab::rewinder {
namespace {

using bytes = std::span<std::byte>;

constexpr std::size_t MOST_SAVED = 32 << 20;
constexpr std::size_t MOST_PAGES = MOST_SAVED / 4096;
constexpr std::size_t MOST_AREAS = 1024;
constexpr std::size_t HEAP_RESERVE = 64 << 20;

/// Lives in a mapping of its own, which is never rewound. A slot holds the stack, then the pages.
struct ledger {
    std::size_t page_size;
    bytes stack;
    std::array<bytes, MOST_AREAS> guarded;
    std::array<std::byte*, MOST_PAGES> written;
    std::size_t written_count;
    std::array<std::size_t, SLOTS> pages_in_slot;
    /// Each page as it was before it was first written to.
    std::array<std::byte, MOST_SAVED> originals;
    std::array<std::array<std::byte, MOST_SAVED>, SLOTS> slots;
};

ledger* book = nullptr;

std::byte* page_of(void* address) {
    return static_cast<std::byte*>(address) -
           reinterpret_cast<std::uintptr_t>(address) % book->page_size;
}

bool holds(bytes area, const std::byte* address) {
    return address >= area.data() && address < area.data() + area.size();
}

void on_first_write(int, siginfo_t* fault, void*) {
    std::byte* page = page_of(fault->si_addr);
    const std::size_t used = book->written_count * book->page_size;
    // The stack counts towards the limit because it shares a slot with the pages. Unused entries
    // of `guarded` are zeroed, so they are empty and hold no address.
    if (std::ranges::none_of(book->guarded, [&](bytes area) { return holds(area, page); }) ||
        book->stack.size() + used + book->page_size > MOST_SAVED) {
        std::signal(SIGSEGV, SIG_DFL);  // The access is made again, and now ends the process.
        return;
    }
    // The copy has to precede `mprotect`: once the handler returns, the write is repeated and
    // changes the page.
    std::memcpy(&book->originals[used], page, book->page_size);
    book->written[book->written_count++] = page;
    mprotect(page, book->page_size, PROT_READ | PROT_WRITE);
}

/// Mappings cannot be rewound, so the allocator must make do with those that it has.
void settle_heap() {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    // `volatile` keeps the compiler from dropping the pair of calls. The freed 64 MiB stay in the
    // heap, as trimming is put off above.
    void* volatile reserve = std::malloc(HEAP_RESERVE);
    std::free(reserve);
}

std::vector<bytes> writable_areas() {
    std::vector<bytes> areas;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::string access;
        std::istringstream(line) >> std::hex >> begin >> dash >> end >> access;
        // A line that begins "00400000-00452000 rw-p" gives an area of 0x52000 bytes. Shared and
        // read-only mappings are passed over.
        if (access == "rw-p") areas.emplace_back(reinterpret_cast<std::byte*>(begin), end - begin);
    }
    return areas;
}

void open_ledger(const std::vector<bytes>& areas, std::byte* outer_frames) {
    // 2000 slots of 32 MiB come to 62.5 GiB of addresses, hence MAP_NORESERVE: memory is taken up
    // only by pages that are touched.
    void* memory = mmap(nullptr, sizeof(ledger), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED || areas.size() >= MOST_AREAS) {
        throw fatal_error("cannot make room to rewind the game");
    }
    book = static_cast<ledger*>(memory);
    book->page_size = sysconf(_SC_PAGESIZE);

    // The kernel writes to this page whenever it switches threads.
    std::byte* kernels =
        page_of(static_cast<std::byte*>(__builtin_thread_pointer()) + __rseq_offset);
    // The kernel's page is cut out of its area: if it is the third of five pages, the first two
    // and the last two are guarded. The stack stays writable, since the fault handler runs on it.
    auto guarded = book->guarded.begin();
    for (const bytes area : areas) {
        if (holds(area, outer_frames)) {
            book->stack = area.subspan(outer_frames - area.data());
        } else if (holds(area, kernels)) {
            *guarded++ = area.first(kernels - area.data());
            *guarded++ = area.subspan(kernels - area.data() + book->page_size);
        } else {
            *guarded++ = area;
        }
    }
}

}  // namespace

void start(void* outer_frames) {
    // The heap must have grown before the areas are listed, and they must be listed before the
    // ledger is mapped, or the ledger would be guarded too.
    settle_heap();
    open_ledger(writable_areas(), static_cast<std::byte*>(outer_frames));
    struct sigaction action {};
    action.sa_sigaction = on_first_write;
    action.sa_flags = SA_SIGINFO;
    // From the first `mprotect` below, any write to a guarded page needs this handler.
    sigaction(SIGSEGV, &action, nullptr);
    for (const bytes area : book->guarded) {
        if (!area.empty()) mprotect(area.data(), area.size(), PROT_READ);
    }
}

void save(int slot) {
    std::byte* to = std::ranges::copy(book->stack, book->slots[slot].data()).out;
    for (std::size_t i = 0; i < book->written_count; ++i) {
        std::memcpy(to + i * book->page_size, book->written[i], book->page_size);
    }
    book->pages_in_slot[slot] = book->written_count;
}

void restore(int slot) {
    const std::byte* saved = book->slots[slot].data();
    std::memcpy(book->stack.data(), saved, book->stack.size());
    for (std::size_t i = 0; i < book->written_count; ++i) {
        // A page first written to after the save is not in the slot, but was then still in its
        // original state. With 3 pages in the slot and 5 written by now, pages 0 to 2 come from
        // the slot, 3 and 4 from `originals`.
        const std::byte* from =
            i < book->pages_in_slot[slot] ? saved + book->stack.size() : book->originals.data();
        std::memcpy(book->written[i], from + i * book->page_size, book->page_size);
    }
}

}  // namespace korvath::lab::rewinder
