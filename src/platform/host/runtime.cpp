/*
 * Carries an application from launch to exit: it joins the stage, gets its frames through
 * run_frame, and leaves the stage in the destructor before the members it may use are destroyed.
 */
#include "platform/host/runtime.h"

namespace korvath::host {
namespace {

std::vector<std::filesystem::path> class_folders(const settings& setup) {
    std::vector<std::filesystem::path> folders{setup.assets};
    folders.insert(folders.end(), setup.more_classes.begin(), setup.more_classes.end());
    return folders;
}

}  // namespace

runtime::runtime(const settings& setup, store::storage::writing writing)
    : m_storage(setup.data_folder, writing),
      m_mixer(setup.assets / "sounds"),
      m_design_height(setup.design_height),
      m_library(class_folders(setup)) {
    if (!setup.first_table.empty()) m_storage.open(setup.first_table);
    m_stage->resize(setup.screen_size);
}

runtime::~runtime() {
    // The application goes while everything that it may use on its way out is still there.
    while (!m_stage->children().empty()) m_stage->remove_child(*m_stage->children().back());
}

void runtime::launch(display::node_ptr application) {
    m_application = std::move(application);
    m_stage->add_child(m_application);
    m_stage->resize(m_stage->screen_size());
    set_focus(true);
}

void runtime::close() {
    // The request goes out only while the application runs, but the exit follows whatever its
    // handlers do.
    if (running()) m_lifecycle.on_close_request.emit();
    m_lifecycle.exit();
}

void runtime::set_focus(bool on) {
    // The new state is stored even when nothing is running; only the event is held back.
    if (std::exchange(m_focused, on) == on || !running()) return;
    (on ? m_stage->on_focus_gained : m_stage->on_focus_lost).emit();
}

double runtime::natural_scale() const {
    const vec2 screen = m_stage->screen_size();
    // The shorter side counts, so 1200 x 720 and 720 x 1200 both give 720 / 480 = 1.5.
    return std::min(screen.x, screen.y) / m_design_height;
}

void runtime::run_frame() {
    m_mixer.deliver_ends();
    m_stage->advance_frame();
    m_storage.commit();
}

}  // namespace korvath::host
