/*
 * Fronts a shared `simulation`: stepping and forgetting pass straight through, while outlines and
 * box queries are worked out here. For a box query the space finds the overlapping shapes and
 * `box_query::visit` judges each. A listener holds its own share of the simulation, so it can
 * still unregister after the world is gone.
 */
#include "platform/physics/world.h"

#include <algorithm>

#include "platform/physics/detail/joint_state.h"
#include "platform/physics/detail/simulation.h"

namespace korvath::physics {
namespace {

constexpr int SEGMENTS_PER_CORNER = 6;

// The order of the corners must match `start`, or the outline crosses itself. A sharp box gives 4
// points, a rounded one 4 times 7 = 28; for a circle `inner` is zero and the arcs join.
outline outline_of(const body& owner, const shape& part) {
    outline result{{}, owner.type(), owner.get_filter().solid()};
    const double radius = part.corner_radius;
    const vec2 inner = part.size / 2 - vec2{radius, radius};
    const int segments = radius > 0 ? SEGMENTS_PER_CORNER : 0;
    double start = 0;
    for (const vec2 corner : {inner, {-inner.x, inner.y}, -inner, {inner.x, -inner.y}}) {
        for (int i = 0; i <= segments; ++i) {
            const double angle = to_radians(start + 90.0 * i / SEGMENTS_PER_CORNER);
            const vec2 rim = vec2{std::cos(angle), std::sin(angle)} * radius;
            result.points.push_back(owner.to_world(part.center + corner + rim));
        }
        start += 90;
    }
    return result;
}

struct box_query {
    const filter& probe;
    const std::function<bool(const body&)>& accept;
    bool found = false;

    static void visit(cpShape* native, cpContactPointSet*, void* data) {
        auto& query = *static_cast<box_query*>(data);
        const body_state& body = body_state::of(native->body);
        // `collides` also refuses pairs that sense, which the group and mask given to the space
        // cannot express. After a hit `accept` is not called again, though the visits go on.
        query.found =
            query.found || (query.probe.collides(body.interaction) && query.accept(body.handle));
    }
};

}  // namespace

world::world(vec2 gravity) : m_simulation(std::make_shared<simulation>(gravity)) {}

world::~world() = default;

void world::step(double dt) {
    m_simulation->step(dt);
}

// A `visual_sync` must not add or remove bodies, as the loop is walking the simulation's own list.
void world::sync_visuals() {
    for (const body_state* body : m_simulation->bodies()) {
        if (body->type == body_type::static_body || body->asleep()) continue;
        if (body->visual_sync) body->visual_sync();
    }
}

void world::forget_history() {
    m_simulation->forget_history();
}

bool world::any_body_in(const rect& box, const filter& probe,
                        const std::function<bool(const body&)>& accept) const {
    // A box keeps its corners inline, so it can live on the stack.
    cpPolyShape area{};
    cpBoxShapeInit2(&area, nullptr, {box.x, box.y, box.right(), box.bottom()}, 0);
    // The shape has no body, so the query takes its bounds as they stand; they must be worked out
    // first.
    cpShapeUpdate(&area.shape, cpTransformIdentity);
    area.shape.filter = {CP_NO_GROUP, probe.group, probe.mask};
    box_query query{probe, accept};
    cpSpaceShapeQuery(m_simulation->space(), &area.shape, box_query::visit, &query);
    return query.found;
}

// Each removal shortens the list, so the loop asks for its last body afresh instead of iterating.
void world::clear() {
    while (body_count() > 0) m_simulation->remove(*m_simulation->bodies().back());
    m_simulation->senses.disable_all();
    m_simulation->forget_history();
}

std::vector<outline> world::outlines() const {
    std::vector<outline> result;
    for (const body_state* body : m_simulation->bodies()) {
        for (const shape& part : body->shapes) result.push_back(outline_of(body->handle, part));
    }
    return result;
}

std::size_t world::body_count() const {
    return m_simulation->bodies().size();
}

std::size_t world::joint_count() const {
    return std::ranges::count_if(m_simulation->joints, &joint_state::acting);
}

std::size_t world::listener_count() const {
    return m_simulation->senses.listener_count();
}

listener::listener(world& home, sensing moment, tag first, tag second, callback call)
    : m_simulation(home.m_simulation),
      m_moment(moment),
      m_first(first),
      m_second(second),
      m_call(std::move(call)) {}

// The simulation is given this object itself to register, so it must be unregistered before its
// memory goes; if it was never enabled, this changes nothing.
listener::~listener() {
    enable(false);
}

void listener::enable(bool on) {
    m_simulation->senses.enable(*this, on);
}

}  // namespace korvath::physics
