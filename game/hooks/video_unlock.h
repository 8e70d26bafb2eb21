// VideoUnlockEntry: a shop entry (ball skin or vehicle, economy/) that the player can also unlock
// by watching rewarded videos, as the play HUD sees it. The HUD counts the videos down and buys
// the entry once none are missing; the entry keeps its own price and caption.
#pragma once

#include <string>

namespace Kavro {

class VideoUnlockEntry {
 public:
  virtual ~VideoUnlockEntry() = default;
  // Videos still needed; stored by the HUD under the entry's key + myCount().
  virtual int needADSCount() const = 0;
  virtual void setNeedADSCount(int count) = 0;
  virtual int myCount() const = 0;
  // Writes the remaining video count into the entry's price caption.
  virtual void ShowNeededVideos(int count) = 0;
  virtual void SetPrice(int price) = 0;
  // Buys the entry (its shop purchase with the price already set to 0).
  virtual void Buy() = 0;
};

}  // namespace Kavro
