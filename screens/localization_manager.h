// LocalizationManager: the device language as a two-letter code, and text lookup by key with an
// English default. Every lookup returns the English default; the device language comes from the
// environment (LC_ALL, else LC_MESSAGES, else LANG: "fr_FR.UTF-8" is French).
// LocalizedText marks a text element for lookup; it has no behaviour of its own.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/single_instance.h"

namespace Kavro {

class LocalizationManager : public engine::Component {
  KAVRO_COMPONENT(LocalizationManager)
 public:
  // The live LocalizationManager, found by type: one by the game's design.
  static constexpr engine::SingleInstance<LocalizationManager> instance{};
  std::string language;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // "" (logged) for an empty key; "!key!" when the default is missing; else the default.
  static std::string GetLocalizedValue(const std::string& key,
                                       const std::optional<std::string>& defaultEnglish);
  // The two-letter code of a locale name ("de_DE.UTF-8" -> "de"); "en" for any other language.
  static std::string LanguageCode(const std::string& locale);
  // The code of the device language, read from the environment.
  static std::string DeviceLanguage();
  void SyncLocalization(const std::string& /*last_sync*/) {}
  void RestartAppWithLanguage(const std::string& language);
};

class LocalizedText : public engine::Component {
  KAVRO_COMPONENT(LocalizedText)
 public:
  std::string key, defaultEnglish;
  void Fields(engine::FieldIO& io) override { io("key", key)("defaultEnglish", defaultEnglish); }
};

}  // namespace Kavro
