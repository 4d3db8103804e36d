#pragma once
// One slide, layout or master of a .pptx package as a slide-model slide:
// the parts are parsed through the handler stack, their shape trees
// collected as DrawingML nodes and, once parsed, turned into shapes.
#include <cstdint>
#include <string>
#include <vector>

#include "ooxml/dml/dml_shape_tree.h"
#include "slides/model/slide_model.h"
#include "slides/pptx/pptx_document.h"

class PptxSlideHandler;

// A collected top-level node and whether it came from the layout.
struct PptxNodeItem {
  DmlShapeNode* node;
  uint8_t fromLayout;
  std::string partName;  // the part the node was read from
};

class PptxSlide : public QbSlide {
 public:
  explicit PptxSlide(PptxDocument* document);
  ~PptxSlide() override;

  // The entry of this slide (a master's own for a master) and of its master.
  PptxSlideEntry* Entry() const { return entry; }
  PptxSlideEntry* MasterEntry() const { return isMaster ? entry : master; }
  DmlTheme* Theme() const;
  // The colour map colours of this slide resolve through.
  const ThemeColourMap* Map() const;
  const ThemeColourScheme* Scheme() const;

  PptxSlideHandler* partHandler = nullptr;  // owned
  PptxDocument* document;
  PptxSlideEntry* entry = nullptr;
  PptxSlideEntry* master = nullptr;
  const char* partName = nullptr;  // of the part being converted
  uint8_t show = 1, showMasterPhAnim = 1, showMasterSp = 1;
  uint8_t layoutPass = 0;
};

// Parses the parts of the master or slide with that relationship Id and
// builds its shapes; false when its part could not be parsed.
bool PptxSlideLoad(PptxSlide* slide, const char* relId);
