#pragma once
// The theme part: colour scheme, font scheme, format scheme (fill, effect
// and line style lists) and extra colour schemes. Also the font collection
// of a major or minor font and the VML lookup of a shape's picture.
#include <cstdint>
#include <string>

#include "ooxml/dml/dml_effect.h"
#include "ooxml/dml/dml_line.h"

struct OoxmlPackage;

// The latin, east-Asian and complex-script typefaces of a font collection
// (UTF-8 as written).
class DmlFontCollection : public XmlElementHandler {
 public:
  explicit DmlFontCollection(void* owner) : XmlElementHandler(owner) {}
  int StartElement(XmlHandlerContext* c) override;
  std::string latin, ea, cs;
};

class DmlTheme : public XmlElementHandler {
 public:
  explicit DmlTheme(void* owner);
  int StartElement(XmlHandlerContext* c) override;
  ~DmlTheme() override;

  ThemeColourScheme* scheme;
  DmlList<DmlFontCollection> fonts;
  DmlFillList* bgFillStyles = nullptr;
  DmlFillList* fillStyles = nullptr;
  DmlEffectContainer* effectStyles = nullptr;
  DmlLineList* lineStyles = nullptr;
  DmlList<ExtraColourSchemeHandler> extraSchemes;
};

struct DmlThemeHolder {
  void* owner = nullptr;
  DmlTheme* theme = nullptr;  // owned by the holder's owner
};

// Parses the theme of the slide master with the given relationship Id.
int DmlThemeParsePart(OoxmlPackage* package, DmlThemeHolder* holder, const char* masterId);
// Hands the children of the current (theme root) element to a new theme.
void DmlThemeBeginElement(DmlThemeHolder* holder, XmlHandlerContext* c);

// Finds the imagedata relationship Id of the VML shape with the wanted id.
class VmlShapeHandler : public XmlElementHandler {
 public:
  VmlShapeHandler(void* owner, const char* shapeId) : XmlElementHandler(owner), wanted(shapeId ? shapeId : "") {}
  int StartElement(XmlHandlerContext* c) override;
  std::string wanted;
  std::string found;
};
