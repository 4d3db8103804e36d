/*
 * Describes a page's links as plain structs that own polymorphic action objects. PdfLinksInit
 * fills a PdfLinks with heap-allocated PdfLink records, each owning one action, and
 * PdfLinksDestroy releases all of it. A viewer asks an action for its Kind and then reads the
 * fields of the matching class. Actions are released through Destroy, not delete.
 */
#pragma once
// Link annotations of a page and their actions. Actions are parsed and
// handed to the viewer as data; nothing here runs or opens anything.
#include <cstdint>

#include "pdf/core/pdf_object.h"

struct PdfDocument;
struct PdfPage;

enum class PdfDestKind : int32_t { Xyz = 0, Fit = 1, FitH = 2, FitV = 3, FitR = 4, FitB = 5, FitBH = 6, FitBV = 7 };

// An explicit target: a page and how to fit it in the window. Which coordinates matter depends on
// kind, and nothing here is meaningful unless ok is 1.
struct PdfLinkDest {
  PdfDestKind kind;
  // When 1, page and generation name an object that must still be looked up to find the page
  // number.
  int32_t pageIsRef;
  int32_t page;  // from 1, or the reference's object number
  int32_t generation;
  double left, bottom, right, top, zoom;
  // Set to 1 for Xyz values that were given; 0 means the viewer keeps its current setting.
  int32_t changeLeft, changeTop, changeZoom;
  int32_t ok;
};

enum class PdfActionKind : int32_t { GoTo = 0, GoToR = 1, Launch = 2, Uri = 3, Named = 4, Movie = 5, Unknown = 6 };

class PdfLinkAction {
 public:
  // Frees what the action owns, and its own memory too when bit 1 of flags is set.
  virtual void Destroy(int32_t flags);
  // Tells whether parsing found enough to act on; it is asked once the fields are filled.
  virtual bool IsOk() = 0;
  virtual PdfActionKind Kind() = 0;
};

class PdfActionGoTo : public PdfLinkAction {
 public:
  void Destroy(int32_t flags) override;
  // Either form of target is enough: an explicit destination or a name to look up later.
  bool IsOk() override { return dest.ok || namedDest; }
  PdfActionKind Kind() override { return PdfActionKind::GoTo; }
  PdfLinkDest dest = {};
  PdfString* namedDest = nullptr;
};

class PdfActionGoToR : public PdfLinkAction {
 public:
  void Destroy(int32_t flags) override;
  // Needs the other file as well as a place within it.
  bool IsOk() override { return fileName && (dest.ok || namedDest); }
  PdfActionKind Kind() override { return PdfActionKind::GoToR; }
  PdfString* fileName = nullptr;
  PdfLinkDest dest = {};
  PdfString* namedDest = nullptr;
};

class PdfActionLaunch : public PdfLinkAction {
 public:
  void Destroy(int32_t flags) override;
  bool IsOk() override { return fileName != nullptr; }
  PdfActionKind Kind() override { return PdfActionKind::Launch; }
  PdfString* fileName = nullptr;
  PdfString* parameters = nullptr;
};

class PdfActionUri : public PdfLinkAction {
 public:
  void Destroy(int32_t flags) override;
  bool IsOk() override { return uri != nullptr; }
  PdfActionKind Kind() override { return PdfActionKind::Uri; }
  PdfString* uri = nullptr;
};

class PdfActionNamed : public PdfLinkAction {
 public:
  void Destroy(int32_t flags) override;
  bool IsOk() override { return name != nullptr; }
  PdfActionKind Kind() override { return PdfActionKind::Named; }
  PdfString* name = nullptr;
};

class PdfActionMovie : public PdfLinkAction {
 public:
  void Destroy(int32_t flags) override;
  // The -1 default marks an annotation number that was not given; then a title must identify the
  // movie.
  bool IsOk() override { return annotNumber >= 0 || title; }
  PdfActionKind Kind() override { return PdfActionKind::Movie; }
  int32_t annotNumber = -1;
  int32_t annotGeneration = 0;
  PdfString* title = nullptr;
};

class PdfActionUnknown : public PdfLinkAction {
 public:
  void Destroy(int32_t flags) override;
  bool IsOk() override { return name != nullptr; }
  PdfActionKind Kind() override { return PdfActionKind::Unknown; }
  PdfString* name = nullptr;
};

struct PdfLink {
  double x1, y1, x2, y2;
  double borderWidth;
  PdfLinkAction* action;  // owned
  int32_t ok;
};

// An array of pointers to separately allocated links, of which the first count slots are in use.
struct PdfLinks {
  PdfLink** links;
  int32_t count;
  int32_t capacity;
};

void PdfLinksInit(PdfLinks* links, const PdfObject* annots, const PdfString* baseUri);
void PdfLinksDestroy(PdfLinks* links);
void PdfLinkInit(PdfLink* link, const PdfDictionary* annot, const PdfString* baseUri);
void PdfLinkDestroy(PdfLink* link);
PdfLinkAction* PdfActionParse(const PdfObject* action, const PdfString* baseUri);
PdfLinkAction* PdfActionFromDest(const PdfObject* dest);
void PdfLinkDestInit(PdfLinkDest* dest, const PdfArray* array);
PdfString* PdfActionGetFileSpecName(const PdfObject* fileSpec);
// The URI joined to the base as a viewer resolves a relative link.
PdfString* PdfActionResolveUri(const PdfString* uri, const PdfString* baseUri);
// Replaces the document's link list with the one of page.
void PdfDocumentBuildLinks(PdfDocument* doc, PdfPage* page);
