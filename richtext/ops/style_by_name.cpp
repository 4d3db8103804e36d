/*
 * Looks a style up by name, adds one with default settings when the sheet has none, and hands back
 * its position with its formats interned in the engine's tables. A call can therefore change the
 * style sheet as well as the format tables.
 */
#include "richtext/ops/style_by_name.h"

#include "richtext/engine/doc_engine.h"
#include "richtext/format/para_format.h"

namespace {

constexpr uint32_t kNewStyleCharMask = 0x4 | 0x8;
constexpr uint32_t kNewStyleParaMask = 0x2120;

// Header and footer styles: a centre stop and a right stop.
constexpr uint16_t kHeaderName[] = {0xBA38, 0xB9AC, 0xB9D0};
constexpr uint16_t kFooterName[] = {0xAF2C, 0xB9AC, 0xB9D0};
constexpr uint8_t kTabKindCentre = 2;
constexpr int32_t kCentreStop = 30;
constexpr int32_t kRightStop = 60;

bool NameIs(const EngineString* name, const uint16_t (&units)[3]) {
  if (StrLength(name) != 3) return false;
  for (uint32_t i = 0; i < 3; i++)
    if (StrCharAt(name, i) != units[i]) return false;
  return true;
}

// Compares addresses, not names, so the pointer must come from this sheet.
int32_t IndexOf(const StyleSheet& sheet, const DocStyle* style) {
  for (int32_t i = 0; i < sheet.Size(); i++)
    if (sheet.At(i) == style) return i;
  return -1;
}

}  // namespace

int32_t DocEngineStyleByName(DocEngine* engine, const EngineString* name, uint16_t* charFormat, int32_t* paraFormat) {
  if (!engine || !name) return -1;
  EngineString key{};
  StrAddRef(&key, name);
  DocStyle* style = engine->styles.FindByName(&key);
  if (!style) {
    DocStyle made;
    DocStyleInit(&made);
    StrAssign(&made.name, name);
    // Adds to the mask DocStyleInit left, whereas the paragraph mask below is replaced outright.
    made.charMask |= kNewStyleCharMask;
    made.paraFormat.firstIndent = 0;
    made.paraMask = kNewStyleParaMask;
    if (NameIs(name, kHeaderName) || NameIs(name, kFooterName)) {
      made.paraFormat.tabKind[0] = kTabKindCentre;
      made.paraFormat.tabKind[1] = kTabKindRight;
      made.paraFormat.tabPos[0] = kCentreStop;
      made.paraFormat.tabPos[1] = kRightStop;
    }
    engine->styles.Add(&made);
    DocStyleDestroy(&made);
    StrAddRef(&key, name);
    // The local style has been destroyed, so the sheet's own entry is fetched for the formats and
    // the index.
    style = engine->styles.FindByName(&key);
    if (!style) return -1;
  }
  // Either output may be null when the caller does not need it.
  if (charFormat) *charFormat = engine->charFormats.Intern(&style->charFormat);
  if (paraFormat) *paraFormat = engine->paraFormats.Intern(&style->paraFormat);
  return IndexOf(engine->styles, style);
}
