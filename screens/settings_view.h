// SettingsView: the sound, music and vibration switches. Each is stored at once as 1 or 0
// ("soundOn", "musicOn", "vibrateOn"; 1 when never set), shown by its icon and caption
// ("SOUND ON" / "SOUND OFF", ...), and sound and music pick the audio mix. The view loads the
// settings when it starts, so it sits in the canvas from the start (its container hidden) and
// other code reads SettingsView::instance at any time after.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/single_instance.h"
#include "engine/render/sprite.h"
#include "screens/view_script.h"

namespace Kavro {

class SettingsView : public ViewScript {
  KAVRO_COMPONENT(SettingsView)
 public:
  // The live SettingsView, found by type: one by the game's design.
  static constexpr engine::SingleInstance<SettingsView> instance{};

  engine::Ref<engine::Image> musicIcon, soundIcon, vibrateIcon;
  std::shared_ptr<engine::Sprite> musicOnSprite, musicOffSprite, soundOnSprite, soundOffSprite,
      vibrateOnSprite, vibrateOffSprite;
  engine::Ref<engine::Text> musicLabel, soundLabel, vibrateLabel, versionLabel, IDLabel;
  engine::Ref<engine::GameObject> adminButton, gdprButton;
  engine::Ref<engine::AudioSource> musicSource;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

  bool soundOn() const { return _soundOn; }
  bool musicOn() const { return _musicOn; }
  bool vibrateOn() const { return _vibrateOn; }
  void setSoundOn(bool on);
  void setMusicOn(bool on);
  void setVibrateOn(bool on);

  void Show() override;
  void SoundButtonTapped() { setSoundOn(!_soundOn); }
  void VibrateButtonTapped() { setVibrateOn(!_vibrateOn); }
  void MusicButtonTapped();
  void GDPRButtonTapped() {}

  // The mix for these switches: all on, music off, sound off or all off.
  static const char* SnapshotFor(bool sound, bool music);

 private:
  void Apply(bool on, const char* key, engine::Image* icon,
             const std::shared_ptr<engine::Sprite>& onSprite,
             const std::shared_ptr<engine::Sprite>& offSprite, engine::Text* label,
             const char* onCaption, const char* offCaption);
  void UpdateMix();

  bool _soundOn = true, _musicOn = true, _vibrateOn = true;
};

}  // namespace Kavro
