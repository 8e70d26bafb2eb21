// Test behaviours shared by the engine and layer tests: a Recorder that writes every lifecycle
// call it receives into one journal, so a test can check the order across objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace testing_support {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Lines of the journal that end with `.hook`, in order.
inline std::vector<std::string> JournalOf(const std::string& hook) {
  std::vector<std::string> out;
  for (auto& line : Journal())
    if (line.size() > hook.size() + 1 &&
        line.compare(line.size() - hook.size(), hook.size(), hook) == 0 &&
        line[line.size() - hook.size() - 1] == '.')
      out.push_back(line);
  return out;
}

inline int IndexOf(const std::string& line) {
  auto& j = Journal();
  for (size_t i = 0; i < j.size(); ++i)
    if (j[i] == line) return static_cast<int>(i);
  return -1;
}

class Recorder : public engine::Component {
  KAVRO_COMPONENT(Recorder)
 public:
  explicit Recorder(std::string l = "?") : label(std::move(l)) {}
  std::string label;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Recorder> peer;
  bool log_updates = true;
  std::function<void(Recorder&)> on_update;  // set by tests

  void Fields(engine::FieldIO& io) override {
    io("label", label)("target", target)("peer", peer)("log_updates", log_updates);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (log_updates) Note("FixedUpdate");
  }
  void Update() override {
    if (log_updates) Note("Update");
    if (on_update) on_update(*this);
  }
  void LateUpdate() override {
    if (log_updates) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override {
    if (name != "Ping") return false;
    Note("Ping");
    if (auto* i = std::get_if<int>(&arg)) pings += *i;
    return true;
  }
  int pings = 0;

  void Note(const std::string& hook) { Journal().push_back(label + "." + hook); }
};

}  // namespace testing_support
