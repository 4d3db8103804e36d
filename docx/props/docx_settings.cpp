/*
 * Picks a few document-wide settings out of the settings part and skips the rest. StartElement
 * matches names without their prefix, and inFootnotePr_ marks that the children of the footnote
 * properties are being read.
 */
#include "docx/props/docx_settings.h"

#include "docx/drawing/docx_values.h"
#include "docx/props/docx_attributes.h"

namespace {

// The position in kNames is the slot number, so "accent1" gives 4; an unknown name gives 0, the
// same as "light1".
int32_t SettingsSlot(const char* value) {
  static const char* const kNames[12] = {"light1",  "dark1",   "light2",  "dark2",   "accent1",   "accent2",
                                         "accent3", "accent4", "accent5", "accent6", "hyperlink", "followedHyperlink"};
  for (int32_t i = 0; i < 12; i++)
    if (XmlIs(value, kNames[i])) return i;
  return 0;
}

}  // namespace

int DocxSettings::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = XmlLocalName(c->element.name);
  if (inFootnotePr_) {
    // The document's footnote properties: only when numbers restart.
    if (XmlIs(name, "numRestart")) footnotesRestartEachPage = XmlIs(DocxAttribute(c, "w:val"), "eachPage") ? 1 : 0;
    c->flags |= XmlFlagSkip;
    return 1;
  }
  if (XmlIs(name, "footnotePr")) {
    inFootnotePr_ = 1;
    return 1;
  }
  if (XmlIs(name, "clrSchemeMapping")) {
    const char** a = c->element.attributes;
    // Names and values alternate in the list, hence the step of two; attributes after the twelfth
    // are ignored.
    for (int32_t i = 0; i < 12 && a && a[0] && a[1]; i++, a += 2) {
      const char* local = XmlLocalName(a[0]);
      // The mapping's "t1" and "t2" are stored as "tx1" and "tx2".
      if (XmlIs(local, "t1")) local = "tx1";
      else if (XmlIs(local, "t2")) local = "tx2";
      ThemeColourMapEntry& e = colourMap.entries[i];
      DocxCopyBounded(e.name, sizeof e.name, local);
      e.slot = SettingsSlot(a[1]);
    }
  } else if (XmlIs(name, "evenAndOddHeaders")) {
    evenAndOddHeaders = 1;
  }
  // Nothing else below a direct child of w:settings is read.
  c->flags |= XmlFlagSkip;
  return 1;
}

int DocxSettings::EndElement(XmlHandlerContext* c) {
  if (XmlIs(XmlLocalName(c->element.name), "footnotePr")) inFootnotePr_ = 0;
  return 1;
}
