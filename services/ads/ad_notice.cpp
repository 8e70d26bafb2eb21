/*
 * Puts one line of text on screen and hides it after a delay. Say reuses the live notice or builds
 * one from the template, then activates it, sets the text and restarts the countdown that Update
 * runs down. An expired notice is deactivated, not destroyed, so the next Say can use it again.
 */
#include "services/ads/ad_notice.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Kavro {

void AdNotice::Awake() {
  if (!instance) instance = this;
}

void AdNotice::OnDestroy() {
  // A second notice being destroyed must not clear the pointer to the first.
  if (instance.get() == this) instance.reset();
}

void AdNotice::Say(const std::string& text) {
  engine::Log::Info("[VHTAdmobUtil] {}", text);
  AdNotice* notice = instance.get();
  auto* eng = engine::Engine::Current();
  if (!notice && eng) {
    if (const engine::GameObject* tpl = eng->resources().LoadTemplate(kTemplate)) {
      engine::GameObject* object = eng->Instantiate(*tpl);
      eng->DontDestroyOnLoad(object);
      notice = object->GetComponent<AdNotice>();
    }
  }
  if (!notice) return;
  notice->gameObject().SetActive(true);
  if (notice->label) notice->label->text = text;
  notice->left_ = kSeconds;
}

std::string AdNotice::Showing() {
  const AdNotice* notice = instance.get();
  if (!notice || !notice->gameObject().activeInHierarchy() || !notice->label) return "";
  return notice->label->text;
}

void AdNotice::Update() {
  left_ -= engine::Time::unscaledDeltaTime();
  if (left_ <= 0) gameObject().SetActive(false);
}

}  // namespace Kavro
