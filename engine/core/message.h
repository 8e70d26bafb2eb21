// Argument of a broadcast message: one typed value, or none.
#pragma once

#include <string>
#include <variant>

#include "engine/core/math.h"

namespace engine {

class Component;
class GameObject;

using MessageArg =
    std::variant<std::monostate, bool, int, float, std::string, Vec3, Component*, GameObject*>;

}  // namespace engine
