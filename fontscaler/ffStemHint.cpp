// The stem hint record: stems kept in two blocks (horizontal, then vertical) in order of
// arrival, and a list of hint groups.
#include "fontscaler/ffStemHint.h"

#include "fontscaler/PI.h"

namespace {

// Collects one glyph's stems and the groups that tell which stems apply from which outline point.
// Stems share one fixed array, the horizontal block first, while groups live in a growing array
// with counter groups inserted at its front. A stem's index depends on both counts, so a group
// mask stays right only while the stems before it keep their places.
constexpr uint32_t kGroupsInitial = 8;
constexpr uint32_t kGroupsStep = 8;

int32_t insertGroup(tagCgStemHint* sh, uint32_t position, int32_t contour, int32_t point, const uint8_t mask[8]) {
  tagSStemGroup group;
  fStemGroup_ct(&group, contour, point, mask);
  const int32_t err = sh->groups.funcs->insert(&sh->groups, position, &group, nullptr);
  // Keeps the latest failure; a later success does not reset it.
  if (err != kFsOk) sh->status = err;
  return err;
}

}  // namespace

const tagCfHintFuncs sgStemHint = {ffSH_dt, ffSHClear};

int32_t ffSH_ct(tagCgStemHint* sh) {
  ffHint_ct(sh, kStemHintDescriptor);
  // Has to follow ffHint_ct, which installs the generic table.
  sh->funcs = &sgStemHint;
  sh->stemClass = 0;
  sh->stemCount[0] = 0;
  sh->stemCount[1] = 0;
  const int32_t err = f_dy_ar_ct(&sh->groups, sizeof(tagSStemGroup), kGroupsInitial, kGroupsStep, 0);
  if (err != kFsOk) {
    sh->funcs->destroy(sh);
    return err;
  }
  return kFsOk;
}

// Rebuilds the groups one by one through the record functions and takes over the stem class, but
// the copy starts with no stems.
int32_t ffSH_cct(tagCgStemHint* sh, const tagCgStemHint* other) {
  sh->funcs = other->funcs;
  sh->descriptor = other->descriptor;
  sh->status = 0;
  sh->stemCount[0] = 0;
  sh->stemCount[1] = 0;
  sh->stemClass = 0;
  int32_t err = f_dy_ar_ct(&sh->groups, sizeof(tagSStemGroup), kGroupsInitial, kGroupsStep, 0);
  if (err != kFsOk) return err;
  const auto* groups = static_cast<const tagSStemGroup*>(other->groups.data);
  for (uint32_t i = 0; i < other->groups.count && err == kFsOk; ++i) {
    const tagSStemGroup& g = groups[i];
    err = g.contour == -1 && g.point == -1 ? ffSHRecordCounter(sh, g.mask)
                                           : ffSHRecordMask(sh, g.contour, g.point, g.mask);
  }
  if (err != kFsOk) {
    sh->status = err;
    sh->groups.funcs->dt(&sh->groups);
    return err;
  }
  sh->stemClass = other->stemClass;
  return kFsOk;
}

void ffSH_dt(tagCfHint* hint) {
  auto* sh = static_cast<tagCgStemHint*>(hint);
  sh->funcs->clear(sh);
  sh->groups.funcs->dt(&sh->groups);
  ffHint_dt(sh);
}

// The stem class and the status survive a clear.
void ffSHClear(tagCfHint* hint) {
  auto* sh = static_cast<tagCgStemHint*>(hint);
  sh->stemCount[0] = 0;
  sh->stemCount[1] = 0;
  sh->groups.funcs->clear(&sh->groups);
}

int32_t ffSHRecordMask(tagCgStemHint* sh, int32_t contour, int32_t point, const uint8_t mask[8]) {
  return insertGroup(sh, UINT32_MAX, contour, point, mask);
}

// Position 0 puts the newest counter group ahead of all others.
int32_t ffSHRecordCounter(tagCgStemHint* sh, const uint8_t mask[8]) { return insertGroup(sh, 0, -1, -1, mask); }

int32_t ffSHAppendStem(tagCgStemHint* sh, const tagSStem* stem, int32_t dimension) {
  const int32_t total = sh->stemCount[0] + sh->stemCount[1];
  if (total >= kStemHintMaxStems) return -1;
  const int32_t index = dimension == 0 ? sh->stemCount[0] : total;
  // Opens a gap at the end of the horizontal block. With 2 horizontal and 3 vertical stems, a new
  // horizontal one gets index 2 and the vertical ones move from 2-4 to 3-5, so indices returned
  // for them earlier go stale. A vertical stem would get index 5 and move nothing.
  PIBlockMove(&sh->stems[index], &sh->stems[index + 1], static_cast<uint32_t>(total - index) * sizeof(tagSStem));
  sh->stems[index] = *stem;
  sh->stemCount[dimension == 0 ? 0 : 1] += 1;
  return index;
}

int32_t ffSHGetHintIdx(const tagCgStemHint* sh, const tagSStem* stem, int32_t dimension) {
  const int32_t first = dimension == 0 ? 0 : sh->stemCount[0];
  const int32_t end = first + sh->stemCount[dimension == 0 ? 0 : 1];
  for (int32_t i = first; i < end; ++i) {
    const tagSStem& s = sh->stems[i];
    const bool same = s.edge == stem->edge && s.width == stem->width;
    // The same stem described from its other edge.
    const bool mirrored = static_cast<int64_t>(stem->edge) == static_cast<int64_t>(s.edge) + s.width &&
                          static_cast<int64_t>(stem->width) == -static_cast<int64_t>(s.width);
    if (same || mirrored) return i;
  }
  return -1;
}

void fStemGroup_ct(tagSStemGroup* group, int32_t contour, int32_t point, const uint8_t mask[8]) {
  group->contour = contour;
  group->point = point;
  PIBlockMove(mask, group->mask, sizeof group->mask);
}
