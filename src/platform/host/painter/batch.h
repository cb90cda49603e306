#pragma once

#include <array>
#include <vector>

#include "platform/host/painter/draw_list.h"
#include "platform/host/painter/textures.h"

namespace korvath::host {

/// Gathers quads for as long as one draw call can take them.
class batch {
public:
    /// What all the quads of one call share.
    struct state {
        texture* sheet = nullptr;
        clipping clip;
        bool smooth = false;
        bool blended = true;
    };

    explicit batch(vec2 screen_size);
    ~batch();
    batch(const batch&) = delete;
    batch& operator=(const batch&) = delete;

    /// Clears the screen to black.
    void begin_frame();
    /// Draws `part` of the quad's box from the pixels `source` of the sheet.
    void add(const quad& item, const rect& part, const rect& source, const state& wanted);
    void flush();
    int draw_calls() const { return m_draw_calls; }

private:
    struct vertex {
        std::array<float, 3> position;  ///< x, y and the perspective weight.
        std::array<float, 2> source;
        std::array<std::uint8_t, 4> tint;
    };

    bool can_join(const state& wanted, double cost) const;
    void apply_clipping() const;

    vec2 m_screen_size;
    unsigned m_colour_program;
    unsigned m_mask_program;
    state m_state;
    std::vector<vertex> m_vertices;
    double m_cost_of_filtering = 0;  // Of the gathered quads.
    int m_draw_calls = 0;
};

}  // namespace korvath::host
