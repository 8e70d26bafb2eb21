// The stored analytics of a user folder, one JSON object a line, oldest first within each
// provider (firebase, facebook, appsflyer): {"provider", "kind", "name", "params", "time"}, the
// time as UTC "yyyy-MM-ddTHH:mm:ss.mmmZ". What `kavro --analytics-dump` prints.
#pragma once

#include <filesystem>
#include <ostream>

namespace Kavro {

// Writes the lines; returns how many records there were.
int DumpAnalytics(const std::filesystem::path& userdir, std::ostream& out);

}  // namespace Kavro
