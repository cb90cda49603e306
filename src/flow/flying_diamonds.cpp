/*
 * Flies caught gems to their slots in the HUD and reports each landing. The cache launches its
 * diamonds in array order and steps them all; one that lands returns true once, and the cache then
 * counts it and calls m_on_landing. m_started picks the next diamond and m_landed the next slot,
 * and both go back to 0 only in reset.
 */
#include "flow/flying_diamonds.h"

#include "app/bezier3P.h"
#include "app/display_utils.h"
#include "app/easing.h"
#include "sound/sound_manager.h"

namespace korvath {
namespace {

constexpr double FLIGHT_TIME = 1;
constexpr vec2 FIRST_HUD_SLOT{120, 20};
constexpr vec2 HUD_SLOT_PITCH{30, 0};

vec2 hud_slot(int index) {
    // Indices 0, 1 and 2 give x = 120, 150 and 180.
    return FIRST_HUD_SLOT + HUD_SLOT_PITCH * index;
}

}  // namespace

diamond::diamond()
    : m_img(game_utils::create_clip("img_diamond")),
      m_trail_fx(std::make_shared<game_trail_fx>(
          "fx_diamond_fly_PARTICLE",
          game_trail_fx::emitter{.particles = 10, .births_per_second = 7, .scatter = 10})) {
    m_trail_fx->set_target(m_img);
    // In passing over the HUD neither may take a press that was meant for it.
    m_trail_fx->set_pointer_input(false);
    set_pointer_input(false);
}

void diamond::start(vec2 from, display::node& trail_root) {
    m_start = from;
    m_path_pos = 0;
    m_active = true;
    m_img->set_position(from);
    add_child(m_img);
    trail_root.add_child(m_trail_fx);
    m_trail_fx->start();
    game_utils::play_sfx_centered(common::CONST_SND_DIAMOND_CATCH);
}

bool diamond::update(double dt, vec2 slot) {
    if (!m_active) return false;
    m_path_pos += dt;
    if (m_path_pos >= FLIGHT_TIME) {
        reset();
        return true;
    }
    // The way is rebuilt on each step because the slot can change in mid-flight. The middle point
    // lies halfway between the ends, so the path is a straight line.
    const bezier3P way(m_start, (m_start + slot) / 2, slot);
    m_img->set_position(way.get_pos(common::ease_quad_out(m_path_pos, 0, 1, FLIGHT_TIME)));
    // Shrinks the gem from full size towards half: midway through the flight the scale is 0.75.
    m_img->set_scale(1 - m_path_pos / FLIGHT_TIME / 2);
    m_trail_fx->update(dt);
    return false;
}

void diamond::reset() {
    m_img->detach();
    m_img->set_scale(1);
    m_active = false;
}

void diamond::destroy() {
    reset();
    m_trail_fx->destroy();
    m_trail_fx->detach();
}

flying_diamonds_cache::flying_diamonds_cache(std::function<void()> on_landing)
    : m_on_landing(std::move(on_landing)) {
    for (auto& flyer : m_arr) add_child(flyer = std::make_shared<diamond>());
}

void flying_diamonds_cache::start(vec2 from, display::node& trail_root) {
    if (m_started < m_arr.size()) m_arr[m_started++]->start(from, trail_root);
}

void flying_diamonds_cache::update(double dt) {
    for (const auto& flyer : m_arr) {
        // The slot is read afresh for each flyer, so after one lands on slot 0 the next already
        // heads for slot 1, even within the same step.
        if (!flyer->update(dt, hud_slot(m_landed))) continue;
        ++m_landed;
        m_on_landing();
    }
}

void flying_diamonds_cache::reset() {
    for (const auto& flyer : m_arr) flyer->reset();
    m_started = 0;
    m_landed = 0;
}

void flying_diamonds_cache::destroy() {
    for (const auto& flyer : m_arr) flyer->destroy();
    detach();
}

}  // namespace korvath
