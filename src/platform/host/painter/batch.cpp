/*
 * Turns quads into textured triangles and gathers those that can share a draw call. `add` collects
 * vertices while sheet, clipping and filtering agree well enough, and calls `flush` when they do
 * not; `flush` sets the GL state from `m_state` and draws. The last quads stay gathered until the
 * caller flushes. Masks are kept as counts in the stencil buffer. The GL context must be current
 * from construction to destruction.
 */
#include "platform/host/painter/batch.h"

#include <GLES2/gl2.h>

#include <string>

#include "platform/base/error.h"

namespace korvath::host {
namespace {

/// Without a graphics card, filtering costs time for every pixel. Doing it
/// needlessly on this many pixels is dearer than another draw call.
constexpr double AREA_WORTH_A_CALL = 60000;

enum attribute : GLuint { position_attribute, source_attribute, tint_attribute };

// The perspective weight goes out as w: the GPU divides by it and interpolates `v_source` in true
// perspective.
constexpr const char* VERTEX_SHADER = R"(
    attribute vec3 position;
    attribute vec2 source;
    attribute vec4 tint;
    varying vec2 v_source;
    varying vec4 v_tint;
    void main() {
        gl_Position = vec4(position.xy, 0.0, position.z);
        v_source = source;
        v_tint = tint;
    })";

constexpr const char* FRAGMENT_INPUTS = R"(
    #ifdef GL_FRAGMENT_PRECISION_HIGH
    precision highp float;
    #else
    precision mediump float;
    #endif
    uniform sampler2D sheet;
    varying vec2 v_source;
    varying vec4 v_tint;
    )";

// Pictures are uploaded as they lie in memory, blue first.
constexpr const char* COLOUR_SHADER =
    "void main() { gl_FragColor = texture2D(sheet, v_source).bgra * v_tint; }";

// A discarded pixel leaves the stencil as it was, so a mask has a hard edge at an alpha of 0.4.
constexpr const char* MASK_SHADER = R"(
    void main() {
        if (texture2D(sheet, v_source).a < 0.4) discard;
        gl_FragColor = vec4(0.0);
    })";

void attach_shader(GLuint program, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

GLuint make_program(const char* fragment_shader) {
    const GLuint program = glCreateProgram();
    attach_shader(program, GL_VERTEX_SHADER, VERTEX_SHADER);
    attach_shader(program, GL_FRAGMENT_SHADER, std::string(FRAGMENT_INPUTS) + fragment_shader);
    // Locations take effect at the next link, so they are set before it. Both programs use the
    // same numbers and can share the vertex arrays.
    glBindAttribLocation(program, position_attribute, "position");
    glBindAttribLocation(program, source_attribute, "source");
    glBindAttribLocation(program, tint_attribute, "tint");
    glLinkProgram(program);
    // A shader that failed to compile makes the link fail too, so this one check covers both.
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;
    char log[512] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    throw fatal_error(std::string("the display's driver refuses a shader: ") + log);
}

void set_enabled(GLenum feature, bool on) {
    on ? glEnable(feature) : glDisable(feature);
}

// Orange 0xFF8000 at alpha 0.5 becomes 128, 64, 0, 128. Alpha must lie in 0 to 1 for the results
// to fit a byte.
std::array<std::uint8_t, 4> premultiplied(const display::color& tint) {
    const auto scaled = [&](std::uint32_t channel) {
        return static_cast<std::uint8_t>((channel & 0xFF) * tint.alpha + 0.5);
    };
    return {scaled(tint.rgb >> 16), scaled(tint.rgb >> 8), scaled(tint.rgb), scaled(0xFF)};
}

/// For a quad that does not ask for it: its area, or beyond any price if it would look different.
double cost_of_filtering(const quad& item, const rect& part) {
    return item.placing == quad::fit::exact ? part.width * part.height : HUGE_VAL;
}

/// An exact quad comes cut to its scissor already, so a wider one does as well.
bool clips_alike(const quad& item, clipping other) {
    // A gathered scissor from 0 to 640, cut by the item's 100 to 200, is 100 to 200 again, so the
    // quad can join. Masks and purpose must still be equal.
    if (item.placing == quad::fit::exact)
        other.scissor = other.scissor.intersected(item.clip.scissor);
    return other == item.clip;
}

vec2 corner_of(const rect& box, vec2 share) {
    return {box.x + box.width * share.x, box.y + box.height * share.y};
}

}  // namespace

batch::batch(vec2 screen_size)
    : m_screen_size(screen_size),
      m_colour_program(make_program(COLOUR_SHADER)),
      m_mask_program(make_program(MASK_SHADER)) {
    glReleaseShaderCompiler();  // It may hold several megabytes.
    for (const GLuint each : {position_attribute, source_attribute, tint_attribute}) {
        glEnableVertexAttribArray(each);
    }
    // For premultiplied colours. It is set once and not per frame, so other code on this context
    // must leave it alone.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DITHER);
    glViewport(0, 0, static_cast<int>(screen_size.x), static_cast<int>(screen_size.y));
}

batch::~batch() {
    glDeleteProgram(m_colour_program);
    glDeleteProgram(m_mask_program);
}

void batch::begin_frame() {
    m_draw_calls = 0;
    // `glClear` obeys the scissor, which would otherwise still be that of the last batch.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void batch::add(const quad& item, const rect& part, const rect& source, const state& wanted) {
    const double cost = cost_of_filtering(item, part);
    // This comes before `m_state` changes, as `flush` draws the gathered quads with it.
    if (!can_join(wanted, cost) || !clips_alike(item, m_state.clip)) flush();
    if (m_vertices.empty()) m_state = wanted;
    m_state.smooth |= wanted.smooth;
    m_state.blended |= wanted.blended;
    m_cost_of_filtering += cost;

    const auto tint = premultiplied(item.tint);
    const vec2 sheet_size = wanted.sheet->size();
    for (const vec2 corner : {vec2{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}}) {
        const display::vec3 p = item.to_screen.apply(corner_of(part, corner));
        const vec2 from = corner_of(source, corner);
        // On a screen 640 wide, x = 640 with weight 2 is seen at 320: 2 * 640 / 640 - 2 = 0, the
        // middle. Y is negated because GL counts upwards.
        m_vertices.push_back(
            {{static_cast<float>(2 * p.x / m_screen_size.x - p.z),
              static_cast<float>(p.z - 2 * p.y / m_screen_size.y), static_cast<float>(p.z)},
             {static_cast<float>(from.x / sheet_size.x), static_cast<float>(from.y / sheet_size.y)},
             tint});
    }
}

/// Filtering changes nothing in an exact quad, so small ones need not part from filtered ones.
bool batch::can_join(const state& wanted, double cost) const {
    // A filtered quad can join one unfiltered exact quad of 200 by 200 (40000), but not two
    // (80000).
    if (wanted.sheet != m_state.sheet) return false;
    if (wanted.smooth == m_state.smooth) return true;
    return (wanted.smooth ? m_cost_of_filtering : cost) < AREA_WORTH_A_CALL;
}

void batch::flush() {
    if (m_vertices.empty()) return;
    m_state.sheet->bind(m_state.smooth);
    set_enabled(GL_BLEND, m_state.blended);
    apply_clipping();
    // The pointers lead into `m_vertices` itself, so they are set anew for each call, and the
    // vector is cleared after drawing.
    const vertex& first = m_vertices.front();
    glVertexAttribPointer(position_attribute, 3, GL_FLOAT, false, sizeof first, &first.position);
    glVertexAttribPointer(source_attribute, 2, GL_FLOAT, false, sizeof first, &first.source);
    glVertexAttribPointer(tint_attribute, 4, GL_UNSIGNED_BYTE, true, sizeof first, &first.tint);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(m_vertices.size()));
    ++m_draw_calls;
    m_vertices.clear();
    m_cost_of_filtering = 0;
}

/// The stencil counts the masks that each pixel lies in. A mask's own colour is transparent.
void batch::apply_clipping() const {
    using enum clipping::purpose;
    const auto& [scissor, masks, use] = m_state.clip;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<int>(scissor.x), static_cast<int>(m_screen_size.y - scissor.bottom()),
              static_cast<int>(scissor.width), static_cast<int>(scissor.height));
    glUseProgram(use == colour ? m_colour_program : m_mask_program);
    // Opening and closing a mask need the test on even at a count of 0, since GL leaves the
    // stencil unchanged without it.
    set_enabled(GL_STENCIL_TEST, masks > 0 || use != colour);
    // Opening at depth 0 passes where the count is 0 and raises it to 1, so overlapping quads of
    // one mask count once. Content then passes at 1, and closing passes at 1 and lowers it to 0.
    glStencilFunc(GL_EQUAL, masks, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, use == colour ? GL_KEEP : use == open_mask ? GL_INCR : GL_DECR);
}

}  // namespace korvath::host
