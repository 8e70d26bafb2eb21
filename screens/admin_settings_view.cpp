/*
 * Exposes the marker choice as a field and maintains the shared panel reference.
 */
#include "screens/admin_settings_view.h"

#include "game/records/enum_field.h"

namespace Kavro {

void AdminSettingsView::Fields(engine::FieldIO& io) {
  ViewScript::Fields(io);
  EnumField(io, "tutHand", tutHand, kTutHandCount);
}

void AdminSettingsView::Awake() {
  if (!instance) instance = this;
}

void AdminSettingsView::OnDestroy() {
  // Destroying a later duplicate must leave the first panel published.
  if (instance.get() == this) instance.reset();
}

}  // namespace Kavro
