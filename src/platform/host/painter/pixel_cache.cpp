#include "platform/host/painter/pixel_cache.h"

#include <malloc.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <future>

namespace korvath::host {
namespace {

constexpr unsigned most_workers = 4;

rect ink_of(const display::image& source) {
    int left = source.width, right = 0, top = source.height, bottom = 0;
    for (int y = 0; y < source.height; ++y) {
        int first = 0, end = source.width;
        while (first < end && source.at(first, y) == 0) ++first;
        while (first < end && source.at(end - 1, y) == 0) --end;
        if (first == end) continue;
        left = std::min(left, first);
        right = std::max(right, end);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (bottom == 0) return {};
    return rect::between(vec2(left, top), vec2(right, bottom));
}

/// Row by row, the largest rectangle under the skyline of opaque pixels that stands on that row.
rect solid_of(const display::image& source) {
    rect best;
    std::vector<int> heights(source.width + 1), rising;
    for (int y = 0; y < source.height; ++y) {
        rising.clear();
        for (int x = 0; x <= source.width; ++x) {
            const bool opaque = x < source.width && source.at(x, y) >> 24 == 0xFF;
            heights[x] = opaque ? heights[x] + 1 : 0;
            while (!rising.empty() && heights[rising.back()] >= heights[x]) {
                const int height = heights[rising.back()];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                if ((x - left) * height <= best.width * best.height) continue;
                best = rect::between(vec2(left, y + 1 - height), vec2(x, y + 1));
            }
            rising.push_back(x);
        }
    }
    return best;
}

std::vector<char> compressed(const std::vector<std::uint32_t>& pixels) {
    const std::size_t bytes = pixels.size() * sizeof pixels[0];
    const std::size_t room = ZSTD_compressBound(bytes);
    const auto buffer = std::make_unique_for_overwrite<char[]>(room);
    const std::size_t size = ZSTD_compress(buffer.get(), room, pixels.data(), bytes, 1);
    if (ZSTD_isError(size)) throw std::bad_alloc();  // With that much room, nothing else can fail.
    return {buffer.get(), buffer.get() + size};
}

}  // namespace

packed_pixels::packed_pixels(const display::image& source)
    : m_ink(ink_of(source)), m_solid(solid_of(source)) {
    const int left = static_cast<int>(m_ink.x), top = static_cast<int>(m_ink.y);
    const int width = padded_width(), height = padded_height();
    std::vector<std::uint32_t> padded(static_cast<std::size_t>(width) * height);
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x)
            padded[y * width + x] = source.at(left + x - 1, top + y - 1);
    }
    m_compressed = compressed(padded);
}

std::vector<std::uint32_t> packed_pixels::unpack() const {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(padded_width()) * padded_height());
    ZSTD_decompress(pixels.data(), pixels.size() * sizeof pixels[0], m_compressed.data(),
                    m_compressed.size());
    return pixels;
}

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
    std::packaged_task<packed_pixels(const display::picture&)> task{
        [](const display::picture& source) { return packed_pixels(source.rasterize()); }};
    std::shared_future<packed_pixels> result = task.get_future();
};

pixel_cache::pixel_cache() {
#ifdef M_MMAP_THRESHOLD
    // Left to itself, the allocator would keep each worker's largest canvases for ever.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // One core is left to the game.
    const unsigned count =
        std::clamp(std::thread::hardware_concurrency(), 2u, most_workers + 1) - 1;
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
