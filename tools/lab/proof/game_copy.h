#pragma once

#include <functional>
#include <utility>

#include "lab/proof/moment.h"

namespace korvath::lab {

class playthrough;

/// A whole game, halted in a process of its own. The game cannot save its state, but a process can
/// fork, and so a run can be tried in many ways from one moment on. A copy works only while its
/// owner waits for it, and ends with its owner. The owner must have no other threads.
class game_copy {
public:
    /// Copies this process, and there lets `begin` bring the game to a level's first tap.
    explicit game_copy(const std::function<playthrough()>& begin);
    game_copy(const game_copy& other);
    game_copy(game_copy&& other) noexcept : m_socket(std::exchange(other.m_socket, -1)) {}
    game_copy& operator=(game_copy other) noexcept;
    ~game_copy();

    /// Taps if asked to, then plays as `playthrough::run` does. Throws `fatal_error` if the copy
    /// has crashed.
    moment run(bool tap, int until, int stride = 0);

private:
    int m_socket = -1;
};

}  // namespace korvath::lab
