/*
 * Reads theme packs from JSON and refuses a bad one before it reaches the caller. Load finds the
 * file, FromJson checks the header, fills the pack through Fields and then checks the values of
 * each theme, and TryLoad turns an exception into a log line and an empty result. ToJson goes
 * through the same Fields, so reading and writing share one list of field names.
 */
#include "game/prefabs/theme_pack.h"

#include <fmt/format.h>

#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/result.h"
#include "engine/render/sand_textures.h"

namespace Kavro {
namespace {

void CheckColor(const engine::Color& c, const std::string& where) {
  const float channels[] = {c.r, c.g, c.b, c.a};
  for (float v : channels) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too;
    // testing v < 0 || v > 1 would let it through.
    if (!(v >= 0 && v <= 1))
      engine::FieldIO::Fail(where, fmt::format("expected colour channels from 0 to 1, found {} "
                                               "(colours are linear, not 0..255)",
                                               v));
  }
}

// `name` must be empty, a generated sand texture (when `sand_allowed`) or a file of the assets.
void CheckAssetName(const std::string& name, bool sand_allowed, const engine::Resources& resources,
                    const std::string& where) {
  if (name.empty()) return;
  // A generated texture needs no file, so it has to be accepted before the lookups below.
  if (sand_allowed && engine::SandTextureNumber(name) != 0) return;
  if (!resources.PathFor(name))
    engine::FieldIO::Fail(where, "'" + name + "' is not a name inside the asset folder");
  if (!resources.Exists(name))
    engine::FieldIO::Fail(where, "no asset file '" + name + "'" +
                                     (sand_allowed ? " (and not a sand texture name)" : ""));
}

void CheckTheme(const Theme& t, const engine::Resources& resources, const std::string& where) {
  CheckColor(t.sandColor, where + ".sandColor");
  CheckColor(t.backgroundColor1, where + ".backgroundColor1");
  CheckColor(t.backgroundColor2, where + ".backgroundColor2");
  CheckColor(t.lightColor, where + ".lightColor");
  CheckColor(t.frameColor, where + ".frameColor");
  CheckAssetName(t.texture, true, resources, where + ".texture");
  CheckAssetName(t.illustration, false, resources, where + ".illustration");
  CheckAssetName(t.background, false, resources, where + ".background");
}

}  // namespace

// The result points into themeList, so changing the list can leave it dangling. Only FromJson
// checks that indices are unique; in a pack filled another way the first match wins.
const Theme* ThemePack::FindTheme(int index) const {
  for (const Theme& t : themeList)
    if (t.index == index) return &t;
  return nullptr;
}

std::string ThemePack::ResourcePath(const std::string& name) {
  return "themes/" + name + ".json";
}

ThemePack ThemePack::FromJson(const engine::Json& doc, const std::string& file,
                              const engine::Resources& resources) {
  engine::JsonFile::RequireHeader(doc, file, kFormat, kVersion);
  ThemePack pack;
  const std::string root = file + ": ThemePack";
  engine::FieldIO io(doc, root, nullptr);
  pack.Fields(io);
  // The game manager picks a theme for every level from this list: an empty one leaves it none.
  if (pack.themeList.empty())
    throw engine::LoadError(
        engine::Error{file, "ThemePack", "themeList", "no theme in the list", "at least one theme"}
            .Text());
  // A stage names its theme by index (FindTheme), so an index picks at most one theme.
  for (size_t i = 0; i < pack.themeList.size(); ++i) {
    const std::string where = root + ".themeList[" + std::to_string(i) + "]";
    // Looks at earlier entries only, so each pair is compared once and the error lands on the
    // later one: indices 0, 3, 0 in otherwise valid themes fail at themeList[2], naming
    // themeList[0].
    for (size_t k = 0; k < i; ++k)
      if (pack.themeList[k].index == pack.themeList[i].index)
        throw engine::LoadError(fmt::format("{}.index: {} is already the index of themeList[{}]",
                                            where, pack.themeList[i].index, k));
    CheckTheme(pack.themeList[i], resources, where);
  }
  return pack;
}

ThemePack ThemePack::Load(const engine::Resources& resources, const std::string& name) {
  const std::string rel = ResourcePath(name);
  const auto path = resources.PathFor(rel);
  if (!path) throw engine::LoadError(rel + ": not a resource name inside the asset folder");
  if (!resources.Exists(rel)) throw engine::LoadError(path->string() + ": no such theme pack");
  return FromJson(resources.LoadJson(rel), path->string(), resources);
}

std::optional<ThemePack> ThemePack::TryLoad(const engine::Resources& resources,
                                            const std::string& name) {
  // Catches every std::exception, not just LoadError, so other standard errors raised while
  // loading also end as an empty result.
  try {
    return Load(resources, name);
  } catch (const std::exception& e) {
    engine::Log::Error("[ThemePack] {}", e.what());
    return std::nullopt;
  }
}

engine::Json ThemePack::ToJson() const {
  engine::Json out = engine::Json::object();
  engine::FieldIO io(out);
  // The cast is needed because one non-const Fields serves both directions; when writing, it must
  // leave the members unchanged.
  const_cast<ThemePack&>(*this).Fields(io);
  // Fields does not cover the header keys, and FromJson requires them, so without these two lines
  // the output could not be read back.
  out["format"] = kFormat;
  out["version"] = kVersion;
  return out;
}

}  // namespace Kavro
