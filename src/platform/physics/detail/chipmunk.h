#pragma once

// Everything under detail/ is private to the physics layer.

#include <chipmunk/chipmunk.h>
// Locks and custom joints need the fields of the library's structures.
#include <chipmunk/chipmunk_structs.h>

#include "platform/base/geometry.h"

// Exported for custom joints, but declared only in a header that is not valid C++.
extern "C" void cpConstraintInit(cpConstraint*, const cpConstraintClass*, cpBody*, cpBody*);

namespace korvath::physics {

inline cpVect to_cp(vec2 v) {
    return {v.x, v.y};
}

inline vec2 from_cp(cpVect v) {
    return {v.x, v.y};
}

/// The velocity of the point that lies `arm` away from the centre of mass.
inline cpVect velocity_at(const cpBody& body, cpVect arm) {
    return body.v + cpvperp(arm) * body.w;
}

/// How much that point yields to an impulse along `direction`; 0 if it cannot move that way.
inline double mobility(const cpBody& body, cpVect arm, cpVect direction) {
    const double leverage = cpvcross(arm, direction);
    return body.m_inv + body.i_inv * leverage * leverage;
}

/// Less mobility than this counts as none.
inline constexpr double IMMOVABLE = 1e-12;

}  // namespace korvath::physics
