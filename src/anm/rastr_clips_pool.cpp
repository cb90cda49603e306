/*
 * Registers library classes as animations, draws them one per displayed frame, and lends them out
 * by class. m_arr holds every registered instance for drawing and destruction, while m_object_pool
 * holds the idle ones. The screen's factor must be set before entries are added, because each
 * animation takes its factor when built. Entries can be borrowed at once, but a copy made before
 * its original is drawn shares no pictures and gets none from caching later.
 */
#include "anm/rastr_clips_pool.h"

#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "app/consts.h"
#include "app/display_utils.h"
#include "app/properties.h"
#include "platform/base/error.h"
#include "platform/display/stage.h"
#include "platform/library/asset_library.h"

namespace korvath {
namespace {

/// A label without a scale takes the screen's. Any finite scale above 0 makes a picture, and
/// the bound of its pixels judges its size.
bool asks_for_a_sensible_scale(std::string_view properties) {
    if (game_utils::get_property_string(properties, "scale").empty()) return true;
    const double scale = game_utils::get_property_value(properties, "scale");
    // Infinity is above 0 too, so the comparison alone would let it through.
    return std::isfinite(scale) && scale > 0;
}

/// The class and its label, as a fault in the label names them.
std::string entry_words(std::string_view cls, std::string_view properties) {
    std::ostringstream text;
    text << cls << " \"" << properties << '"';
    return text.str();
}

/// "file:line: " of the entry's label, where the library knows the class that holds it.
std::string place_of(std::string_view holder, std::string_view properties) {
    const auto* classes = library::asset_library::get_instance();
    if (!classes || !classes->contains(holder)) return {};
    return classes->location_of(holder, properties) + ": ";
}

animation_ptr required(animation_ptr found, std::string_view cls) {
    if (!found) throw fatal_error("ALL_CLIPS needs an entry, or one more, for " + std::string(cls));
    return found;
}

}  // namespace

void rastr_clips_pool::set_rescale_factor(double factor) {
    // Anything else is ignored and the former factor stays, since animations divide by it.
    if (factor > 0) m_rescale_factor = factor;
}

void rastr_clips_pool::extract(const display::node& container) {
    for (const auto& child : container.children()) {
        const std::string& cls = child->class_name();
        if (!cls.empty()) add_entry(cls, child->name(), container.class_name());
    }
}

void rastr_clips_pool::add_clip(std::string_view cls, std::string_view properties) {
    add_entry(cls, properties, {});
}

// The label function owns copies of the three strings, because m_arr may keep it long after the
// views passed in are gone.
void rastr_clips_pool::add_entry(std::string_view cls, std::string_view properties,
                                 std::string_view holder) {
    // Found only for an entry that is refused.
    entry_label label = [holder = std::string(holder), cls = std::string(cls),
                         properties = std::string(properties)] {
        return place_of(holder, properties) + entry_words(cls, properties);
    };
    if (!asks_for_a_sensible_scale(properties)) {
        throw fatal_error(label() + ": a scale of its own must be a number above 0");
    }
    const double scale = game_utils::get_property(properties, "scale", 0);
    const int fps = game_utils::get_property_int(properties, "fps", 0);

    const bool own_scale = scale > 0;
    const auto instance = std::make_shared<animation>(
        game_utils::create_clip(cls), own_scale ? scale : m_rescale_factor,
        /*complete_notice=*/false, own_scale ? picture_scale::own : picture_scale::screen);
    instance->smoothFrameBitmap = game_utils::has_property(properties, "smooth");
    // An fps equal to the constant gives speed 1, a step of one frame for each displayed one;
    // without fps the speed stays 1.
    if (fps > 0) instance->speed = fps / common::CONST_FRAME_RATE;
    m_arr.push_back({instance, own_scale ? std::move(label) : entry_label()});
    back_to_pool(instance);
}

void rastr_clips_pool::caching(std::function<void(double)> progress,
                               std::function<void()> complete) {
    m_progress_fnc = std::move(progress);
    m_caching_complete = std::move(complete);
    m_caching_pos = 0;
    auto& stage = *display::stage::get_instance();
    stage.set_paced(false);  // At 40 clips to the second the start would take far too long.
    m_on_frame.listen(stage.on_frame);
}

animation_ptr rastr_clips_pool::get_from_pool(std::string_view cls) {
    return m_object_pool.get_object(cls);
}

animation_ptr rastr_clips_pool::get_copy_from_pool(std::string_view cls) {
    const auto instance = get_from_pool(cls);
    if (!instance) return nullptr;
    // Given back before the copy is made, so the class stays available. The copy takes over
    // repeat, speed and onEnd as the last user left them.
    back_to_pool(instance);
    return instance->clone();
}

animation_ptr rastr_clips_pool::require_from_pool(std::string_view cls) {
    return required(get_from_pool(cls), cls);
}

animation_ptr rastr_clips_pool::require_copy_from_pool(std::string_view cls) {
    return required(get_copy_from_pool(cls), cls);
}

void rastr_clips_pool::back_to_pool(const animation_ptr& instance) {
    m_object_pool.set_object(instance);
}

void rastr_clips_pool::destroy() {
    release_instance();
    m_on_frame.stop();
    // m_arr also knows the instances that are in use, which the pool of idle ones would miss.
    for (const auto& each : m_arr) each.instance->destroy();
    m_arr.clear();
    m_object_pool = {};
}

void rastr_clips_pool::event_cache_next() {
    // Tested first, so with no entries the division below is never reached.
    if (m_caching_pos == m_arr.size()) return finish_caching();
    const auto& [instance, label] = m_arr[m_caching_pos];
    instance->buildCacheFromClip(label);
    // Reports the share done before this entry: four entries give 0, 25, 50 and 75, and then
    // finish_caching gives 100.
    m_progress_fnc(m_caching_pos++ * 100.0 / m_arr.size());
}

void rastr_clips_pool::finish_caching() {
    m_on_frame.stop();
    display::stage::get_instance()->set_paced(true);
    // Each callback is moved out of its member before it runs, so the completing one may start
    // another caching without replacing the function it runs in.
    std::exchange(m_progress_fnc, nullptr)(100);
    std::exchange(m_caching_complete, nullptr)();
}

}  // namespace korvath
