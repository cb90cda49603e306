#pragma once

#include "platform/display/node.h"

namespace korvath {
class game_scene;
struct placed_item;
}  // namespace korvath

/// What the game adds to the building of a scene: its own kinds of object, and the finishing
/// touches that need the whole level.
namespace korvath::object_factory {

/// Builds the item and adds it to the scene; false if no kind has its prefix. The knight becomes
/// the target of the camera, which must exist, and which joins the scene root with him.
bool create_object(game_scene& scene, const placed_item& item);

/// Puts gems into chests chosen by chance until the level has three, if that can be reached.
void top_up_gems(const display::node& root);

/// Raises the sensors above the scenery, the knight above them, and the hints above all.
void arrange_layers(display::node& root);

}  // namespace korvath::object_factory
