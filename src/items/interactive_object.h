#pragma once

#include <optional>
#include <string>

#include "items/viewport.h"
#include "scn/phys_object.h"

namespace korvath {

class phys_player;

/// An item: it rests on the ground, but the knight passes through it. It notices his touch, and
/// whether it is in view. The key "fx_" names the effect of a hit, which starts at the clip's child
/// "fxpt_hide". Its activated flag marks it as spent.
class base_phys_interactive_object : public phys_object, public viewport_watcher {
public:
    explicit base_phys_interactive_object(const placed_item& item);

    void reset() override;
    void _shown(bool on) override { m_shown = on; }
    bool get_visible_state() const { return m_shown; }

protected:
    /// The knight's wheel enters or leaves it. Answering true spends it.
    virtual bool action(bool /*entering*/, phys_player& /*knight*/) { return false; }

    /// In the scene; its origin for an item without an effect point.
    vec2 get_fx_pos() const;
    void start_fx(vec2 position);
    /// Arms or spends the sensor that it targets, which offers the strike at it.
    void turn_on_target_sensor(bool on);

private:
    void activate(bool flag, base_object* activator) override;

    bool m_shown = false;
    std::string m_fx_class;
    std::optional<vec2> m_fx_offset;
};

/// Only lies about: neither a touch nor a strike does anything to it.
class phys_active_obj_simple final : public base_phys_interactive_object {
public:
    using base_phys_interactive_object::base_phys_interactive_object;
};

}  // namespace korvath
