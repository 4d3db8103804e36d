#pragma once
// The document catalog and the page tree, walked once into a flat table of
// pages whose attributes (boxes, rotation, resources) are resolved through
// inheritance.
#include <cstdint>

#include "pdf/core/pdf_object.h"

struct PdfXrefTable;

struct PdfPageBox {
  double x1, y1, x2, y2;
};

constexpr PdfPageBox kPdfDefaultMediaBox = {0, 0, 612, 792};

struct PdfPageAttributes {
  PdfPageBox mediaBox;
  PdfPageBox cropBox;
  int32_t hasCropBox;
  int32_t cropBoxUsed;  // the crop box cuts off more than a quarter: show it
  PdfPageBox bleedBox;
  PdfPageBox trimBox;
  PdfPageBox artBox;
  int32_t rotation;  // 0..359
  PdfObject lastModified;
  PdfObject boxColorInfo;
  PdfObject group;
  PdfObject metadata;
  PdfObject pieceInfo;
  PdfObject separationInfo;
  PdfObject resources;
};

struct PdfPage {
  PdfXrefTable* table;
  int32_t number;  // from 1
  PdfPageAttributes* attributes;
  PdfObject annots;    // not resolved
  PdfObject contents;  // not resolved
  int32_t ok;
};

struct PdfCatalog {
  PdfXrefTable* table;
  PdfPage** pages;
  PdfObjectRef* pageRefs;  // {-1, -1} for pages not given by reference
  int32_t pageCount;       // -1 after a failed walk
  int32_t capacity;
  PdfObject dests;
  PdfObject nameTreeDests;
  PdfString* baseUri;
  PdfObject metadata;
  PdfObject structTreeRoot;
  PdfObject outlines;
  int32_t loopsPassed;  // kids passed over because they led back into the tree
  int32_t ok;
};

void PdfCatalogInit(PdfCatalog* catalog, PdfXrefTable* table);
void PdfCatalogDestroy(PdfCatalog* catalog);

// parent may be null. The node's own entries override the parent's.
void PdfPageAttributesInit(PdfPageAttributes* attributes, const PdfPageAttributes* parent,
                           const PdfDictionary* node);
void PdfPageAttributesDestroy(PdfPageAttributes* attributes);
int PdfPageAttributesReadBox(const PdfDictionary* dict, const char* key, PdfPageBox* box);

// Takes over attributes (MemNew'd).
void PdfPageInit(PdfPage* page, PdfXrefTable* table, int32_t number, const PdfDictionary* dict,
                 PdfPageAttributes* attributes);
void PdfPageDestroy(PdfPage* page);
