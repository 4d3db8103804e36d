#pragma once
// The faces that measure a document's runs: each font of the engine's font
// table is given a face of its class, weight and slant once, and the faces'
// metrics are read once per document. Widths come out in twips from the
// faces' linear advances, so that a line measures the same at every zoom.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "richtext/ops/face_metrics.h"

class DocEngine;
struct FaceCoverage;

// Faces held at once; a document naming more kinds of font measures the
// rest with the glyph engine's own widths.
constexpr int32_t kRunFaceSlots = 16;
// Fonts of the table whose face is remembered; later ones are looked up
// again each time they are measured.
constexpr int32_t kRunFaceFonts = 256;
// Fallback faces whose metrics are held (for characters the runs' faces
// lack); characters of more faces measure in the glyph engine.
constexpr int32_t kFallbackFaceSlots = 8;

class RunFaces : public EngineHeapObject {
 public:
  ~RunFaces();
  // The advance of code in twips at size twips for the engine's font
  // fontIndex in the asked weight and slant: in the font's face, or in the
  // face finder's fallback face for a character it lacks, the face that
  // draws it; -1 when no installed face measures it (the caller falls back
  // to the glyph engine).
  int32_t AdvanceTwips(DocEngine* engine, uint16_t fontIndex, bool bold, bool italic, uint16_t code, int32_t size);
  // The advance of code in twips at size twips in the UI font, which draws
  // the runs (or its fallback face); -1 when neither can be read or maps
  // the character.
  int32_t UiAdvanceTwips(uint16_t code, int32_t size);
  // The single line (ascender, descender and line gap) of the face that measures the
  // engine's font fontIndex in the asked weight and slant, in thousandths of
  // its em; 0 when no face of it can be read.
  int32_t LineThousandths(DocEngine* engine, uint16_t fontIndex, bool bold, bool italic);
  // The face that draws the engine's font fontIndex as a text style's face
  // field (pagemodel/document/doc_records.h): the class, script and the
  // name's own weight and slant that measure it; 0 for the UI font.
  uint8_t TextFace(DocEngine* engine, uint16_t fontIndex);
  // Forgets every face and font (a new document).
  void Clear();

 private:
  struct Slot {
    uint32_t key = 0;    // the face's request, packed; 0 unused
    uint8_t loaded = 0;  // 1 metrics read, 2 the face could not be read
    FaceCoverage* face = nullptr;  // the face file's coverage, for the fallback
    FaceMetrics metrics;
  };
  struct FallbackSlot {
    FaceCoverage* face = nullptr;  // null unused
    uint8_t loaded = 0;
    FaceMetrics metrics;
  };
  Slot* SlotOf(DocEngine* engine, uint16_t fontIndex, bool bold, bool italic);
  uint32_t RequestKey(DocEngine* engine, uint16_t fontIndex);
  // The advance in a face the slot's lacks the character of: the fallback
  // order's face for the slot's class, weight and slant.
  int32_t FallbackTwips(const Slot* slot, uint32_t key, uint16_t code, int32_t size);
  const FaceMetrics* FallbackMetrics(FaceCoverage* face);

  Slot slots[kRunFaceSlots];
  FallbackSlot fallbacks[kFallbackFaceSlots];
  // The request met last and its slot: runs measure many characters in a row.
  uint32_t lastKey = 0;
  Slot* lastSlot = nullptr;
  Slot ui;  // the UI font
  uint32_t fontKeys[kRunFaceFonts] = {};  // the request of each font without weight and slant; 0 not yet known
};

// The engine's run faces, made on first use (null when the heap refuses, or
// while faces are switched off).
RunFaces* DocEngineRunFaces(DocEngine* engine);
// Switches the faces on (the default) or off, when every run is measured in
// the glyph engine's pixel widths of the UI font instead: the benchmark's
// baseline of the older measure.
void DocEngineMeasureInFaces(bool on);
