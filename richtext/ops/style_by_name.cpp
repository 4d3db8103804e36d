#include "richtext/ops/style_by_name.h"

#include "richtext/engine/doc_engine.h"

namespace {

constexpr uint32_t kNewStyleCharMask = 0x4 | 0x8;
constexpr uint32_t kNewStyleParaMask = 0x2120;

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
    made.charMask |= kNewStyleCharMask;
    made.paraFormat.firstIndent = 0;
    made.paraMask = kNewStyleParaMask;
    engine->styles.Add(&made);
    DocStyleDestroy(&made);
    StrAddRef(&key, name);
    style = engine->styles.FindByName(&key);
    if (!style) return -1;
  }
  if (charFormat) *charFormat = engine->charFormats.Intern(&style->charFormat);
  if (paraFormat) *paraFormat = engine->paraFormats.Intern(&style->paraFormat);
  return IndexOf(engine->styles, style);
}
