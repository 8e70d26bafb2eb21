// WWWFormWithChecksum: a request form for the level server, signed with the shared secret of
// NQPostServer when it is sent.
//
// The game fills no form and sends none: LocalDB::SyncSolutions builds an empty one and stops
// there. The fields keep the shape a future server request needs.
#pragma once

#include <string>
#include <utility>

namespace Kavro {

class WWWFormWithChecksum {
 public:
  WWWFormWithChecksum() = default;
  WWWFormWithChecksum(std::string action_in, std::string urlParams_in)
      : urlParams(std::move(urlParams_in)), action(std::move(action_in)) {}

  std::string urlParams;  // the request's URL parameters
  std::string action;     // the server action
};

}  // namespace Kavro
