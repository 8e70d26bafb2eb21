// NQPostServerNoChksum: the poster for requests that carry no checksum. It has no state and no
// operation; nothing in the game posts through it.
#pragma once

namespace Kavro {

class NQPostServerNoChksum {
 public:
  NQPostServerNoChksum() = default;
};

}  // namespace Kavro
