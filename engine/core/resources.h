// Resources by name from the asset folder. Names come from data files, so a name is only ever a
// relative path inside the asset folder: ".." parts, absolute paths and backslashes are refused.
//
//   templates   assets/templates/<name>.json    scene-object templates (instantiated as copies)
//   scenes      assets/scenes/<name>.json       one per scene; build indexes in assets/project.json
//   data        assets/data/<name>.json         plain records (theme pack, catalogues)
//   other files assets/<relative path>          textures, sounds, databases
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

class GameObject;
class TypeRegistry;

class Resources {
 public:
  Resources(std::filesystem::path root, const TypeRegistry* types);
  ~Resources();

  const std::filesystem::path& root() const { return root_; }
  // The file for a resource name, or nothing when the name is not a safe relative path.
  std::optional<std::filesystem::path> PathFor(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

  // The template named `name`, loaded on first request and kept; null when there is none or it
  // fails to load (the error is logged with the file, object and field).
  const GameObject* LoadTemplate(const std::string& name);
  // Like LoadTemplate but throws LoadError instead of logging. A template that includes itself
  // (directly or through others) is an error naming the file and the chain of inclusions, and so
  // is a chain longer than LoadLimits::kTemplateChain. `depth` is how many objects the template's
  // root will sit under where it is first included, so a nesting too deep for any copy of it is
  // refused while it is read (see SceneBuilder).
  const GameObject* LoadTemplateOrThrow(const std::string& name, int depth = 0);
  int templateFileLoads() const { return template_file_loads_; }
  void ClearTemplates();

  // Parses a JSON file under the asset folder; throws LoadError naming the file on failure (see
  // JsonFile::ReadFile for the files refused before they are read).
  Json LoadJson(const std::string& relative) const;
  // The text of a file under the asset folder, or nothing when JsonFile::ReadFile refuses it.
  std::optional<std::string> LoadText(const std::string& relative) const;

  // A cache that another engine part keeps beside these resources (meshes, materials, textures):
  // one T per Resources, constructed as T(*this) on first use and dropped with the resources.
  template <class T>
  T& Cache() {
    auto& slot = caches_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>(*this);
    return *static_cast<T*>(slot.get());
  }

 private:
  std::filesystem::path root_;
  const TypeRegistry* types_;
  std::map<std::string, std::unique_ptr<GameObject>> templates_;
  int template_file_loads_ = 0;
  std::vector<std::string> loading_;  // templates being built, outermost first
  std::map<std::type_index, std::shared_ptr<void>> caches_;
};

}  // namespace engine
