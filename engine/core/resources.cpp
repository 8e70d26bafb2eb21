/*
 * Turns names relative to the asset folder into paths, and loads text, JSON and object templates
 * through them. Each lookup passes through PathFor, which refuses names that could lead out of the
 * folder. Templates are built once and cached by name, while a stack of the names being loaded
 * catches cycles and overlong chains. LoadTemplateOrThrow reports bad content by exception;
 * LoadTemplate logs that and returns null.
 */
#include "engine/core/resources.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/json_file.h"
#include "engine/core/load_limits.h"
#include "engine/core/log.h"
#include "engine/core/result.h"
#include "engine/core/scene_builder.h"

namespace engine {

Resources::Resources(std::filesystem::path root, const TypeRegistry* types)
    : root_(std::move(root)), types_(types) {}

Resources::~Resources() = default;

std::optional<std::filesystem::path> Resources::PathFor(const std::string& relative) const {
  if (relative.empty() || relative.find('\\') != std::string::npos ||
      relative.find('\0') != std::string::npos)
    return std::nullopt;
  std::filesystem::path rel(relative);
  // Joining an absolute path to root_ would replace root_ altogether, so such names are refused
  // before the join.
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
  // Compares whole path components, so "a/../b" is refused but a file called "a..b" is accepted.
  for (auto& part : rel)
    if (part == "..") return std::nullopt;
  return root_ / rel;
}

bool Resources::Exists(const std::string& relative) const {
  auto p = PathFor(relative);
  std::error_code ec;
  // The error_code overload makes a file system error read as false instead of throwing.
  return p && std::filesystem::is_regular_file(*p, ec);
}

std::optional<std::string> Resources::LoadText(const std::string& relative) const {
  auto p = PathFor(relative);
  if (!p) return std::nullopt;
  try {
    return JsonFile::ReadFile(*p);
  } catch (const LoadError&) {
    // A missing file and a refused one look the same to the caller; LoadJson lets the LoadError
    // through instead.
    return std::nullopt;
  }
}

Json Resources::LoadJson(const std::string& relative) const {
  auto p = PathFor(relative);
  if (!p) throw LoadError(relative + ": not a resource name inside the asset folder");
  return JsonFile::Parse(JsonFile::ReadFile(*p), p->string());
}

const GameObject* Resources::LoadTemplateOrThrow(const std::string& name, int depth) {
  // The cache keeps ownership, so callers get a borrowed pointer.
  if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
  const std::string rel = "templates/" + name + ".json";
  const auto path = PathFor(rel);
  std::error_code ec;
  // Something under the name that is not a file (a pipe, a device) is refused by the read below,
  // with its reason, rather than taken for a missing template.
  if (!path || !std::filesystem::exists(*path, ec)) return nullptr;
  const std::string file = path->string();
  // A template that includes itself, directly or through others, would be built forever.
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
    // With A and B loading and A asked for again, the message shows "A -> B -> A".
    std::string chain;
    for (const std::string& step : loading_) chain += step + " -> ";
    throw LoadError(file + ": template: '" + name + "' includes itself (" + chain + name + ")");
  }
  // Checked before this name is pushed, so 32 templates may be open at once and the 33rd is
  // refused.
  if (static_cast<int>(loading_.size()) >= LoadLimits::kTemplateChain) {
    throw LoadError(Error{file,
                          {},
                          "template",
                          fmt::format("'{}' is included through a chain of more than {} templates "
                                      "(from '{}'; the limit of template chains)",
                                      name, LoadLimits::kTemplateChain, loading_.front()),
                          fmt::format("chains of at most {} templates", LoadLimits::kTemplateChain)}
                        .Text());
  }
  // Counts attempts to read a file, including ones that then fail, but not cache hits.
  ++template_file_loads_;
  Json doc = LoadJson(rel);
  JsonFile::RequireHeader(doc, file, "kavro-template", 1);
  loading_.push_back(name);
  // Pops the name on every way out, exceptions included. A name left behind by a failed load would
  // make the next attempt look like a template including itself.
  struct Unwind {
    std::vector<std::string>& stack;
    ~Unwind() { stack.pop_back(); }
  } unwind{loading_};
  if (!doc.contains("root") || !doc["root"].is_object())
    throw LoadError(file + ": root: expected the template's object");
  SceneBuilder builder(file, SceneBuilder::RefBase::TemplateRoot, *types_, this, depth);
  auto root = builder.Build(doc["root"]);
  // References are resolved only once the whole tree exists, so they can point to objects built
  // later.
  builder.ResolveAll({root.get()});
  GameObject* raw = root.get();
  // Stored only after everything succeeded, so a failed template is tried again on the next
  // request. The raw pointer is taken first because the move empties root.
  templates_[name] = std::move(root);
  return raw;
}

const GameObject* Resources::LoadTemplate(const std::string& name) {
  try {
    return LoadTemplateOrThrow(name);
  } catch (const std::exception& e) {
    Log::Error("[Resources] template '{}' not loaded: {}", name, e.what());
    return nullptr;
  }
}

// Pointers returned by earlier template loads must not be used after this.
void Resources::ClearTemplates() {
  templates_.clear();
}

}  // namespace engine
