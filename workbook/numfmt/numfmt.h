#pragma once
// NumFormat: a number-format code compiled into up to four sections, each a
// kind, an optional condition and colour, digit-placeholder counts and a
// string of 16-bit tokens that the formatter replays.
#include <cstdint>

#include "pagemodel/core/heap_object.h"
#include "workbook/numfmt/numfmt_reader.h"
#include "workbook/model/wide_text_builder.h"

// Section kinds.
enum : int16_t {
  kNumKindGeneral = 0,
  kNumKindNumber = 1,
  kNumKindCurrency = 2,
  kNumKindDate = 3,
  kNumKindTime = 4,
  kNumKindPercent = 5,
  kNumKindFraction = 6,
  kNumKindScientific = 7,
  kNumKindText = 8,
  kNumKindUnset = 9,
};

// Conditions: "<=", ">=", "<>", "<", "=", ">", always, none given.
enum : int16_t {
  kNumCondLe = 0,
  kNumCondGe = 1,
  kNumCondNe = 2,
  kNumCondLt = 3,
  kNumCondEq = 4,
  kNumCondGt = 5,
  kNumCondAlways = 6,
  kNumCondNone = 7,
};

// Tokens of a compiled section (operands follow some of them).
enum : uint16_t {
  kNumTokGeneral = 0,
  kNumTokZero = 1,
  kNumTokHash = 2,
  kNumTokQuestion = 3,
  kNumTokDecimal = 4,
  kNumTokCurrency = 5,
  kNumTokExponent = 6,
  kNumTokPercent = 7,
  kNumTokFraction = 8,
  kNumTokMonthLetter = 9,  // 9-19 date codes
  kNumTokYear2 = 19,
  kNumTokHour2 = 20,
  kNumTokHour1 = 21,
  kNumTokMinute2 = 22,
  kNumTokMinute1 = 23,
  kNumTokSecond2 = 24,
  kNumTokSecond1 = 25,
  kNumTokAmPm = 26,  // 26-28
  kNumTokLiteral = 29,
  kNumTokQuoted = 30,
  kNumTokText = 31,
  kNumTokFill = 32,
  kNumTokSpace = 33,
  kNumTokDateSep = 34,
  kNumTokTimeSep = 35,
  kNumTokCurrencyText = 36,
  kNumTokEnd = 37,
};

struct NumFormatPart {
  int32_t count;
  uint8_t leftAligned;
  uint8_t grouping;
};

struct NumFormatSection {
  WideTextBuilder tokens;
  int16_t kind;
  int16_t elapsedUnit;
  int16_t condition;
  double conditionValue;
  uint8_t fillGiven;
  uint8_t colourGiven;
  uint8_t hasDateCode;
  uint8_t hasTimeCode;
  uint8_t hasCondition;
  int16_t colourIndex;
  int32_t colourNumber;
  int32_t scaling;
  int32_t fixedDenominator;
  NumFormatPart parts[3];

  void ResetState();
};

// The colour names of a bracket, indexes 0-8.
const char* NumFormatColourName(int32_t i);

class NumFormat : public EngineHeapObject {
 public:
  void Init(int32_t identifier, uint8_t builtInFlag);
  void Destroy();

  // Compiles the code in the reader from its read position. False on
  // failure, with reader position - 1 in *errorPosition when asked.
  bool Compile(NumFormatReader* reader, int32_t* errorPosition, int32_t flags);
  bool CompileText(NumFormatReader* reader, const WideTextBuilder& text, int32_t* errorPosition, int32_t flags);
  // Keeps the whole code as the invalid text (after a failed compile).
  void SetInvalidText(NumFormatReader* reader);
  // Compiles, keeping the code as invalid text when it fails.
  bool CompileOrKeep(NumFormatReader* reader, int32_t flags);

  uint8_t builtIn = 0;
  uint8_t fourDigitYear = 0;
  NumFormatSection sections[4];
  int32_t currencyFlag = 0;
  WideTextBuilder* invalidText = nullptr;
  int32_t identifier = 0;
  int32_t sectionCount = 0;  // sections compiled
};

// Compiles one section up to its ';' (left unread) or the end.
bool NumFormatCompileSection(NumFormatSection* section, NumFormatReader* reader, int32_t flags);

// A new format (identifier, flag) compiled from an 8-bit code (mode 0x300);
// an invalid code is kept as the format's invalid text.
NumFormat* NumFormatFromCString(int32_t identifier, uint8_t builtInFlag, const char* code);
void NumFormatDelete(NumFormat* format);
