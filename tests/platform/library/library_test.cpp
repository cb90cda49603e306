/*
 * Feeds small pieces of SVG to the asset library and checks the display tree, the pixels or the
 * fault text that comes back. Most cases go through test::svg_library, which puts the given
 * definitions into one document that messages call art.svg; the cases about folders write files to
 * a temp_dir and build asset_library on its path. A class is made by its id with create, and its
 * children are then examined. Bad input is expected as a fatal_error, thrown either while the
 * library is built or while a class is made.
 */
#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "platform/display/snapshot.h"
#include "support/svg_library.h"

namespace korvath::library {
namespace {

TEST(library, placements_read_back_as_written_and_as_an_editor_rewrites_them) {
    // A pose is written as position, scale and angle in degrees, with defaults for what is left
    // out. With x="1" and scale(2 3) the offset lies inside the transform, so (1, 0) lands on (2,
    // 0). A matrix is split into turn and scale: -1,0,0,-1 reads as a half turn at scale (1, 1),
    // -1,0,0,1 mirrors and so keeps scale (-1, 1), and the column 1.7320508,1 has length 2 at 30
    // degrees.
    const std::pair<std::string, display::pose> cases[] = {
        {R"(x="5" y="6")", {{5, 6}}},
        {R"'(transform="translate(5,6) rotate(180) scale(1,-1)")'", {{5, 6}, {1, -1}, 180}},
        {R"'(x="1" transform="scale(2 3)")'", {{2, 0}, {2, 3}}},
        {R"'(transform="matrix(-1,0,0,-1,5,6)")'", {{5, 6}, {1, 1}, 180}},
        {R"'(transform="matrix(-1,0,0,1,5,6)")'", {{5, 6}, {-1, 1}}},
        {R"'(transform="matrix(1.7320508,1,-1,1.7320508,0,0)")'", {{}, {2, 2}, 30}},
        // Too close to 0 for a double to hold, a number is 0, however it is written.
        {R"(x="1e-400" y="-2E-99999999999")", {}},
        {"x=\"0." + std::string(400, '0') + "1\" y=\"+1e-400\"", {}},
    };
    for (const auto& [attributes, expected] : cases) {
        test::svg_library art(R"(<g id="a"/><g id="b"><use xlink:href="#a" )" + attributes +
                              "/></g>");
        const auto placed = art.library.create("b")->children().at(0);
        EXPECT_EQ(placed->placement(), expected) << attributes;
        EXPECT_EQ(placed->class_name(), "a");
    }
}

TEST(library, artwork_merges_between_children_and_markers_stand_on_their_centre) {
    test::svg_library art(R"(
        <g id="_nail"><circle r="1"/></g>
        <g id="crate" stroke="black" stroke-width="4" stroke-linejoin="round">
          <rect width="40" height="20"/><use xlink:href="#_nail" x="9" y="9"/>
          <rect inkscape:label="box" x="10" y="0" width="20" height="10" fill="none"/>
          <circle cx="9" cy="9" r="2"/>
        </g>)");
    const auto crate = art.library.create("crate");
    // The plain rect and the _nail merge into one piece of artwork, box is a child because of its
    // label, and the circle, drawn after box, needs a second piece to stay above it: three
    // children.
    ASSERT_EQ(crate->children().size(), 3u);
    EXPECT_EQ(crate->child_by_name("box")->position(), (vec2{20, 5}));
    // The inherited stroke of 4 does not widen box; with it, the bounds would begin at (8, -2).
    EXPECT_EQ(crate->child_by_name("box")->bounds_in_parent(), (rect{10, 0, 20, 10}));
    // Half of the stroke lies outside the rect, so the bounds reach x 42 and y -2, and the point
    // is just inside that corner.
    EXPECT_TRUE(crate->bounds().contains({41.9, -1.9})) << "the outline counts";
}

TEST(library, paints_paths_gradients_clips_and_inherited_colour) {
    // A first stop without an offset stands at 0, and two stops at one half make a hard step from
    // red to blue, at y 10 in a rect 20 high. The arc packs its flags: 0120 0 reads as flags 0 and
    // 1, then the end 20, 0, which draws the upper half of a disc around (30, 10). The clip counts
    // by its shape, though its fill is none.
    test::svg_library art(R"'(
        <linearGradient id="stops"><stop stop-color="#f00"/><stop offset="50%" stop-color="#f00"/>
          <stop offset=".5" style="stop-color:#00f"/></linearGradient>
        <linearGradient id="down" xlink:href="#stops" x2="0" y2="1"/>
        <clipPath id="left"><rect width="5" height="40" fill="none"/></clipPath>
        <g id="_dome"><path d="m20 10a10 10 0 0120 0z" fill="currentColor"/></g>
        <g id="sample">
          <rect width="10" height="20" fill="url(#down)" clip-path="url(#left)"/>
          <use xlink:href="#_dome" style="color: #0f0"/>
        </g>)'");
    const auto shown =
        take_picture(*art.library.create("sample"), 40, 20, {}, display::quality::high)
            ->rasterize();
    // Pixels are alpha, red, green, blue from the top byte down. (2, 2) and (2, 17) lie on either
    // side of the colour step, (7, 2) is cut off by the clip at x 5, (30, 1) is in the dome, (21,
    // 1) is in the dome's bounding box but outside its arc, and (30, 12) is below its flat side.
    const struct {
        int x, y;
        std::uint32_t pixel;
    } probes[] = {{2, 2, 0xFFFF0000},  {2, 17, 0xFF0000FF}, {7, 2, 0},
                  {30, 1, 0xFF00FF00}, {21, 1, 0},          {30, 12, 0}};
    for (const auto& [x, y, pixel] : probes) EXPECT_EQ(shown.at(x, y), pixel) << x << ", " << y;
}

std::string fault_in(const std::string& definitions) {
    try {
        // Loading and making both happen inside the try, so a fault from either is returned.
        test::svg_library(definitions).library.create("a");
    } catch (const fatal_error& error) {
        return error.what();
    }
    // Contains none of the expected messages, so a case that raises nothing fails and shows this
    // text.
    return "no fault";
}

TEST(library, a_fault_is_named_with_its_file_and_line) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "no class 'a'"},
        {"<g id='a'>\n<g></defs>", "art.svg:3: Start-end tags mismatch"},
        {"<g id='a'/>\n<g id='a'/>", "art.svg:3: the id 'a' is used twice"},
        {"<g id='a'>\n<use xlink:href='x.svg#b'/></g>", "art.svg:3: unknown class 'b'"},
        {"<g id='a'><use href='#b'/></g><g id='b'><use href='#a'/></g>", "'a' contains itself"},
        {"<g id='a'><g id='b'><use href='#b'/></g></g>", "'b' contains itself"},
        {"<g id='a'>\n\n<path d='M0 0L1'/></g>", "art.svg:4: d: expected a number"},
        {"<g id='a'><rect fill='teal'/></g>", "fill: expected a colour at 'teal'"},
        {"<g id='a'><rect fill='url(#b)'/></g>", "nothing is named by 'url(#b)'"},
        {"<g id='a'>\n<circle r='1e99'/></g>", "art.svg:3: r: the number 1e99 is out of range"},
        {"<g id='a'><path d='M0 0L1e400 0'/></g>",
         "d: the number 1e400 is out of range (the limit is 1000000 either way)"},
        {"<g id='a'><circle r='" + std::string(20001, '9') + "'/></g>",
         "r: the number " + std::string(24, '9') + " is out of range (the limit"},
        {"<g id='a'><circle r='0.00001e99999999999'/></g>", "r: the number 0.00001e99999999999 is"},
        {"<g id='a'><circle r='nan'/></g>", "r: expected a number"},
        {"<g id='a'><image/></g>", "<image> is not supported"},
        {"<g id='a'><g data-x='3:0 2:1'/></g>", "data-x: expected frames that rise"},
        {"<g id='a' data-frames='2' data-at='3:stop'/>", "beyond the last"},
    };
    for (const auto& [definitions, message] : cases) {
        const std::string fault = fault_in(definitions);
        EXPECT_NE(fault.find(message), std::string::npos) << fault;
    }
}

/// A level is alone in a file of its name, so when its id is lost, as an optimizing save shortens
/// ids, that file is named; a class with no such file is only said to be missing. A file of art
/// holds a family of classes, and its name says nothing of which.
TEST(library, a_missing_class_names_the_level_file_of_its_name_that_should_hold_it) {
    const test::temp_dir folder;
    const auto level =
        folder.write("levels/lev_07.svg", "<svg><g id='a'><circle r='1'/></g></svg>");
    folder.write("art/kit.svg", "<svg><g id='stone'/></svg>");
    folder.write("art/lantern.svg", "<svg><g id='lantern_lit'/></svg>");
    asset_library library({folder.path()});
    // lev_07.svg is there but holds only 'a', so the file is named. lantern has a file of its name
    // too, but under art, and gets the short message.
    const std::pair<std::string, std::string> cases[] = {
        {"lev_07", "the library has no class 'lev_07'; " + level.string() +
                       " should hold it (an optimizing save may have shortened its id)"},
        {"lev_08", "the library has no class 'lev_08'"},
        {"lantern", "the library has no class 'lantern'"},
    };
    for (const auto& [name, message] : cases) {
        try {
            library.create(name);
            ADD_FAILURE() << name << " was made";
        } catch (const fatal_error& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(library, repeats_that_multiply_are_refused_instead_of_filling_memory) {
    // Each level from 1 to 12 uses the one below ten times, so 'a' would hold 10^12 circles from a
    // few kilobytes of text. Ids with c nest as classes, those with _ merge into the artwork that
    // uses them, and both ways have to be stopped early.
    for (const std::string prefix : {"c", "_"}) {
        std::string definitions = "<g id='" + prefix + "0'><circle r='1'/></g>";
        for (int level = 1; level <= 12; ++level) {
            // The top level is called 'a' because that is the class that fault_in makes.
            definitions += "<g id='" + (level == 12 ? "a" : prefix + std::to_string(level)) + "'>";
            for (int i = 0; i < 10; ++i) {
                definitions += "<use href='#" + prefix + std::to_string(level - 1) + "'/>";
            }
            definitions += "</g>";
        }
        EXPECT_NE(fault_in(definitions).find("this holds too"), std::string::npos) << prefix;
    }
}

TEST(library, a_later_folder_replaces_a_class_everywhere_but_one_folder_may_not) {
    const test::temp_dir shipped;
    const test::temp_dir laid_over;
    shipped.write("a.svg", "<svg><g id='a'/><g id='b'><use xlink:href='#a'/></g></svg>");
    laid_over.write("a.svg", "<svg><g id='a'><g inkscape:label='new'/></g></svg>");
    // b comes from the first folder, yet its use of 'a' has to find the class of the second.
    EXPECT_TRUE(asset_library({shipped.path(), laid_over.path()})
                    .create("b")
                    ->children()
                    .at(0)
                    ->child_by_name("new"));

    // Now two files of one folder define 'a', which the constructor refuses. The file is written
    // only here, since the check above loads the same folder.
    shipped.write("c.svg", "<svg><g id='a'/></svg>");
    EXPECT_THROW(asset_library({shipped.path()}), fatal_error);
}

TEST(library, a_class_made_once_shares_what_is_kept_and_leaves_nothing_behind) {
    const test::temp_dir folder;
    folder.write("kit.svg", "<svg><g id='stone'><circle r='1'/></g></svg>");
    folder.write("level.svg", "<svg><g id='level'><use xlink:href='#stone'/></g></svg>");
    asset_library library({folder.path()});
    const auto art_of = [](const display::node& clip) { return clip.children().at(0)->artwork(); };
    const auto stone = art_of(*library.create("stone"));

    const auto first = library.create_once("level"), second = library.create_once("level");
    // Each create_once makes a definition of its own for level, while the stone inside it still
    // shares the artwork that create handed out before.
    EXPECT_NE(&first->definition(), &second->definition());
    EXPECT_EQ(art_of(*second->children().at(0)), stone);
    EXPECT_EQ(library.create("level")->children().size(), 1u);
}

}  // namespace
}  // namespace korvath::library
