// LevelAudit: checks a sand-ball level scene the way the game will use it, without playing it:
// the scene builds (schema, references, every template found), the game manager's scene fields
// fit together, the truck stands below the soil where a tunnel can reach it, every piece has what
// it needs, and the level's reference dig reads and stays on the play field. It also measures
// the level for the designers' table: balls in play, goal, pieces used, length of the dig.
//
// Problems name the file and the field ("Level05.json: GameManager.width: 2 entries for 3
// boxes"). The level validator tool prints the reports; tests run the same audit.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {
class Resources;
struct SceneCandidate;
}  // namespace engine

namespace kavro_app {

class GameSession;

// What one level may ask of the set-up and of each frame. A level's soil is made cell by cell when
// play starts (about 0.2 ms a cell: 2,000 cells hold the start to a few frames), and each ball is
// a body stepped every frame (3,000 balls ran 60 game seconds in 141 s; 500 stay in real time).
inline constexpr int kMaxSoilCells = 2000;
inline constexpr int kMaxBalls = 500;

struct LevelReport {
  int build_index = -1;
  std::string scene;
  int balls_in_play = 0;  // balls active when the goal is fixed: the starting group and the groups
  int bag_balls = 0;      // balls waiting in bags; they count only once a bag bursts
  int goal = 0;           // trunc(0.65 x balls in play) + 2, as the truck fixes it
  std::map<std::string, int> pieces;  // piece kind -> how many
  int digs = 0;                       // digs of the reference dig
  int dig_points = 0;
  double dig_length = 0;  // world units
  std::vector<std::string> problems;

  bool ok() const { return problems.empty(); }
  // "bomb x2, gate x1" in a stable order.
  std::string PiecesText() const;
};

// Builds level `build_index` in `session` (without waking it or touching the running scene) and
// audits it. A level that cannot be built is a report with that problem. The game runs the same
// audit before it plays a level (app/level_verdicts.h), so a level the validator refuses is never
// played.
LevelReport AuditLevel(GameSession& session, int build_index);
// Audits a scene already built from its file, as a load hands it to the engine's scene check.
LevelReport AuditScene(const engine::SceneCandidate& scene, engine::Resources& resources);

// The first problem of `report` as one line for a player-facing error or a log:
// "Level05.json: GameManager.Rowno: ...", or "" for a sound level.
std::string FirstProblem(const LevelReport& report);

// The goal the truck fixes for `balls` balls in play.
int GoalFor(int balls);

// The table the validator prints, one row per report, with a header.
std::string ReportTable(const std::vector<LevelReport>& reports);

}  // namespace kavro_app
