// Holds the code to the tables of docs/moves.md, on which every level is built.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/playground.h"

namespace test {
namespace {

using namespace korvath;
using enum state_id;

/// Where the obstacle, the gap or the drop begins.
constexpr double EDGE = 600;
/// In place of a window, where no tap is needed.
constexpr double FREE = -1;

/// The figure in that column of the row with that name, on foot or on horseback.
double documented(const std::string& row, int column, bool horse) {
    // The tables are read from the source tree at run time, so an edited figure counts without a
    // rebuild. If the file cannot be opened, the loop ends at once and the throw below reports the
    // row as missing.
    std::ifstream doc(KORVATH_SOURCE_DIR "/docs/moves.md");
    for (std::string line; std::getline(doc, line);) {
        // The closing bar is part of the match, so that one name cannot match a longer one that
        // begins alike.
        if (!line.starts_with("| " + row + " |")) continue;
        std::istringstream cells(line);
        std::string cell;
        // The first piece read is the empty text before the leading bar and the second is the
        // name, so column 0 is the third.
        for (int i = 0; i < column + 3; ++i) std::getline(cells, cell, '|');
        // A cell may hold two figures, foot / horse. Without a slash find gives npos, which plus
        // one wraps to 0, so nothing is erased and the one figure serves for both.
        if (horse) cell.erase(0, cell.find('/') + 1);
        // The blank before the word has to be there in the table. std::stod skips it, and stops at
        // the slash when the figure for foot is wanted.
        return cell.starts_with(" free") ? FREE : std::stod(cell);
    }
    throw std::runtime_error("docs/moves.md has no row " + row);
}

std::string row(const std::string& name, int size) {
    return name + " " + std::to_string(size);
}

class moves : public testing::Test, public playground {
protected:
    void run_over(pieces content, double top = FLOOR) {
        content.push_back(knight_at(300, top, horse));
        start(content);
    }
    void run_over_flat(pieces content = {}) {
        content.push_back(ground(0, 3000));
        run_over(content);
    }

    /// How far he gets until he runs again; `height` is how far he rises meanwhile.
    double travel() {
        const vec2 from = pos();
        height = 0;
        // He must have left the run before this is called, or the wait is over before he has
        // moved. On a way that only leads down, height stays 0.
        frames = run_until([&] {
            height = std::max(height, from.y - pos().y);
            return in_state(STATE_RUN);
        });
        return std::abs(pos().x - from.x);
    }

    void expect_length(const std::string& name, double measured, int column = 0) {
        EXPECT_NEAR(measured, documented(name, column, horse), 3) << name;
    }

    /// Tries a tap in every frame of the approach to the level that is loaded.
    void expect_window(const std::string& name, int column = 0) {
        // A zone that offers a strike is switched off once its target has been hit.
        const base_object* offer = level->get_object_by_id(1);
        // True if he gets 350 past the edge unhurt when he taps that many frames after the start.
        // 0 stands for no tap beyond the one that starts the level.
        const auto gets_by = [&](int tap_frame) {
            replay();
            tap();
            run(tap_frame);
            // Once he has left the ground a tap is no take-off any more, so it does not lengthen
            // the window.
            if (tap_frame > 0 && !knight().check_ground()) return false;
            if (tap_frame > 0) tap();
            const auto hurt = [&] { return !level->game_state() || level->health < 100; };
            return try_until([&] { return hurt() || pos().x > EDGE + 350; }, 150) && !hurt() &&
                   (!offer || offer->activated());
        };
        double longest = gets_by(0) ? FREE : 0;
        // The window is the longest unbroken run of frames that work: success at 20 to 23 and
        // again at 30 and 31 counts as 4, not 6.
        for (int frame = 5, streak = 0; frame < 70 && longest != FREE; ++frame) {
            streak = gets_by(frame) ? streak + 1 : 0;
            longest = std::max<double>(longest, streak);
        }
        const double wanted = documented(name, column, horse);
        // FREE is -1, so with a tolerance of 1 an obstacle that cannot be passed, whose window is
        // 0, would count as one that needs no tap.
        EXPECT_NEAR(longest, wanted, wanted == FREE || longest == FREE ? 0 : 1)
            << name << ", column " << column;
    }

    bool horse = false;
    double height = 0;
    int frames = 0;
};

class mounts : public moves, public testing::WithParamInterface<bool> {
protected:
    mounts() { horse = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(moves, mounts, testing::Bool(),
                         [](const auto& run) { return run.param ? "horse" : "foot"; });

TEST_P(mounts, run_jump_slide_brake_and_bounce) {
    run_over_flat({stretch("SS_zone", 1300, 1400), stretch("STL_zone", 2000, 2010)});
    run(10);
    const double before = pos().x;
    run(40);
    expect_length("run", pos().x - before);

    tap();
    expect_length("jump length", travel());
    // Has to follow travel(), which measures the height along with the length.
    expect_length("jump height", height);
    EXPECT_NEAR(frames, documented("jump frames", 0, horse), 1);

    run_to(1350);
    tap();
    expect_length("slide", travel());
    run_until(STATE_BRAKING);
    expect_length("braking", travel());

    run_over_flat({stretch("SO_zone", EDGE, EDGE + 40)});
    run_until(STATE_BOUNCE);
    expect_length("knock-back", travel());
}

TEST_P(mounts, drops) {
    for (const int drop : {40, 80, 160, 240}) {
        // Also serves as the column number below: false is column 0, running off the edge, and
        // true is column 1, jumping off it.
        for (const bool jumps : {false, true}) {
            run_over({ground(0, EDGE, 440 - drop), ground(0, 3000, 440)}, 440 - drop);
            run_to(EDGE - 8);
            if (jumps) tap();
            run_until(STATE_FALL);
            travel();
            // Within one frame's run, since he meets the edge somewhere between two frames.
            EXPECT_NEAR(pos().x - EDGE, documented(row("drop", drop), jumps, horse), 9) << drop;
        }
    }
}

TEST_P(mounts, gaps) {
    // How much higher the far side lies, in the order of the table's columns. A rise of 40 puts
    // its ground at FLOOR - 40.
    constexpr double RISES[] = {0, 40, -40, -80};
    for (const int gap : {50, 80, 100, 120, 140, 160, 180, 200}) {
        for (int column = 0; column < 4; ++column) {
            run_over({ground(0, EDGE), ground(EDGE + gap, 3000, FLOOR - RISES[column])});
            expect_window(row("gap", gap), column);
        }
    }
}

TEST_P(mounts, steps_and_hazards) {
    run_over_flat({ground(EDGE, 3000, FLOOR - 10)});
    expect_window("step 10");
    for (const int step : {40, 60, 80, 100}) {
        // The zone covers the face of the step, so that running into it hurts and counts as a
        // failure. It ends 12 below the top: for a step of 40 it reaches from FLOOR - 28 down to
        // the floor.
        run_over_flat({ground(EDGE, 3000, FLOOR - step),
                       zone("SO_zone", {EDGE - 4, FLOOR - step + 12, 10, step - 12.0})});
        expect_window(row("step", step));
    }
    for (const int length : {40, 80, 120}) {
        run_over_flat({zone("SF_zone", {EDGE, FLOOR - 20, length * 1.0, 20})});
        expect_window(row("hazard", length));
    }
    run_over_flat({{"DF_fire", {EDGE + 14, FLOOR - 22}, "kinem"}});
    expect_window("fire");
    run_over_flat({{"DB_barrel", {EDGE + 300, FLOOR - 20}}});
    expect_window("barrel");
    run_over_flat({{"DZ_zombie", {EDGE + 18, FLOOR - 32}}});
    expect_window("over a foe");
}

TEST_P(mounts, strikes) {
    // Its id1 is what expect_window looks up, so here passing unhurt is not enough. At 7.6 a frame
    // he is inside its 125 for about 16 frames.
    const piece offer = stretch("SRS_zone", EDGE - 125, EDGE, "id1");
    run_over_flat({offer, {"DZ_zombie", {EDGE + 18, FLOOR - 32}, "target1"}});
    expect_window("strike a foe");
    run_over_flat({offer, {"BS_chest", {EDGE + 32, FLOOR - 18}, "gem_target1"}});
    expect_window("strike a chest");
    run_over_flat({offer,
                   stretch("SDO_zone", EDGE, EDGE + 50, "target2"),
                   {"DS_wall_wood", {EDGE + 30, FLOOR}, "id2_target1"}});
    expect_window("strike a wall");
}

TEST_F(moves, rope) {
    run_over_flat({{"ST_rope_400", {560, 250}}, {"SRP_under_400", {560, 250}}});
    run_to(520);
    tap();
    run(40);
    const double before = pos().x;
    // Half of the 40 frames over which the run is measured, hence the doubling below.
    run(20);
    expect_length("rope", 2 * (pos().x - before));
}

TEST_F(moves, shafts) {
    for (const int width : {100, 120, 160, 200, 240}) {
        const double left = EDGE - width;
        // The inner faces stand at EDGE and at left, exactly the width apart. The left wall ends
        // at 240, which lets him run in beneath it.
        run_over_flat({zone("ST_zone_grip", {EDGE, 0, 40, 400}),
                       zone("SW_zone", {EDGE - 6, 0, 10, 350}),
                       zone("ST_zone_grip", {left - 40, 0, 40, 240}),
                       zone("SW_zone", {left - 4, 0, 10, 280}, "", 180)});
        run_to(490);
        tap();
        ASSERT_GT(run_until(STATE_WALL_IDLE), 0);
        const double before = pos().y;
        tap();
        ASSERT_GT(run_until(STATE_WALL_IDLE), 0);
        expect_length(row("shaft", width), before - pos().y);
    }
}

TEST_F(moves, off_the_last_ring) {
    for (const int above : {140, 200, 260}) {
        // The ring hangs at 120, so `above` is its height over the ground on which he lands.
        run_over({ground(0, 560, 260), ground(500, 3000, 120 + above), {"SH_ring", {640, 120}}},
                 260);
        run_to(530);
        tap();
        run(40);
        // The ring has no label and so no target: this tap lets him go.
        tap();
        travel();
        EXPECT_NEAR(pos().x - 640, documented(row("ring", above), 0, false), 10);
    }
}

}  // namespace
}  // namespace test
