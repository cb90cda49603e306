/*
 * Opens typefaces with FreeType and turns characters into contours and metrics for a size of 1. A
 * name leads to a file, the file is searched for below the font folder, and the opened font is
 * then kept for later calls. Glyphs are traced from font units when first asked for and cached in
 * their font.
 */
#include "platform/display/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <filesystem>

#include "platform/base/error.h"

namespace korvath::display {
namespace {

constexpr std::string_view FONT_FOLDER = "/usr/share/fonts";
constexpr std::pair<std::string_view, std::string_view> FONT_FILES[] = {
    {"game_font", "Berenika-Bold.ttf"},
    {"info_font", "AndikaNewBasic-B.ttf"},
    {"inf_game_font", "AndikaNewBasic-B.ttf"},
};

/// Systems differ in the folders that they sort their fonts into.
std::string find_font(std::string_view file) {
    namespace fs = std::filesystem;
    // Given an error code, a missing folder makes an empty walk instead of an exception, so the
    // search still ends in the `fatal_error` below.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(
             FONT_FOLDER, fs::directory_options::skip_permission_denied, ignored)) {
        if (entry.path().filename() == file) return entry.path();
    }
    throw fatal_error("the font " + std::string(file) + " is not in " + std::string(FONT_FOLDER));
}

path trace(FT_Outline& source) {
    static constexpr auto point = [](const FT_Vector* p) {
        return vec2{static_cast<double>(p->x), static_cast<double>(p->y)};
    };
    static constexpr auto contour = [](void* user) -> path& { return *static_cast<path*>(user); };
    // Zeroed because FreeType also reads `shift` and `delta` from it, which would alter the
    // coordinates.
    FT_Outline_Funcs pen{};
    pen.move_to = [](const FT_Vector* to, void* user) {
        // FreeType reports no end of a contour, so each new one closes the one before, and `trace`
        // closes the last.
        if (!contour(user).points().empty()) contour(user).close();
        contour(user).move_to(point(to));
        return 0;
    };
    pen.line_to = [](const FT_Vector* to, void* user) {
        contour(user).line_to(point(to));
        return 0;
    };
    pen.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
        // FreeType passes only the control and the end; the start is the last point stored.
        contour(user).quadratic_to(contour(user).points().back(), point(control), point(to));
        return 0;
    };
    pen.cubic_to = [](const FT_Vector* a, const FT_Vector* b, const FT_Vector* to, void* user) {
        contour(user).curve_to(point(a), point(b), point(to));
        return 0;
    };

    path result;
    FT_Outline_Decompose(&source, &pen, &result);
    if (!result.points().empty()) result.close();
    return result;
}

}  // namespace

font& font::named(std::string_view name) {
    // Keyed by file, so two names for one file share a font and its glyphs. References stay valid
    // because a map does not move its entries.
    static std::map<std::string_view, font> opened;
    for (const auto& [known, file] : FONT_FILES) {
        if (known != name) continue;
        if (!opened.contains(file)) opened.try_emplace(file, find_font(file));
        return opened.at(file);
    }
    throw fatal_error("unknown font '" + std::string(name) + "'");
}

font::font(const std::string& file) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw fatal_error("cannot start FreeType");
    // Owned before the face is opened, so a throw below still frees it. `m_face` is declared later
    // and thus released first, as FreeType needs.
    m_library = {library, FT_Done_FreeType};
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        throw fatal_error("cannot open the font " + file);
    }
    m_face = {face, FT_Done_Face};
}

double font::ascent() const {
    return static_cast<double>(m_face->ascender) / m_face->units_per_EM;
}

double font::descent() const {
    // FreeType gives depths below the baseline as negative: -512 of 2048 units becomes 0.25.
    return static_cast<double>(-m_face->descender) / m_face->units_per_EM;
}

const font::glyph& font::glyph_of(char32_t character) {
    // The entry is made before loading, so a character that fails to load stays an empty glyph
    // with no advance and is not tried again.
    const auto [entry, is_new] = m_glyphs.try_emplace(character);
    if (is_new && FT_Load_Char(m_face.get(), character, FT_LOAD_NO_SCALE) == 0) {
        const double unit = 1.0 / m_face->units_per_EM;
        // Fonts measure y upwards, the display downwards: 1024 of 2048 units above the baseline
        // becomes -0.5.
        entry->second.contour.append(trace(m_face->glyph->outline), matrix::scaling(unit, -unit));
        entry->second.advance = m_face->glyph->advance.x * unit;
    }
    return entry->second;
}

double font::kerning(char32_t left, char32_t right) const {
    FT_Vector shift{};
    FT_Get_Kerning(m_face.get(), FT_Get_Char_Index(m_face.get(), left),
                   FT_Get_Char_Index(m_face.get(), right), FT_KERNING_UNSCALED, &shift);
    return static_cast<double>(shift.x) / m_face->units_per_EM;
}

}  // namespace korvath::display
