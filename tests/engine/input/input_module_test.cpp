/*
 * Feeds finger and pointer events to an InputModule and checks what the static Input queries
 * answer afterwards. Events wait in a queue until a frame runs, so a test sends events, steps the
 * engine and only then reads. A frame gives each touch a single phase, and events that would hide
 * one are held back for the next frame. Touches are flattened to short strings, which lets whole
 * sequences of frames be compared at once. The queries work without a module too, and then report
 * nothing pressed.
 */
#include "engine/input/input_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Input;
using engine::InputModule;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

class InputTest : public testing_support::EngineTest {
 protected:
  InputTest() : input(eng()) {}

  // "id:Phase@x,y" for every touch of the frame, in order.
  static std::string Frame() {
    std::string out;
    for (const Touch& t : Input::touches()) {
      if (!out.empty()) out += " ";
      // Coordinates are cut to whole numbers, so tests that compare this text should use whole
      // positions.
      out += std::to_string(t.fingerId) + ":" + engine::TouchPhaseName(t.phase) + "@" +
             std::to_string(static_cast<int>(t.position.x)) + "," +
             std::to_string(static_cast<int>(t.position.y));
    }
    return out;
  }
  // Runs n frames and keeps one string for each, the first being the frame right after the queued
  // events. An empty string is a frame without touches.
  std::vector<std::string> Frames(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      Step();
      out.push_back(Frame());
    }
    return out;
  }

  // Built after the base fixture, so eng() is ready for it, and destroyed before that fixture
  // goes.
  InputModule input;
};

TEST_F(InputTest, OneFingerGoesThroughEveryPhaseOnce) {
  input.FingerDown(0, {100, 200});
  Step();
  // Asserted, as the test goes on to read touch 0.
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.deltaPosition, Vec2(0, 0));

  input.FingerMove(0, {110, 195});
  input.FingerMove(0, {130, 190});  // merged: the frame sees the last position
  Step();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, Vec2(130, 190));
  // Measured from the position of the previous frame, not from the merged move: 130 - 100 = 30 and
  // 190 - 200 = -10. From the move to 110,195 it would have been 20,-5.
  EXPECT_EQ(t.deltaPosition, Vec2(30, -10));
  EXPECT_FLOAT_EQ(t.deltaTime, 1.0f / 60.0f);

  Step();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Stationary);
  EXPECT_EQ(t.deltaPosition, Vec2(0, 0));

  input.FingerMove(0, {130, 190});  // a move to the same spot is no movement
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  input.FingerUp(0, {135, 190});
  // The lift brings its own position, which the Ended frame shows. The touch is gone in the frame
  // after that.
  EXPECT_EQ(Frames(3), (std::vector<std::string>{"0:Ended@135,190", "", ""}));
}

TEST_F(InputTest, TwoFingersKeepTheirIdsAndOrder) {
  input.FingerDown(7, {10, 10});
  Step();
  // The later finger has the lower id, so sorting by id would put it first. Touches are expected
  // in order of arrival.
  input.FingerDown(3, {500, 500});
  input.FingerMove(7, {20, 10});
  Step();
  EXPECT_EQ(Frame(), "7:Moved@20,10 3:Began@500,500");
  input.FingerUp(7, {20, 10});
  input.FingerMove(3, {510, 500});
  Step();
  EXPECT_EQ(Frame(), "7:Ended@20,10 3:Moved@510,500");
  Step();
  EXPECT_EQ(Frame(), "3:Stationary@510,500");
  // A finger id can come back once its earlier touch has gone.
  input.FingerDown(7, {1, 1});
  Step();
  // The returning finger goes to the end of the list and does not get its old place back.
  EXPECT_EQ(Frame(), "3:Stationary@510,500 7:Began@1,1");
}

TEST_F(InputTest, EventsBetweenTwoFramesNeverHideAPhase) {
  struct Case {
    const char* label;
    // The letter picks the call and the rest is x, with y fixed at 0. Cancel takes no position, so
    // the 0 in c0 is only there for the number parser.
    std::vector<std::string> events;  // d/m/u/c with x
    // The length of this list also sets how many frames are run, and a closing empty string checks
    // that the touch has gone.
    std::vector<std::string> frames;
  };
  // Began gets a frame to itself at the position of the down, and what follows waits. With d10,
  // m20, u30 the first frame shows 10, then the move and the lift merge into Ended at 30, so 20 is
  // not seen. A cancel has no position of its own and ends at the last move, 15 in the fourth
  // case.
  const Case cases[] = {
      {"down and up in one frame", {"d10", "u10"}, {"0:Began@10,0", "0:Ended@10,0", ""}},
      {"down, move, up in one frame", {"d10", "m20", "u30"}, {"0:Began@10,0", "0:Ended@30,0", ""}},
      {"tap, then a new touch of the same finger",
       {"d10", "u10", "d50"},
       {"0:Began@10,0", "0:Ended@10,0", "0:Began@50,0", "0:Stationary@50,0"}},
      {"canceled by the system", {"d10", "m15", "c0"}, {"0:Began@10,0", "0:Canceled@15,0", ""}},
      {"move and up without a down", {"m10", "u10"}, {"", ""}},
      {"second down counts as a move", {"d10", "d40"}, {"0:Began@10,0", "0:Moved@40,0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (const std::string& e : c.events) {
      const Vec2 p{std::stof(e.substr(1)), 0};
      switch (e[0]) {
        case 'd':
          input.FingerDown(0, p);
          break;
        case 'm':
          input.FingerMove(0, p);
          break;
        case 'u':
          input.FingerUp(0, p);
          break;
        case 'c':
          input.FingerCancel(0);
          break;
      }
    }
    EXPECT_EQ(Frames(static_cast<int>(c.frames.size())), c.frames);
    // The cases share one module and some leave the finger down. The first frame shows the cancel
    // and the second clears it, so the next case starts empty.
    input.CancelAll();
    Step(2);
  }
}

TEST_F(InputTest, CancelAllEndsFingersAndButtonsIncludingQueuedOnes) {
  input.FingerDown(1, {5, 5});
  // Button 1 rather than 0, because the first finger also drives button 0 through the simulated
  // pointer.
  input.PointerButton(1, true);
  Step();
  input.FingerDown(2, {6, 6});  // still queued when focus goes: it begins, then is canceled
  input.CancelAll();
  Step();
  // Finger 1 had already begun, so its cancel shows at once. Finger 2 must first show Began, which
  // pushes its cancel to the next frame.
  EXPECT_EQ(Frame(), "1:Canceled@5,5 2:Began@6,6");
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  Step();
  EXPECT_EQ(Frame(), "2:Canceled@6,6");
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PointerButtonsReportEachEdgeForOneFrame) {
  input.simulateMouseWithTouches = false;
  input.PointerMove({300, 400});
  input.PointerButton(0, true);
  Step();
  EXPECT_EQ(Input::mousePosition(), engine::Vec3(300, 400, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  // A click inside one frame: held for one frame, released the next.
  input.PointerButton(0, false);
  // The button was still held, so the first event ends the earlier press and three edges are now
  // queued. Each takes a frame of its own: up, down, up.
  input.PointerButton(0, true);
  input.PointerButton(0, false);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  input.PointerButton(9, true);  // no such button
  input.PointerButton(-1, true);
  Step();
  // Button numbers past either end are ignored when sent and read as not pressed when asked for.
  EXPECT_FALSE(Input::GetMouseButton(9));
  EXPECT_FALSE(Input::GetMouseButton(-1));
}

TEST_F(InputTest, FirstFingerDrivesTheSimulatedPointer) {
  input.FingerDown(4, {50, 60});
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vec3(50, 60, 0));
  input.FingerDown(5, {900, 900});  // a second finger does not take the pointer
  input.FingerMove(4, {70, 60});
  Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vec3(70, 60, 0));
  // In the frame of the lift the pointer moves to the lift position, the up edge is reported and
  // the button already reads as not held.
  input.FingerUp(4, {75, 60});
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vec3(75, 60, 0));
  Step();
  // Finger 5 is still down, yet it does not inherit the pointer when finger 4 leaves.
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, SingleTouchModeIgnoresLaterFingers) {
  Input::SetMultiTouchEnabled(false);
  input.FingerDown(0, {1, 1});
  input.FingerDown(1, {2, 2});
  Step();
  input.FingerMove(1, {3, 3});
  Step();
  // Finger 1 was dropped at its down, so its later move finds no touch to act on. Finger 0 did not
  // move and is in its second frame.
  EXPECT_EQ(Frame(), "0:Stationary@1,1");
}

TEST_F(InputTest, OverUIAsksTheHookWithTheFingerPosition) {
  input.FingerDown(2, {40, 40});
  Step();
  EXPECT_FALSE(Input::IsPointerOverUI(2));  // no UI yet
  std::vector<std::pair<int, Vec2>> asked;
  Input::SetPointerOverUIHook([&](int id, Vec2 at) {
    asked.push_back({id, at});
    // The answer depends on the position alone, so moving the finger from x 40 to 400 must turn it
    // from true to false.
    return at.x < 100;
  });
  EXPECT_TRUE(Input::IsPointerOverUI(2));
  input.FingerMove(2, {400, 40});
  Step();
  EXPECT_FALSE(Input::IsPointerOverUI(2));
  EXPECT_FALSE(Input::IsPointerOverUI());  // the pointer follows finger 2
  // Three questions came after the hook was set; the first one, asked before that, did not reach
  // it. Without an argument the question is asked with kPointerId.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].first, 2);
  EXPECT_EQ(asked[1].second, Vec2(400, 40));
  EXPECT_EQ(asked[2].first, engine::kPointerId);
}

TEST_F(InputTest, BadTouchIndexIsLoggedNotFatal) {
  engine::LogCapture log;
  const Touch t = Input::GetTouch(3);
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_TRUE(log.Contains("GetTouch(3)"));
}

// A plain TEST, because the fixture would bring a module of its own.
TEST(InputWithoutModule, ReadsAsNothingPressed) {
  engine::Engine e;
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::IsPointerOverUI());
  {
    // The inner block ends the module while the engine lives on. Its finger is still down at that
    // moment, so the zero at the end shows that the touch does not outlast the module.
    InputModule m(e);
    m.FingerDown(0, {1, 1});
    e.Frame(0.1f);
    EXPECT_EQ(Input::touchCount(), 1);
  }
  // The module is gone; frames still run and input reads empty.
  e.Frame(0.1f);
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
