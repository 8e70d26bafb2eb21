// Input scripts: a drag expands into down, moves and up on the right frames; a damaged script is
// refused naming the file and the field.
#include <gtest/gtest.h>

#include "app/play_script.h"
#include "engine/core/fields.h"

namespace {

using kavro_app::PlayScript;
using kavro_app::ScriptEvent;
using Kind = ScriptEvent::Kind;

// Wraps the given events text in a valid format and version header, so a LoadError can only come
// from the events themselves. The text need not be a list, which lets a case pass a bare object.
// The name "dig.json" is the one the error messages must carry.
PlayScript Parse(const std::string& events) {
  return PlayScript::FromJson(
      nlohmann::json::parse(R"({"format":"kavro-input-script","version":1,"events":)" + events +
                            "}"),
      "dig.json");
}

TEST(PlayScript, DragGoesDownMovesEveryFramesAndLiftsAfterTheLastPoint) {
  // The drag is written first although it starts at frame 10 and the play at frame 3; the play
  // must still come out as event 0, so events are ordered by frame, not by their place in the
  // text.
  const PlayScript s = Parse(
      R"([{"frame":10,"do":"drag","every":2,"path":[[1,2],[3,4],[5,6]]},{"frame":3,"do":"play"}])");
  ASSERT_EQ(s.events.size(), 5u);
  EXPECT_EQ(s.events[0].kind, Kind::Play);
  // Three points with every 2 give down at 10 and moves at 12 and 14; the finger lifts one frame
  // after the last move, at 15.
  const std::vector<std::pair<Kind, int>> expected = {
      {Kind::FingerDown, 10}, {Kind::FingerMove, 12}, {Kind::FingerMove, 14}, {Kind::FingerUp, 15}};
  // The index is shifted by one to skip the play event.
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(s.events[k + 1].kind, expected[k].first) << k;
    EXPECT_EQ(s.events[k + 1].frame, expected[k].second) << k;
  }
  // The lift carries the last point of the path.
  EXPECT_EQ(s.events[4].at, (engine::Vec2{5, 6}));
  EXPECT_EQ(s.lastFrame(), 15);
}

TEST(PlayScript, DamagedScriptNamesFileAndField) {
  // Each pair holds an events text and a fragment its error must contain. For "every", 0 and 601
  // sit just outside the accepted 1..600.
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"frame":1,"do":"swipe","path":"NEWCANVAS/Fade"}])",
       "dig.json: events[0].do: unknown event \"swipe\""},
      {R"([{"frame":-1,"do":"play"}])", "events[0].frame: expected 0..10000000"},
      {R"([{"do":"play"}])", "events[0].frame: missing"},
      {R"([{"frame":1,"do":"touch","phase":"down"}])", "events[0].at: missing"},
      {R"([{"frame":1,"do":"touch","phase":"lift","at":[1,2]}])", "events[0].phase"},
      {R"([{"frame":1,"do":"touch","phase":"down","at":[1]}])", "events[0].at: expected a point"},
      {R"([{"frame":1,"do":"pointer","at":[1,2],"space":"moon"}])", "events[0].space"},
      {R"([{"frame":1,"do":"drag","path":[]}])", "events[0].path"},
      {R"({"frame":1})", "events: expected a list"},
      {R"([{"frame":1,"do":"drag","every":0,"path":[[1,2]]}])", "events[0].every: expected 1..600"},
      {R"([{"frame":1,"do":"drag","every":601,"path":[[1,2]]}])",
       "events[0].every: expected 1..600"},
      {R"([{"frame":1,"do":"drag","every":-1,"path":[[1,2]]}])",
       "events[0].every: expected 1..600"},
  };
  for (const auto& [events, expected] : cases) {
    try {
      Parse(events);
      ADD_FAILURE() << "accepted: " << events;
    } catch (const engine::LoadError& e) {
      // A substring match, so a case may give only the field and leave the wording open.
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos)
          << "message: " << e.what() << "\nexpected: " << expected;
    }
  }
  // These two skip Parse because the header itself is at fault: first an unknown format, then the
  // right format with version 2.
  EXPECT_THROW(
      PlayScript::FromJson(nlohmann::json::parse(R"({"format":"x","version":1,"events":[]})"), "f"),
      engine::LoadError);
  EXPECT_THROW(
      PlayScript::FromJson(
          nlohmann::json::parse(R"({"format":"kavro-input-script","version":2,"events":[]})"), "f"),
      engine::LoadError);
}

}  // namespace
