/*
 * Keeps a Chipmunk body in line with the shapes, locks and filter that the game sets, and answers
 * overlap questions for the sensing pass. Adding a shape to a dynamic body recomputes mass, centre
 * and moment, then the inverses that the solver reads. Whatever moves the body or adds a shape
 * raises `moved`, and the next `bounds()` call refreshes the cached box and the shapes' world
 * geometry.
 */
#include "platform/physics/detail/body_state.h"

#include <algorithm>

#include "platform/physics/detail/joint_state.h"
#include "platform/physics/detail/simulation.h"

namespace korvath::physics {
namespace {

// A 20 by 20 square of density 1 has a mass of 1.
constexpr double UNIT_AREA = 400;
/// The library cannot work with a shape that has no area.
constexpr double THINNEST = 0.01;
/// Shapes of one group never meet, which spares testing bodies that could not push each other.
constexpr cpGroup UNYIELDING_GROUP = 1;

// Replaces Chipmunk's own velocity update, so damping has no effect here. An `m_inv` of 0 leaves
// kinematic and movement-locked bodies at the velocity they have.
void fall(cpBody* body, cpVect gravity, double /*damping*/, double dt) {
    if (body->m_inv > 0) body->v = body->v + gravity * dt;
}

void advance(cpBody* body, double dt) {
    // The bias velocities carry the solver's overlap correction, so a body with no speed may still
    // have to move. Skipping a still one keeps its exact position and its cached bounds.
    const bool still =
        body->v == cpvzero && body->w == 0 && body->v_bias == cpvzero && body->w_bias == 0;
    if (still) return;
    cpBodyUpdatePosition(body, dt);
    body_state::of(body).moved = true;
}

double mass_of(const shape& outline) {
    // Rounding takes four squares of side r and gives back one circle. A 20 by 20 shape with
    // radius 10 loses about 85.8 of 400, which leaves the circle's 314.2.
    const double corners = (4 - std::numbers::pi) * outline.corner_radius * outline.corner_radius;
    const double area = std::max(outline.size.x * outline.size.y - corners, THINNEST);
    return outline.made_of.density * area / UNIT_AREA;
}

double moment_of(const shape& outline, vec2 about) {
    const double mass = mass_of(outline);
    const double own = outline.is_circle()
                           ? cpMomentForCircle(mass, 0, outline.corner_radius, cpvzero)
                           : cpMomentForBox(mass, outline.size.x, outline.size.y);
    // The parallel axis theorem: a mass of 2 whose centre lies 3 away adds 2 * 9 = 18. The lower
    // limit keeps the moment above zero, as it is later inverted.
    return std::max(own, THINNEST) + mass * cpvlengthsq(to_cp(outline.center - about));
}

cpShape* make_native(cpBody& body, const shape& outline) {
    const double radius = outline.corner_radius;
    const cpVect center = to_cp(outline.center);
    if (outline.is_circle()) return cpCircleShapeNew(&body, radius, center);
    // Chipmunk adds the radius around the box, so the core shrinks by it: a width of 20 with
    // radius 4 gives a half width of 6, and 6 + 4 = 10.
    const double half_width = std::max(outline.size.x / 2 - radius, THINNEST);
    const double half_height = std::max(outline.size.y / 2 - radius, THINNEST);
    return cpBoxShapeNew2(&body, cpBBNewForExtents(center, half_width, half_height), radius);
}

/// A quick proof of overlap: it spares the exact test for everything well inside a large sensor.
bool holds_center_of(const body_state& holder, const body_state& other) {
    // Both bodies need a shape here; one without any has bounds that meet nothing, so the sensing
    // pass never gets this far with it. Working in the holder's local frame allows for its
    // rotation. Leaving out the corner radius avoids the rounded corners.
    const shape& outer = holder.shapes.front();
    const vec2 point = holder.handle.to_local(other.handle.to_world(other.shapes.front().center));
    return std::abs(point.x - outer.center.x) < outer.size.x / 2 - outer.corner_radius &&
           std::abs(point.y - outer.center.y) < outer.size.y / 2 - outer.corner_radius;
}

}  // namespace

// Members are initialised in order of declaration, with `serial` before `sim`, so `home` has not
// been moved from when it hands out the number.
body_state::body_state(body& outer, std::shared_ptr<simulation> home, body_type kind)
    : type(kind), serial(home->next_serial()), handle(outer), sim(std::move(home)) {
    cpBodyInit(&native, 1, 1);
    if (type == body_type::static_body) cpBodySetType(&native, CP_BODY_TYPE_STATIC);
    if (type == body_type::kinematic) cpBodySetType(&native, CP_BODY_TYPE_KINEMATIC);
    native.userData = this;
    native.velocity_func = fall;
    native.position_func = advance;
}

bool body_state::joined_to(const body_state& other) const {
    return std::ranges::any_of(joints, [&](const joint_state* tie) { return tie->ties(other); });
}

bool body_state::overlaps(const body_state& other) const {
    if (holds_center_of(*this, other)) return true;
    for (const auto& own : native_shapes) {
        for (const auto& theirs : other.native_shapes) {
            // Reads the world geometry cached in the shapes, so `bounds()` must have been called
            // on both bodies since they last moved.
            if (cpShapesCollide(own.get(), theirs.get()).count > 0) return true;
        }
    }
    return false;
}

void body_state::add_shape(const shape& outline) {
    shapes.push_back(outline);
    native_shapes.emplace_back(make_native(native, outline));
    // An index stays valid when `shapes` reallocates, where a pointer would not. The contact code
    // finds the material through it.
    native_shapes.back()->userData = reinterpret_cast<void*>(shapes.size() - 1);
    moved = true;
    // Must come before `apply_constraints`, which inverts the new mass and moment.
    if (type == body_type::dynamic) weigh();
    apply_constraints();
}

void body_state::weigh() {
    const vec2 origin = handle.position();
    vec2 weighted_centers;
    native.m = native.i = 0;
    for (const shape& outline : shapes) {
        native.m += mass_of(outline);
        weighted_centers += outline.center * mass_of(outline);
    }
    native.cog = to_cp(weighted_centers / native.m);
    // Needs a second pass because moments are taken about the finished centre. Masses of 1 at x =
    // 0 and 3 at x = 20 balance at 15, and their distances add 1 * 225 + 3 * 25 = 300.
    for (const shape& outline : shapes) native.i += moment_of(outline, from_cp(native.cog));
    // Chipmunk stores the position of the centre of mass, which has just shifted within the body;
    // placing it again keeps the origin where it was.
    place(origin, native.a);
}

void body_state::place(vec2 position, double angle) {
    // The angle goes first: the library turns the body about its centre of mass and then uses the
    // new rotation to work out that centre from the origin.
    cpBodySetAngle(&native, angle);
    cpBodySetPosition(&native, to_cp(position));
    // The library goes by way of the centre of mass, which would round the position.
    native.transform.tx = position.x;
    native.transform.ty = position.y;
    moved = true;
    if (in_world) cpSpaceReindexShapesForBody(native.space, &native);
}

void body_state::apply_constraints() {
    if (type == body_type::dynamic) {
        // An inverse of 0 makes the body infinitely heavy to the solver, yet its velocity stays.
        // The real mass is kept in `m`, so unlocking can restore the inverse.
        native.m_inv = movement_locked ? 0 : 1 / native.m;
        native.i_inv = rotation_locked ? 0 : 1 / native.i;
        if (movement_locked) native.v_bias = cpvzero;
        cpBodyActivate(&native);
    }
    const bool yields = native.m_inv > 0 || native.i_inv > 0;
    for (const auto& native_shape : native_shapes) {
        native_shape->filter = {yields ? CP_NO_GROUP : UNYIELDING_GROUP, interaction.group,
                                interaction.mask};
    }
}

void body_state::place_shapes() {
    // Inside out, so that the first merge yields just that shape's box, and a body without shapes
    // intersects nothing.
    cached_bounds = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const auto& native_shape : native_shapes) {
        cached_bounds = cpBBMerge(cached_bounds, cpShapeCacheBB(native_shape.get()));
    }
    moved = false;
}

void insert_in_order(std::vector<body_state*>& list, body_state& body) {
    list.insert(std::ranges::upper_bound(list, body.serial, {}, &body_state::serial), &body);
}

}  // namespace korvath::physics
