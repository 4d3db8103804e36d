// Only the default configuration ("D") counts: the viewer offers no way to
// switch groups, so a group is on unless that configuration turns it off.
// Visibility expressions ("VE") are not read; the groups and policy are.
#include "pdf/render/pdf_optional_content.h"

#include <cstring>

namespace {

constexpr int32_t kMaxGroupsRead = 64;  // membership lists longer than this are cut short

// Compares identity, not content: object number and generation must both agree. Two direct
// dictionaries with equal entries do not match.
bool SameReference(const PdfObject* a, const PdfObject* b) {
  return a->kind == PdfObjectKind::Reference && b->kind == PdfObjectKind::Reference &&
         a->ref.number == b->ref.number && a->ref.generation == b->ref.generation;
}

// A missing list is not an array and so holds nothing, which lets the callers pass "ON" or "OFF"
// without checking that it was there.
bool ListHolds(const PdfObject* list, const PdfObject* group) {
  if (list->kind != PdfObjectKind::Array) return false;
  int32_t n = PdfArrayLength(list->array);
  bool found = false;
  for (int32_t i = 0; i < n && !found; ++i) {
    PdfObject entry;
    // The entry is taken unresolved: once the reference has been followed, the numbers that
    // identify the group are gone.
    PdfArrayGetNF(list->array, i, &entry);
    found = SameReference(&entry, group);
    PdfObjectFree(&entry);
  }
  return found;
}

// The default configuration's lists, read once per question.
struct DefaultConfiguration {
  bool baseOff = false;
  // Must be set to null before reading, because the owner frees both even when no configuration
  // was found.
  PdfObject on, off;
};

// The base state decides which list matters. With the base on, a group is off if "OFF" names it;
// with the base off, it is on if "ON" names it. A group in neither list keeps the base state.
bool GroupIsOn(const DefaultConfiguration& config, const PdfObject* group) {
  if (group->kind != PdfObjectKind::Reference) return true;
  if (config.baseOff) return ListHolds(&config.on, group);
  return !ListHolds(&config.off, group);
}

bool ReadDefaultConfiguration(PdfXrefTable* xref, DefaultConfiguration* config) {
  PdfObject catalog, properties, defaults;
  // These two are looked up conditionally but freed unconditionally, so they need a value from the
  // start.
  PdfObjectInitNull(&properties);
  PdfObjectInitNull(&defaults);
  PdfXrefFetch(xref, xref->root.number, xref->root.generation, &catalog);
  if (catalog.kind == PdfObjectKind::Dictionary) PdfDictLookup(catalog.dict, "OCProperties", &properties);
  if (properties.kind == PdfObjectKind::Dictionary) PdfDictLookup(properties.dict, "D", &defaults);
  bool found = defaults.kind == PdfObjectKind::Dictionary;
  if (found) {
    PdfObject base;
    PdfDictLookup(defaults.dict, "BaseState", &base);
    // Any other value, or none, leaves the base state on.
    config->baseOff = PdfObjectIsName(&base, "OFF");
    PdfObjectFree(&base);
    PdfDictLookup(defaults.dict, "ON", &config->on);
    PdfDictLookup(defaults.dict, "OFF", &config->off);
  }
  PdfObjectFree(&defaults);
  PdfObjectFree(&properties);
  PdfObjectFree(&catalog);
  return found;
}

// A membership dictionary's verdict over its groups under its policy
// ("AnyOn" when absent or unknown).
bool MembershipShows(const DefaultConfiguration& config, const PdfDictionary* membership) {
  PdfObject groups, policy;
  PdfDictLookupNF(membership, "OCGs", &groups);
  PdfDictLookup(membership, "P", &policy);
  int32_t onCount = 0, total = 0;
  if (groups.kind == PdfObjectKind::Reference) {
    total = 1;
    onCount = GroupIsOn(config, &groups) ? 1 : 0;
  } else if (groups.kind == PdfObjectKind::Array) {
    int32_t n = PdfArrayLength(groups.array);
    for (int32_t i = 0; i < n && i < kMaxGroupsRead; ++i) {
      PdfObject g;
      PdfArrayGetNF(groups.array, i, &g);
      // Entries that are not references count neither way, so a null in the list cannot spoil
      // "AllOn".
      if (g.kind == PdfObjectKind::Reference) {
        ++total;
        if (GroupIsOn(config, &g)) ++onCount;
      }
      PdfObjectFree(&g);
    }
  }
  bool shows = true;
  // Without any countable group the content shows, whatever the policy. With three groups of which
  // two are on, "AllOn" fails (2 is not 3), "AnyOff" holds (2 < 3), "AllOff" fails and "AnyOn"
  // holds.
  if (total > 0) {
    if (PdfObjectIsName(&policy, "AllOn"))
      shows = onCount == total;
    else if (PdfObjectIsName(&policy, "AnyOff"))
      shows = onCount < total;
    else if (PdfObjectIsName(&policy, "AllOff"))
      shows = onCount == 0;
    else
      shows = onCount > 0;
  }
  PdfObjectFree(&policy);
  PdfObjectFree(&groups);
  return shows;
}

}  // namespace

bool PdfOptionalContentHides(PdfXrefTable* xref, const PdfDictionary* xobject) {
  if (!xref || !xobject) return false;
  PdfObject entry;
  PdfDictLookupNF(xobject, "OC", &entry);
  if (entry.kind != PdfObjectKind::Reference && entry.kind != PdfObjectKind::Dictionary) {
    PdfObjectFree(&entry);
    return false;
  }
  DefaultConfiguration config;
  PdfObjectInitNull(&config.on);
  PdfObjectInitNull(&config.off);
  bool hides = false;
  if (ReadDefaultConfiguration(xref, &config)) {
    PdfObject resolved;
    // The resolved object tells a membership dictionary from a plain group, while the unresolved
    // entry is kept for GroupIsOn, which needs the reference.
    PdfObjectFetch(&entry, xref, &resolved);
    if (resolved.kind == PdfObjectKind::Dictionary && PdfDictIsType(resolved.dict, "OCMD"))
      hides = !MembershipShows(config, resolved.dict);
    else
      hides = !GroupIsOn(config, &entry);
    PdfObjectFree(&resolved);
  }
  PdfObjectFree(&config.off);
  PdfObjectFree(&config.on);
  PdfObjectFree(&entry);
  return hides;
}
