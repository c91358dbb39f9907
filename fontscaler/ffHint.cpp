// The generic hint record.
#include "fontscaler/ffHint.h"

// Sets up the head shared by hint records; it owns nothing, so destroy and clear are empty.
const tagCfHintFuncs sfHint = {ffHint_dt, ffHintClear};

int32_t ffHint_ct(tagCfHint* hint, uint32_t descriptor) {
  hint->funcs = &sfHint;
  hint->descriptor = descriptor;
  hint->status = 0;
  return 0;
}

void ffHint_dt(tagCfHint*) {}

void ffHintClear(tagCfHint*) {}
