/*
 * Builds a theme object from its markup and finds the picture relation of a given VML shape. The
 * theme handler keeps theme and themeElements to itself, and passes colour schemes, style lists
 * and font collections to child objects that it stores. Its stateB remembers whether the next
 * element belongs to fmtScheme (4) or fontScheme (5). Themes enter a holder either from a separate
 * part or from an element already being parsed.
 */
#include "ooxml/dml/dml_theme.h"

#include "ooxml/dml/dml_text.h"
#include "ooxml/walks/part_walks.h"

// The typeface is an attribute, so the element is skipped in either case; the result is 0 for a
// name other than latin, ea or cs.
int DmlFontCollection::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  int known = DmlFontCollectionSetFont(c, this);
  c->flags |= XmlFlagSkip;
  return known;
}

// The colour scheme exists from the start, so clrScheme always has a handler to go to. It gets the
// theme's owner, not the theme, as its own owner.
DmlTheme::DmlTheme(void* owner) : XmlElementHandler(owner), scheme(new ThemeColourScheme(owner)) {}

DmlTheme::~DmlTheme() {
  delete scheme;
  delete bgFillStyles;
  delete fillStyles;
  delete effectStyles;
  delete lineStyles;
}

int DmlTheme::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  if (c->stateB == 4) {
    // Cleared before the hand-over, so the child handler does not start with this handler's state
    // number.
    c->stateB = 0;
    if (DmlIs(n, "bgFillStyleLst") || DmlIs(n, "fillStyleLst")) {
      auto* l = new DmlFillList(this);
      // The first letter suffices, since only the two fill list names reach this point.
      DmlReplace(n[0] == 'b' ? bgFillStyles : fillStyles, l);
      c->handler = l;
    } else if (DmlIs(n, "effectStyleLst")) {
      auto* e = new DmlEffectContainer(this);
      DmlReplace(effectStyles, e);
      c->handler = e;
    } else if (DmlIs(n, "lnStyleLst")) {
      auto* l = new DmlLineList(this);
      DmlReplace(lineStyles, l);
      c->handler = l;
    } else {
      c->flags |= XmlFlagSkip;
    }
    return 1;
  }
  if (c->stateB == 5) {
    c->stateB = 0;
    // At most 16 collections are kept; further ones are skipped.
    if ((DmlIs(n, "majorFont") || DmlIs(n, "minorFont")) && fonts.Count() < 16) {
      auto* f = new DmlFontCollection(this);
      fonts.Add(f);
      c->handler = f;
    } else {
      c->flags |= XmlFlagSkip;
    }
    return 1;
  }
  // Returning without the skip flag lets the children of these wrappers come back to this method.
  if (DmlIs(n, "theme") || DmlIs(n, "themeElements")) return 1;
  if (DmlIs(n, "clrScheme")) {
    c->handler = scheme;
    c->stateB = 0;
  } else if (DmlIs(n, "fmtScheme")) {
    c->stateB = 4;
  } else if (DmlIs(n, "fontScheme")) {
    c->stateB = 5;
  } else if (DmlIs(n, "extraClrSchemeLst") && extraSchemes.Count() < 256) {
    auto* x = new ExtraColourSchemeHandler(this);
    extraSchemes.Add(x);
    c->handler = x;
    c->stateB = 0;
  } else {
    c->flags |= XmlFlagSkip;
  }
  return 1;
}

int DmlThemeParsePart(OoxmlPackage* package, DmlThemeHolder* holder, const char* masterId) {
  auto* theme = new DmlTheme(holder->owner);
  // The new theme is in the holder before the part is read, so it stays there whatever result the
  // parse returns.
  DmlReplace(holder->theme, theme);
  return PptxParseThemeOfMaster(package, theme, masterId);
}

// For a theme element met in a running parse: the new theme becomes the handler and is filled as
// that parse goes on.
void DmlThemeBeginElement(DmlThemeHolder* holder, XmlHandlerContext* c) {
  auto* theme = new DmlTheme(holder->owner);
  DmlReplace(holder->theme, theme);
  c->handler = theme;
}

int VmlShapeHandler::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* n = DmlName(c);
  // State 38 means inside the wanted shape, where only imagedata matters. The attribute name is
  // compared with its prefix, so it must be written "o:relid".
  if (c->stateB == 38) {
    if (DmlIs(n, "imagedata")) {
      for (const char** a = c->element.attributes; a && a[0] && a[1]; a += 2)
        if (DmlIs(a[0], "o:relid")) {
          found = a[1];
          c->stateB = 0;
          break;
        }
    }
    c->flags |= XmlFlagSkip;
    return 1;
  }
  if (DmlIs(n, "xml")) return 1;
  // A shape inside a group is an object's picture as much as a top-level
  // one: the group's children are examined too.
  if (DmlIs(n, "group")) return 1;
  // A shape matches by either id. One that does not match falls through to the skip below, and its
  // imagedata is never looked at.
  if (DmlIs(n, "shape")) {
    for (const char** a = c->element.attributes; a && a[0] && a[1]; a += 2)
      if ((DmlIs(a[0], "id") || DmlIs(a[0], "o:spid")) && wanted == a[1]) {
        c->stateB = 38;
        return 1;
      }
  }
  c->flags |= XmlFlagSkip;
  return 1;
}
