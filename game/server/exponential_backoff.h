// ExponentialBackoff: the retry component of server requests. Nothing is ever sent, so there is
// nothing to retry; the component exists so scenes that carry it load.
#pragma once

#include "engine/core/component.h"

namespace Kavro {

class ExponentialBackoff : public engine::Component {
  KAVRO_COMPONENT(ExponentialBackoff)
};

}  // namespace Kavro
