// Material: how a renderer draws, for the front end: a shader name and named properties
// (colours, textures, floats), such as "_Color", "_MainTex" or "_EmissionColor".
//
// Materials are shared between renderers (std::shared_ptr); a renderer's material() gives it a
// copy of its own (see renderer.h). Make materials with std::make_shared so that copies of a scene
// object can keep referring to the same one. Files: assets/materials/<name>.json in the
// "kavro-material" format, read by RenderAssets (render_assets.h).
//
// A property that was never set reads as its default: colours clear (0, 0, 0, 0), floats 0,
// textures null; only "_Color" starts out set, to white.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture2d.h"

namespace engine {

// The render queue of opaque geometry; lower queues draw first.
inline constexpr int kRenderQueueGeometry = 2000;
inline constexpr int kRenderQueueTransparent = 3000;

class Material : public Object, public std::enable_shared_from_this<Material> {
 public:
  // The shaders the front ends draw: lit "Standard", additive "Particles", the two-colour
  // backdrop "Gradient" and the soil's "Sand". A material file naming another is refused.
  static constexpr std::array<std::string_view, 4> kShaders{"Standard", "Particles", "Gradient",
                                                            "Sand"};
  static bool IsKnownShader(std::string_view name);
  // The shader names as one line for a message: "Standard, Particles, Gradient, Sand".
  static std::string ShaderList();

  explicit Material(std::string shader = "Standard");
  // A copy with the same shader and properties (a new material with its own id).
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string s);

  void SetColor(const std::string& property, Color c);
  Color GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }

  void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
  std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
  bool HasTexture(const std::string& property) const { return textures_.count(property) != 0; }

  void SetFloat(const std::string& property, float v);
  float GetFloat(const std::string& property) const;
  bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }

  // Shortcuts for "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

  // -1 means "the shader's own queue", which the front end takes as kRenderQueueGeometry.
  int renderQueue() const { return render_queue_; }
  void SetRenderQueue(int q);

  // Takes over every property of `other` (not its name or shader).
  void CopyPropertiesFrom(const Material& other);

  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const { return textures_; }
  const std::map<std::string, float>& floats() const { return floats_; }
  uint64_t version() const { return version_; }

 private:
  std::string name_;
  std::string shader_;
  std::map<std::string, Color> colors_;
  std::map<std::string, std::shared_ptr<Texture2D>> textures_;
  std::map<std::string, float> floats_;
  int render_queue_ = -1;
  uint64_t version_ = 1;
};

// Per-renderer overrides of material properties that leave the material itself shared (a
// backdrop's gradient colours, for instance). Renderer::SetPropertyBlock copies it.
class MaterialPropertyBlock {
 public:
  void SetColor(const std::string& property, Color c) { colors_[property] = c; }
  void SetFloat(const std::string& property, float v) { floats_[property] = v; }
  void SetTexture(const std::string& property, std::shared_ptr<Texture2D> t) {
    textures_[property] = std::move(t);
  }
  // Clear (0, 0, 0, 0), 0 and null for properties the block does not set.
  Color GetColor(const std::string& property) const;
  float GetFloat(const std::string& property) const;
  std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
  bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
  bool isEmpty() const { return colors_.empty() && floats_.empty() && textures_.empty(); }
  void Clear();

  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const { return textures_; }

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::shared_ptr<Texture2D>> textures_;
};

}  // namespace engine
