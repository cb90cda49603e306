/*
 * Checks that the asset library holds what the code expects of its classes, and lists what does
 * not fit. NEEDS is the table of demands; unmet_class_needs runs one inspection over it, which
 * expands each row into subjects, creates them and tests their pool membership, frames, cues and
 * children. The tests report through expect, so one run collects many faults instead of ending at
 * the first. The members of ALL_CLIPS are gathered before the rows, as the pool tests depend on
 * them.
 */
#include "lab/lint/class_needs.h"

#include <set>
#include <sstream>

#include "flow/level_table.h"
#include "platform/base/error.h"
#include "platform/display/timeline.h"
#include "platform/library/asset_library.h"

namespace korvath::lab {
namespace {

// ALL_CLIPS is the pool: pooled demands that the class is among its children, live that it is not,
// and either leaves the question open.
enum class pooling { either, pooled, live };
using enum pooling;

/// Each text is a list of words. "a/b" is the child b of the child a.
struct need {
    /// Classes that must exist, or children of them; "ST_*" is every class that begins so.
    std::string_view of;
    pooling pool = either;
    int least_frames = 1;
    /// The frame that raises "donePlaying" and stops.
    int done_at = 0;
    // Paths below the subject, such as base/flag, each of which must lead to a node; text_fields
    // asks also that the node is a text_field.
    std::string_view children = {};
    std::string_view text_fields = {};
    /// The need is only of those that have this child.
    std::string_view if_it_has = {};
    /// Each of its first `least_frames` frames has the children, not only the first.
    bool on_every_frame = false;
};

// clang-format off
constexpr need NEEDS[] = {
    // The knight
    {.of = "knight_idle knight_run_fast knight_jump knight_jump_fall knight_bounce knight_slide "
           "knight_rope_move knight_wall_idle knight_wall_jump knight_ring_idle knight_ring_jump "
           "knight_braking knight_dying knight_on_horse_idle knight_on_horse_run "
           "knight_on_horse_jump_fall knight_on_horse_bounce knight_on_horse_slide "
           "knight_on_horse_braking knight_on_horse_dying click_anm"},
    {.of = "knight_jump_alt02 knight_on_horse_jump", .least_frames = 13},
    {.of = "knight_run_strike_alt01 knight_run_fist_strike knight_on_horse_run_strike", .done_at = 19},
    {.of = "knight_jump_strike_alt01 knight_jump_strike knight_on_horse_jump_strike", .done_at = 15},
    {.of = "knight_rope_strike", .done_at = 32},
    {.of = "knight_ring_jump_strike_alt01", .done_at = 23},
    {.of = "knight_on_horse_anm_NA", .done_at = 1},

    // Effects
    {.of = "fx_landing_dust fx_wall_landing_dust fx_obstacle_hit fx_obstacle_sword_strike "
           "fx_diamond_fly_PARTICLE fx_knight_fly_PARTICLE img_anm_explosion img_fire_shutter sandglass",
     .pool = pooled},
    {.of = "fxstars fxbonuscrash fxexplosion fx_bonus_hit fx_bonus_pendulum_hit img_diamond scr_rect"},

    // What levels are made of
    {.of = "ST_* DN_* IS* DB* DA* DF* FB* MO* DVA* IDL* IDF* SW* SO* SS* SDR* SLD*", .pool = pooled},
    {.of = "SDM* STG* SJ*", .pool = live},
    {.of = "HLP_*", .pool = live, .if_it_has = "blink"},
    {.of = "IDS*", .pool = live, .if_it_has = "anm"},
    // Off and on
    {.of = "IDS*", .least_frames = 2},
    {.of = "PL_*", .pool = pooled, .children = "wheel ground"},
    {.of = "SH*", .pool = pooled, .children = "pt"},
    // Closed and open
    {.of = "BS*", .pool = pooled, .least_frames = 2, .children = "fxpt_hide"},
    {.of = "DE* DZ*", .pool = pooled, .least_frames = 3, .children = "anm", .on_every_frame = true},
    {.of = "LBG_*", .children = "sky"},

    // Buttons: normal, pointer over, disabled
    {.of = "btn_pause btn_forw btn_reset btn_menu btn_back btn_close_round btn_play btn_achievements "
           "btn_credits btn_intro btn_more_games_bounded btn_reset_progress btn_lev_block_prev "
           "btn_lev_block_next menu_select_level/rp_question/yes menu_select_level/rp_question/no",
     .pool = pooled, .least_frames = 3},
    {.of = "btn_music btn_sfx", .pool = pooled, .least_frames = 2},
    {.of = "btn_quality", .least_frames = 3},
    {.of = "btn_level", .pool = pooled, .least_frames = 6},
    {.of = "btn_CLOSE_X"},

    // Over a level
    {.of = "hud", .children = "pause heart", .text_fields = "level id"},
    {.of = "hud/border hud/health hud/base", .pool = pooled},
    {.of = "hud/gems/d1 hud/gems/d2 hud/gems/d3", .least_frames = 2},
    {.of = "scr_get_ready", .text_fields = "blink"},
    {.of = "wnd_pause", .children = "forw reset menu music sfx"},
    {.of = "wnd_level_completed", .children = "menu reset next s1 s2 s3 knight dust", .text_fields = "m1 m2 m3"},
    {.of = "wnd_level_failed", .children = "menu reset"},
    {.of = "wnd_pause/base wnd_level_completed/base wnd_level_failed/base wnd_artefact_part_unlocked/base "
           "wnd_artefact_part_unlocked/btn/warn wnd_artefact_part_unlocked/btn/base", .pool = pooled},

    // Menus
    {.of = "caching_screen", .children = "base", .text_fields = "progress/text"},
    {.of = "caching_screen/progress", .least_frames = 100},
    {.of = "intro_page01 intro_page02 intro_page03", .done_at = 160},
    {.of = "title_anm"},
    {.of = "menu_background", .children = "music sfx"},
    {.of = "menu_main", .children = "base/flag play_game achievements credits more_games intro"},
    {.of = "menu_credits", .children = "base/torch_left base/torch_right base/lava back", .text_fields = "ver"},
    {.of = "menu_achievements", .children = "base back", .text_fields = "title desc_back/desc"},
    {.of = "menu_select_level",
     .children = "base back reset_progress lev_block rp_question/base page_markers/prev_btn page_markers/next_btn"},
    {.of = "menu_select_level/page_markers/markers", .pool = pooled, .least_frames = 5},
    {.of = "levels_block", .text_fields = "l1/id l2/id l3/id l4/id l5/id l6/id l7/id l8/id l9/id l10/id"},
    {.of = "menu_artefact", .children = "base back close", .text_fields = "val"},
    {.of = "menu_artefact/data_block", .children = "p1 p2 p3 p4 p5 p6 p7 p8 p9 p10"},
    {.of = "ach_obj", .text_fields = "text val"},
    {.of = "ach_obj/status", .pool = pooled, .least_frames = 4},
    {.of = "menu_background/base menu_main/artefact/warn menu_main/artefact/base "
           "menu_select_level/artefact/warn menu_select_level/artefact/base ach_obj/back "
           "ach_obj/progress artef_hint", .pool = pooled},
};
// clang-format on

std::vector<std::string> words_of(std::string_view text, char separator = ' ') {
    // An empty text gives no words, which is how a row leaves a list out. Two separators in a row
    // would give an empty word, and a missing space between joined literals would melt two names
    // into one.
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    for (std::string word; std::getline(stream, word, separator);) words.push_back(word);
    return words;
}

// An empty path returns the start itself, and a null on the way stays null to the end, so callers
// test the result once.
display::node_ptr descend(display::node_ptr from, std::string_view path) {
    for (const std::string& name : words_of(path, '/')) {
        if (from) from = from->child_by_name(name);
    }
    return from;
}

bool has_cue(const display::clip& timeline, int frame, std::string_view word) {
    return std::ranges::any_of(timeline.definition().cues, [&](const auto& cue) {
        return cue.frame == frame && cue.word == word;
    });
}

class inspection {
public:
    std::vector<std::string> run() {
        // A broken ALL_CLIPS is named once; whether each class is in it cannot be told then.
        const auto pool = find("ALL_CLIPS");
        m_pool_known = pool != nullptr;
        if (pool) {
            // Gathers classes, not the names of the children, because check asks by the class of
            // what it found.
            for (const auto& entry : pool->children()) m_pooled.insert(entry->class_name());
        }
        for (const need& row : NEEDS) {
            for (const std::string& subject : subjects_of(row)) check(subject, row);
        }
        // Repeated backs fall together in the set, so a missing one is not named twice. find is
        // called here just for the fault it records.
        for (const auto cls :
             std::set(common::CONST_ARR_BACKS.begin(), common::CONST_ARR_BACKS.end())) {
            find(std::string(cls));
        }
        return m_faults;
    }

private:
    std::vector<std::string> subjects_of(const need& row) const {
        std::vector<std::string> subjects;
        for (std::string& word : words_of(row.of)) {
            // A plain name is kept even if the library lacks it, so that find can report it. A
            // pattern yields the classes that exist, so one that fits nothing raises no fault.
            if (!word.ends_with('*')) {
                subjects.push_back(word);
                continue;
            }
            word.pop_back();
            std::ranges::copy_if(m_classes, std::back_inserter(subjects),
                                 [&](const std::string& cls) { return cls.starts_with(word); });
        }
        return subjects;
    }

    display::node_ptr find(const std::string& subject) {
        // For hud/gems/d1 the class to create is hud, and gems/d1 is then walked as child names.
        const std::string cls = words_of(subject, '/').front();
        display::node_ptr found;
        try {
            if (m_library.contains(cls)) found = m_library.create(cls);
        } catch (const fatal_error&) {
            return nullptr;
        }
        if (subject != cls) found = descend(found, subject.substr(cls.size() + 1));
        expect(found != nullptr, subject, "is missing");
        return found;
    }

    void check(const std::string& subject, const need& row) {
        const display::node_ptr found = find(subject);
        // A missing subject has been dealt with in find. One without the if_it_has child is
        // outside the row and passes in silence, while an empty if_it_has lets each subject
        // through.
        if (!found || !descend(found, row.if_it_has)) return;
        // Asks by the class of the node found, so for hud/border it is the child's class that has
        // to be in the pool, not hud.
        const bool is_pooled = m_pooled.contains(found->class_name());
        // Both pool conditions read alike: there is no pool to judge by, or the row does not ask,
        // or the rule is met.
        expect(!m_pool_known || row.pool != pooled || is_pooled, subject, "must be in ALL_CLIPS");
        expect(!m_pool_known || row.pool != live || !is_pooled, subject,
               "must not be in ALL_CLIPS");

        const auto timeline = std::dynamic_pointer_cast<display::clip>(found);
        // Something that is no clip counts as one frame, enough for the default of least_frames.
        const int frames = timeline ? timeline->total_frames() : 1;
        expect(frames >= row.least_frames, subject,
               "needs at least " + std::to_string(row.least_frames) + " frames");
        // Zero means that the row sets no end. For knight_rope_strike both words have to be cues
        // of frame 32.
        if (row.done_at > 0) {
            expect(has_cue(*timeline, row.done_at, "donePlaying") &&
                       has_cue(*timeline, row.done_at, "stop"),
                   subject,
                   "must raise \"donePlaying\" and stop on frame " + std::to_string(row.done_at));
        }
        check_children(subject, found, row);
        // Frame 1 was covered by the call above. With least_frames at 3, frames 2 and 3 follow; a
        // clip of two frames is faulted above for its length and examined here on frame 2 alone. A
        // node that is no clip has one frame, so the loop does not touch its null timeline.
        for (int frame = 2; row.on_every_frame && frame <= std::min(frames, row.least_frames);
             ++frame) {
            timeline->goto_and_stop(frame);
            check_children(subject + " on frame " + std::to_string(frame), found, row);
        }
    }

    void check_children(const std::string& subject, const display::node_ptr& found,
                        const need& row) {
        for (const std::string& path : words_of(row.children)) {
            expect(descend(found, path) != nullptr, subject, "needs a child \"" + path + '"');
        }
        for (const std::string& path : words_of(row.text_fields)) {
            // The cast yields null for a missing child and for one of another type, so both get
            // this message.
            expect(dynamic_cast<display::text_field*>(descend(found, path).get()), subject,
                   "needs a text field \"" + path + '"');
        }
    }

    // The last argument continues the subject's name, so that a fault reads as one sentence: hud
    // needs a child "pause".
    void expect(bool met, const std::string& subject, const std::string& otherwise) {
        if (!met) m_faults.push_back(subject + ' ' + otherwise);
    }

    library::asset_library& m_library = *library::asset_library::get_instance();
    // Initialised from m_library, so it has to stay declared after it.
    std::vector<std::string> m_classes = m_library.class_names();
    std::set<std::string> m_pooled;
    bool m_pool_known = false;
    std::vector<std::string> m_faults;
};

}  // namespace

std::vector<std::string> unmet_class_needs() {
    // A new inspection for each call, because m_faults and m_pooled only grow.
    return inspection().run();
}

}  // namespace korvath::lab
