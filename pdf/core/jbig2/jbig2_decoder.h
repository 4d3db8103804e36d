#pragma once
// The JBIG2 page decoder: reads segments (T.88 7.2-7.4, the embedded form
// without file header), keeps the stored segments and composes the page.
#include <cstdint>

#include "pdf/core/jbig2/jbig2_bitmap.h"
#include "pdf/core/jbig2/jbig2_coders.h"
#include "pdf/core/jbig2/jbig2_segments.h"

// Stored segments in order of arrival; owns them.
class Jbig2SegmentList {
 public:
  Jbig2SegmentList() = default;
  ~Jbig2SegmentList() { Clear(); }
  Jbig2SegmentList(const Jbig2SegmentList&) = delete;
  Jbig2SegmentList& operator=(const Jbig2SegmentList&) = delete;

  // Takes the segment (destroys it when the list cannot grow).
  void Add(PdfJbig2Segment* segment);
  PdfJbig2Segment* Find(uint32_t number) const;
  // Removes and destroys the segment; false when it is not in this list.
  bool Discard(PdfJbig2Segment* segment);
  void Clear();
  uint32_t Count() const { return count_; }

 private:
  PdfJbig2Segment** items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

class PdfJbig2Decoder : public EngineHeapObject {
 public:
  PdfJbig2Decoder() = default;
  ~PdfJbig2Decoder();
  PdfJbig2Decoder(const PdfJbig2Decoder&) = delete;
  PdfJbig2Decoder& operator=(const PdfJbig2Decoder&) = delete;

  // Reads the segments of a globals stream into the global list.
  void ReadGlobals(Jbig2Input* input);
  // Drops the page and the page segments, then reads every segment of the
  // page's data.
  void ReadPage(Jbig2Input* input);

  // The page bitmap, or null when no page information segment came.
  const PdfJbig2Bitmap* Page() const { return page_; }
  const Jbig2SegmentList& GlobalSegments() const { return globals_; }
  const Jbig2SegmentList& PageSegments() const { return pageSegments_; }

 private:
  void ReadSegments(Jbig2Input* input, Jbig2SegmentList* into);
  // Decodes one segment's data; the input is limited to it.
  void Dispatch(const Jbig2SegmentHeader& header, const Jbig2Referred& referred);
  void ReadPageInformation();
  // An immediate generic region of unknown data length (T.88 7.2.7): its
  // data runs to an end sequence and a row count. False when that cannot be
  // found (reading stops then).
  bool ReadUnknownLengthGeneric(const Jbig2SegmentHeader& header);
  void ReadRefinementRegion(const Jbig2SegmentHeader& header, const Jbig2Referred& referred, bool immediate);
  // Immediate regions are drawn on the page and destroyed, intermediate
  // ones stored under the segment's number.
  void DeliverRegion(PdfJbig2Bitmap* region, const Jbig2RegionInfo& info, uint32_t number, bool immediate);
  // A page of unknown height grows to hold rows up to bottom.
  void GrowPageFor(int64_t bottom);
  void Store(PdfJbig2Segment* segment, uint32_t number);
  PdfJbig2Segment* FindSegment(uint32_t number) const;

  PdfJbig2Coders coders_;
  Jbig2SegmentList globals_;
  Jbig2SegmentList pageSegments_;
  Jbig2SegmentList* current_ = &globals_;
  PdfJbig2Bitmap* page_ = nullptr;
  uint32_t pageWidth_ = 0;
  uint32_t pageHeight_ = 0;  // as given: 0xFFFFFFFF for a striped page of unknown height
  int32_t defaultPixel_ = 0;
  int32_t defaultOperator_ = 0;  // read, not used
};
