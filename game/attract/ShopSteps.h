// What the tuning shop of a play and its developer test do the same way around the shop's
// screen: the top bar started for the shop, the backdrop, bar and guide once the loads are in,
// the screen opened on a filled catalogue, the opening wait, the purchase question, the
// closing message and the screen given back. Who pays, how long the shop stays open and how
// the cursor moves stay with each caller.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "game/attract/ShopCatalogue.h"

class cResourceStorage;
class cVostGuide;
class cVostMessageDialog;
class cVostTuneShop;
struct sShopPartsData;

namespace shop_steps {

// The top bar started with the shop's module list, unless it already shows.
void startTopBar();
// The loading screen stopped, the backdrops green, the bar's shop headline, the guide made and
// started; the guide (null without a screen manager).
cVostGuide* showOpened();
// The screen opened on the filled catalogue: its type, the category and list position shown,
// the member flag, the other parts (accessory) or aero sets (aero) cut when the catalogue has
// none, in the functional shop the list on the car's next step, and the categories cut.
void openScreen(cVostTuneShop& screen, shop_catalogue::cCatalogue& catalogue, const shop_catalogue::sShop& shop,
                int32_t screenType, int32_t category, int32_t position, bool member, bool hasAeroSet, bool hasOther);
// The opening wait: armed for waitMs at step 0, the screen's data shown every tick; true once
// the wait is over.
bool tickOpenWait(int32_t& step, int32_t& deadline, int32_t waitMs, cVostTuneShop* screen);
// The purchase question on the dialog: the stock-full form (with its two lines) or the short
// one, titled with the tuning entry's question in the functional shop, or the transmission's or
// the paint's; started on yes.
void askPurchase(cVostMessageDialog* dialog, bool functional, int32_t category, const sShopPartsData* entry, bool stockFull);
// The closing message: time up or the plain farewell.
void showClosing(cVostMessageDialog* dialog, bool timeUp);
// The catalogue cleared, the screen and its storage destroyed.
void releaseScreen(shop_catalogue::cCatalogue& catalogue, std::unique_ptr<cVostTuneShop>& screen,
                   std::unique_ptr<cResourceStorage>& storage);

}  // namespace shop_steps
