#pragma once
// w:rPr: the run properties record.
#include <cstdint>

#include "docx/props/docx_attributes.h"
#include "docx/props/docx_record.h"
#include "ooxml/core/oox_text.h"

class DocxBodyHandler;

class DocxRunProps : public DocxRecord {
 public:
  // A record for owner (null for styles, levels and the defaults): a copy of
  // the document defaults' run properties when owner has them.
  explicit DocxRunProps(DocxBodyHandler* owner = nullptr);
  int StartElement(XmlHandlerContext* c) override;
  // Every field but the owner.
  void CopyFrom(const DocxRunProps* other);
  void SetDefaults();

  enum Effect : int {
    kSmallCaps = 2,
    kCaps = 3,
    kVanish = 4,
    kStrike = 7,
    kShadow = 9,
    kEmboss = 13,
    kImprint = 14,
    kBold = 17,
    kItalic = 18,
    kOutline = 22,
    kUnderlined = 23,
    kEffectCount = 24,
  };
  uint16_t asciiFont[kDocxFontNameUnits + 1] = {};
  uint16_t eastAsiaFont[kDocxFontNameUnits + 1] = {};
  OoxText fontHint;
  OoxText color;  // w:color w:val: hexadecimal RRGGBB or "auto"
  int32_t size = 20;
  int32_t widthScale = 100;
  int16_t vertAlign = 0;  // 1 superscript, 2 subscript
  uint8_t effects[kEffectCount] = {};
  OoxText underline;
  OoxText styleId;
  // A paragraph mark's properties only: the mark is a tracked deletion
  // (w:del, w:moveFrom), so its paragraph joins the next. Not inherited.
  uint8_t deleted = 0;
  DocxBodyHandler* owner = nullptr;
};
int DocxRunPropsEqual(const DocxRunProps* a, const DocxRunProps* b);
