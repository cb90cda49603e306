#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/clip.h"

namespace korvath {

class animation;

/// A short show that is built once and run many times.
class base_effect : public display::node {
public:
    virtual void destroy() {}
    virtual void start() {}
    /// True once the run has finished.
    virtual bool update(double /*dt*/) { return true; }
};

/// A burst: copies of one clip, each at a random angle and at a scale in [bias, bias + scale).
class game_graphics_fx final : public base_effect {
public:
    game_graphics_fx(std::string_view cls, int count, double scale = 0.5, double bias = 0.5);

    void destroy() override;
    void start() override;
    bool update(double dt) override;

private:
    double m_time = 0;
    double m_scale;
    double m_bias;
    std::vector<display::clip_ptr> m_copies;
};

/// Particles that stay where their target was. It never finishes: its owner puts it into a
/// container with the coordinates of the target's parent, updates it and detaches it.
class game_trail_fx final : public base_effect {
public:
    struct emitter {
        int particles;
        double births_per_second;
        /// How far a particle may lie from the target, along each axis.
        double scatter;
    };

    /// The class must be in the clip pool.
    game_trail_fx(std::string_view cls, const emitter& how);

    void set_target(const display::node_ptr& target) { m_target = target; }

    void destroy() override;
    void start() override;
    bool update(double dt) override;

private:
    void emit_particle(vec2 around);

    std::weak_ptr<display::node> m_target;
    double m_inv_born_rate;
    double m_emitter_side;
    double m_timer = 0;
    std::size_t m_next = 0;
    std::vector<std::shared_ptr<animation>> m_clips;
};

/// Keeps registered effects and runs them on request, by the fixed step on every displayed frame.
/// Neither a pause nor a reset nor an unload touches a running effect.
class effects_manager final : public display::node {
public:
    static constexpr std::size_t MAX_ACTIVE_EFFECTS = 20;

    effects_manager() { m_running.reserve(MAX_ACTIVE_EFFECTS); }

    /// Each instance runs once at a time; a class may have several.
    void add_effect(std::shared_ptr<base_effect> fx, std::string cls);
    /// Whether an instance of the class is registered, idle or not.
    bool holds(std::string_view cls) const;
    /// Does nothing when no instance of the class is idle. Without a container it shows in here.
    void start_effect(std::string_view cls, vec2 position, display::node* container = nullptr);
    void destroy();

private:
    struct fx_data {
        std::shared_ptr<base_effect> fx;
        std::string fx_class;
    };

    void event_update();

    std::vector<fx_data> m_idle;  // The last one of a class is taken first.
    std::vector<fx_data> m_running;
    handler<> m_on_frame{this, &effects_manager::event_update};
};

}  // namespace korvath
