#pragma once
// Clips the drawing of its node's subtree (and what the pointer can reach there) to the node's
// rectangle: the viewport of a scroll area.
#include "engine/component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
