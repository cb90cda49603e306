#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "anm/animation.h"
#include "app/pools.h"
#include "platform/base/singleton.h"

namespace korvath {

/// The animations of the library classes that are drawn into pictures at start-up.
class rastr_clips_pool : public singleton<rastr_clips_pool> {
public:
    rastr_clips_pool() = default;

    /// Pixels to a logical one, for entries that have no "scale" of their own.
    void set_rescale_factor(double factor);
    /// Registers one instance for each child of the container. Throws `fatal_error`, with the
    /// place of the label, for a scale that is not a number above 0.
    void extract(const display::node& container);
    /// Registers one instance. `properties` may hold "fps", "scale" (a number above 0; any other
    /// throws `fatal_error`) and "smooth".
    void add_clip(std::string_view cls, std::string_view properties = {});
    /// Draws one registration in each displayed frame and reports the percentage; the frame after
    /// the last reports 100 and completes.
    void caching(std::function<void(double)> progress, std::function<void()> complete);

    /// An idle instance, for one user to show and give back but never to destroy; or null.
    animation_ptr get_from_pool(std::string_view cls);
    /// A copy for the caller to keep and destroy. Null unless an instance is idle.
    animation_ptr get_copy_from_pool(std::string_view cls);
    /// The same two for a class that the game cannot do without: they throw `fatal_error`.
    animation_ptr require_from_pool(std::string_view cls);
    animation_ptr require_copy_from_pool(std::string_view cls);
    /// It goes back under its library class, as it is: the user stops and detaches it.
    void back_to_pool(const animation_ptr& instance);
    std::size_t idle_count() const { return m_object_pool.idle_count(); }

    /// Destroys every registered instance. Copies live on.
    void destroy();

private:
    struct entry {
        animation_ptr instance;
        /// Set for one of a scale of its own.
        entry_label label;
    };

    /// `holder` is the class whose child holds the label, or empty for an entry that no file
    /// holds.
    void add_entry(std::string_view cls, std::string_view properties, std::string_view holder);
    void event_cache_next();
    void finish_caching();

    object_pool<animation> m_object_pool;
    std::vector<entry> m_arr;
    std::size_t m_caching_pos = 0;
    double m_rescale_factor = 1;
    std::function<void(double)> m_progress_fnc;
    std::function<void()> m_caching_complete;
    handler<> m_on_frame{this, &rastr_clips_pool::event_cache_next};
};

}  // namespace korvath
