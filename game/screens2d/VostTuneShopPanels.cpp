/*
 * Turns shop state into layer, pattern and text numbers for three panels: the menu with its part
 * list, the rival faces and the purchase report. The shop writes the type and the cut flags into
 * the menu and report before calling them, and nearly every branch here depends on those fields.
 * In the menu, setNowCategoryData() draws the heading, setNowPartsData() the part under the cursor
 * and setPartsData() one line of the list. The numbers are positions in the drawn data, so they
 * have to change together with it.
 */
#include "game/screens2d/VostTuneShopPanels.h"

#include <cstdio>
#include <cstring>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/screens2d/ShopPartsData.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/messages/VostMessages.h"

namespace {

namespace msg = rscMessagesUTF8::nscVostTuneShop;

constexpr int32_t kTuning = 0;
constexpr uint32_t kLayerTable = 56;  // the layer records of a layer draw module, second version
constexpr uint32_t kLayerRecordBytes = 52;
constexpr uint32_t kSortOffsetAt = 24;
constexpr int32_t kMakerSort = -100;

// True for the categories that the menu heads with a single caption instead of maker and part.
// With cutOther, category 5 takes over the role of category 6.
bool isTransmissionOrColour(int32_t type, int32_t category, bool cutOther) {
  return (type == 1 || type == 2) && (category == 2 || category == 6 || (category == 5 && cutOther));
}

// The report form of a tuning step comes with the car's data: its one "%s" is replaced by the
// name by hand, never handed to printf as a format.
void fillReport(char* out, size_t size, const char* form, const char* name) {
  if (form == nullptr) form = "%s";
  size_t n = 0;
  bool replaced = false;
  // The bound n + 1 < size, here and in the inner loop, keeps a byte for the terminator, so a long
  // text is cut and still ends properly.
  for (const char* c = form; *c != '\0' && n + 1 < size; ++c) {
    // The first "%s" is replaced and a later one is copied as it stands: "Got %s!" with "Cam"
    // gives "Got Cam!". Reading c[1] stays inside the string because c[0] is not its end.
    if (!replaced && c[0] == '%' && c[1] == 's') {
      for (const char* t = name; *t != '\0' && n + 1 < size; ++t) out[n++] = *t;
      replaced = true;
      ++c;
      continue;
    }
    out[n++] = *c;
  }
  out[n] = '\0';
}

}  // namespace

// ---- Menu ----

void cVostTuneShopMenu::changeCategory(int32_t c) {
  // List entry 0 is not used for a category: category 0 selects 1, category 6 selects 7.
  swapMomlist(0, 0, static_cast<unsigned long>(c + 1), 1);
  if (slShopType == 1 || slShopType == 2) {
    // 4 goes with the categories that have one caption, 5 with those that have a maker and a part
    // column; the conditions have to match those in setNowCategoryData().
    swapMomlist(0, 1, c == 2 || c == 6 || (bCutOtherParts && c == 5) ? 4 : 5, 1);
  }
}

void cVostTuneShopMenu::setNowCategoryData(int32_t c) {
  // p leads to the picture on key 5, b is the heading on key 4. The tuning shop uses c + 1 for
  // both.
  int32_t p = c + 1;
  int32_t b = c + 1;
  if (slShopType == 1 || slShopType == 2) {
    if (c == 2) {
      b = 8, p = 3;
      setFitTextArray2Bilingual(7, 1, msg::cate_mission, true);
    } else if (c == 5 && bCutOtherParts) {
      // The same heading as category 6. The picture also matches: p is 6 and the later step adds
      // 1, giving the 7 that category 6 has.
      b = 12, p = 6;
      setFitTextArray2Bilingual(7, 1, msg::cate_color, true);
    } else if (c == 5) {
      b = 11, p = 6;
      setFitTextArray2Bilingual(7, 1, msg::top_maker, true);
      setFitTextArray2Bilingual(7, 2, msg::top_parts, true);
    } else if (c == 6) {
      b = 12, p = 7;
      setFitTextArray2Bilingual(7, 1, msg::cate_color, true);
    } else {
      b = c + 6;
      setFitTextArray2Bilingual(7, 1, msg::top_maker, true);
      setFitTextArray2Bilingual(7, 2, msg::top_parts, true);
    }
  } else if (slShopType == 3) {
    b = c + 13 + (bCutAeroSet ? 1 : 0);
  }
  setLayerDraw2(4, 0, b, true);
  int32_t picture = p + (c == 5 && bCutOtherParts ? 1 : 0);
  // Replaces the value above for the aero shop: category 0 gives 8, or 9 when the aero set is cut.
  if (slShopType == 3) picture = c + 8 + (bCutAeroSet ? 1 : 0);
  setLayerDraw2(5, 0, picture, true);
}

void cVostTuneShopMenu::setNowPartsData(int32_t category, int32_t, const sShopPartsData* r) {
  if (slShopType == kTuning) {
    // The tuning shop leaves the last part on screen when the slot is empty, while the other shops
    // blank it below.
    if (r == nullptr) return;
    setPatternListDraw2(17, 0, r->slStep, true);
    setFitText2(8, r->pszName, true);
    setFitText2(9, r->pszDescription, true);
    return;
  }
  // The maker's layer draws in front of the list: its first layer record's sort offset,
  // written only when the module has that record.
  if (const _velqMomParam* param = getMomParam(11)) {
    const cVostBlock first = cVostBlock(*param).item(kLayerTable, 0, kLayerRecordBytes);
    if (first) first.setS32(kSortOffsetAt, kMakerSort);
  }
  int32_t s = 0;
  if (r != nullptr) {
    setLayerDraw2(11, 0, r->slMakerID, true);
    setFitText2(8, r->pszName, true);
    s = static_cast<int32_t>(r->ulState);
    // State 1 has its own picture, 4, in the single-caption categories; the other states are drawn
    // by their own number.
    if (s == 1 && isTransmissionOrColour(slShopType, category, bCutOtherParts)) s = 4;
  } else {
    setLayerDraw2(11, 0, 0, true);
    setFitText2(8, " ", true);
  }
  setLayerDraw2(16, 0, s, true);
}

void cVostTuneShopMenu::makerText(int32_t makerId, char* out, uint32_t size) {
  // Written first so that each early return, and a maker that is not found, leaves a blank text
  // and not an unset buffer.
  std::snprintf(out, size, " ");
  if (makerId < 0) return;
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  if (db == nullptr) return;
  for (int32_t i = 0; i < db->nPartsMakerCount; ++i) {
    const cPartsMaker& m = db->pPartsMakers[i];
    if (static_cast<int32_t>(m.ulID) != makerId) continue;
    // The maker is called as the cabinet's language's table calls it, as the parts' names are;
    // the base table's name where that table has none.
    const char* name = m.pszLocalName && m.pszLocalName[0] != '\0' ? m.pszLocalName.get() : m.pszName.get();
    // An entry without a name does not end the search; a later one with the same ID can still
    // supply it.
    if (name == nullptr || name[0] == '\0') continue;
    // This one name goes through its own form; the others are printed unchanged.
    if (std::strcmp(name, msg::longMaker.pick()) == 0) {
      std::snprintf(out, size, msg::sizeChange.pick(), name);
    } else {
      std::snprintf(out, size, "%s", name);
    }
    return;
  }
}

void cVostTuneShopMenu::setPartsData(int32_t line, const sShopPartsData* r) {
  const bool tuning = slShopType == kTuning;
  // Three neighbouring text keys hold the columns head, name and price: 19 to 21 in the tuning
  // shop, 13 to 15 in the others.
  const int32_t first = tuning ? 19 : 13;
  const int32_t layer = tuning ? 18 : 12;
  if (r == nullptr) {
    for (int32_t k = 0; k < 3; ++k) setFitTextArray2(first + k, line, " ", true);
    setLayerDraw2(layer, line, 0, true);
    return;
  }
  char head[256];
  if (tuning) {
    if (r->slStep == 0) {
      std::snprintf(head, sizeof head, " ");
    } else {
      // The cast fixes the argument as long, so the form has to take a long in each language.
      std::snprintf(head, sizeof head, msg::step.pick(), static_cast<long>(r->slStep));
    }
  } else {
    makerText(r->slMakerID, head, sizeof head);
  }
  // Declared outside the call because price may point into it until the text is set below.
  char priceBuf[32];
  const char* price = r->slPrice == 0 ? " " : cVostObject::createPointString(r->slPrice, priceBuf, sizeof priceBuf);
  setFitTextArray2(first, line, head, true);
  setFitTextArray2(first + 1, line, r->pszName, true);
  setFitTextArray2(first + 2, line, price, true);
  // Written for unlocked parts too, so a line that held a locked part before gets its full
  // brightness back.
  const float grey = r->ucLocked != 0 ? 0.5f : 1.0f;
  for (int32_t k = 0; k < 3; ++k) setFitTextArray2_ColorRGB(first + k, line, grey, grey, grey);
  setLayerDraw2(layer, line, static_cast<int32_t>(r->ulState), true);
}

// Relies on slShopType and the cut flags already being set; with no matching pair it changes
// nothing. The entries of the category bar are redrawn one by one, and keys 4 and 5 get 14 and 9,
// the values setNowCategoryData(0) gives with the aero set cut.
void cVostTuneShopMenu::cutCategory() {
  if (slShopType == 1 && bCutOtherParts) {
    setLayerDraw2(2, 5, 15, true);
    setLayerDraw2(1, 6, 3, true);
    setLayerDraw2(2, 6, 0, true);
  } else if (slShopType == 2 && bCutOtherParts) {
    setLayerDraw2(1, 5, 3, true);
    setLayerDraw2(2, 5, 0, true);
  } else if (slShopType == 3 && bCutAeroSet) {
    for (int32_t e = 0; e <= 4; ++e) setLayerDraw2(2, e, 18 + e, true);
    setLayerDraw2(1, 5, 3, true);
    setLayerDraw2(2, 5, 0, true);
    setLayerDraw2(4, 0, 14, true);
    setLayerDraw2(5, 0, 9, true);
  }
}

// ---- Rival faces ----

void cVostTuneRaivalFace::setShopType(int32_t type) {
  // The range check also keeps a negative type from becoming a huge index in the cast.
  if (type >= 0 && type <= 3) swapMomlist(0, 1, static_cast<unsigned long>(type), 1);
}

void cVostTuneRaivalFace::setRivalInfo(int32_t which, int32_t face, const char* name) {
  if (which != 1 && which != 2) return;
  // Each rival has a picture key and the text key after it: 0 and 1 for the first, 2 and 3 for the
  // second.
  const int32_t picture = which == 1 ? 0 : 2;
  setPatternListDraw2(picture, 0, face, true);
  setFitTextArray2(picture + 1, 0, name, true);
  setFitTextArray2(picture + 1, 1, " ", true);
}

void cVostTuneRaivalFace::open(int32_t which, int32_t face, const char* name) {
  if (which != 1 && which != 2) return;
  swapMomlist(1, static_cast<unsigned long>(which), 1, 1);
  setRivalInfo(which, face, name);
}

void cVostTuneRaivalFace::close(int32_t which, int32_t face, const char* name) {
  if (which != 1 && which != 2) return;
  swapMomlist(1, static_cast<unsigned long>(which), 9, 1);
  // The leaving rival's face and name are written again after the swap, which is why close() needs
  // them.
  setRivalInfo(which, face, name);
}

// ---- Report ----

void cVostTuneReport::show(int32_t c, const sShopPartsData* r, bool stocker, bool opening) {
  // Closing does not hide the panel: bVisible and bUpdating stay as opening left them.
  if (opening) {
    bVisible = true;
    bUpdating = true;
  }
  // The lists come in pairs, even for opening and odd for closing. Shop type 1 with category 3
  // opens with n = 2 and closes with 3, and p is 9 both times.
  const int32_t pick = opening ? 0 : 1;
  int32_t n = 0;
  int32_t p = c + 1;
  switch (slShopType) {
    case 0:
      n = pick;
      break;
    case 1:
      n = (c == 2 || c == 6 ? 0 : 2) + pick;
      p = c + 6;
      if (bCutOtherParts && c == 5) {
        n = pick;
        // Category 5 then reports like category 6, whose p is 6 + 6 = 12.
        p = 12;
      }
      break;
    case 2:
      n = (c == 2 ? 0 : 4) + pick;
      p = c + 6;
      break;
    default:
      n = 6 + pick;
      p = c + 13 + (bCutAeroSet ? 1 : 0);
      break;
  }
  swapMomlist(0, 0, static_cast<unsigned long>(n), 1);
  setLayerDraw2(0, 0, p, true);
  char text[512];
  const char* name = r != nullptr ? r->pszName : " ";
  if (slShopType == 0) {
    // Without a record the form is null and the name a blank, so the report comes out blank.
    fillReport(text, sizeof text, r != nullptr ? r->pszReport : nullptr, name);
  } else {
    // An option other than -1 decides the text before the category is looked at; without a record
    // the category alone decides.
    const sMsgOne& form = r != nullptr && r->slOption != -1 ? msg::missionChange
                          : (c == 6 || (c == 5 && bCutOtherParts)) ? msg::otherChange
                                                                   : msg::buyParts;
    std::snprintf(text, sizeof text, form.pick(), name);
  }
  setFitText2(1, text, true);
  if (stocker) {
    setFitText2Bilingual(2, msg::stockerIn, true);
  } else {
    // Written each time so that the stocker line of an earlier purchase does not remain.
    setFitText2(2, " ", true);
  }
}

void cVostTuneReport::open(int32_t c, const sShopPartsData* r, bool stocker) { show(c, r, stocker, true); }
void cVostTuneReport::close(int32_t c, const sShopPartsData* r, bool stocker) { show(c, r, stocker, false); }
