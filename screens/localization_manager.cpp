/*
 * Picks a two-letter language code from the process environment when the component starts, and
 * answers text lookups from the English default handed in by the caller, without consulting that
 * code.
 */
#include "screens/localization_manager.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace Kavro {

void LocalizationManager::Awake() {
  // The first manager to wake keeps the slot; a later one leaves it alone, both here and when it
  // is destroyed.
  if (!instance) instance = this;
}

void LocalizationManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void LocalizationManager::Start() {
  language = DeviceLanguage();
}

std::string LocalizationManager::GetLocalizedValue(
    const std::string& key, const std::optional<std::string>& defaultEnglish) {
  if (key.empty()) {
    engine::Log::Warning("LocalizationManager GetLocalizedValue empty key");
    return "";
  }
  return defaultEnglish ? *defaultEnglish : "!" + key + "!";
}

std::string LocalizationManager::LanguageCode(const std::string& locale) {
  std::string lang;
  for (char c : locale) {
    // Reading stops at the first non-letter, so "pt_BR.UTF-8" gives "pt", while "C" gives "c",
    // which is not in the table and ends as "en".
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  static const std::pair<const char*, const char*> kKnown[] = {
      {"zh", "zh"}, {"en", "en"}, {"fr", "fr"}, {"de", "de"}, {"it", "it"}, {"ja", "ja"},
      {"ko", "ko"}, {"pt", "pt"}, {"ru", "ru"}, {"es", "es"}, {"sv", "sv"}};
  for (const auto& [prefix, code] : kKnown)
    if (lang == prefix) return code;
  return "en";
}

std::string LocalizationManager::DeviceLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    // A variable set to an empty string counts as unset, and the next one is tried.
    if (value && *value) return LanguageCode(value);
  }
  return "en";
}

void LocalizationManager::RestartAppWithLanguage(const std::string& lang) {
  engine::PlayerPrefs::SetInt("GDPR", 0);
  engine::PlayerPrefs::SetString("language_test", lang);
}

}  // namespace Kavro
