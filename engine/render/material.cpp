/*
 * Stores colours, textures and floats in one map per kind, both for a shared material and for a
 * per-renderer block of overrides. Material's setters here bump version_ even when the new value
 * equals the old one, so comparing versions reveals that something was written; the block has no
 * such counter. Getters use find rather than operator[], so reading an unset property gives its
 * default without adding an entry.
 */
#include "engine/render/material.h"

namespace engine {

bool Material::IsKnownShader(std::string_view name) {
  for (std::string_view known : kShaders)
    if (known == name) return true;
  return false;
}

std::string Material::ShaderList() {
  std::string out;
  for (std::string_view known : kShaders) out += (out.empty() ? "" : ", ") + std::string(known);
  return out;
}

Material::Material(std::string shader) : shader_(std::move(shader)) {
  colors_["_Color"] = Color::White();
}

// version_ is left out on purpose of the list, so a copy counts from 1 again. Textures are shared
// with the source, since only their pointers are copied.
Material::Material(const Material& other)
    : Object(),
      std::enable_shared_from_this<Material>(),
      name_(other.name_),
      shader_(other.shader_),
      colors_(other.colors_),
      textures_(other.textures_),
      floats_(other.floats_),
      render_queue_(other.render_queue_) {}

void Material::SetShader(std::string s) {
  shader_ = std::move(s);
  ++version_;
}

void Material::SetColor(const std::string& property, Color c) {
  colors_[property] = c;
  ++version_;
}

Color Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::Clear() : it->second;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
  // A null texture is stored like any other, so HasTexture is then true although GetTexture gives
  // null.
  textures_[property] = std::move(texture);
  ++version_;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetFloat(const std::string& property, float v) {
  floats_[property] = v;
  ++version_;
}

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetRenderQueue(int q) {
  render_queue_ = q;
  ++version_;
}

// The maps are replaced, not merged: a float that only this material had is gone afterwards.
void Material::CopyPropertiesFrom(const Material& other) {
  if (&other == this) return;
  colors_ = other.colors_;
  textures_ = other.textures_;
  floats_ = other.floats_;
  render_queue_ = other.render_queue_;
  ++version_;
}

Color MaterialPropertyBlock::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::Clear() : it->second;
}

float MaterialPropertyBlock::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture2D> MaterialPropertyBlock::GetTexture(const std::string& property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

void MaterialPropertyBlock::Clear() {
  colors_.clear();
  floats_.clear();
  textures_.clear();
}

}  // namespace engine
