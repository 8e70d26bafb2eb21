/*
 * Turns asset names into shared textures, materials, meshes and sprites, keeping each in a map by
 * name so that a later request gives the same object. The OrThrow loaders do the work and report
 * trouble as LoadError; the plain loaders wrap them, log the error and return null. Materials and
 * sprites fetch their pictures through LoadTextureOrThrow, so they share textures. An asset enters
 * its map only once it is complete, so a failed load is tried again on the next request, though
 * textures loaded on the way stay cached.
 */
#include "engine/render/render_assets.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/sand_textures.h"

namespace engine {

namespace {

// Finds the name by comparing pointers, one entry after another. An asset stored under two names
// gives the one that sorts first; null or an asset not in the map gives an empty string.
template <class T>
std::string NameIn(const std::map<std::string, std::shared_ptr<T>>& map, const T* asset) {
  if (!asset) return {};
  for (const auto& [name, a] : map)
    if (a.get() == asset) return name;
  return {};
}

// The return type is taken from the loader, so the nullptr below becomes an empty shared_ptr of
// the right kind. Exceptions that are not a LoadError pass through to the caller.
template <class F>
auto Logged(const char* what, const std::string& name, F&& load) -> decltype(load()) {
  try {
    return load();
  } catch (const LoadError& e) {
    Log::Error("[RenderAssets] {} '{}' not loaded: {}", what, name, e.what());
    return nullptr;
  }
}

Color ReadColor(const Json& j, const std::string& where) {
  Color c;
  // Three numbers mean an opaque colour: [1, 0.5, 0] reads as (1, 0.5, 0, 1). Other input goes to
  // the four-number read. Both fill the colour through &c.r, which needs r, g, b and a to lie next
  // to each other in that order.
  if (j.is_array() && j.size() == 3) {
    detail::ReadFloats(j, &c.r, 3, where);
    c.a = 1;
  } else {
    detail::ReadFloats(j, &c.r, 4, where);
  }
  // The test is written as a negation so that NaN, which fails both comparisons, is refused too.
  for (float v : {c.r, c.g, c.b, c.a})
    if (!(v >= 0 && v <= 1))
      FieldIO::Fail(where, fmt::format("a colour channel of {} (accepted: channels from 0 to 1, "
                                       "colours are linear)",
                                       v));
  return c;
}

// Width and height from a PNG file's header (the IHDR chunk leads every PNG), for the blank
// stand-in when no decoder is installed.
bool PngSize(const std::filesystem::path& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // width at offset 16 and height at 20, 4 bytes each.
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, head) || std::string(head + 12, head + 16) != "IHDR")
    return false;
  // PNG numbers are stored high byte first: 0, 0, 1, 0 gives 256. Bytes are widened to uint32_t
  // before shifting, because a byte of 128 or more shifted by 24 as an int would reach the sign
  // bit.
  auto be32 = [&](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
           (uint32_t{head[at + 2]} << 8) | head[at + 3];
  };
  const uint32_t uw = be32(16), uh = be32(20);
  // The range is checked before the conversion to int, and w and h are written only on success.
  if (uw == 0 || uh == 0 || uw > Texture2D::kMaxSide || uh > Texture2D::kMaxSide) return false;
  w = static_cast<int>(uw);
  h = static_cast<int>(uh);
  return true;
}

// A side that is not given counts as 0, so a settings file may name only the sides it needs.
float InsetOf(const Json& insets, const char* key, const std::string& file) {
  if (!insets.contains(key)) return 0;
  const Json& v = insets[key];
  if (!v.is_number() || v.get<float>() < 0)
    throw LoadError(file + ": insets." + key + ": expected a number of pixels, 0 or more");
  return v.get<float>();
}

}  // namespace

RenderAssets* RenderAssets::Current() {
  Engine* e = Engine::Current();
  return e ? &e->resources().Cache<RenderAssets>() : nullptr;
}

std::shared_ptr<Texture2D> RenderAssets::LoadTextureOrThrow(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  // A sand texture is drawn art where the assets have it (textures/SandColor/N.png) and images
  // can be decoded, else made.
  const int sand = SandTextureNumber(name);
  const bool drawn = decoder_ && resources_.Exists("textures/" + name + ".png");
  auto t = sand != 0 && !drawn ? GenerateSandTexture(sand) : LoadImageOrThrow(name);
  textures_[name] = t;
  return t;
}

std::shared_ptr<Texture2D> RenderAssets::LoadImageOrThrow(const std::string& name) {
  const std::string rel = "textures/" + name + ".png";
  // Names stay inside the texture folder: a data file cannot point the loader elsewhere.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
    throw LoadError("texture '" + name + "': no such texture");
  const auto path = resources_.PathFor(rel);
  if (!path || !std::filesystem::is_regular_file(*path))
    throw LoadError("texture '" + name + "': no such texture (looked for " + rel + ")");
  int w = 0, h = 0;
  if (!PngSize(*path, w, h)) throw LoadError(path->string() + ": not a PNG image");
  if (!decoder_) return std::make_shared<Texture2D>(name, w, h, Color32{255, 255, 255, 255});
  // The file is decoded when something first draws the texture; until then only its header has
  // been read. A file that turns out to be broken then is logged with its name and drawn white.
  auto source = [decoder = decoder_, file = *path, w, h]() -> std::vector<uint8_t> {
    std::string error;
    std::optional<DecodedImage> image = decoder(file, error);
    // The Texture2D was already given w and h from the header, so pixels of another size would not
    // match it, and the row copy below would read wrong offsets.
    if (!image || image->width != w || image->height != h ||
        image->rgba.size() != static_cast<size_t>(w) * h * 4) {
      Log::Error("{}: {}", file.string(),
                 !image ? (error.empty() ? "cannot be decoded" : error)
                        : std::string("decoded to another size than its header gives"));
      return std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255);
    }
    // Files run top row first; textures bottom row first.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> flipped(image->rgba.size());
    // With h = 3, texture row 0 takes file row 2, row 1 takes row 1 and row 2 takes row 0.
    for (int y = 0; y < h; ++y)
      std::copy_n(image->rgba.data() + static_cast<size_t>(h - 1 - y) * row, row,
                  flipped.data() + static_cast<size_t>(y) * row);
    return flipped;
  };
  // The source holds its own copies of the path and size, because it can run long after this
  // function has returned.
  return std::make_shared<Texture2D>(name, w, h, Texture2D::PixelSource(std::move(source)));
}

std::shared_ptr<Material> RenderAssets::LoadMaterialOrThrow(const std::string& name) {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  const std::string rel = "materials/" + name + ".json";
  const Json doc = resources_.LoadJson(rel);  // names the file when it is missing or broken
  const std::string file = resources_.PathFor(rel)->string();
  JsonFile::RequireHeader(doc, file, "kavro-material", 1);

  // Keys missing from the file keep the constructor's values: shader "Standard", "_Color" white
  // and render queue -1.
  auto m = std::make_shared<Material>();
  m->SetName(name);
  if (doc.contains("shader")) {
    if (!doc["shader"].is_string()) throw LoadError(file + ": shader: expected a string");
    const std::string shader = doc["shader"].get<std::string>();
    if (!Material::IsKnownShader(shader))
      throw LoadError(file + ": shader: unknown shader '" + shader +
                      "' (accepted: " + Material::ShaderList() + ")");
    m->SetShader(shader);
  }
  if (doc.contains("renderQueue")) {
    if (!doc["renderQueue"].is_number_integer())
      throw LoadError(file + ": renderQueue: expected an integer");
    m->SetRenderQueue(detail::NumberAs<int>(doc["renderQueue"], file + ": renderQueue"));
  }
  // Returns null for an absent section, so its loop is skipped. The pointer leads into doc, which
  // must stay alive and unchanged while it is used.
  auto section = [&](const char* key) -> const Json* {
    if (!doc.contains(key)) return nullptr;
    if (!doc[key].is_object()) throw LoadError(file + ": " + key + ": expected an object");
    return &doc[key];
  };
  if (const Json* colors = section("colors"))
    for (const auto& [prop, value] : colors->items())
      m->SetColor(prop, ReadColor(value, file + ": colors." + prop));
  if (const Json* floats = section("floats"))
    for (const auto& [prop, value] : floats->items()) {
      if (!value.is_number()) throw LoadError(file + ": floats." + prop + ": expected a number");
      m->SetFloat(prop, detail::NumberAs<float>(value, file + ": floats." + prop));
    }
  if (const Json* textures = section("textures"))
    for (const auto& [prop, value] : textures->items()) {
      const std::string where = file + ": textures." + prop;
      if (value.is_null()) {
        m->SetTexture(prop, nullptr);
        continue;
      }
      if (!value.is_string()) throw LoadError(where + ": expected a texture name or null");
      // The error is thrown again with the material file and property in front; the texture's own
      // message would not tell which material asked for it.
      try {
        m->SetTexture(prop, LoadTextureOrThrow(value.get<std::string>()));
      } catch (const LoadError& e) {
        throw LoadError(where + ": " + e.what());
      }
    }
  materials_[name] = m;
  return m;
}

std::shared_ptr<Mesh> RenderAssets::LoadMeshOrThrow(const std::string& name) {
  // The map is looked at before the built-ins, so a mesh registered as "Quad" through AddMesh
  // takes the place of the built-in one.
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  auto m = MakePrimitiveMesh(name);
  if (!m) throw LoadError("mesh '" + name + "': no such mesh (built in: Quad, Cube, Sphere)");
  meshes_[name] = m;
  return m;
}

std::shared_ptr<Sprite> RenderAssets::LoadSpriteOrThrow(const std::string& name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  auto s = Sprite::Create(LoadTextureOrThrow(name));
  s->name = name;
  const std::string rel = "textures/" + name + ".json";
  // The settings file beside the picture is optional; without it the sprite stays as
  // Sprite::Create made it, apart from its name.
  if (resources_.Exists(rel)) {
    const Json doc = resources_.LoadJson(rel);
    const std::string file = resources_.PathFor(rel)->string();
    if (doc.contains("insets")) {
      const Json& in = doc["insets"];
      if (!in.is_object()) throw LoadError(file + ": insets: expected an object");
      // The values are positional, left, bottom, right, top; swapping two would still compile.
      s->border = {InsetOf(in, "left", file), InsetOf(in, "bottom", file),
                   InsetOf(in, "right", file), InsetOf(in, "top", file)};
    }
    if (doc.contains("pixelsPerUnit")) {
      const Json& ppu = doc["pixelsPerUnit"];
      if (!ppu.is_number() || ppu.get<float>() <= 0)
        throw LoadError(file + ": pixelsPerUnit: expected a number above 0");
      s->pixelsPerUnit = ppu.get<float>();
    }
    if (doc.contains("pivot")) detail::ReadFloats(doc["pivot"], &s->pivot.x, 2, file + ": pivot");
    if (doc.contains("pressedImage")) {
      const Json& p = doc["pressedImage"];
      // The pressed image is looked up in the sprite's own folder: "ui/button" gives "ui/", and a
      // name without a slash gives an empty folder.
      const std::string folder = name.rfind('/') == std::string::npos
                                     ? std::string()
                                     : name.substr(0, name.rfind('/') + 1);
      std::string image = p.is_string() ? p.get<std::string>() : std::string();
      // For "ui/button", both "down.png" and "down" lead to the texture "ui/down". A value that is
      // not a string has become empty above and is refused below, as is an image that names the
      // sprite itself.
      if (image.size() > 4 && image.ends_with(".png")) image.resize(image.size() - 4);
      if (image.empty() || folder + image == name)
        throw LoadError(file + ": pressedImage: expected another image's file name");
      // Built straight from its texture, so a settings file of its own is not read and it is not
      // entered in sprites_, where NameOf looks. The insets must have been read by now, because
      // the border is copied from s.
      auto pressed = Sprite::Create(LoadTextureOrThrow(folder + image));
      pressed->name = folder + image;
      pressed->border = s->border;
      s->pressed = pressed;
      // Read only when there is a pressedImage; a missing offset counts as 0.
      const Json& off = doc.value("pressedOffsetY", Json(0));
      if (!off.is_number()) throw LoadError(file + ": pressedOffsetY: expected a number");
      s->pressedOffset = off.get<float>();
    }
  }
  sprites_[name] = s;
  return s;
}

std::shared_ptr<Texture2D> RenderAssets::LoadTexture(const std::string& name) {
  return Logged("texture", name, [&] { return LoadTextureOrThrow(name); });
}
std::shared_ptr<Material> RenderAssets::LoadMaterial(const std::string& name) {
  return Logged("material", name, [&] { return LoadMaterialOrThrow(name); });
}
std::shared_ptr<Mesh> RenderAssets::LoadMesh(const std::string& name) {
  return Logged("mesh", name, [&] { return LoadMeshOrThrow(name); });
}
std::shared_ptr<Sprite> RenderAssets::LoadSprite(const std::string& name) {
  return Logged("sprite", name, [&] { return LoadSpriteOrThrow(name); });
}

// Affects later lookups only: a material that already holds the old texture keeps it.
void RenderAssets::AddTexture(const std::string& name, std::shared_ptr<Texture2D> asset) {
  textures_[name] = std::move(asset);
  sprites_.erase(name);  // a sprite of the old picture would outlive it
}
void RenderAssets::AddMaterial(const std::string& name, std::shared_ptr<Material> asset) {
  materials_[name] = std::move(asset);
}
void RenderAssets::AddMesh(const std::string& name, std::shared_ptr<Mesh> asset) {
  meshes_[name] = std::move(asset);
}

// Once AddTexture has replaced an entry, the old texture no longer has a name here and gives an
// empty string, unless it is also stored under another name.
std::string RenderAssets::NameOf(const Texture2D* t) const {
  return NameIn(textures_, t);
}
std::string RenderAssets::NameOf(const Material* m) const {
  return NameIn(materials_, m);
}
std::string RenderAssets::NameOf(const Mesh* m) const {
  return NameIn(meshes_, m);
}
std::string RenderAssets::NameOf(const Sprite* s) const {
  return NameIn(sprites_, s);
}

}  // namespace engine
