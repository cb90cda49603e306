#pragma once

#include <string_view>

namespace korvath {

class base_object;
class phys_player;
class phys_sensor;

/// What a sensor does. Its host owns it and outlives it.
class isensor {
public:
    virtual ~isensor() = default;

    /// While the host is being built: it still has its look, even if it will not keep it.
    virtual void init(phys_sensor& /*owner*/, std::string_view /*props*/) {}
    virtual void reset() {}
    /// One contact or message; the activator may be null. `flag` is what the host would pass on to
    /// its targets. Answering true spends the host.
    virtual bool activate(bool entering, bool flag, base_object* activator, phys_sensor& owner) = 0;
    /// Only for hosts on the update list.
    virtual void update(double /*dt*/) {}
    virtual void freeze(bool /*stop_anim*/) {}
    /// The knight strikes the host; true if that took effect.
    virtual bool hit() { return false; }
};

/// A behaviour that reacts to nobody but the knight.
class knight_sensor : public isensor {
public:
    bool activate(bool entering, bool flag, base_object* activator, phys_sensor& owner) final;

private:
    virtual void enter(phys_player& knight, phys_sensor& owner) = 0;
    virtual void leave(phys_player& /*knight*/) {}
    /// Whether entering spends the host.
    virtual bool works_once() const { return false; }
};

}  // namespace korvath
