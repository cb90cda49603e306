#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/node.h"

namespace korvath::display {

struct clip_definition;
struct placed_child;

/// An authored node with numbered frames from 1. Every authored container or marker is a clip,
/// most of them of one frame. A longer one plays and loops, attached or not, until it is stopped.
class clip : public node {
public:
    explicit clip(std::shared_ptr<const clip_definition> definition);

    const std::string& class_name() const override;
    const clip_definition& definition() const { return *m_definition; }

    int total_frames() const;
    int current_frame() const { return m_frame; }
    bool playing() const { return m_on_tick.listening(); }

    /// These four leave nested clips alone.
    void play();
    void stop();
    /// Going to a frame clamps it, builds that frame's children at once and raises its events.
    void goto_and_play(int frame);
    void goto_and_stop(int frame);

    /// An event authored on the frame just entered, by name.
    event<std::string_view> on_frame_event;

private:
    void advance();
    void enter(int frame);
    void arrange(int frame);
    void build(std::size_t index);
    void drop(std::size_t index);

    std::shared_ptr<const clip_definition> m_definition;
    std::vector<node_ptr> m_built;  // By authored child; null while it does not exist.
    int m_frame = 1;
    handler<> m_on_tick;
};

using clip_ptr = std::shared_ptr<clip>;

}  // namespace korvath::display
