/*
 * Keeps the sound, music and vibration switches in step with the stored preferences, the icons and
 * captions, and the audio mix. Start, the taps and outside callers go through the three setters,
 * which record the flag and let Apply store and display it; the sound and music setters then have
 * UpdateMix choose a snapshot from both flags together. Show fills in the parts that depend on the
 * user before the base class opens the view.
 */
#include "screens/settings_view.h"

#include "engine/audio/audio_mixer.h"
#include "engine/prefs/player_prefs.h"
#include "game/game_manager.h"
#include "platform/core/build_settings.h"
#include "screens/localization_manager.h"

namespace Kavro {

using engine::PlayerPrefs;

void SettingsView::Fields(engine::FieldIO& io) {
  ViewScript::Fields(io);
  io("musicIcon", musicIcon)("soundIcon", soundIcon)("vibrateIcon", vibrateIcon);
  io("musicOnSprite", musicOnSprite)("musicOffSprite", musicOffSprite);
  io("soundOnSprite", soundOnSprite)("soundOffSprite", soundOffSprite);
  io("vibrateOnSprite", vibrateOnSprite)("vibrateOffSprite", vibrateOffSprite);
  io("musicLabel", musicLabel)("soundLabel", soundLabel)("vibrateLabel", vibrateLabel);
  io("versionLabel", versionLabel)("IDLabel", IDLabel);
  io("adminButton", adminButton)("gdprButton", gdprButton)("musicSource", musicSource);
}

void SettingsView::Awake() {
  instance = this;
}

// Clears the instance only if it is still this view, so destroying one view does not drop another
// that has registered since.
void SettingsView::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void SettingsView::Start() {
  // Going through the setters also brings icons, captions and mix up to date, and writes the
  // default 1 back on a first run. Any stored value other than 1 counts as off. The first call
  // still mixes with the initial _musicOn; the next one corrects that: stored sound 1 and music 0
  // select all on, then music off.
  setSoundOn(PlayerPrefs::GetInt("soundOn", 1) == 1);
  setMusicOn(PlayerPrefs::GetInt("musicOn", 1) == 1);
  setVibrateOn(PlayerPrefs::GetInt("vibrateOn", 1) == 1);
  if (versionLabel) versionLabel->text = pqutil::BuildSettings::version();
}

bool SettingsView::OnMessage(std::string_view name, const engine::MessageArg& arg) {
  if (name == "SoundButtonTapped")
    SoundButtonTapped();
  else if (name == "MusicButtonTapped")
    MusicButtonTapped();
  else if (name == "VibrateButtonTapped")
    VibrateButtonTapped();
  else if (name == "GDPRButtonTapped")
    GDPRButtonTapped();
  else
    return ViewScript::OnMessage(name, arg);
  return true;
}

void SettingsView::Apply(bool on, const char* key, engine::Image* icon,
                         const std::shared_ptr<engine::Sprite>& onSprite,
                         const std::shared_ptr<engine::Sprite>& offSprite, engine::Text* label,
                         const char* onCaption, const char* offCaption) {
  // Stored before the widgets are touched, so a view lacking an icon or label still keeps the
  // setting.
  PlayerPrefs::SetInt(key, on ? 1 : 0);
  if (icon) icon->sprite = on ? onSprite : offSprite;
  const std::string caption = on ? onCaption : offCaption;
  if (label) label->text = LocalizationManager::GetLocalizedValue(caption, caption);
}

void SettingsView::setSoundOn(bool on) {
  _soundOn = on;
  Apply(on, "soundOn", soundIcon.get(), soundOnSprite, soundOffSprite, soundLabel.get(), "SOUND ON",
        "SOUND OFF");
  UpdateMix();
}

void SettingsView::setMusicOn(bool on) {
  _musicOn = on;
  Apply(on, "musicOn", musicIcon.get(), musicOnSprite, musicOffSprite, musicLabel.get(), "MUSIC ON",
        "MUSIC OFF");
  UpdateMix();
}

void SettingsView::setVibrateOn(bool on) {
  _vibrateOn = on;
  Apply(on, "vibrateOn", vibrateIcon.get(), vibrateOnSprite, vibrateOffSprite, vibrateLabel.get(),
        "VIBRATE ON", "VIBRATE OFF");
}

// The pointer refers to the snapshot's own name and must not be kept longer than that snapshot
// lives. Sound off with music on, for example, gives the name of SoundOff.
const char* SettingsView::SnapshotFor(bool sound, bool music) {
  if (sound && music) return engine::AudioMixer::AllOn().name.c_str();
  if (sound) return engine::AudioMixer::MusicOff().name.c_str();
  if (music) return engine::AudioMixer::SoundOff().name.c_str();
  return engine::AudioMixer::AllOff().name.c_str();
}

void SettingsView::UpdateMix() {
  if (const auto* snapshot = engine::AudioMixer::Find(SnapshotFor(_soundOn, _musicOn)))
    snapshot->TransitionTo(0);
}

void SettingsView::MusicButtonTapped() {
  // The setter has already flipped _musicOn, so the test below sees the new value. Only a tap
  // starts or stops the source; calling setMusicOn directly changes just the mix.
  setMusicOn(!_musicOn);
  if (!musicSource) return;
  if (_musicOn)
    musicSource->Play();
  else
    musicSource->Stop();
}

void SettingsView::Show() {
  // Debug builds show the admin button to everyone; with NDEBUG defined it takes the admin or
  // analyst flag in the local database. Without a game manager or database the ID stays "0".
  bool admin = false;
#ifndef NDEBUG
  admin = true;
#endif
  std::string user_id = "0";
  if (auto* gm = GameManager::Current(); gm && gm->localDB) {
    admin = admin || gm->localDB->isAdmin || gm->localDB->isAnalyst;
    user_id = gm->localDB->user_id;
  }
  if (adminButton) adminButton->SetActive(admin);
  if (gdprButton) gdprButton->SetActive(false);
  if (IDLabel) IDLabel->text = "USER ID: " + user_id;
  ViewScript::Show();
}

}  // namespace Kavro
