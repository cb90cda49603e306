/*
 * Sets up what game objects need around them, then runs frames until the clip pool is filled, so a
 * test starts with its clips ready. root hangs inside a separate frame node that is fitted to the
 * screen, which leaves root itself in logical coordinates.
 */
#include "support/shell.h"

#include "app/display_utils.h"
#include "app/screen.h"
#include "ui/font_groups.h"

namespace test {

using namespace korvath;

namespace {

void fill(rastr_clips_pool& pool, const shell_options& options) {
    pool.set_rescale_factor(common::FRAME_RESCALE_RATIO);
    if (options.pool_all_clips) pool.extract(*game_utils::create_sprite("ALL_CLIPS"));
    for (const std::string_view entry : options.pooled) {
        // Without a space, find() gives npos and the label is empty. "wheel fps20" splits into
        // "wheel" and " fps20", the space staying with the label.
        const auto cls = entry.substr(0, entry.find(' '));
        pool.add_clip(cls, entry.substr(cls.size()));
    }
}

}  // namespace

shell::shell(const shell_options& options) : bench(options.screen, options.svg) {
    const auto frame = std::make_shared<display::node>();
    common::fit_screen(options.screen, *frame);
    frame->add_child(root);
    host.launch(frame);

    clock.set_frame_rate(common::CONST_FRAME_RATE);
    sounds = common::init_sounds();
    fonts = common::init_fonts();
    iris = std::make_unique<korvath::iris>(*root);
    services.ads_init();
    services.usage_stats_init();

    fill(pool, options);
    bool cached = false;
    // The callback writes to a local, so the constructor must not return before it has run.
    pool.caching([](double) {}, [&] { cached = true; });
    while (!cached) run();
}

shell::~shell() {
    // What a test leaves on the screen goes while the services are still there.
    while (!root->children().empty()) root->children().back()->detach();
}

}  // namespace test
