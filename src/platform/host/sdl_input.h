#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/display/stage.h"

namespace korvath::host {

/// Tells the stage what the mouse, the fingers and the keys do, and shows its cursor.
class sdl_input {
public:
    /// `pixels_per_point` is above 1 where the window system measures in coarser units.
    sdl_input(display::stage& stage, double pixels_per_point);

    /// Other kinds of event are ignored.
    void handle(const SDL_Event& input);
    void update_cursor();

private:
    void handle_button(const SDL_MouseButtonEvent& button);
    void handle_finger(const SDL_TouchFingerEvent& finger);
    void handle_key(const SDL_KeyboardEvent& stroke);

    display::stage& m_stage;
    double m_pixels_per_point;
    std::optional<SDL_FingerID> m_finger;  // The stage has one pointer: the latest finger down.
    std::unique_ptr<SDL_Cursor, void (*)(SDL_Cursor*)> m_hand;
    bool m_shows_hand = false;
};

}  // namespace korvath::host
