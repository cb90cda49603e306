#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/host/painter/packed_pixels.h"

namespace korvath::host {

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
