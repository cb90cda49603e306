/*
 * Runs kept damaged drawings through the fuzzer's own library check and compares the refusals with
 * the expected messages.
 */
#include <gtest/gtest.h>

#include "fuzz/inputs.h"
#include "platform/base/files.h"

namespace {

/// Damaged art that the fuzzer made, each refused with its place and what is wrong there.
TEST(fuzz, damaged_art_that_it_found_is_refused_by_place_and_name) {
    const std::pair<const char*, std::string> found[] = {
        {"cdata.svg", "art.svg:1: Error parsing CDATA section"},
        {"path.svg", "art.svg:29: d: expected a move at"},
        {"colour.svg", "art.svg:29: fill: expected a colour at '#f2c data-show"},
        {"twice.svg", "art.svg:29: the id 'PL_knight_horse' is used twice"},
        {"transform.svg", "art.svg:18: transform: expected a transform with the right number"},
    };
    for (const auto& [name, message] : found) {
        const auto input =
            korvath::read_file(KORVATH_SOURCE_DIR "/tests/fuzz/found/" + std::string(name));
        ASSERT_TRUE(input) << name;
        // The input is copied to art.svg before it is read, hence that name in each message. Only
        // a part has to match, and an input that is accepted gives an empty string, which fails
        // here.
        EXPECT_NE(fuzz::library_input(*input).find(message), std::string::npos) << name;
    }
}

}  // namespace
