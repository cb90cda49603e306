/*
 * Builds effects once and replays them. The manager moves a record from the idle list to the
 * running list at a start, updates it on every displayed frame and moves it back when its update
 * returns true. It listens to the frame signal only while something runs. Trails are driven by
 * their owner instead, since their update never reports an end.
 */
#include "scn/effects.h"

#include "anm/rastr_clips_pool.h"
#include "app/consts.h"
#include "app/display_utils.h"
#include "platform/base/random.h"
#include "platform/display/stage.h"

namespace korvath {

// Burst

game_graphics_fx::game_graphics_fx(std::string_view cls, int count, double scale, double bias)
    : m_scale(scale), m_bias(bias) {
    for (int i = 0; i < count; ++i) {
        m_copies.push_back(game_utils::create_clip(cls));
        m_copies.back()->set_visible(false);
        add_child(m_copies.back());
    }
}

void game_graphics_fx::destroy() {
    for (const auto& copy : m_copies) copy->detach();
    m_copies.clear();
}

void game_graphics_fx::start() {
    for (const auto& copy : m_copies) {
        copy->set_visible(true);
        copy->set_rotation(360 * random::uniform());
        copy->set_scale(m_bias + m_scale * random::uniform());
        game_utils::play_clip(*copy, true);
    }
    // The copies are all of one clip, so the first one gives the length for the whole burst.
    const double frames = m_copies.empty() ? 0 : m_copies.front()->total_frames();
    m_time = on_stage() ? frames / common::CONST_FRAME_RATE : frames;
}

bool game_graphics_fx::update(double dt) {
    if ((m_time -= dt) >= 0) return false;
    // Clips play on even when they are not shown, which would cost time in every frame.
    for (const auto& copy : m_copies) {
        game_utils::play_clip(*copy, false, game_utils::CURRENT_FRAME);
    }
    return true;
}

// Trail

game_trail_fx::game_trail_fx(std::string_view cls, const emitter& how)
    : m_inv_born_rate(1 / how.births_per_second), m_emitter_side(how.scatter) {
    for (int i = 0; i < how.particles; ++i) {
        auto particle = rastr_clips_pool::get_instance()->require_copy_from_pool(cls);
        // A spent particle leaves the display but stays in the list, ready to be emitted again.
        particle->onEnd = [](animation& spent) {
            spent.stop();
            spent.detach();
        };
        m_clips.push_back(std::move(particle));
    }
}

void game_trail_fx::destroy() {
    for (const auto& particle : m_clips) particle->destroy();
    m_target.reset();
}

void game_trail_fx::start() {
    m_timer = 0;
    m_next = 0;
}

bool game_trail_fx::update(double dt) {
    const auto target = m_target.lock();
    // Time left over is carried to the next step: at 20 births a second the interval is 0.05, so a
    // step of 0.12 emits two particles and keeps 0.02. Time is used up without a target too, so no
    // backlog bursts out later.
    for (m_timer += dt; m_timer > m_inv_born_rate; m_timer -= m_inv_born_rate) {
        if (target) emit_particle(target->position());
    }
    return false;
}

// Takes the particles in a ring, which needs at least one. When births outpace the clips' length,
// the oldest particle is restarted while it still shows.
void game_trail_fx::emit_particle(vec2 around) {
    const auto& particle = m_clips[m_next];
    m_next = (m_next + 1) % m_clips.size();
    add_child(particle);
    particle->goto_and_play(1);
    const vec2 scatter{2 * random::uniform() - 1, 2 * random::uniform() - 1};
    particle->set_position(around + scatter * m_emitter_side);
}

// Manager

void effects_manager::add_effect(std::shared_ptr<base_effect> fx, std::string cls) {
    m_idle.push_back({std::move(fx), std::move(cls)});
}

bool effects_manager::holds(std::string_view cls) const {
    const auto is_of = [cls](const fx_data& record) { return record.fx_class == cls; };
    return std::ranges::any_of(m_idle, is_of) || std::ranges::any_of(m_running, is_of);
}

void effects_manager::start_effect(std::string_view cls, vec2 position, display::node* container) {
    const auto idle = std::ranges::find(m_idle.rbegin(), m_idle.rend(), cls, &fx_data::fx_class);
    // The limit equals the capacity reserved in the constructor, so adding a record never
    // reallocates the running list.
    if (idle == m_idle.rend() || m_running.size() == MAX_ACTIVE_EFFECTS) return;
    const auto fx = idle->fx;
    m_running.push_back(std::move(*idle));
    // The base of a reverse iterator lies one past its element, hence the step forward before the
    // conversion.
    m_idle.erase(std::next(idle).base());

    (container ? container : this)->add_child(fx);
    fx->set_position(position);
    fx->start();
    m_on_frame.listen(display::stage::get_instance()->on_frame);
}

void effects_manager::event_update() {
    for (auto& record : m_running) {
        if (!record.fx->update(common::FRAME_TIME)) continue;
        record.fx->detach();
        // The move leaves a null effect behind, by which the erasure below finds the finished
        // records.
        m_idle.push_back(std::move(record));
    }
    std::erase_if(m_running, [](const fx_data& record) { return !record.fx; });
    if (m_running.empty()) m_on_frame.stop();
}

void effects_manager::destroy() {
    // Stops the frame signal first, so that no update comes for effects that are being destroyed.
    m_on_frame.stop();
    for (auto* records : {&m_running, &m_idle}) {
        for (const auto& record : *records) {
            record.fx->detach();
            record.fx->destroy();
        }
        records->clear();
    }
    detach();
}

}  // namespace korvath
