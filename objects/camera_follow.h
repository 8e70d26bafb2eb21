// MYCAMFOLLOW: the main camera's follow behaviour. It sits disabled on the camera until play
// starts (the game manager enables it); following the lowest sand ball comes with the sand-ball
// run.
#pragma once

#include "game/hooks/level_links.h"

namespace Kavro {

class MYCAMFOLLOW : public CameraFollowLink {
  KAVRO_COMPONENT(MYCAMFOLLOW)
};

}  // namespace Kavro
