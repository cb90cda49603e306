#pragma once

#include "platform/host/painter/batch.h"
#include "platform/host/painter/cover_map.h"

namespace korvath::host {

/// Paints a stage with OpenGL ES 2, in the context that is current for all of its life:
///
///     draw_list    flattens the tree into quads, asking live_art for pictures of vector art
///     pixel_cache  turns pictures into pixels, ahead of time where the stage announces them
///     cover_map    cuts away what opaque things hide
///     texture_set  holds those in use
///     batch        draws them
class painter {
public:
    /// A `prompt` frame may show a picture of the wrong size rather than wait for the right one.
    enum class timing { prompt, patient };

    /// `natural_scale` is the number of pixels to a unit of art that nothing has scaled. Pictures
    /// with a side longer than `largest_texture` allows are shown smaller and stretched.
    painter(display::stage& stage, double natural_scale,
            int largest_texture = largest_texture_side());

    /// Gives the number of draw calls.
    int paint(timing when = timing::prompt);
    void await_pictures() { m_pixels.await_all(); }
    /// How often a frame wanted a picture that was not made yet, so that it waited for the
    /// pixels or showed another size. What was prepared in time is never missed.
    long pictures_missed() const { return m_missed + m_live_art.stand_ins(); }
    /// What the last `paint` left in the frame buffer.
    display::image read_pixels() const;

private:
    struct piece {
        const quad* item;
        rect part;  ///< Of the quad's box.
    };

    void prepare_picture(const display::picture_ptr& soon);
    void prepare_node(const display::node& soon, display::stage::showing how);
    void cut_hidden_parts();
    void add_piece(const quad& item, const rect& part);
    rect solid_part(const quad& item);
    void upload_pictures();
    double upload_missing();
    void draw_plain(const piece& shown);
    void draw_picture(const piece& shown);
    void tidy_up();

    display::stage& m_stage;
    pixel_cache m_pixels;
    oversize_pictures m_oversize;
    live_art m_live_art;
    draw_list m_list{m_live_art, m_oversize};
    cover_map m_cover;
    std::vector<piece> m_pieces;  // Top first.
    texture_set m_textures;
    batch m_batch;
    long m_frame = 0;
    long m_missed = 0;
    handler<const display::picture_ptr&> m_on_prepare_picture{this, &painter::prepare_picture};
    handler<const display::node&, display::stage::showing> m_on_prepare_node{
        this, &painter::prepare_node};
};

}  // namespace korvath::host
