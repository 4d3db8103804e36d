/*
 * Defines one interface through which callers can treat any colour space alike: they pass a
 * PdfColor and get gray, RGB or CMYK back. PdfColorSpaceParse makes a space from a PDF object, and
 * PdfColorSpaceFree ends its life. Spaces defined in terms of another one hold a pointer to it, so
 * a single space may be the top of a chain. The plain structs carry colours in and out and have no
 * link to the space they belong to.
 */
#pragma once
// Colour spaces: the interface, the device, calibrated, Lab and ICC-based
// spaces (pdf_color_space.cpp) and the special spaces with the parser
// (pdf_color_space_special.cpp). Spaces live on the engine heap, are
// immutable after parsing and go through Destroy / Copy.
#include <cstdint>

#include "pdf/core/pdf_object.h"

// A forward declaration is enough, as the classes below hold just pointers to it.
class PdfFunction;

// Sizes PdfColor and the DeviceN name list. Raising it affects both, as well as the largest N an
// ICC-based space accepts.
constexpr int32_t kPdfMaxColorComponents = 8;

// Does not record how many entries are in use; ComponentCount() of the matching space tells that.
struct PdfColor {
  double c[kPdfMaxColorComponents];
};
// The conversions in pdf_color_space.cpp deliver these from 0 to 1.
struct PdfRgb {
  double r, g, b;
};
// Amounts of ink: 0 is none and 1 is full, so all zeros is white.
struct PdfCmyk {
  double c, m, y, k;
};
// Holds values from 0 to 255 in 32-bit integers, so it cannot be copied as packed pixels.
struct PdfRgbBytes {
  int32_t r, g, b;
};

// Tells the concrete kind of a space without a cast; calibrated spaces report their own mode even
// though they convert like device ones.
enum class PdfColorSpaceMode : int32_t {
  DeviceGray = 0,
  CalGray = 1,
  DeviceRgb = 2,
  CalRgb = 3,
  DeviceCmyk = 4,
  Lab = 5,
  IccBased = 6,
  Indexed = 7,
  Separation = 8,
  DeviceN = 9,
  Pattern = 10,
};

// There is no virtual destructor. Spaces end through Destroy, so delete must not be used on them,
// and a class that owns something has to override Destroy.
class PdfColorSpace {
 public:
  // Bit 0 of flags frees the object's memory as well; without it the object's storage stays.
  virtual void Destroy(int32_t flags);
  // Gives the caller a separate space to free. The versions in pdf_color_space.cpp return null
  // when memory runs out.
  virtual PdfColorSpace* Copy() const = 0;
  virtual PdfColorSpaceMode Mode() const = 0;
  virtual void GetGray(const PdfColor* color, double* gray) const = 0;
  virtual void GetRgb(const PdfColor* color, PdfRgb* rgb) const = 0;
  virtual void GetCmyk(const PdfColor* color, PdfCmyk* cmyk) const = 0;
  virtual void GetRgbBytes(const PdfColor* color, PdfRgbBytes* rgb) const = 0;
  virtual int32_t ComponentCount() const = 0;
  // ranges receives widths, maximum minus minimum. Both arrays need room for ComponentCount()
  // entries; the base version gives each component 0 to 1 and ignores highestSample.
  virtual void GetDefaultRanges(double* minimums, double* ranges, int32_t highestSample) const;
};

// Accepts null, so callers can free a space that was never made.
void PdfColorSpaceFree(PdfColorSpace* space);
double PdfClip01(double x);
// Clipped, times 255, truncated: 0.5 gives 127.
int32_t PdfColorToByte(double x);
// Moves the smallest of the three inverted components into k, so at least one of c, m and y ends
// up 0.
void PdfRgbToCmyk(const PdfRgb* rgb, PdfCmyk* cmyk);

// Any colour space from a name or an array; null when none can be made.
PdfColorSpace* PdfColorSpaceParse(const PdfObject* object);

// One component, with 0 as black and 1 as white.
class PdfDeviceGrayColorSpace : public PdfColorSpace {
 public:
  PdfColorSpace* Copy() const override;
  PdfColorSpaceMode Mode() const override { return PdfColorSpaceMode::DeviceGray; }
  void GetGray(const PdfColor* color, double* gray) const override;
  void GetRgb(const PdfColor* color, PdfRgb* rgb) const override;
  void GetCmyk(const PdfColor* color, PdfCmyk* cmyk) const override;
  void GetRgbBytes(const PdfColor* color, PdfRgbBytes* rgb) const override;
  int32_t ComponentCount() const override { return 1; }
};

// Overrides just Copy and Mode; without its own Copy a duplicate would turn into a plain device
// space.
class PdfCalGrayColorSpace : public PdfDeviceGrayColorSpace {
 public:
  PdfColorSpace* Copy() const override;
  PdfColorSpaceMode Mode() const override { return PdfColorSpaceMode::CalGray; }
  // Null when the array has no parameter dictionary or memory runs out.
  static PdfColorSpace* Parse(const PdfArray* array);

  double whitePoint[3] = {1, 1, 1};
  double blackPoint[3] = {0, 0, 0};
  double gamma = 1;
};

class PdfDeviceRgbColorSpace : public PdfColorSpace {
 public:
  PdfColorSpace* Copy() const override;
  PdfColorSpaceMode Mode() const override { return PdfColorSpaceMode::DeviceRgb; }
  void GetGray(const PdfColor* color, double* gray) const override;
  void GetRgb(const PdfColor* color, PdfRgb* rgb) const override;
  void GetCmyk(const PdfColor* color, PdfCmyk* cmyk) const override;
  void GetRgbBytes(const PdfColor* color, PdfRgbBytes* rgb) const override;
  int32_t ComponentCount() const override { return 3; }
};

class PdfCalRgbColorSpace : public PdfDeviceRgbColorSpace {
 public:
  PdfColorSpace* Copy() const override;
  PdfColorSpaceMode Mode() const override { return PdfColorSpaceMode::CalRgb; }
  static PdfColorSpace* Parse(const PdfArray* array);

  double whitePoint[3] = {1, 1, 1};
  double blackPoint[3] = {0, 0, 0};
  double gamma[3] = {1, 1, 1};
  // The identity by default, nine numbers in the order of the Matrix entry.
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

class PdfDeviceCmykColorSpace : public PdfColorSpace {
 public:
  PdfColorSpace* Copy() const override;
  PdfColorSpaceMode Mode() const override { return PdfColorSpaceMode::DeviceCmyk; }
  void GetGray(const PdfColor* color, double* gray) const override;
  void GetRgb(const PdfColor* color, PdfRgb* rgb) const override;
  void GetCmyk(const PdfColor* color, PdfCmyk* cmyk) const override;
  void GetRgbBytes(const PdfColor* color, PdfRgbBytes* rgb) const override;
  int32_t ComponentCount() const override { return 4; }
};

// Component 0 is lightness from 0 to 100; components 1 and 2 are a and b within the limits below,
// so colours here are not confined to 0 to 1.
class PdfLabColorSpace : public PdfColorSpace {
 public:
  PdfColorSpace* Copy() const override;
  PdfColorSpaceMode Mode() const override { return PdfColorSpaceMode::Lab; }
  void GetGray(const PdfColor* color, double* gray) const override;
  void GetRgb(const PdfColor* color, PdfRgb* rgb) const override;
  void GetCmyk(const PdfColor* color, PdfCmyk* cmyk) const override;
  void GetRgbBytes(const PdfColor* color, PdfRgbBytes* rgb) const override;
  int32_t ComponentCount() const override { return 3; }
  void GetDefaultRanges(double* minimums, double* ranges, int32_t highestSample) const override;
  static PdfColorSpace* Parse(const PdfArray* array);
  // Call it after whitePoint is set and before the first conversion; Parse does so.
  void ComputeNormalisation();

  double whitePoint[3] = {1, 1, 1};
  double blackPoint[3] = {0, 0, 0};
  double aMin = -100, aMax = 100, bMin = -100, bMax = 100;
  // One factor per RGB channel, derived from whitePoint and not read from the document.
  double normalise[3] = {1, 1, 1};
};

// Limits are kept for the first four components; GetDefaultRanges reports 0 to 1 for the rest.
constexpr int32_t kPdfIccStoredRanges = 4;

// Keeps a reference to the profile but converts through the alternate, so colours follow the
// alternate's formulas.
class PdfIccBasedColorSpace : public PdfColorSpace {
 public:
  void Destroy(int32_t flags) override;
  PdfColorSpace* Copy() const override;
  PdfColorSpaceMode Mode() const override { return PdfColorSpaceMode::IccBased; }
  void GetGray(const PdfColor* color, double* gray) const override;
  void GetRgb(const PdfColor* color, PdfRgb* rgb) const override;
  void GetCmyk(const PdfColor* color, PdfCmyk* cmyk) const override;
  void GetRgbBytes(const PdfColor* color, PdfRgbBytes* rgb) const override;
  int32_t ComponentCount() const override { return componentCount; }
  void GetDefaultRanges(double* minimums, double* ranges, int32_t highestSample) const override;
  static PdfColorSpace* Parse(const PdfArray* array);

  // From 1 to 8 once parsed.
  int32_t componentCount = 0;
  // Owned by this space. Conversions and Copy use it without a check, so it must not be null;
  // Parse returns no space without one.
  PdfColorSpace* alternate = nullptr;
  // Stored as minimum and maximum, whereas GetDefaultRanges hands out minimum and width.
  double rangeMin[kPdfIccStoredRanges] = {0, 0, 0, 0};
  double rangeMax[kPdfIccStoredRanges] = {1, 1, 1, 1};
  // Stays {0, 0} when the profile was not given by reference.
  PdfObjectRef profile = {0, 0};
};

constexpr int32_t kPdfIndexedMaxHigh = 255;

class PdfIndexedColorSpace : public PdfColorSpace {
 public:
  void Destroy(int32_t flags) override;
  PdfColorSpace* Copy() const override;
  PdfColorSpaceMode Mode() const override { return PdfColorSpaceMode::Indexed; }
  void GetGray(const PdfColor* color, double* gray) const override;
  void GetRgb(const PdfColor* color, PdfRgb* rgb) const override;
  void GetCmyk(const PdfColor* color, PdfCmyk* cmyk) const override;
  void GetRgbBytes(const PdfColor* color, PdfRgbBytes* rgb) const override;
  // One component, the index, however many the base space has.
  int32_t ComponentCount() const override { return 1; }
  void GetDefaultRanges(double* minimums, double* ranges, int32_t highestSample) const override;
  static PdfColorSpace* Parse(const PdfArray* array);
  void MapColorToBase(const PdfColor* color, PdfColor* base) const;

  PdfColorSpace* base = nullptr;
  int32_t highIndex = 0;
  uint8_t* lookup = nullptr;
};

// Does not override GetDefaultRanges, so its single component gets the base class's 0 to 1.
class PdfSeparationColorSpace : public PdfColorSpace {
 public:
  void Destroy(int32_t flags) override;
  PdfColorSpace* Copy() const override;
  PdfColorSpaceMode Mode() const override { return PdfColorSpaceMode::Separation; }
  void GetGray(const PdfColor* color, double* gray) const override;
  void GetRgb(const PdfColor* color, PdfRgb* rgb) const override;
  void GetCmyk(const PdfColor* color, PdfCmyk* cmyk) const override;
  void GetRgbBytes(const PdfColor* color, PdfRgbBytes* rgb) const override;
  int32_t ComponentCount() const override { return 1; }
  static PdfColorSpace* Parse(const PdfArray* array);
  void MapToAlternate(const PdfColor* color, PdfColor* out) const;

  PdfString* name = nullptr;
  PdfColorSpace* alternate = nullptr;
  PdfFunction* function = nullptr;
};

class PdfDeviceNColorSpace : public PdfColorSpace {
 public:
  void Destroy(int32_t flags) override;
  PdfColorSpace* Copy() const override;
  PdfColorSpaceMode Mode() const override { return PdfColorSpaceMode::DeviceN; }
  void GetGray(const PdfColor* color, double* gray) const override;
  void GetRgb(const PdfColor* color, PdfRgb* rgb) const override;
  void GetCmyk(const PdfColor* color, PdfCmyk* cmyk) const override;
  void GetRgbBytes(const PdfColor* color, PdfRgbBytes* rgb) const override;
  // The inherited GetDefaultRanges calls this, so componentCount also decides how many 0 to 1
  // entries it writes.
  int32_t ComponentCount() const override { return componentCount; }
  static PdfColorSpace* Parse(const PdfArray* array);
  void MapToAlternate(const PdfColor* color, PdfColor* out) const;

  int32_t componentCount = 0;
  // Fixed slots that all start as null, so unused ones can be told from filled ones.
  PdfString* names[kPdfMaxColorComponents] = {};
  PdfColorSpace* alternate = nullptr;
  PdfFunction* function = nullptr;
};

class PdfPatternColorSpace : public PdfColorSpace {
 public:
  void Destroy(int32_t flags) override;
  PdfColorSpace* Copy() const override;
  PdfColorSpaceMode Mode() const override { return PdfColorSpaceMode::Pattern; }
  void GetGray(const PdfColor* color, double* gray) const override;
  void GetRgb(const PdfColor* color, PdfRgb* rgb) const override;
  void GetCmyk(const PdfColor* color, PdfCmyk* cmyk) const override;
  void GetRgbBytes(const PdfColor* color, PdfRgbBytes* rgb) const override;
  int32_t ComponentCount() const override { return 0; }
  // With no components there is nothing to write, and the caller's arrays keep their old contents.
  void GetDefaultRanges(double*, double*, int32_t) const override {}
  static PdfColorSpace* Parse(const PdfArray* array);

  // Null unless set, so code that reads it has to allow for a pattern space with no space under
  // it.
  PdfColorSpace* under = nullptr;
};
