#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string_view>

#include "platform/host/headless_host.h"
#include "support/recording_device.h"
#include "support/temp_dir.h"

namespace test {

/// A headless host with recording services, and a player's hands and ears. `shell` and `game` put
/// something on it.
class bench {
public:
    /// Displays that many frames.
    void run(int frames = 1) { host.step(frames); }
    /// Gives the frames that it took, or nothing if it did not happen within `limit`.
    std::optional<int> try_until(const std::function<bool()>& done, int limit);
    /// The same for what must happen: if it does not, the test fails and this gives -1.
    int run_until(const std::function<bool()>& done, int limit = 400,
                  std::source_location caller = std::source_location::current());

    /// A touch, in logical pixels. No frame passes.
    void tap(double x, double y);
    /// A touch in the middle of the node.
    void tap(const korvath::display::node& target);
    void hover(double x, double y);
    /// Presses and releases.
    void press(korvath::display::key key);
    /// Whether a sound such as "snd_thunder" is playing.
    bool hears(std::string_view sound) const;

    /// From logical pixels to the screen's.
    static korvath::vec2 on_screen(korvath::vec2 point);
    /// In logical pixels.
    static korvath::vec2 middle_of(const korvath::display::node& target);

    temp_dir folder;
    recording_device device;
    korvath::host::headless_host host;
    std::shared_ptr<korvath::display::stage> stage = host.stage().self<korvath::display::stage>();
    korvath::audio::mixer& mixer = *korvath::audio::mixer::get_instance();
    korvath::library::asset_library& library = *korvath::library::asset_library::get_instance();
    korvath::store::storage& storage = *korvath::store::storage::get_instance();

protected:
    /// `svg` holds classes to lay over the shipped ones. Without a `data_folder` nothing is saved.
    bench(korvath::vec2 screen, std::string_view svg,
          const std::filesystem::path& data_folder = {});
};

}  // namespace test
