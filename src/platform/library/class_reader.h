#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/display/timeline.h"
#include "platform/library/style.h"

namespace korvath::library {

/// Turns elements into drawings and clip definitions. What is used more than once in the same
/// style is read once and shared.
class class_reader {
public:
    explicit class_reader(const source_index& sources) : m_sources(sources) {}

    display::definition_ptr read_class(const element& source, const style& outer = {});

private:
    using items = std::vector<display::drawing::item>;
    template <class T>
    using cache = std::map<pugi::xml_node, std::vector<std::pair<style, T>>>;

    template <class T, class Reader>
    T read_once(cache<T>& known, const element& source, const style& outer, Reader read);

    // Rigid artwork
    void add_artwork(items& target, const element& source, const style& outer);
    items read_content(const element& source, const style& look);
    display::drawing_ptr read_shared_artwork(const element& source, const style& outer);
    display::drawing_ptr read_mask(const element& masked);

    // Children with a life of their own
    bool is_child(const element& source);
    bool is_rigid_inside(const element& source);
    bool holds_class(const element& group);
    std::vector<display::placed_child> read_children(const element& group, const style& look);
    display::placed_child read_child(const element& source, const style& outer);
    void fill_with_artwork(display::placed_child& child, const element& source, const style& look);

    const source_index& m_sources;
    cache<display::definition_ptr> m_classes;
    cache<display::drawing_ptr> m_artwork;
    std::vector<element> m_open;  // What is being read, outermost first.
};

}  // namespace korvath::library
