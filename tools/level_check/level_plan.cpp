#include "tools/level_check/level_plan.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace kavro_tools {

namespace {

// Added to every feature's extent, for what the plan does not follow (parents' scale, rotation).
constexpr float kFeatureMargin = 1.0f;
// A bomb cuts a round hole of this radius when it goes off.
constexpr float kBombHole = 8.0f;

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

// The children list of scene object `o` (an empty list when it has none), by reference, so
// objects found in it stay valid.
const nlohmann::json& Children(const nlohmann::json& o) {
  static const nlohmann::json none = nlohmann::json::array();
  return o.is_object() && o.contains("children") ? o["children"] : none;
}

const nlohmann::json* FindObject(const nlohmann::json& list, const std::string& name) {
  if (!list.is_array()) return nullptr;
  for (const auto& o : list)
    if (o.is_object() && o.value("name", "") == name) return &o;
  return nullptr;
}

float Num(const nlohmann::json& j, size_t k, float fallback) {
  return j.is_array() && j.size() > k && j[k].is_number() ? j[k].get<float>() : fallback;
}

// Half the x extent of object `o` from its colliders, picture and bomb reach.
float HalfWidth(const nlohmann::json& o) {
  const auto scale = o.value("scale", nlohmann::json::array({1, 1, 1}));
  const float sx = std::fabs(Num(scale, 0, 1)), sy = std::fabs(Num(scale, 1, 1));
  const bool turned = o.contains("rotation") && std::fabs(Num(o["rotation"], 2, 0)) > 1e-3f;
  const float s = turned ? std::hypot(sx, sy) : sx;
  float half = 0;
  for (const auto& c : o.value("components", nlohmann::json::array())) {
    const std::string type = c.value("type", "");
    if (type == "BoxCollider2D") {
      const auto size = c.value("size", nlohmann::json::array({1, 1}));
      half = std::max(half, 0.5f * (turned ? std::hypot(Num(size, 0, 1) * sx, Num(size, 1, 1) * sy)
                                           : Num(size, 0, 1) * sx));
    } else if (type == "CircleCollider2D") {
      half = std::max(half, c.value("radius", 0.5f) * std::max(sx, sy));
    } else if (type == "MeshFilter") {
      half = std::max(half, 0.5f * s);
    } else if (type == "BOMB") {
      half = std::max({half, kBombHole, c.value("radius", 5.0f)});
    }
  }
  return half;
}

// An axis-aligned box round something on the soil's plane.
struct Box {
  float left, right, bottom, top;
  bool Overlaps(const Box& b) const {
    return left <= b.right && b.left <= right && bottom <= b.top && b.bottom <= top;
  }
};

// Boxes round every ball (and bag) under `o`, positions added up from its parents.
void AddBallBoxes(const nlohmann::json& o, float parent_x, float parent_y, std::vector<Box>& out) {
  if (!o.is_object()) return;
  const float x = parent_x + Num(o.value("position", nlohmann::json()), 0, 0);
  const float y = parent_y + Num(o.value("position", nlohmann::json()), 1, 0);
  if (o.value("layer", "") == "ball") {
    const float half = HalfWidth(o) + kFeatureMargin;
    out.push_back({x - half, x + half, y - half, y + half});
  }
  for (const auto& child : Children(o)) AddBallBoxes(child, x, y, out);
}

// The x ranges of the balls' boxes and of every clearing joined to them by overlaps.
std::vector<std::pair<float, float>> BallPlaces(std::vector<Box> balls,
                                                const std::vector<Box>& clearings) {
  std::vector<bool> joined(clearings.size(), false);
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t k = 0; k < clearings.size(); ++k) {
      if (joined[k]) continue;
      for (const Box& b : balls)
        if (clearings[k].Overlaps(b)) {
          joined[k] = grew = true;
          break;
        }
      if (joined[k]) balls.push_back(clearings[k]);
    }
  }
  std::vector<std::pair<float, float>> out;
  for (const Box& b : balls) out.emplace_back(b.left, b.right);
  return out;
}

bool IsBomb(const nlohmann::json& o) {
  for (const auto& c : o.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "BOMB") return true;
  return false;
}

void AddFeatures(const nlohmann::json& o, float parent_x, float parent_y, LevelPlan& p) {
  if (!o.is_object()) return;
  const float x = parent_x + Num(o.value("position", nlohmann::json()), 0, 0);
  const float y = parent_y + Num(o.value("position", nlohmann::json()), 1, 0);
  if (const float half = HalfWidth(o); half > 0)
    p.features.emplace_back(x - half - kFeatureMargin, x + half + kFeatureMargin);
  p.has_bomb = p.has_bomb || IsBomb(o);
  if (IsBomb(o) && (y - kBombHole < p.soil_bottom + kFeatureMargin ||
                    x - kBombHole < p.soil_left + kFeatureMargin ||
                    x + kBombHole > p.soil_right - kFeatureMargin))
    p.open_edge = true;
  for (const auto& child : Children(o)) AddFeatures(child, x, y, p);
}

// What kind of piece `o` is, by the behaviour it carries ("" for none the check follows).
std::string PieceKind(const nlohmann::json& o) {
  for (const auto& c : o.value("components", nlohmann::json::array())) {
    const std::string type = c.value("type", "");
    if (type == "BOMB") return "bomb";
    if (type == "gaTES") return "gate";
    if (type == "PORTS") return "portal";
  }
  return "";
}

bool HoldsBag(const nlohmann::json& group) {
  for (const auto& child : Children(group))
    for (const auto& c : child.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "largeball") return true;
  return false;
}

// The chamber of a piece at `at`: every clearing holding it, so the zone covers the clearing the
// designer cut for it; a piece in plain soil keeps its own extent.
float ZoneRadius(engine::Vec2 at, float own_half, const std::vector<Box>& chambers) {
  float r = own_half;
  for (const Box& b : chambers)
    if (at.x >= b.left - kFeatureMargin && at.x <= b.right + kFeatureMargin &&
        at.y >= b.bottom - kFeatureMargin && at.y <= b.top + kFeatureMargin)
      r = std::max(r, std::hypot(std::max(at.x - b.left, b.right - at.x),
                                 std::max(at.y - b.bottom, b.top - at.y)));
  // A tunnel kept this far off the chamber's farthest corner does not open it.
  return r + kCutterRadius + 0.5f;
}

// The pieces under GameLevel's "Obstacles" and the crowds and bags under its "Balls".
void AddZones(const nlohmann::json& parent, float parent_x, float parent_y,
              const std::vector<Box>& chambers, LevelPlan& p) {
  const std::string list = parent.value("name", "");
  if (list != "Obstacles" && list != "Balls") return;
  for (const auto& o : Children(parent)) {
    const std::string name = o.value("name", "");
    const engine::Vec2 at{parent_x + Num(o.value("position", nlohmann::json()), 0, 0),
                          parent_y + Num(o.value("position", nlohmann::json()), 1, 0)};
    std::string kind = PieceKind(o);
    // A bomb's own extent is its blast; its chamber is the clearing round it.
    float own = kind == "bomb" ? 1.0f : HalfWidth(o);
    if (list == "Balls") {
      if (name == "MyBall") {
        p.pocket = at;
        continue;
      }
      kind = HoldsBag(o) ? "bag" : "crowd";
      own = 2.0f;
    }
    if (kind.empty()) continue;
    p.zones.push_back({kind, name, at, ZoneRadius(at, own, chambers)});
  }
}

}  // namespace

LevelPlan PlanLevel(const std::filesystem::path& assets, int level) {
  LevelPlan p;
  p.level = level;
  const auto project = ReadJson(assets / "project.json");
  if (!project.is_object() || !project.contains("scenes") || !project["scenes"].is_array() ||
      level >= static_cast<int>(project["scenes"].size())) {
    p.problem = fmt::format("project.json: scenes: no scene with build index {}", level);
    return p;
  }
  p.scene = project["scenes"][static_cast<size_t>(level)].get<std::string>();
  const auto scene = ReadJson(assets / "scenes" / (p.scene + ".json"));
  const nlohmann::json* objects =
      scene.is_object() && scene.contains("objects") ? &scene["objects"] : nullptr;
  const nlohmann::json* manager = objects ? FindObject(*objects, "GameManager") : nullptr;
  if (!manager && !std::string_view(p.scene).starts_with("Level")) {
    p.menu = true;
    return p;
  }
  int rows = 0, cols = 0;
  nlohmann::json gm;
  if (manager && manager->contains("components"))
    for (const auto& c : (*manager)["components"])
      if (c.value("type", "") == "GameManager") gm = c;
  if (gm.is_object()) {
    rows = gm.value("Rowno", 0);
    cols = gm.value("Colno", 0);
  }
  if (rows < 1 || cols < 1) {
    p.problem = p.scene + ".json: GameManager.Rowno: no soil grid to dig";
    return p;
  }
  float ox = 0, oy = 0;
  if (const auto* level_root = objects ? FindObject(*objects, "GameLevel") : nullptr)
    if (const auto* soil = FindObject(Children(*level_root), "Soil"))
      if (soil->contains("position")) {
        ox = (*soil)["position"][0].get<float>();
        oy = (*soil)["position"][1].get<float>();
      }
  p.soil_left = ox + kCell;
  p.soil_right = ox + kCell * static_cast<float>(rows + 1);
  p.soil_bottom = oy + kCell;
  p.soil_top = oy + kCell * static_cast<float>(cols + 1);
  std::vector<Box> clearing_boxes, chambers;
  // Clearings: the boxes the game manager cuts, at the places of the objects it names.
  const auto boxes = gm.value("boxes", nlohmann::json::array());
  const nlohmann::json* clearings = objects ? FindObject(*objects, "Clearings") : nullptr;
  for (size_t k = 0; k < boxes.size(); ++k) {
    const std::string path = boxes[k].is_string() ? boxes[k].get<std::string>() : "";
    const auto slash = path.rfind('/');
    const nlohmann::json* box =
        clearings ? FindObject(Children(*clearings),
                               path.substr(slash == std::string::npos ? 0 : slash + 1))
                  : nullptr;
    if (!box) continue;
    const float x = Num(clearings->value("position", nlohmann::json()), 0, 0) +
                    Num(box->value("position", nlohmann::json()), 0, 0);
    const float w = Num(gm.value("width", nlohmann::json()), k, 0);
    const float h = Num(gm.value("height", nlohmann::json()), k, 0);
    const float a = Num(gm.value("boxesangle", nlohmann::json()), k, 0) * 3.14159265f / 180.0f;
    const float half = 0.5f * (std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a)));
    const float half_h = 0.5f * (std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a)));
    const float y = Num(clearings->value("position", nlohmann::json()), 1, 0) +
                    Num(box->value("position", nlohmann::json()), 1, 0);
    p.features.emplace_back(x - half - kFeatureMargin, x + half + kFeatureMargin);
    chambers.push_back({x - half, x + half, y - half_h, y + half_h});
    clearing_boxes.push_back({x - half - kFeatureMargin, x + half + kFeatureMargin,
                              y - half_h - kFeatureMargin, y + half_h + kFeatureMargin});
    if (y - half_h < oy + kCell + kFeatureMargin || x - half < ox + kCell + kFeatureMargin ||
        x + half > ox + kCell * static_cast<float>(rows + 1) - kFeatureMargin)
      p.open_edge = true;
  }
  // Balls and pieces; the starting group also sits in a small hole the game cuts for it.
  std::vector<Box> ball_boxes;
  if (const auto* level_root = objects ? FindObject(*objects, "GameLevel") : nullptr)
    for (const auto& child : Children(*level_root)) {
      if (child.value("name", "") != "Soil") AddFeatures(child, 0, 0, p);
      if (child.value("name", "") == "Balls") AddBallBoxes(child, 0, 0, ball_boxes);
      AddZones(child, 0, 0, chambers, p);
    }
  p.ball_places = BallPlaces(std::move(ball_boxes), clearing_boxes);
  if (const auto* truck = objects ? FindObject(*objects, "TRUCK") : nullptr)
    p.truck_x = Num(truck->value("position", nlohmann::json()), 0, 0);
  try {
    p.reference = Kavro::Solution::Load(assets / "solutions" / (p.scene + ".json"));
  } catch (const std::exception& e) {
    p.problem = e.what();
  }
  return p;
}

}  // namespace kavro_tools
