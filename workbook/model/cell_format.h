/*
 * Declares a growable text that carries number-format results, and a plain value record for cell
 * formats. The text's marks list holds allocated slots, of which the first markCount are in use.
 */
#pragma once
// Two records of the workbook model: XlsRichString, the display text of one
// formatted value with what the painter needs besides the characters, and
// XlsCellFormat, the extended-format (XF) record.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "runtime/containers/typed_ptr_list.h"
#include "workbook/model/wide_text_builder.h"

// A character and its position in the text; the blocks are zeroed when allocated and overwritten
// when their slot is used.
struct XlsWidthMark {
  uint16_t character;
  int32_t position;
};

class XlsRichString : public WideTextBuilder {
 public:
  void Init();
  void Reset();
  void AddWidthMark(uint16_t character, int32_t position);
  void Destroy();
  // Counts allocated slots, not used ones, and gives 0 before the first mark.
  int32_t MarkSlots() const { return marks ? marks->Count() : 0; }

  uint8_t hasColour = 0;
  uint8_t generalNumber = 0;
  uint16_t fillCharacter = 0;
  int32_t colourCode = 0;
  int32_t fillPosition = 0;
  int32_t generalEnd = 0;
  int32_t generalDigits = 0;
  int32_t generalStart = 0;
  double value = 0;
  int32_t markCount = 0;
  // Owned along with its elements; Destroy frees both, up to Count() and not just markCount.
  TypedPtrList<XlsWidthMark>* marks = nullptr;
};

struct XlsCellFormat : EngineHeapObject {
  int16_t fontIndex = 0;
  int16_t formatIndex = 0;
  int16_t horizontalAlign = 0;
  int16_t verticalAlign = 1;
  uint8_t hidden = 0;
  uint8_t wrap = 0;
  int32_t rotation = 0;
  uint8_t shrinkToFit = 0;
  int32_t fillIndex = 0;
  int32_t borderIndex = 0;

  void Init() { *this = XlsCellFormat(); }
  void Set(int16_t font, int16_t format, uint8_t isHidden, int16_t hAlign, uint8_t wraps, int16_t vAlign,
           int32_t rot, uint8_t shrink);
  // The copy is allocated with new and belongs to the caller.
  XlsCellFormat* Clone() const;
  int Equals(const XlsCellFormat& o) const;
  XlsCellFormat& operator=(const XlsCellFormat&) = default;
};
