/*
 * Walks the provider files in a fixed order, turns each stored record into one JSON line and
 * counts it.
 */
#include "services/analytics/analytics_dump.h"

#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "services/analytics/provider_sink.h"

namespace Kavro {
namespace {

std::string UtcText(int64_t ms) {
  const std::time_t s = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&s, &tm);
  // The remainder gives the milliseconds: 1234 ms is second 1 with the suffix .234.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                     tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms % 1000);
}

}  // namespace

int DumpAnalytics(const std::filesystem::path& userdir, std::ostream& out) {
  int count = 0;
  for (const char* provider : {"firebase", "facebook", "appsflyer"}) {
    const auto file = userdir / (std::string("analytics_") + provider + ".sqlite");
    for (const SinkRecord& r : ProviderSink::ReadAll(file)) {
      nlohmann::ordered_json line;
      line["provider"] = provider;
      line["kind"] = r.kind;
      line["name"] = r.name;
      // Parsed without exceptions: text that is not JSON comes back discarded and is then written
      // as a plain string, so the record still appears.
      line["params"] = nlohmann::json::parse(r.params, nullptr, false);
      if (line["params"].is_discarded()) line["params"] = r.params;
      line["time"] = UtcText(r.timeMs);
      // Invalid UTF-8 is replaced here, since the default handler would throw and end the dump.
      out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
      ++count;
    }
  }
  return count;
}

}  // namespace Kavro
