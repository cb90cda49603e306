#include "platform/host/painter/pixel_cache.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <future>

namespace korvath::host {
namespace {

constexpr unsigned MOST_WORKERS = 4;
constexpr int PIXELS_IN_A_BACKGROUND = 700'000;

/// Left to itself, the allocator would keep each worker's largest canvases for ever. Once told
/// otherwise, it would hand back and fetch again what the driver needs for every frame.
void tune_allocator() {
#ifdef M_MMAP_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
    mallopt(M_TRIM_THRESHOLD, 2048 * 1024);
#endif
}

/// Memory is at its peak while a background is painted, so the gaps that the last scene left in the
/// heap are handed back first.
packed_pixels make_pixels(const display::picture& source) {
#ifdef __GLIBC__
    if (source.width() * source.height() >= PIXELS_IN_A_BACKGROUND) malloc_trim(0);
#endif
    return packed_pixels(source.rasterize());
}

}  // namespace

struct pixel_cache::job {
    explicit job(const display::picture_ptr& source) : picture(source) {}

    /// Only the first thread to come does the work. Nobody waits for a picture that has died.
    void run() {
        if (taken.exchange(true)) return;
        if (const auto alive = picture.lock()) task(*alive);
    }

    std::weak_ptr<const display::picture> picture;
    bool requested = false;
    std::atomic<bool> taken = false;
    std::packaged_task<packed_pixels(const display::picture&)> task{make_pixels};
    std::shared_future<packed_pixels> result = task.get_future();
};

pixel_cache::pixel_cache() {
    tune_allocator();
    // One core is left to the game.
    const unsigned count =
        std::clamp(std::thread::hardware_concurrency(), 2u, MOST_WORKERS + 1) - 1;
    for (unsigned i = 0; i < count; ++i) m_workers.emplace_back([this] { work(); });
}

pixel_cache::~pixel_cache() {
    const std::lock_guard lock(m_mutex);
    m_closing = true;
    m_wake.notify_all();
}

void pixel_cache::request(const display::picture_ptr& picture) {
    const auto& wanted = job_for(picture);
    if (wanted->taken) return;
    wanted->requested = true;
    const std::lock_guard lock(m_mutex);
    m_queue.push_back(wanted);
    m_wake.notify_one();
}

bool pixel_cache::ready(const display::picture_ptr& picture) {
    return job_for(picture)->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const packed_pixels& pixel_cache::get(const display::picture_ptr& picture) {
    job& wanted = *job_for(picture);
    wanted.run();
    return wanted.result.get();
}

void pixel_cache::await_all() {
    for (const auto& [address, each] : m_jobs) {
        const display::picture_ptr alive = each->picture.lock();
        if (alive && each->requested) each->result.wait();
    }
}

void pixel_cache::forget_dead_pictures() {
    std::erase_if(m_jobs, [](const auto& entry) { return entry.second->picture.expired(); });
}

const std::shared_ptr<pixel_cache::job>& pixel_cache::job_for(const display::picture_ptr& picture) {
    auto& known = m_jobs[picture.get()];
    // A new picture may stand at the address of a dead one.
    if (!known || known->picture.expired()) known = std::make_shared<job>(picture);
    return known;
}

void pixel_cache::work() {
    while (true) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
        if (m_closing) return;
        const auto next = std::move(m_queue.back());
        m_queue.pop_back();
        lock.unlock();
        next->run();
    }
}

}  // namespace korvath::host
