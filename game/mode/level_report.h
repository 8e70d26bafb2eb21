// LevelReport: what the level audit found in one level scene, without playing it: problems that
// name the file and the field ("Level05.json: GameManager.width: 2 entries for 3 boxes"), and the
// measures of the designers' table (balls, goal, pieces, the reference dig's length).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Kavro {

struct LevelReport {
  int build_index = -1;
  std::string scene;
  std::string mode;       // the mode's name, as its rules give it ("sandball", "puzzle")
  int balls_in_play = 0;  // balls that count when play starts
  int bag_balls = 0;      // balls waiting in bags; they count only once a bag bursts
  int goal = 0;           // what the mode's rules ask of those balls
  std::map<std::string, int> pieces;  // piece kind -> how many
  int digs = 0;                       // digs of the reference dig
  int dig_points = 0;
  double dig_length = 0;  // world units
  std::vector<std::string> problems;

  bool ok() const { return problems.empty(); }
  // "bomb x2, gate x1" in a stable order.
  std::string PiecesText() const;
};

}  // namespace Kavro
