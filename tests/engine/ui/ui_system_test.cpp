// The interface model: rectangles from anchors, pivots, scale and canvas scaling; hit testing for
// the digging code's "over the interface" question; clicks, drags and their order in the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"

namespace {

using engine::Rect;
using engine::Vec2;

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes down when its Update runs, so a click can be placed in the frame.
class UpdateProbe : public engine::Component {
  KAVRO_COMPONENT(UpdateProbe)
 public:
  void Update() override { Journal().push_back("update"); }
};

class DragProbe : public engine::Component, public engine::IDragHandler {
  KAVRO_COMPONENT(DragProbe)
 public:
  void OnBeginDrag(const engine::PointerEventData&) override { Journal().push_back("begin"); }
  void OnDrag(const engine::PointerEventData& e) override {
    Journal().push_back("drag " + std::to_string(static_cast<int>(e.delta.y)));
  }
  void OnEndDrag(const engine::PointerEventData&) override { Journal().push_back("end"); }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    engine::EngineConfig c;
    c.screen_width = 540;
    c.screen_height = 960;
    eng_ = std::make_unique<engine::Engine>(c);
    input_ = std::make_unique<engine::InputModule>(*eng_);
    ui_ = std::make_unique<engine::UiSystem>(*eng_, input_.get());
    canvas_ = eng_->CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();  // reference 1080 x 1920: scale 0.5 here
    Journal().clear();
  }
  ~UiTest() override {
    eng_->DestroyAllObjects();
    ui_.reset();
    input_.reset();
    eng_.reset();
  }

  engine::GameObject* Element(const std::string& name, engine::GameObject* parent, Vec2 anchor,
                              Vec2 pos, Vec2 size) {
    auto* o = eng_->CreateObject(name, &parent->transform());
    o->AddComponent<engine::RectTransform>()->Pin(anchor, pos, size);
    return o;
  }
  engine::Button* ButtonAt(const std::string& name, Vec2 pos, Vec2 size) {
    auto* o = Element(name, canvas_, {0.5f, 0.5f}, pos, size);
    o->AddComponent<engine::Image>();
    auto* b = o->AddComponent<engine::Button>();
    b->AddListener([name] { Journal().push_back("click " + name); });
    return b;
  }
  void Frame() { eng_->Frame(1.0f / 60); }
  void Tap(Vec2 p) {
    input_->FingerDown(0, p);
    Frame();
    input_->FingerUp(0, p);
    Frame();
  }

  std::unique_ptr<engine::Engine> eng_;
  std::unique_ptr<engine::InputModule> input_;
  std::unique_ptr<engine::UiSystem> ui_;
  engine::GameObject* canvas_ = nullptr;
};

TEST_F(UiTest, AnchorsPivotsAndScalePlaceRectanglesOnTheScreen) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    float scale;
    Rect expected;  // screen pixels, canvas scale 0.5
  };
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       1,
       {220, 455, 100, 50}},
      {"top-left corner, pivot at its own top-left",
       {0, 1},
       {0, 1},
       {0, 1},
       {20, -40},
       {100, 100},
       1,
       {10, 890, 50, 50}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -40},
       1,
       {10, 10, 520, 940}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 160}, 1, {0, 0, 540, 80}},
      {"scaled about its pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {100, 100},
       2,
       {270, 480, 100, 100}},
  };
  for (const Case& c : cases) {
    auto* o = eng_->CreateObject(c.what, &canvas_->transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    o->transform().SetLocalScale({c.scale, c.scale, 1});
    ui_->Layout();
    const Rect r = rt->screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.what;
    eng_->DestroyImmediate(o);
  }
}

TEST_F(UiTest, CanvasesDrawInSortingOrderThenSceneOrderAndFollowTheirLife) {
  auto drawn = [this] {
    ui_->Layout();
    std::vector<std::string> names;
    for (auto& item : ui_->drawList()) names.push_back(item.object->name());
    return names;
  };
  auto* a = eng_->CreateObject("A");
  auto* b = eng_->CreateObject("B");
  auto* top = eng_->CreateObject("Top");
  auto* inner = eng_->CreateObject("Inner", &a->transform());
  for (auto* o : {a, b, top, inner}) o->AddComponent<engine::Image>();
  // Made in the order top, B, inner, A; drawn by sorting order, then in scene order, with a
  // canvas below another drawn once, as part of the outer one.
  top->AddComponent<engine::Canvas>()->sortingOrder = 5;
  b->AddComponent<engine::Canvas>();
  inner->AddComponent<engine::Canvas>();
  a->AddComponent<engine::Canvas>();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"A", "Inner", "B", "Top"}));

  b->GetComponent<engine::Canvas>()->SetEnabled(false);
  top->SetActive(false);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"A", "Inner"}));
  top->SetActive(true);
  eng_->DestroyImmediate(a);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"Top"}));
  b->GetComponent<engine::Canvas>()->SetEnabled(true);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"B", "Top"}));
}

TEST_F(UiTest, ChildrenFollowAScaledParentAndTheScreenSize) {
  auto* panel = Element("Panel", canvas_, {0.5f, 0.5f}, {0, 0}, {400, 400});
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  auto* child = Element("Child", panel, {1, 1}, {0, 0}, {100, 100});  // centred on the top-right
  ui_->Layout();
  Rect r = child->GetComponent<engine::RectTransform>()->screenRect();
  EXPECT_NEAR(r.x, 270 + 50 - 12.5f, 0.01f);
  EXPECT_NEAR(r.width, 25, 0.01f);
  // The same layout on a screen twice as large is twice as large, in the same place.
  eng_->SetScreenSize(1080, 1920);
  ui_->Layout();
  r = child->GetComponent<engine::RectTransform>()->screenRect();
  EXPECT_NEAR(r.x, 2 * (270 + 50 - 12.5f), 0.01f);
  EXPECT_NEAR(r.width, 50, 0.01f);
}

TEST_F(UiTest, HitTestingAnswersTheOverInterfaceQuestion) {
  auto* button = ButtonAt("Play", {0, 0}, {200, 100});
  auto* label = Element("Label", &button->gameObject(), {0.5f, 0.5f}, {0, 0}, {180, 80});
  label->AddComponent<engine::Text>()->text = "Play";  // texts are no raycast target by default
  auto* veil = Element("Veil", canvas_, {0.5f, 0.5f}, {0, 400}, {200, 100});
  veil->AddComponent<engine::Image>()->color = {0, 0, 0, 0};  // invisible, still blocks
  Frame();
  EXPECT_TRUE(engine::Input::IsPointerOverUI(engine::kPointerId) == false);
  EXPECT_EQ(ui_->Raycast({270, 480}), &button->gameObject());
  EXPECT_TRUE(ui_->IsOverUI({270, 680}));
  EXPECT_FALSE(ui_->IsOverUI({270, 300}));
  // Through the input module's hook, as the digging code asks it.
  input_->FingerDown(3, {270, 480});
  Frame();
  EXPECT_TRUE(engine::Input::IsPointerOverUI(3));
  // A group that lets touches through, an inactive element and a disabled graphic are not hit.
  veil->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  button->gameObject().SetActive(false);
  ui_->Layout();
  EXPECT_FALSE(ui_->IsOverUI({270, 680}));
  EXPECT_FALSE(ui_->IsOverUI({270, 480}));
}

TEST_F(UiTest, ClicksGoToTheTopmostButtonBeforeTheFrameUpdates) {
  ButtonAt("Under", {0, 0}, {300, 300});
  ButtonAt("Over", {0, 0}, {100, 100});
  eng_->CreateObject("Probe")->AddComponent<UpdateProbe>();
  Frame();
  Journal().clear();
  input_->FingerDown(0, {270, 480});
  Frame();
  input_->FingerUp(0, {270, 480});
  Frame();
  // Pressed in one frame, clicked on release in the next, ahead of that frame's updates.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"update", "click Over", "update"}));
  Journal().clear();
  Tap({270 + 60, 480});  // outside "Over", inside "Under"
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "click Under"), 1);
}

TEST_F(UiTest, NoClickWhenReleasedElsewhereDraggedOrNotInteractable) {
  auto* b = ButtonAt("B", {0, 0}, {100, 100});
  input_->FingerDown(0, {270, 480});
  Frame();
  input_->FingerUp(0, {270, 300});  // released off the button
  Frame();
  input_->FingerDown(0, {270, 480});
  Frame();
  input_->FingerCancel(0);
  Frame();
  b->interactable = false;
  Tap({270, 480});
  b->interactable = true;
  b->gameObject().AddComponent<engine::CanvasGroup>()->interactable = false;
  Tap({270, 480});
  EXPECT_EQ(b->clickCount(), 0);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(UiTest, TheMouseClicksOnceAlsoWhenItMirrorsAFinger) {
  auto* b = ButtonAt("B", {0, 0}, {100, 100});
  input_->PointerMove({270, 480});
  input_->PointerButton(0, true);
  Frame();
  input_->PointerButton(0, false);
  Frame();
  EXPECT_EQ(b->clickCount(), 1);
  // With simulated mouse input the first finger also drives the pointer: still one click.
  Tap({270, 480});
  EXPECT_EQ(b->clickCount(), 2);
}

TEST_F(UiTest, DragsBeginPastTheThresholdAndScrollTheContentWithinItsEdges) {
  auto* view = Element("View", canvas_, {0.5f, 0.5f}, {0, 0}, {400, 400});
  view->AddComponent<engine::Image>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  auto* content = Element("Content", view, {0.5f, 1}, {0, 0}, {400, 1200});
  content->GetComponent<engine::RectTransform>()->pivot = {0.5f, 1};
  content->AddComponent<engine::VerticalLayoutGroup>()->spacing = 20;
  for (int i = 0; i < 3; ++i) {
    auto* row = Element("Row" + std::to_string(i), content, {0, 0}, {0, 0}, {0, 300});
    row->AddComponent<engine::Image>();
  }
  scroll->content = content;
  view->AddComponent<DragProbe>();
  Frame();
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);  // showing the top
  // Rows stack from the top: the second 300 + 20 canvas units below the first.
  const Rect r0 =
      eng_->Find("Canvas/View/Content/Row0")->GetComponent<engine::RectTransform>()->screenRect();
  const Rect r1 =
      eng_->Find("Canvas/View/Content/Row1")->GetComponent<engine::RectTransform>()->screenRect();
  EXPECT_NEAR(r0.y - r1.y, 160, 0.01f);

  input_->FingerDown(0, {270, 480});
  Frame();
  input_->FingerMove(0, {270, 485});  // below the threshold: no drag yet
  Frame();
  EXPECT_TRUE(Journal().empty());
  input_->FingerMove(0, {270, 580});
  Frame();
  input_->FingerMove(0, {270, 2000});  // far past the content's bottom edge
  Frame();
  input_->FingerUp(0, {270, 2000});
  Frame();
  ASSERT_FALSE(Journal().empty());
  EXPECT_EQ(Journal().front(), "begin") << ::testing::PrintToString(Journal());
  EXPECT_EQ(Journal().back(), "end");
  ui_->Layout();
  // Content 1200 tall in a 400 view: dragged up by at most 800 units, then it shows the bottom.
  EXPECT_NEAR(scroll->offset.y, 800, 0.01f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
}

TEST(UiTypes, TemplatesDeclareTheInterfaceByTypeName) {
  engine::TypeRegistry types;
  engine::RegisterUiTypes(types);
  for (const char* name : {"Canvas", "RectTransform", "Image", "Text", "Button", "CanvasGroup",
                           "VerticalLayoutGroup", "HorizontalLayoutGroup", "ScrollRect"})
    EXPECT_TRUE(types.Has(name)) << name;
}

}  // namespace
