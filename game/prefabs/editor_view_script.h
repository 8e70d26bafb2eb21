// EditorViewScript: the level editor's full-screen view. Its only behaviour of its own is the
// pair of safe-zone bars: on screens taller than twice their width (modern phones, 1080 x 2340)
// the bars cover the areas under the notch and the home indicator; on others they stay hidden.
//
// It carries the view base's `container` (the root of the view's content, activated by Show);
// the screen system's view base lives in a higher layer, so this view stands on its own here.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"

namespace Kavro {

class EditorViewScript : public engine::Component {
  KAVRO_COMPONENT(EditorViewScript)
 public:
  // The live editor view; reads null once its object is gone.
  static constexpr engine::SingleInstance<EditorViewScript> instance{};

  // Scene-set, under these names.
  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::GameObject> safeZoneTop;
  engine::Ref<engine::GameObject> safeZoneBottom;
  engine::Ref<engine::GameObject> bannerAd;  // kept for the scene; the view does not drive it

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;

  // Activates the container, then lays out the bars.
  virtual void Show();
  // Shows both safe-zone bars when the main camera's pixel width / height is below 0.5, hides
  // them otherwise. `showAd` is accepted for the callers' sake and not used. Without a main
  // camera the engine's screen size stands in (the camera reads the same size).
  void UpdateGUI(bool showAd);

  // Whether a width x height screen gets the bars: width / height < 0.5, compared exactly.
  static bool NeedsSafeZones(int width, int height);
};

}  // namespace Kavro
