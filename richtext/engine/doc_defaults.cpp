#include "richtext/engine/doc_defaults.h"

DocDefaults* g_DocDefaults = nullptr;

DocDefaults::DocDefaults() {
  RectInit(&headerRect);
  PageSizeInit(&pageSize);
  PageSetupInit(&firstPageSetup);
  PageSetupInit(&secondPageSetup);
  ParaFormatInitDefault(&paraFormat);
  CharFormatInit(&charFormat);
  StrEmpty(&fontName);
}

DocDefaults::~DocDefaults() {
  if (g_DocDefaults == this) g_DocDefaults = nullptr;
  StrRelease(&fontName);
}
