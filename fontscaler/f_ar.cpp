// The base array kind: element size, count and the scratch element; its operations refuse or
// do nothing.
#include "fontscaler/f_ar.h"

#include "fontscaler/PI.h"

namespace {

int32_t baseInsert(f_ar*, uint32_t, const void*, f_ar_it*) { return kFsRefused; }
void* baseEnsure(f_ar*, uint32_t) { return nullptr; }
void baseErase(f_ar*, uint32_t, f_ar_it*) {}
void baseErase2(f_ar*, f_ar_it*) {}
int32_t baseAt(f_ar*, uint32_t, void*) { return kFsRefused; }
void baseBegin(f_ar* ar, f_ar_it* it) { f_ar_begin(ar, it); }
void* baseGetArray(f_ar*) { return nullptr; }
void baseSeek(f_ar*, f_ar_it*, int32_t) {}
void* baseAt2(f_ar*, f_ar_it*) { return nullptr; }

bool ownsScratch(const f_ar* ar) { return ar->scratch != nullptr && ar->scratch != ar->inlineScratch; }

// Takes the inline buffer or a block of its own for the scratch element.
int32_t takeScratch(f_ar* ar) {
  if (ar->elemSize <= kArInlineScratch) {
    ar->scratch = ar->inlineScratch;
    return kFsOk;
  }
  ar->scratch = PIAlloc(ar->elemSize);
  return ar->scratch != nullptr ? kFsOk : kFsNoMemory;
}

}  // namespace

const f_ar_funcs s_array = {
    f_ar_dt,    baseInsert, baseEnsure,   baseErase,   baseErase2, f_ar_free, f_ar_clear,
    f_ar_format, baseAt,    baseBegin,    baseGetArray, baseSeek,  baseAt2,
};

int32_t f_ar_ct(f_ar* ar, uint32_t elemSize) {
  ar->funcs = &s_array;
  ar->elemSize = elemSize;
  ar->count = 0;
  ar->scratch = nullptr;
  return takeScratch(ar);
}

void f_ar_dt(f_ar* ar) { ar->funcs->free(ar); }

void f_ar_free(f_ar* ar) {
  if (ownsScratch(ar)) PIFree(ar->scratch);
  ar->scratch = nullptr;
  ar->count = 0;
}

void f_ar_clear(f_ar* ar) { ar->count = 0; }

int32_t f_ar_format(f_ar* ar, uint32_t elemSize) {
  ar->funcs->clear(ar);
  if (ownsScratch(ar)) PIFree(ar->scratch);
  ar->scratch = nullptr;
  ar->elemSize = elemSize;
  return takeScratch(ar);
}

f_ar_it* f_ar_begin(f_ar* ar, f_ar_it* it) {
  it->array = ar;
  return it;
}
