#pragma once
// The presentation document of a .pptx package: the package, the master
// and slide lists of the presentation part, the slide size, the default
// text style and the table styles. Pages are drawn one at a time: each
// request draws the slide's master once into a master page, then the
// layout and the slide into the slide's page.
#include <cstdint>
#include <string>

#include "ooxml/dml/dml_shape_tree.h"
#include "ooxml/dml/dml_table.h"
#include "ooxml/dml/dml_theme.h"
#include "ooxml/package/package.h"
#include "slides/ppt/presentation_doc.h"

// One master or slide of the presentation part.
struct PptxSlideEntry : EngineHeapObject {
  PptxSlideEntry() = default;
  PptxSlideEntry(const PptxSlideEntry&) = delete;
  PptxSlideEntry& operator=(const PptxSlideEntry&) = delete;
  ~PptxSlideEntry();
  // Deletes the kept placeholder nodes and empties the list.
  void ClearPlaceholders();
  bool HoldsPlaceholder(const DmlShapeNode* node) const;

  int32_t id = 0;
  std::string relId;
  int32_t masterId = -1;           // a slide's master, set when it is drawn
  DmlThemeHolder theme;            // masters: the theme (owned)
  DmlTextStylesHandler* textStyles = nullptr;  // masters: title, body, other (owned)
  uint8_t showDate = 1, showFooter = 1, showHeader = 1, showSlideNumber = 1;
  ThemeColourMap colourMap = {};   // slides: the master's map after the override
  std::vector<DmlShapeNode*> placeholders;  // owned
  int32_t isSlide = 0;
  uint8_t hasSlideNumberField = 0;
};

struct PptxDocument : EngineHeapObject {
  PptxDocument() = default;
  PptxDocument(const PptxDocument&) = delete;
  PptxDocument& operator=(const PptxDocument&) = delete;
  ~PptxDocument();

  OoxmlPackage package;
  int32_t slideWidth = 14400, slideHeight = 10800;  // twips
  DmlList<PptxSlideEntry> masters;
  DmlList<PptxSlideEntry> slides;
  int32_t slideCount = 0;
  DmlTableStyleList tableStyles;
  DmlListStyle* defaultTextStyle = nullptr;  // owned
  PptReaderContext* context = nullptr;       // the presentation document's

  // List 0 masters, 1 slides.
  const DmlList<PptxSlideEntry>& List(int32_t which) const { return which == 0 ? masters : slides; }
  int32_t IdAt(int32_t which, int32_t index) const;
  int32_t IndexOfRelId(int32_t which, const char* relId) const;
  const char* RelIdAt(int32_t which, int32_t index) const;
  PptxSlideEntry* EntryById(int32_t which, int32_t id) const;
  PptxSlideEntry* EntryByRelId(int32_t which, const char* relId) const;
  // The id of the master the slide's layout names; -1 when none.
  int32_t MasterIdOfSlide(const char* slideRelId);
};

// Slide sizes beyond this many twips (about 56 inches, the largest the
// format allows) are clamped; zero or negative sizes take the default.
constexpr int32_t kPptxMaxSlideTwips = 80640;

class PptxPresentationDoc : public PresentationDoc {
 public:
  PptxPresentationDoc();
  ~PptxPresentationDoc() override;
  bool Open(const char* path, int32_t reserved, int32_t requestedPage) override;
  // Opens a package held in memory (it must outlive the document).
  bool OpenMemory(const uint8_t* data, uint32_t length);
  bool Load() override;
  bool RenderAllMasters() override;
  bool RenderPage(int32_t n, PageResult* result) override;

  PptxDocument* document = nullptr;

 private:
  bool RenderMaster(const char* masterRelId);
};
