#pragma once
// Named paragraph styles numbered from 1. Each holds a whole character and
// paragraph format with masks saying which fields it sets, its base and next
// style, and optionally a list definition. Add keeps the sheet ordered by
// number and fills the first gap in the numbering; readers may also append
// styles with numbers of their own (FindById then gives the first match).
#include <cstdint>

#include "richtext/format/char_format.h"
#include "richtext/format/para_format.h"
#include "richtext/list/doc_list.h"
#include "runtime/containers/owning_ptr_array.h"
#include "runtime/text/engine_string.h"

constexpr uint32_t kStyleCharMaskAll = 0x1FFFFFF;
constexpr uint32_t kStyleParaMaskAll = 0x1FFFF;

struct DocStyle {
  int32_t styleId;
  EngineString name;
  uint32_t styleSpare;
  EngineString eastAsianFontName;
  EngineString latinFontName;
  int32_t basedOn;    // 0 none
  int32_t nextStyle;
  uint32_t styleFlags;
  uint32_t styleExtra;
  DocList* list;      // owned, or null
  CharFormat charFormat;
  uint32_t charMask;
  ParaFormat paraFormat;
  uint32_t paraMask;
};

void DocStyleInit(DocStyle* style);
void DocStyleDestroy(DocStyle* style);
void DocStyleCopy(DocStyle* dst, const DocStyle* src);
DocStyle* DocStyleNew();
void DocStyleFree(DocStyle* style);

class StyleSheet : public OwningPtrArray {
 public:
  void Dispose(int32_t flags) override;
  void DeleteItem(void* item) override;

  void InitSheet();
  // Frees every style and puts back the one default style "Standard" (number 1).
  void Reset();
  void DestroySheet();
  DocStyle* At(int32_t index) const;
  DocStyle* FindById(int32_t id) const;
  // Takes over the caller's reference to name and releases it.
  DocStyle* FindByName(EngineString* name) const;
  // Adds a copy; the new number, or 0 when a style of that name exists.
  int32_t Add(const DocStyle* style);

  uint32_t spare = 0;
};
