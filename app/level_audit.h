// LevelAudit: checks a level scene the way the game will use it, without playing it: the scene
// builds (schema, references, every template found), the level director's scene fields fit
// together, the scene names one mode's rules and passes that mode's own checks (ModeRules::
// AuditScene), and the level's reference dig reads and stays on the play field. It also measures
// the level for the designers' table: balls in play, goal, pieces used, length of the dig.
//
// Problems name the file and the field ("Level05.json: GameManager.width: 2 entries for 3
// boxes"). The level validator tool prints the reports; tests run the same audit.
#pragma once

#include <string>
#include <vector>

#include "game/mode/level_report.h"

namespace engine {
class Resources;
struct SceneCandidate;
}  // namespace engine

namespace kavro_app {

class GameSession;

// What one level may ask of the set-up: its soil is made cell by cell when play starts (about
// 0.2 ms a cell: 2,000 cells hold the start to a few frames).
inline constexpr int kMaxSoilCells = 2000;

using Kavro::LevelReport;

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

// The table the validator prints, one row per report, with a header.
std::string ReportTable(const std::vector<LevelReport>& reports);

}  // namespace kavro_app
