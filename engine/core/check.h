// Preconditions of the engine's and the game's contracts, checked in every build.
//
// A broken contract is the caller's mistake, not bad data: it is logged as an error that names
// the function and says how to fix the call, and the function returns what it would return for
// nothing done. Bad data from files goes through Result and LoadError instead.
//
//   void Rigidbody2D::AddForce(Vec2 force) {
//     KAVRO_CHECK(body_, , "AddForce before the body exists: call it from Start or later");
//     ...
//   }
//   GameObject* Scene::Find(std::string_view path) {
//     KAVRO_CHECK(!path.empty(), nullptr, "Find with an empty path: pass \"Parent/Child\"");
//     ...
//   }
#pragma once

#include "engine/core/log.h"

// Returns `retval` (leave it empty in a void function) after logging "[function] message" when
// `cond` does not hold.
#define KAVRO_CHECK(cond, retval, message)                                                   \
  do {                                                                                       \
    if (!(cond)) [[unlikely]] {                                                              \
      ::engine::Log::Error("[{}] precondition '{}' failed: {}", __func__, #cond, (message)); \
      return retval;                                                                         \
    }                                                                                        \
  } while (false)
