#pragma once
// The program-wide current-property records of the document being read:
// property operations write into them, the converter reads them. They are
// made afresh for each document, so that nothing (the old-indent flag
// included) carries from one file into the next.
#include <cstdint>

#include "worddoc/props/prop_records.h"

struct DocCurrentProps {
  PapProps* pap;
  ChpProps* chp;
  SepProps* sep;
  TapProps* tap;
  PicProps* pic;
  StshiRecord* stshi;
  // Set by the old left and first-line indent operations: a later new-form
  // first-line indent then leaves the old one at 0.
  uint8_t oldIndent;
};

extern DocCurrentProps g_DocCur;

// Frees any records and makes new ones with their defaults.
void DocCurrentPropsReset();
void DocCurrentPropsRelease();
