/*
 * Turns SDL events into calls and key events on the stage, which has a single pointer for mouse
 * and touch alike. Positions are converted to the stage's pixels on the way. The cursor goes the
 * other way: update_cursor asks the stage which one it wants and has to be called regularly.
 */
#include "platform/host/sdl_input.h"

namespace korvath::host {
namespace {

using display::key;

constexpr std::pair<SDL_Keycode, key> keys[] = {
    {SDLK_SPACE, key::space},  {SDLK_ESCAPE, key::escape},  {SDLK_p, key::p},
    {SDLK_r, key::r},          {SDLK_F1, key::f1},          {SDLK_F2, key::f2},
    {SDLK_AC_BACK, key::back}, {SDLK_BACKSPACE, key::back},
};

}  // namespace

sdl_input::sdl_input(display::stage& stage, double pixels_per_point)
    : m_stage(stage),
      m_pixels_per_point(pixels_per_point),
      m_hand(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND), SDL_FreeCursor) {
    // Without these two, SDL could report one touch both as a finger and as a mouse, and the stage
    // would be pressed twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Makes Android's Back button arrive as SDLK_AC_BACK, which the table above maps.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_StopTextInput();
}

void sdl_input::handle(const SDL_Event& input) {
    switch (input.type) {
        case SDL_MOUSEMOTION:
            return m_stage.move_pointer(vec2(input.motion.x, input.motion.y) * m_pixels_per_point);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return handle_button(input.button);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return handle_finger(input.tfinger);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return handle_key(input.key);
        case SDL_WINDOWEVENT:
            if (input.window.event == SDL_WINDOWEVENT_LEAVE) m_stage.leave_pointer();
    }
}

void sdl_input::update_cursor() {
    const bool hand = m_stage.shows_hand_cursor();
    // SDL is called only when the wish changes, not at each update.
    if (std::exchange(m_shows_hand, hand) == hand) return;
    SDL_SetCursor(hand ? m_hand.get() : SDL_GetDefaultCursor());
}

void sdl_input::handle_button(const SDL_MouseButtonEvent& button) {
    const bool down = button.state == SDL_PRESSED;
    const vec2 point = vec2(button.x, button.y) * m_pixels_per_point;
    if (button.button == SDL_BUTTON_LEFT) {
        down ? m_stage.press_pointer(point) : m_stage.release_pointer(point);
    } else if (button.button == SDL_BUTTON_X1) {
        (down ? m_stage.on_key_down : m_stage.on_key_up).emit(key::back);
    }
}

void sdl_input::handle_finger(const SDL_TouchFingerEvent& finger) {
    // SDL gives finger positions as fractions of the window, so pixels_per_point plays no part:
    // 0.5 on a screen 1200 wide is 600.
    const vec2 point{finger.x * m_stage.screen_size().x, finger.y * m_stage.screen_size().y};
    if (finger.type == SDL_FINGERDOWN) {
        // A second finger takes the pointer over. From then on the first one's moves and its
        // lifting are ignored, because its id no longer matches.
        m_finger = finger.fingerId;
        m_stage.press_pointer(point);
    } else if (m_finger == finger.fingerId && finger.type == SDL_FINGERMOTION) {
        m_stage.move_pointer(point);
    } else if (m_finger == finger.fingerId) {
        m_finger.reset();
        m_stage.release_pointer(point);
        // A lifted finger hovers nowhere, unlike a mouse after its button is released.
        m_stage.leave_pointer();
    }
}

void sdl_input::handle_key(const SDL_KeyboardEvent& stroke) {
    // A held Back key would run through every screen and out of the game.
    if (stroke.repeat) return;
    for (const auto& [code, meaning] : keys) {
        if (code != stroke.keysym.sym) continue;
        (stroke.state == SDL_PRESSED ? m_stage.on_key_down : m_stage.on_key_up).emit(meaning);
    }
}

}  // namespace korvath::host
