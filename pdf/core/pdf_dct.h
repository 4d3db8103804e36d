#pragma once
// The DCTDecode filter: this layer's own JPEG decoder for baseline and
// extended sequential Huffman frames (SOF0, SOF1) and progressive Huffman
// frames (SOF2) of 8-bit precision and one to four components. Samples come
// out interleaved, component after component for each pixel, row by row.
//
// Sequential frames whose first scan holds every component are decoded one
// MCU row at a time into row buffers; progressive and non-interleaved
// frames keep 32-bit coefficients of the whole image and are reconstructed
// after their last scan.
#include <cstdint>

#include "pdf/core/pdf_stream.h"

constexpr int32_t kDctMaxComponents = 4;
constexpr int32_t kDctMaxTables = 4;
constexpr int32_t kDctMaxSampling = 4;
constexpr int32_t kDctUnitSize = 64;
// Whole-image frames larger than this (coefficients of every component)
// read as empty instead of asking the heap for them.
constexpr int64_t kDctMaxFrameBytes = int64_t(1) << 28;

struct DctComponent {
  int32_t id;
  int32_t h;  // sampling factors
  int32_t v;
  int32_t quant;
  int32_t previousDc;
  // Scan description.
  bool inScan;
  int32_t dcTable;
  int32_t acTable;
};

// Codes of up to this many bits are decoded by one table lookup.
constexpr int32_t kDctLookupBits = 9;

// A lookup entry: the symbol, the length of the code, a flag for a code
// that names no symbol, and, where the code and the amplitude bits its
// symbol asks for both lie in the window, their length together and the
// amplitude.
constexpr uint32_t kDctEntrySymbol = 0xFF;
constexpr int32_t kDctEntryLengthShift = 8;
constexpr uint32_t kDctEntryNoSymbol = 1u << 12;
constexpr int32_t kDctEntryWholeShift = 13;
constexpr int32_t kDctEntryAmplitudeShift = 17;

struct DctHuffmanTable {
  uint8_t firstSymbol[17];
  uint16_t firstCode[17];
  uint16_t count[17];
  uint8_t symbols[256];
  // For every kDctLookupBits-bit window, the entry of the code it starts
  // with; 0 when no code of up to kDctLookupBits bits matches.
  uint32_t lookup[1 << kDctLookupBits];
};

// Dequantises coefficients with quant, runs the integer inverse DCT and
// writes 64 samples (0-255) in natural order.
void PdfDctTransformUnit(const int32_t* coefficients, const uint8_t* quant, uint8_t* samples);
// The same where no coefficient past zigzag index last is non-zero (0: a
// unit of its DC alone), its rows of samples stride bytes apart.
void PdfDctTransformUnitSparse(const int32_t* coefficients, const uint8_t* quant, uint8_t* samples,
                               int32_t stride, int32_t last);
// The transform in 64-bit arithmetic throughout, which the others equal.
void PdfDctTransformUnitWide(const int32_t* coefficients, const uint8_t* quant, uint8_t* samples,
                             int32_t stride = 8);
// Units whose coefficients, and their dequantised values, lie within this
// magnitude are transformed in 32 bits.
constexpr int32_t kDctNarrowLimit = 4096;
// The lanes the 32-bit transform runs in: the widest the processor has,
// chosen at load time. Every kind gives the same samples; tests hold each
// to the others.
enum class DctLanes : int32_t { Scalar, Sse2, Avx2 };
// Makes later transforms use the lanes; false, changing nothing, where the
// processor or the build lacks them.
bool PdfDctUseLanes(DctLanes lanes);
DctLanes PdfDctLanes();
// The fixed-point colour conversions, per pixel.
void PdfDctYccToRgb(int32_t y, int32_t cb, int32_t cr, int32_t* r, int32_t* g, int32_t* b);
// YCbCr rows (three planes of n samples) to RGB in place, each channel
// inverted after conversion when invert is set (YCCK's CMY): the integers
// PdfDctYccToRgb gives.
void PdfDctConvertRow(uint8_t* c0, uint8_t* c1, uint8_t* c2, int32_t n, bool invert);

class PdfDctStream final : public PdfFilterStream {
 public:
  explicit PdfDctStream(PdfStream* source);
  void Destroy(int32_t flags) override;
  PdfStreamKind Kind() override { return PdfStreamKind::Dct; }
  void Reset() override;
  int32_t ReadByte() override;
  int32_t PeekByte() override;
  int32_t ReadBlock(uint8_t* out, int32_t n) override;
  PdfString* PsFilterText(int32_t level, const char* indent) override;

  // Frame facts after Reset (0 when the header failed).
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Components() const { return componentCount_; }

 private:
  enum HeaderResult { kHeaderFailed, kHeaderScan };

  // Markers and segments.
  int32_t ReadHeader();
  bool Read16(int32_t* value);
  bool Skip(int32_t count);
  bool ReadFrameHeader(bool progressive);
  bool ReadHuffmanTables();
  bool ReadQuantTables();
  bool ReadRestartInterval();
  bool ReadJfifMarker();
  bool ReadAdobeMarker();
  bool ReadScanHeader();
  int32_t NextMarker();

  // Entropy decoding. Bits come from a buffer filled up to the next marker,
  // which stays in the stream, whole runs of bytes without a 0xFF at a
  // time; a marker found while filling is noted, and whether a read then
  // needed bits beyond it (as for a byte read on demand, the marker's 0xFF
  // is then gone).
  void FillBits();
  uint32_t Window() const;
  bool HaveBits(int32_t n);
  int32_t ReadBit();
  int32_t ReadBits(int32_t n);
  int32_t DecodeSymbol(const DctHuffmanTable* table);
  int32_t ReadAmplitude(int32_t size);
  // Sets the unit's coefficients (its AC ones cleared first when clear is
  // set, else they must be zeros); last gets the highest zigzag index set.
  bool DecodeSequentialUnit(DctComponent* c, int32_t* unit, int32_t* last, bool clear);
  bool DecodeProgressiveUnit(DctComponent* c, int32_t* unit);
  bool CorrectNonZero(int32_t* unit, int32_t index);
  bool HandleRestart();
  void ResetEntropy();

  // Row mode.
  bool AllocateRows();
  bool DecodeMcuRow();
  // Whole-image mode.
  bool AllocateFrame();
  void ReadScan();
  bool ScanUnit(DctComponent* c, int32_t x, int32_t y);
  void ReconstructFrame();

  void PlaceSamples(const uint8_t* samples, int32_t component, int32_t x, int32_t y,
                    int32_t* frame, uint8_t* rows);
  template <class SampleType>
  void ConvertColours(SampleType* const* planes, int32_t stride, int32_t x0, int32_t y0, int32_t w,
                      int32_t h);
  int32_t Sample();
  void Advance();
  void FreeBuffers();
  void SetupFrame();

  bool progressive_ = false;
  bool interleaved_ = false;
  bool frameSeen_ = false;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t mcuWidth_ = 0;
  int32_t mcuHeight_ = 0;
  int32_t bufferWidth_ = 0;
  int32_t bufferHeight_ = 0;
  DctComponent components_[kDctMaxComponents] = {};
  int32_t componentCount_ = 0;
  int32_t scanCount_ = 0;
  int32_t spectralStart_ = 0;
  int32_t spectralEnd_ = 0;
  int32_t approxHigh_ = 0;
  int32_t approxLow_ = 0;
  bool colourTransform_ = false;
  bool jfifSeen_ = false;
  bool adobeSeen_ = false;
  int32_t adobeTransform_ = 0;
  int32_t restartInterval_ = 0;
  uint8_t quant_[kDctMaxTables][kDctUnitSize] = {};
  DctHuffmanTable dcTables_[kDctMaxTables] = {};
  DctHuffmanTable acTables_[kDctMaxTables] = {};
  uint8_t* rows_[kDctMaxComponents] = {};
  int32_t* frame_[kDctMaxComponents] = {};
  int32_t component_ = 0;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t row_ = 0;
  int32_t restartCounter_ = 0;
  int32_t expectedRestart_ = 0;
  int32_t eobRun_ = 0;
  uint64_t bitBuffer_ = 0;  // the low bitCount_ bits are next, first bit highest
  int32_t bitCount_ = 0;
  bool markerAhead_ = false;   // filling stopped at a marker (its 0xFF read)
  bool markerReached_ = false; // a read needed bits past that marker
  int32_t unit_[kDctUnitSize] = {};
  uint8_t samples_[kDctUnitSize] = {};
};
