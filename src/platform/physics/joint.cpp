/*
 * Solves joints by impulses: one kind holds two points together, the other keeps a pulley's
 * weighted rope length in a range. In each, `prepare` finds the arms, the effective mass and the
 * bias, `warm_start` applies the impulse kept from before, and `solve` corrects the velocity error
 * that remains. They share `impulse`, the running total, of which `solve` applies only the change.
 * The factories wrap a state in a `joint`, whose constructor engages it.
 */
#include "platform/physics/joint.h"

#include <array>

#include "platform/physics/detail/joint_state.h"

namespace korvath::physics {
namespace {

/// An anchor as the solver sees it.
struct grip {
    explicit grip(const anchor& at) : body(&body_state::of(at.on).native), local(to_cp(at.point)) {}

    // Only turns the offset, since `point` adds the body's position. It must run before the other
    // methods, which all read `arm`.
    void locate() { arm = cpTransformVect(body->transform, local - body->cog); }
    cpVect point() const { return body->p + arm; }
    cpVect velocity() const { return velocity_at(*body, arm); }
    cpVect drift() const { return body->v_bias + cpvperp(arm) * body->w_bias; }

    void push(cpVect impulse) const {
        body->v = body->v + impulse * body->m_inv;
        body->w += cpvcross(arm, impulse) * body->i_inv;
    }
    /// Moves the body in the next sub-step without leaving it any speed.
    void nudge(cpVect impulse) const {
        body->v_bias = body->v_bias + impulse * body->m_inv;
        body->w_bias += cpvcross(arm, impulse) * body->i_inv;
    }

    cpBody* body;
    cpVect local;
    /// From the centre of mass, in world directions.
    cpVect arm = cpvzero;
};

/// The impulse that changes the two points' relative velocity by one unit.
cpMat2x2 effective_mass(const grip& first, const grip& second) {
    double xx = 0, xy = 0, yy = 0;
    for (const grip* end : {&first, &second}) {
        xx += mobility(*end->body, end->arm, {1, 0});
        yy += mobility(*end->body, end->arm, {0, 1});
        xy -= end->body->i_inv * end->arm.x * end->arm.y;
    }
    const double trace = xx + yy;
    // A zero matrix turns no velocity error into impulse, and nothing is divided by zero.
    if (trace < IMMOVABLE) return {};
    const double determinant = xx * yy - xy * xy;
    // Measured against the squared trace, so that the test does not depend on how heavy the bodies
    // are.
    if (determinant > 1e-9 * trace * trace) {
        return {yy / determinant, -xy / determinant, -xy / determinant, xx / determinant};
    }
    // Locks leave one way to move: the joint acts along that one alone.
    const double scale = 1 / (trace * trace);
    // Dividing by the squared trace inverts along the one free direction: with xx = 4 and the rest
    // 0, xx becomes 4/16 = 0.25 and y stays 0.
    return {xx * scale, xy * scale, xy * scale, yy * scale};
}

class pivot_state final : public joint_state {
public:
    pivot_state(const anchor& first, const anchor& second, const joint_settings& how)
        : joint_state({&first.on, &second.on}, how), m_first(first), m_second(second) {}

private:
    void prepare(double dt) override {
        m_first.locate();
        m_second.locate();
        m_mass = effective_mass(m_first, m_second);
        m_softness = softness_for(dt);
        m_bias = (m_second.point() - m_first.point()) * m_softness.bias_rate;
    }

    void warm_start() override { push_apart(impulse); }

    // A soft joint takes the gap into the velocity error and gives back a share of its total so
    // far. A stiff one closes the gap apart, so that the correction adds no real speed.
    void solve() override {
        cpVect error = m_second.velocity() - m_first.velocity();
        if (stiff()) {
            close_gap();
        } else {
            error = error + m_bias;
        }
        const cpVect change = -(cpMat2x2Transform(m_mass, error) * m_softness.mass_scale +
                                impulse * m_softness.impulse_scale);
        impulse = impulse + change;
        push_apart(change);
    }

    // Drift already given counts against `m_bias`, so repeated passes settle instead of closing
    // the gap again each time.
    void close_gap() {
        const cpVect pull = cpMat2x2Transform(m_mass, m_second.drift() - m_first.drift() + m_bias);
        m_first.nudge(pull);
        m_second.nudge(-pull);
    }

    void push_apart(cpVect amount) {
        m_first.push(-amount);
        m_second.push(amount);
    }

    grip m_first;
    grip m_second;
    cpMat2x2 m_mass{};
    softness m_softness;
    cpVect m_bias = cpvzero;
};

/// Has one degree of freedom, the ropes' total length; `impulse.x` lengthens it.
class pulley_state final : public joint_state {
public:
    pulley_state(const rope& first, const rope& second, double ratio, double min, double max,
                 const joint_settings& how)
        : joint_state({&first.from.on, &first.to.on, &second.from.on, &second.to.on}, how),
          m_ends{grip(first.from), grip(first.to), grip(second.from), grip(second.to)},
          m_ratio(ratio),
          m_min(min),
          m_max(std::max(min, max)) {}

private:
    void prepare(double dt) override {
        const double length = measure_rope(0, 1) + measure_rope(2, m_ratio);
        const bool rigid = m_min == m_max;
        // The impulse may only act towards the range. With 100 to 200, a length of 210 allows
        // shortening alone, -INFINITY to 0, and 150 allows nothing. A rigid pulley acts both ways.
        m_least_impulse = rigid || length >= m_max ? -INFINITY : 0;
        m_most_impulse = rigid || length <= m_min ? INFINITY : 0;
        m_softness = softness_for(dt);
        m_bias = (length - std::clamp(length, m_min, m_max)) * m_softness.bias_rate;
        const double give = total_mobility();
        m_mass = give < IMMOVABLE ? 0 : 1 / give;
        // The kept impulse may point a way no longer allowed, as when a taut rope went slack, so
        // it is cut before `warm_start` applies it.
        impulse.x = std::clamp(impulse.x, m_least_impulse, m_most_impulse);
    }

    /// The weighted length of the rope that starts at that end; also notes which way it runs.
    double measure_rope(std::size_t start, double weight) {
        m_ends[start].locate();
        m_ends[start + 1].locate();
        const cpVect span = m_ends[start + 1].point() - m_ends[start].point();
        // The weight makes a pixel on the second rope count `ratio` times. A rope of no length has
        // no direction, and `cpvnormalize` gives zero for it.
        m_outward[start + 1] = cpvnormalize(span) * weight;
        m_outward[start] = -m_outward[start + 1];
        return cpvlength(span) * weight;
    }

    /// Ends on one body work with or against each other, so they are summed body by body.
    double total_mobility() const {
        // Both ends of a rope on one body cancel in force and torque, so that rope adds nothing.
        // `bodies` must name each body once, or its share counts twice.
        double total = 0;
        for (const body_state* member : bodies) {
            cpVect force = cpvzero;
            double torque = 0;
            for (std::size_t i = 0; i < m_ends.size(); ++i) {
                if (m_ends[i].body != &member->native) continue;
                force = force + m_outward[i];
                torque += cpvcross(m_ends[i].arm, m_outward[i]);
            }
            total += member->native.m_inv * cpvlengthsq(force);
            total += member->native.i_inv * torque * torque;
        }
        return total;
    }

    void warm_start() override { lengthen(impulse.x); }

    void solve() override {
        double error = m_bias;
        for (std::size_t i = 0; i < m_ends.size(); ++i) {
            error += cpvdot(m_ends[i].velocity(), m_outward[i]);
        }
        const double before = impulse.x;
        const double wanted =
            before - m_mass * error * m_softness.mass_scale - before * m_softness.impulse_scale;
        // The total is clamped, not the change, so a later pass can take back an earlier push:
        // from -5, with 2 wanted and 0 the most, the total becomes 0 and `lengthen` gets 5.
        impulse.x = std::clamp(wanted, m_least_impulse, m_most_impulse);
        lengthen(impulse.x - before);
    }

    void lengthen(double amount) {
        for (std::size_t i = 0; i < m_ends.size(); ++i) m_ends[i].push(m_outward[i] * amount);
    }

    std::array<grip, 4> m_ends;
    /// How the total length grows as each end moves.
    std::array<cpVect, 4> m_outward{};
    double m_ratio;
    double m_min;
    // Raised to `m_min` if the caller's maximum is lower, since `std::clamp` needs ordered bounds;
    // the pulley is then rigid.
    double m_max;
    double m_least_impulse = 0;
    double m_most_impulse = 0;
    double m_mass = 0;
    double m_bias = 0;
    softness m_softness;
};

}  // namespace

joint joint::pivot(anchor first, anchor second, const joint_settings& settings) {
    return joint(std::make_unique<pivot_state>(first, second, settings));
}

joint joint::pulley(rope first, rope second, double ratio, double min, double max,
                    const joint_settings& settings) {
    return joint(std::make_unique<pulley_state>(first, second, ratio, min, max, settings));
}

joint::joint(std::unique_ptr<joint_state> state) : m_state(std::move(state)) {
    m_state->engage();
}

// Defaulted here because `unique_ptr` needs the complete `joint_state` to delete it, and the
// header only declares it.
joint::joint(joint&&) noexcept = default;
joint& joint::operator=(joint&&) noexcept = default;
joint::~joint() = default;

bool joint::broken() const {
    return m_state->bodies.empty();
}

}  // namespace korvath::physics
