#pragma once

#include <memory>
#include <string_view>

#include "anm/animation.h"
#include "platform/base/singleton.h"
#include "ui/tweens.h"

namespace korvath {

/// The screen with the picture that the gems uncover part by part. The menu and the level's
/// completed window show this same object.
class artefact_manager final : public display::node, public singleton<artefact_manager> {
public:
    static constexpr int CONST_PART_COST = 15;
    static constexpr int CONST_NUM_PARTS = 10;

    /// Parts that are already paid for count as seen.
    explicit artefact_manager(std::string_view art_class);

    /// The sum of the levels' best ranks.
    static int get_diamonds();
    /// Uncovers what the gems pay for, and says whether a new part waits to be seen.
    bool validate();
    /// The player has seen it.
    void reset_new_part() { m_new_part = false; }
    /// Covers the whole picture again.
    void reset();
    /// Shows or hides the art's "base".
    void show_extra_gfx(bool on);
    void destroy();

    /// Answers from the art, which stands at this node's origin.
    display::node_ptr child_by_name(std::string_view name) const override;

    int opened_parts() const { return m_num_opened_parts; }

private:
    void uncover(int parts);
    void event_roll_over();
    void event_roll_out();

    display::node_ptr m_clip;
    display::node_ptr m_progress_text;
    animation_ptr m_hint;
    std::shared_ptr<obj_tween_simple> m_hint_tweener;
    bool m_new_part = false;
    int m_num_opened_parts = 0;
    handler<display::pointer_event&> m_on_roll_over{this, &artefact_manager::event_roll_over};
    handler<display::pointer_event&> m_on_roll_out{this, &artefact_manager::event_roll_out};
};

/// For a button that leads to the artefact. It stays a clip of two pictures, so that its "warn" can
/// come and go.
void rasterise_artefact_button(display::node& look);

}  // namespace korvath
