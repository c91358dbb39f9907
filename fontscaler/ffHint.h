// The generic hint record: a table of operations, a descriptor word naming the concrete kind
// and a status (0, or the concrete record's last error). Concrete hint records begin with it.
#pragma once

#include <cstdint>

struct tagCfHint;

struct tagCfHintFuncs {
  void (*destroy)(tagCfHint* hint);
  void (*clear)(tagCfHint* hint);
};

struct tagCfHint {
  const tagCfHintFuncs* funcs;
  uint32_t descriptor;
  int32_t status;
};

extern const tagCfHintFuncs sfHint;

int32_t ffHint_ct(tagCfHint* hint, uint32_t descriptor);
void ffHint_dt(tagCfHint* hint);
void ffHintClear(tagCfHint* hint);
