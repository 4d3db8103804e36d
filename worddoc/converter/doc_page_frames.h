#pragma once
// The converter's page and frame helpers: its start state, a section's page
// setup, the column frames of a page or of a band after a continuous
// section break, new frames, the current frame's node list, the footnote
// frame and the order of the anchored frames.
#include <cstdint>

#include "worddoc/props/prop_records.h"
#include "runtime/base/geometry.h"

class DocEngine;
class DocFrame;
class DocFrameList;
class DocNodeList;
struct DocFile;
struct DocPage;
struct PageSetup;

// The part of the converter's state that these helpers read and write.
struct DocConverterState {
  DocEngine* engine;
  DocFile* file;
  DocPage* page;            // the current page
  DocFrame* frame;          // the current frame
  int32_t nodeCount;        // nodes in the current frame's list
  int32_t columnWidthSum;   // of the current page's columns
  int32_t textHeightLimit;
  int32_t estimatedY;
  uint8_t firstStep;
  uint8_t paragraphStart;
  uint8_t latinFont;
  uint8_t inTable;
  uint8_t inFrame;
  uint8_t hasPageNumberField;
  uint8_t pagesChanged;     // pages were added after the first step
  int32_t charFormat;       // the current character format index, -1 none
  int32_t textBoxStory;     // the text-box story being converted, -1 none
  int32_t textBoxInsetLeft, textBoxInsetRight;
  // The continuous section break being laid out: its band, and the frame
  // that ends at it.
  int32_t breakBand;
  DocFrame* breakFrame;
  int32_t wrapLeft, wrapTop, wrapRight, wrapBottom;
};

// The start state: first step and paragraph start 1, no character format or
// text-box story, text-box insets 180, everything else 0.
void DocConverterReset(DocConverterState* state);

// Band 0 of setup from the section: its number of columns (at most the 14 a
// band holds); *lastColumn is the index of the last one. Evenly spaced
// columns write their width and spacing back into the section's entries.
int32_t DocPageSetupFromSep(SepProps* sep, PageSetup* setup, int32_t* lastColumn = nullptr);

// The column frames of the current page at a page start, appended to list;
// the first of the list becomes the current frame.
void DocAddColumnFrames(DocConverterState* state, DocFrameList* list, const SepProps* sep);
// The columns of the current band after a continuous section break.
void DocAddSectionColumnFrames(DocConverterState* state, DocFrameList* list, const SepProps* sep);

enum : uint8_t { kDocFramePictureRequest = 50 };
// A new frame of kind (kDocFramePictureRequest: a picture frame, or a text
// box while a text-box story is converted) on the current page.
DocFrame* DocNewFrame(DocConverterState* state, uint8_t kind, const EngineRect& rect, bool anchored,
                      int32_t sourceId, bool createContent);
// The current frame's node list, made when it has none (the node count
// becomes 0), else recounted when asked.
DocNodeList* DocCurrentNodeList(DocConverterState* state, bool recount);
// Opens a footnote frame below the current column: 1, or 0 when the current
// frame is no column.
int DocOpenFootnoteFrame(DocConverterState* state);
// Puts the engine's anchored frames in the order of the file's top-level
// shapes.
void DocOrderAnchoredFrames(DocConverterState* state);
