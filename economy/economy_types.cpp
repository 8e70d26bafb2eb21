/*
 * Enters the economy layer's behaviour types in the caller's registry; this has to happen before a
 * scene or template that names one of them is loaded.
 */
#include "economy/economy_types.h"

#include "economy/ad_manager.h"
#include "economy/ball_commodity.h"
#include "economy/car_commodity.h"
#include "economy/menu_ad_page.h"
#include "economy/sdk_demo.h"
#include "economy/shop_shelf.h"
#include "economy/show_in_game_icon.h"
#include "engine/core/type_registry.h"

void RegisterEconomyTypes(engine::TypeRegistry& types) {
  types.Register<Kavro::AdManager>();
  types.Register<Kavro::BallCommodity>();
  types.Register<Kavro::CarCommodity>();
  types.Register<Kavro::ShopShelf>();
  types.Register<Kavro::SDKDemo>();
  types.Register<Kavro::MenuAdPage>();
  types.Register<Kavro::ShowInGameIcon>();
}
