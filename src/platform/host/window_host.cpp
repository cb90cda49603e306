/*
 * Runs the application in an SDL window. Each step waits until a frame is due, handling events
 * meanwhile, then keeps the mixer's time, runs the frame and paints it if it is to be shown. Sound
 * is pulled from the mixer by SDL's callback, apart from this loop. An event or the frame itself
 * can end the application, so running() is asked again after each.
 */
#include "platform/host/window_host.h"

#include <SDL.h>

#include <thread>

#include "platform/host/painter/painter.h"
#include "platform/host/sdl_input.h"

namespace korvath::host {
namespace {

using namespace std::chrono_literals;

/// After a longer stall the game goes on from where it was instead of hurrying to catch up.
constexpr auto LONGEST_CATCH_UP = 50ms;
/// At a low frame rate, input and the return of the focus are still noticed this soon.
constexpr auto LONGEST_SLEEP = 25ms;

class sdl_links final : public services::link_opener {
    bool open(std::string_view address) override {
        // The view need not end in a null character, which SDL relies on, hence the copy.
        return SDL_OpenURL(std::string(address).c_str()) == 0;
    }
};

class sdl_clipboard final : public services::text_clipboard {
    void set_text(std::string_view text) override {
        SDL_SetClipboardText(std::string(text).c_str());
    }
};

}  // namespace

/// Feeds the audio device from the mixer. Without a device, the mixer follows the clock in silence.
class window_host::speaker {
public:
    explicit speaker(audio::mixer& source) : m_mixer(source) {
        SDL_AudioSpec format{};
        format.freq = audio::mixer::SAMPLE_RATE;
        format.format = AUDIO_F32SYS;
        format.channels = 2;
        format.samples = 1024;
        format.userdata = &source;
        // SDL calls this on its audio thread, and the mixer reaches it through userdata, as a
        // lambda that captures can't be a C callback. The count is in bytes: 1024 samples of 2
        // channels make 8192 bytes, or 2048 floats.
        format.callback = [](void* mixer, Uint8* bytes, int count) {
            static_cast<audio::mixer*>(mixer)->render(
                {reinterpret_cast<float*>(bytes), count / sizeof(float)});
        };
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        // Gives 0 on failure, the same value that an early return leaves, and keep_time goes by
        // it. A device starts out paused, so it must be released below.
        m_device = SDL_OpenAudioDevice(nullptr, false, &format, nullptr, 0);
        SDL_PauseAudioDevice(m_device, false);
    }
    ~speaker() { SDL_CloseAudioDevice(m_device); }

    void keep_time() {
        const auto before = std::exchange(m_time, clock::now());
        if (m_device == 0) m_mixer.advance(std::chrono::duration<double>(m_time - before).count());
    }

private:
    audio::mixer& m_mixer;
    SDL_AudioDeviceID m_device = 0;
    clock::time_point m_time = clock::now();
};

window_host::window_host(const settings& setup)
    : runtime(setup, store::storage::writing::in_background),
      m_window(setup.screen_size, gl_window::kind::on_screen) {
    // The window may differ in size from what was asked for, and natural_scale reads the stage's
    // size, so this comes before the painter is made.
    stage().resize(m_window.size());
    m_painter = std::make_unique<painter>(stage(), natural_scale());
    m_speaker = std::make_unique<speaker>(m_mixer);
    int width_in_points = 1;
    SDL_GetWindowSize(m_window.handle(), &width_in_points, nullptr);
    // A window 2400 pixels wide that SDL measures as 1200 points gives 2.
    m_input = std::make_unique<sdl_input>(stage(), m_window.size().x / width_in_points);
    m_services.links = std::make_shared<sdl_links>();
    m_services.clipboard = std::make_shared<sdl_clipboard>();
    SDL_GL_SetSwapInterval(1);
}

window_host::~window_host() = default;

void window_host::run() {
    while (running()) step();
}

void window_host::step(int frames) {
    for (; frames > 0; --frames) {
        wait_for_frame();
        if (!running()) return;
        m_speaker->keep_time();
        run_frame();
        // An unpaced stage runs its frames without waiting, so only some of them are painted;
        // otherwise the swap would hold them to the display's rate.
        if (running() && (stage().paced() || clock::now() - m_shown > UNPACED_SHOW_INTERVAL)) {
            show_frame();
        }
    }
}

/// Each frame is due one period after the last was due, so that small delays do not add up.
void window_host::wait_for_frame() {
    for (handle_events(); running(); handle_events()) {
        // A period of zero makes an unpaced frame due at once, yet events are still handled once
        // before it.
        const std::chrono::duration<double> period(stage().paced() ? 1 / stage().frame_rate() : 0);
        const auto due = m_frame_due + std::chrono::duration_cast<clock::duration>(period);
        const auto now = clock::now();
        if (now >= due) {
            // At 25 frames a second, a frame 30 ms late keeps its due time and the next comes 10
            // ms later; one 60 ms late starts the count afresh from now.
            m_frame_due = now - due > LONGEST_CATCH_UP ? now : due;
            return;
        }
        std::this_thread::sleep_until(std::min(due, now + LONGEST_SLEEP));
    }
}

void window_host::handle_events() {
    for (SDL_Event input; running() && SDL_PollEvent(&input);) handle(input);
}

void window_host::handle(const SDL_Event& input) {
    m_input->handle(input);
    if (input.type == SDL_QUIT) close();
    if (input.type != SDL_WINDOWEVENT) return;
    if (input.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) set_focus(true);
    if (input.window.event == SDL_WINDOWEVENT_FOCUS_LOST) set_focus(false);
}

void window_host::show_frame() {
    m_painter->paint();
    SDL_GL_SwapWindow(m_window.handle());
    // Taken after the swap, so that time spent waiting for the display does not count towards the
    // interval.
    m_shown = clock::now();
    m_input->update_cursor();
    m_lifecycle.keep_awake() ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

}  // namespace korvath::host
