#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/display/picture.h"

namespace korvath::host {

/// A picture's pixels without its empty margins, compressed.
class packed_pixels {
public:
    explicit packed_pixels(const display::image& source);

    /// The part of the picture that is not transparent, in whole pixels; it may be empty.
    const rect& ink() const { return m_ink; }
    /// The largest box through which nothing shows; it may be empty.
    const rect& solid() const { return m_solid; }
    /// The rows of `ink()` inside a transparent border of one pixel, which keeps filtering from
    /// reaching a neighbour in the texture.
    std::vector<std::uint32_t> unpack() const;
    int padded_width() const { return static_cast<int>(m_ink.width) + 2; }
    int padded_height() const { return static_cast<int>(m_ink.height) + 2; }

private:
    rect m_ink;
    rect m_solid;
    std::vector<char> m_compressed;
};

/// Rasterises each picture once, on worker threads, and keeps the result while the picture lives.
/// The game's frames would fill the memory many times over as textures; packed they take a
/// fraction, and unpacking one is far quicker than painting it again.
class pixel_cache {
public:
    pixel_cache();
    ~pixel_cache();

    /// Queues the work unless it is done or under way. The latest request is served first: it is
    /// for this frame or the next scene, while older ones may not be wanted for minutes.
    void request(const display::picture_ptr& picture);
    bool ready(const display::picture_ptr& picture);
    /// Waits for the pixels, or makes them here if no worker has begun.
    const packed_pixels& get(const display::picture_ptr& picture);
    /// Waits until the workers have made all that was requested.
    void await_all();
    void forget_dead_pictures();

private:
    struct job;

    const std::shared_ptr<job>& job_for(const display::picture_ptr& picture);
    void work();

    std::unordered_map<const display::picture*, std::shared_ptr<job>> m_jobs;
    std::mutex m_mutex;  // Guards the queue and m_closing.
    std::condition_variable m_wake;
    std::vector<std::shared_ptr<job>> m_queue;
    bool m_closing = false;
    std::vector<std::jthread> m_workers;
};

}  // namespace korvath::host
