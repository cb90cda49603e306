#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/display/stage.h"
#include "platform/host/folders.h"
#include "platform/host/lifecycle.h"
#include "platform/library/asset_library.h"
#include "platform/services/services.h"
#include "platform/store/store.h"

namespace korvath::host {

struct settings {
    /// In pixels. A window is smaller if the screen is.
    vec2 screen_size = {1200, 720};
    /// How many units of the art fill the screen's height; live art is rasterised for that scale.
    double design_height = 480;
    std::filesystem::path assets = find_assets();
    /// Folders of classes laid over those of `assets`.
    std::vector<std::filesystem::path> more_classes = {};
    /// Where the store keeps its files; when empty, nothing outlives the run.
    std::filesystem::path data_folder = {};
    /// A table of the store that is opened before the window is, so that a second run on the same
    /// data folder stops before it opens one. Empty for none.
    std::string first_table = {};
    /// For the headless host: the longest side of a texture, as on a display weaker than this
    /// one. Zero for this one's own.
    int largest_texture = 0;
};

/// All of the platform that an application reaches through singletons, and the application on it.
/// The two hosts add a screen and a source of time and input. One exists at a time.
class runtime {
public:
    display::stage& stage() const { return *m_stage; }
    /// Replace services before `launch`.
    services::device& device_services() { return m_services; }
    bool running() const { return !m_lifecycle.exited(); }
    bool focused() const { return m_focused; }

    /// Puts the application on the stage, raises the first resize and gives it the focus.
    void launch(display::node_ptr application);
    /// Lets frames pass. Stops early when the application exits.
    virtual void step(int frames = 1) = 0;
    /// Asks the application to leave, as closing its window does.
    void close();
    /// Raises a focus event if this is a change.
    void set_focus(bool on);

protected:
    runtime(const settings& setup, store::storage::writing writing);
    virtual ~runtime();

    /// The ends of sounds, then the frame, then the saving of what it changed.
    void run_frame();
    /// Pixels to a unit of the art.
    double natural_scale() const;

    lifecycle m_lifecycle;
    services::device m_services;
    store::storage m_storage;
    audio::mixer m_mixer;

private:
    double m_design_height;
    std::shared_ptr<display::stage> m_stage = std::make_shared<display::stage>();
    library::asset_library m_library;
    display::node_ptr m_application;  // Last, so that it is the first to go.
    bool m_focused = false;
};

}  // namespace korvath::host
