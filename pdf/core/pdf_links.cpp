/*
 * Builds the list of link annotations for one page, with each link's rectangle, border width and
 * action. PdfDocumentBuildLinks fetches the annotation array and PdfLinksInit walks it;
 * PdfLinkInit reads one annotation and passes its destination or action to PdfActionFromDest or
 * PdfActionParse. Those create an action object, fill it and send it through Keep, which drops it
 * when something it needs is absent, so bad input surfaces as a null action and the link is left
 * out. Actions hold their own copies of strings, so the parsed objects can be freed as soon as
 * they are read.
 */
#include "pdf/core/pdf_links.h"

#include <cstring>
#include <utility>

#include "pdf/core/pdf_alloc.h"
#include "pdf/core/pdf_catalog.h"
#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_names.h"
#include "pdf/core/pdf_xref.h"
#include "runtime/memory/heap.h"

namespace {

constexpr int32_t kLinkGrowth = 16;
constexpr double kDefaultBorderWidth = 1.0;
// The border array holds two corner radii first, so the line width is its third element.
constexpr int32_t kBorderWidthIndex = 2;
constexpr int32_t kRectEntries = 4;
// The page, the name FitR, then left, bottom, right and top.
constexpr int32_t kFitREntries = 6;

// Null for a value of another kind; the IsOk methods later treat that null as a missing entry.
PdfString* CopyString(const PdfObject* o) {
  return o->kind == PdfObjectKind::String ? PdfStringDuplicate(o->string) : nullptr;
}
PdfString* CopyNameOrString(const PdfObject* o) {
  if (o->kind == PdfObjectKind::Name) return PdfStringNewCString(o->name);
  return CopyString(o);
}

// Element i resolved as a number into *value; false when it is not one.
bool NumberAt(const PdfArray* a, int32_t i, double* value) {
  PdfObject e;
  PdfArrayGet(a, i, &e);
  bool ok = PdfObjectIsNumber(&e);
  // On failure *value is left untouched, so a default set by the caller survives.
  if (ok) *value = PdfObjectGetNumber(&e);
  PdfObjectFree(&e);
  return ok;
}

// A destination object into dest or namedDest.
void ReadDestination(const PdfObject* d, PdfLinkDest* dest, PdfString** namedDest) {
  if (d->kind == PdfObjectKind::Name || d->kind == PdfObjectKind::String) {
    *namedDest = CopyNameOrString(d);
  } else if (d->kind == PdfObjectKind::Array) {
    PdfLinkDestInit(dest, d->array);
    // A destination that fails halfway may already hold a page or a coordinate; wiping it keeps
    // those from being used.
    if (!dest->ok) *dest = {};
  }
}

// Takes ownership of a freshly filled action and returns it only if IsOk accepts it. Otherwise
// Destroy(1) frees the strings gathered so far together with the object.
template <class T>
PdfLinkAction* Keep(T* action) {
  if (action->IsOk()) return action;
  action->Destroy(1);
  return nullptr;
}

// Joins with exactly one separator at the seam: "base" and "page" give "base/page", "base/" and
// "/page" give the same, and "base?" and "/x" give "base?x". The result is a new string owned by
// the caller.
PdfString* JoinUri(const PdfString* base, const PdfString* uri) {
  PdfString* result = PdfStringDuplicate(base);
  if (!result) return nullptr;
  const char* text = uri->buffer;
  int32_t n = uri->length;
  // An empty base has no last character to read; 0 matches neither separator.
  char last = base->length > 0 ? base->buffer[base->length - 1] : 0;
  if (last == '/' || last == '?') {
    if (n > 0 && text[0] == '/') {
      text++;
      n--;
    }
  } else if (n == 0 || text[0] != '/') {
    PdfStringAppendChar(result, '/');
  }
  PdfStringAppendBytes(result, text, n);
  return result;
}

// A colon counts as ending a scheme only if no slash comes before it: "mailto:x" has one, "a/b:c"
// and an empty string do not.
bool HasScheme(const PdfString* uri) {
  for (int32_t i = 0; i < uri->length; i++) {
    if (uri->buffer[i] == ':') return true;
    if (uri->buffer[i] == '/') return false;
  }
  return false;
}

}  // namespace

// Bit 1 of flags asks for the object's memory as well. The overrides release their strings first
// and call this last, because the object may be gone afterwards.
void PdfLinkAction::Destroy(int32_t flags) {
  if (flags & 1) MemFree(this);
}
void PdfActionGoTo::Destroy(int32_t flags) {
  PdfStringFree(namedDest);
  PdfLinkAction::Destroy(flags);
}
void PdfActionGoToR::Destroy(int32_t flags) {
  PdfStringFree(fileName);
  PdfStringFree(namedDest);
  PdfLinkAction::Destroy(flags);
}
void PdfActionLaunch::Destroy(int32_t flags) {
  PdfStringFree(fileName);
  PdfStringFree(parameters);
  PdfLinkAction::Destroy(flags);
}
void PdfActionUri::Destroy(int32_t flags) {
  PdfStringFree(uri);
  PdfLinkAction::Destroy(flags);
}
void PdfActionNamed::Destroy(int32_t flags) {
  PdfStringFree(name);
  PdfLinkAction::Destroy(flags);
}
void PdfActionMovie::Destroy(int32_t flags) {
  PdfStringFree(title);
  PdfLinkAction::Destroy(flags);
}
void PdfActionUnknown::Destroy(int32_t flags) {
  PdfStringFree(name);
  PdfLinkAction::Destroy(flags);
}

PdfString* PdfActionResolveUri(const PdfString* uri, const PdfString* baseUri) {
  // An absolute URI ignores the base. Both paths return a new string, so the caller frees the
  // result in the same way.
  if (!baseUri || baseUri->length == 0 || HasScheme(uri)) return PdfStringDuplicate(uri);
  return JoinUri(baseUri, uri);
}

// Accepts a plain string or a dictionary, where the Unix entry wins over the general "F" entry.
// Null when neither is a string.
PdfString* PdfActionGetFileSpecName(const PdfObject* fileSpec) {
  if (fileSpec->kind == PdfObjectKind::String) return PdfStringDuplicate(fileSpec->string);
  if (fileSpec->kind != PdfObjectKind::Dictionary) return nullptr;
  PdfObject name;
  PdfDictLookup(fileSpec->dict, PdfName::Unix, &name);
  if (name.kind != PdfObjectKind::String) {
    // The lookup below overwrites name without freeing it, so the first result has to be released
    // here.
    PdfObjectFree(&name);
    PdfDictLookup(fileSpec->dict, PdfName::FilterShort, &name);  // "F"
  }
  PdfString* result = CopyString(&name);
  PdfObjectFree(&name);
  return result;
}

// Fills d from an explicit destination array: page, fit name, then numbers that depend on the fit.
// Some fields may be set even when the array is rejected, so callers must test ok first.
void PdfLinkDestInit(PdfLinkDest* d, const PdfArray* a) {
  *d = {};
  if (PdfArrayLength(a) < 2) return;
  PdfObject page, kind;
  // Fetched without resolving, because the reference itself identifies the page; following it
  // would yield the page dictionary and lose the object number.
  PdfArrayGetNF(a, 0, &page);
  if (page.kind == PdfObjectKind::Integer) {
    // Page numbers in the array count from 0 and are stored from 1, so 0 becomes 1.
    d->page = page.integer + 1;
  } else if (page.kind == PdfObjectKind::Reference) {
    d->pageIsRef = 1;
    d->page = page.ref.number;
    d->generation = page.ref.generation;
  } else {
    PdfObjectFree(&page);
    return;
  }
  PdfObjectFree(&page);
  PdfArrayGet(a, 1, &kind);
  bool ok = kind.kind == PdfObjectKind::Name;
  int32_t n = PdfArrayLength(a);
  if (!ok) {
  } else if (PdfObjectIsName(&kind, PdfName::Xyz)) {
    d->kind = PdfDestKind::Xyz;
    // Parallel tables pair each value with its change flag. For [page /XYZ 72 null 2], left
    // becomes 72 and zoom 2 with their flags set, while top stays 0 with changeTop 0, meaning the
    // viewer keeps its current top.
    double* values[3] = {&d->left, &d->top, &d->zoom};
    int32_t* flags[3] = {&d->changeLeft, &d->changeTop, &d->changeZoom};
    for (int32_t i = 0; i < 3 && ok; i++) {
      // Missing trailing values count like null: the flag stays 0 and the destination is still
      // valid.
      if (2 + i >= n) break;
      PdfObject e;
      PdfArrayGet(a, 2 + i, &e);
      if (PdfObjectIsNumber(&e)) {
        *values[i] = PdfObjectGetNumber(&e);
        *flags[i] = 1;
      } else if (e.kind != PdfObjectKind::Null) {
        ok = false;
      }
      PdfObjectFree(&e);
    }
  } else if (PdfObjectIsName(&kind, PdfName::Fit)) {
    d->kind = PdfDestKind::Fit;
  } else if (PdfObjectIsName(&kind, PdfName::FitB)) {
    d->kind = PdfDestKind::FitB;
  } else if (PdfObjectIsName(&kind, PdfName::FitH) || PdfObjectIsName(&kind, PdfName::FitBH)) {
    d->kind = PdfObjectIsName(&kind, PdfName::FitH) ? PdfDestKind::FitH : PdfDestKind::FitBH;
    // Here the coordinate is required. A missing one is read as null by NumberAt, which rejects
    // the destination.
    ok = NumberAt(a, 2, &d->top);
  } else if (PdfObjectIsName(&kind, PdfName::FitV) || PdfObjectIsName(&kind, PdfName::FitBV)) {
    d->kind = PdfObjectIsName(&kind, PdfName::FitV) ? PdfDestKind::FitV : PdfDestKind::FitBV;
    ok = NumberAt(a, 2, &d->left);
  } else if (PdfObjectIsName(&kind, PdfName::FitR)) {
    d->kind = PdfDestKind::FitR;
    // The array order is left, bottom, right, top, which differs from a top-first reading.
    ok = n >= kFitREntries && NumberAt(a, 2, &d->left) && NumberAt(a, 3, &d->bottom) &&
         NumberAt(a, 4, &d->right) && NumberAt(a, 5, &d->top);
  } else {
    ok = false;
  }
  PdfObjectFree(&kind);
  d->ok = ok ? 1 : 0;
}

PdfLinkAction* PdfActionFromDest(const PdfObject* dest) {
  PdfActionGoTo* a = PdfNew<PdfActionGoTo>();
  ReadDestination(dest, &a->dest, &a->namedDest);
  return Keep(a);
}

// Turns an action dictionary into an action object chosen by its S name. Null when the dictionary
// or the name is missing, or when Keep finds the action incomplete.
PdfLinkAction* PdfActionParse(const PdfObject* action, const PdfString* baseUri) {
  if (action->kind != PdfObjectKind::Dictionary) return nullptr;
  const PdfDictionary* dict = action->dict;
  PdfObject s;
  PdfDictLookup(dict, PdfName::S, &s);
  if (s.kind != PdfObjectKind::Name) {
    PdfObjectFree(&s);
    return nullptr;
  }
  PdfLinkAction* result = nullptr;
  PdfObject a, b;
  // Some branches leave a or b unused; starting them as null lets the common cleanup free both
  // whichever branch ran.
  PdfObjectInitNull(&a);
  PdfObjectInitNull(&b);
  if (PdfObjectIsName(&s, PdfName::GoTo)) {
    PdfActionGoTo* g = PdfNew<PdfActionGoTo>();
    PdfDictLookup(dict, PdfName::D, &a);
    ReadDestination(&a, &g->dest, &g->namedDest);
    result = Keep(g);
  } else if (PdfObjectIsName(&s, PdfName::GoToR)) {
    PdfActionGoToR* g = PdfNew<PdfActionGoToR>();
    PdfDictLookup(dict, PdfName::FilterShort, &a);
    g->fileName = PdfActionGetFileSpecName(&a);
    PdfDictLookup(dict, PdfName::D, &b);
    ReadDestination(&b, &g->dest, &g->namedDest);
    result = Keep(g);
  } else if (PdfObjectIsName(&s, PdfName::Launch)) {
    PdfActionLaunch* l = PdfNew<PdfActionLaunch>();
    PdfDictLookup(dict, PdfName::FilterShort, &a);
    if (a.kind != PdfObjectKind::Null) {
      l->fileName = PdfActionGetFileSpecName(&a);
    } else {
      // The platform dictionary is consulted only when there is no general "F" entry, and it is
      // the one source of parameters.
      PdfDictLookup(dict, PdfName::Win, &b);
      if (b.kind == PdfObjectKind::Dictionary) {
        PdfObject f, p;
        PdfDictLookup(b.dict, PdfName::FilterShort, &f);
        PdfDictLookup(b.dict, PdfName::P, &p);
        l->fileName = PdfActionGetFileSpecName(&f);
        l->parameters = CopyString(&p);
        PdfObjectFree(&f);
        PdfObjectFree(&p);
      }
    }
    result = Keep(l);
  } else if (PdfObjectIsName(&s, PdfName::Uri)) {
    PdfActionUri* u = PdfNew<PdfActionUri>();
    PdfDictLookup(dict, PdfName::Uri, &a);
    if (a.kind == PdfObjectKind::String) u->uri = PdfActionResolveUri(a.string, baseUri);
    result = Keep(u);
  } else if (PdfObjectIsName(&s, PdfName::Named)) {
    PdfActionNamed* n = PdfNew<PdfActionNamed>();
    PdfDictLookup(dict, PdfName::N, &a);
    if (a.kind == PdfObjectKind::Name) n->name = PdfStringNewCString(a.name);
    result = Keep(n);
  } else if (PdfObjectIsName(&s, PdfName::Movie)) {
    PdfActionMovie* m = PdfNew<PdfActionMovie>();
    // Unresolved on purpose: the movie annotation is recorded by object and generation number.
    // Anything but a reference falls back to the title.
    PdfDictLookupNF(dict, PdfName::Annot, &a);
    if (a.kind == PdfObjectKind::Reference) {
      m->annotNumber = a.ref.number;
      m->annotGeneration = a.ref.generation;
    } else {
      PdfDictLookup(dict, PdfName::T, &b);
      m->title = CopyString(&b);
    }
    result = Keep(m);
  } else {
    // Unrecognised action types are kept with their name, so the link still appears in the list.
    PdfActionUnknown* u = PdfNew<PdfActionUnknown>();
    u->name = PdfStringNewCString(s.name);
    result = Keep(u);
  }
  PdfObjectFree(&a);
  PdfObjectFree(&b);
  PdfObjectFree(&s);
  return result;
}

void PdfLinkInit(PdfLink* link, const PdfDictionary* annot, const PdfString* baseUri) {
  *link = {0, 0, 0, 0, kDefaultBorderWidth, nullptr, 0};
  PdfObject rect;
  PdfDictLookup(annot, PdfName::Rect, &rect);
  // The checks stop at the first failure, and the length test comes before any element is read.
  bool good = rect.kind == PdfObjectKind::Array && PdfArrayLength(rect.array) >= kRectEntries &&
              NumberAt(rect.array, 0, &link->x1) && NumberAt(rect.array, 1, &link->y1) &&
              NumberAt(rect.array, 2, &link->x2) && NumberAt(rect.array, 3, &link->y2);
  PdfObjectFree(&rect);
  // Leaves ok at 0 and action null, which PdfLinkDestroy accepts.
  if (!good) return;
  // The array may give any two opposite corners. [200 50 100 80] becomes x1 100, x2 200 with y1 50
  // and y2 80, so later code can rely on x1 <= x2 and y1 <= y2.
  if (link->x1 > link->x2) std::swap(link->x1, link->x2);
  if (link->y1 > link->y2) std::swap(link->y1, link->y2);
  PdfObject border;
  PdfDictLookup(annot, PdfName::Border, &border);
  if (border.kind == PdfObjectKind::Array && PdfArrayLength(border.array) > kBorderWidthIndex) {
    double w;
    if (NumberAt(border.array, kBorderWidthIndex, &w)) link->borderWidth = w;
  }
  PdfObjectFree(&border);
  PdfObject dest;
  PdfDictLookup(annot, PdfName::Dest, &dest);
  // A destination takes precedence over an action. If it is present but malformed the link fails;
  // the A entry is not tried instead.
  if (dest.kind == PdfObjectKind::Null) {
    PdfObject action;
    PdfDictLookup(annot, PdfName::A, &action);
    link->action = PdfActionParse(&action, baseUri);
    PdfObjectFree(&action);
  } else {
    link->action = PdfActionFromDest(&dest);
  }
  PdfObjectFree(&dest);
  link->ok = link->action ? 1 : 0;
}

// Frees the action but not the link itself, whose memory belongs to the caller.
void PdfLinkDestroy(PdfLink* link) {
  if (link->action) link->action->Destroy(1);
  link->action = nullptr;
}

void PdfLinksInit(PdfLinks* links, const PdfObject* annots, const PdfString* baseUri) {
  *links = {nullptr, 0, 0};
  if (annots->kind != PdfObjectKind::Array) return;
  int32_t n = PdfArrayLength(annots->array);
  for (int32_t i = 0; i < n; i++) {
    PdfObject annot;
    PdfArrayGet(annots->array, i, &annot);
    PdfObject subtype;
    // An array element that is not a dictionary skips the lookup; the null subtype then fails the
    // name test and can still be freed.
    PdfObjectInitNull(&subtype);
    if (annot.kind == PdfObjectKind::Dictionary) PdfDictLookup(annot.dict, PdfName::Subtype, &subtype);
    if (PdfObjectIsName(&subtype, PdfName::Link)) {
      PdfLink* link = static_cast<PdfLink*>(MemNew(sizeof(PdfLink)));
      PdfLinkInit(link, annot.dict, baseUri);
      bool room = links->count < links->capacity;
      // Capacity goes 0, 16, 32 and so on, and grows only for a link that will be kept.
      if (link->ok && !room) {
        int32_t capacity = links->capacity + kLinkGrowth;
        auto* grown = static_cast<PdfLink**>(MemRealloc(links->links, size_t(capacity) * sizeof(PdfLink*)));
        // The old block is replaced only after success, so a refused allocation drops this one
        // link and keeps those already stored.
        if (grown) {
          links->links = grown;
          links->capacity = capacity;
          room = true;
        }
      }
      if (link->ok && room) {
        links->links[links->count++] = link;
      } else {
        PdfLinkDestroy(link);
        MemFree(link);
      }
    }
    PdfObjectFree(&subtype);
    PdfObjectFree(&annot);
  }
}

void PdfLinksDestroy(PdfLinks* links) {
  for (int32_t i = 0; i < links->count; i++) {
    PdfLinkDestroy(links->links[i]);
    MemFree(links->links[i]);
  }
  // Releases the slot array; the PdfLinks block stays with the caller, as PdfDocumentBuildLinks
  // shows by freeing it separately.
  MemFree(links->links);
  *links = {nullptr, 0, 0};
}

void PdfDocumentBuildLinks(PdfDocument* doc, PdfPage* page) {
  // The previous page's list goes first, so a null page leaves the document with no links at all.
  if (doc->links) {
    PdfLinksDestroy(doc->links);
    MemFree(doc->links);
    doc->links = nullptr;
  }
  if (!page) return;
  PdfObject annots;
  // The page may store its annotations directly or as a reference; this resolves either into an
  // object that must be freed below.
  PdfObjectFetch(&page->annots, page->table, &annots);
  doc->links = static_cast<PdfLinks*>(MemNew(sizeof(PdfLinks)));
  PdfLinksInit(doc->links, &annots, doc->catalog ? doc->catalog->baseUri : nullptr);
  PdfObjectFree(&annots);
}
