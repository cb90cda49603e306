#pragma once

#include <functional>
#include <memory>

#include "lab/proof/moment.h"

namespace korvath::lab {

class playthrough;

/// A whole game, halted, which can be copied so that a run is tried in many ways from one moment
/// on. A game and its copies take turns in one child process, which works only while this one
/// waits for it. All members throw `fatal_error` if that process has crashed.
class game_copy {
public:
    /// Forks, so there must be no other thread; `begin` then brings the game to a level's first
    /// tap.
    explicit game_copy(const std::function<playthrough()>& begin);

    /// Taps if asked to, then plays as `playthrough::run` does.
    moment run(bool tap, int until, int stride = 0);
    /// The processor time spent on this game and all its copies.
    double seconds_worked() const;

private:
    class worker;
    class slot;

    /// Copies share it until they are played.
    std::shared_ptr<slot> m_slot;
};

}  // namespace korvath::lab
