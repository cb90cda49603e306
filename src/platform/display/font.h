#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/path.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace korvath::display {

/// The outlines of one typeface, unhinted. All lengths are for a size of 1.
class font {
public:
    struct glyph {
        path contour;
        double advance = 0;
    };

    /// Opened on first use and kept. Throws `fatal_error` for an unknown name or a missing file.
    static font& named(std::string_view name);

    explicit font(const std::string& file);

    double ascent() const;
    double descent() const;
    const glyph& glyph_of(char32_t character);
    double kerning(char32_t left, char32_t right) const;

private:
    std::shared_ptr<FT_LibraryRec_> m_library;
    std::shared_ptr<FT_FaceRec_> m_face;
    std::map<char32_t, glyph> m_glyphs;
};

}  // namespace korvath::display
