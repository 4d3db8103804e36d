/*
 * Opens a zip as a package, lists its items, reads the content types and the root relationships,
 * and makes part objects as they are asked for. Making a part looks up its content type and loads
 * its relationships, which registers and parses the matching relationships part on the way, so the
 * content types have to be parsed first. A name's position in the item table is its zip item
 * number, and parsing, streaming and picture loading work from that number. The package owns its
 * part list, and the well-known names are shared between packages by a count of holds.
 */
#include "ooxml/package/package.h"

#include <cstring>

#include "graphics/codecs/image_front_end.h"
#include "ooxml/zip/zip_item_stream.h"
#include "runtime/base/characters.h"
#include "runtime/memory/heap.h"
#include "runtime/memory/scheduler.h"
#include "runtime/state/engine_state.h"

namespace {

OoxmlWellKnownNames* g_WellKnownNames = nullptr;

const char kContentTypesItem[] = "[Content_Types].xml";

// The value of attribute name in a start call's list, or null.
bool IsName(const char* a, const char* name) { return std::strcmp(a, name) == 0; }

}  // namespace

// ---- well-known names ----

OoxmlWellKnownNames* OoxmlWellKnownNamesHold() {
  // Made on the first hold and shared after that. holds starts at 0, so the first package brings
  // it to 1, and each successful call needs one release.
  if (!g_WellKnownNames) {
    auto* n = new OoxmlWellKnownNames();
    if (!n) return nullptr;
    n->root.InitFromText("/");
    n->rootName.Init(n->root);
    Uri rels;
    rels.InitFromText("/_rels/.rels");
    n->rootRelsName.Init(rels);
    g_WellKnownNames = n;
  }
  g_WellKnownNames->holds++;
  return g_WellKnownNames;
}

void OoxmlWellKnownNamesRelease(OoxmlWellKnownNames* names) {
  // Null, as left by a package that was never opened, is ignored, and so is a pointer that is not
  // the current shared object.
  if (!names || names != g_WellKnownNames) return;
  if (--names->holds > 0) return;
  delete names;
  // Cleared so that the next hold builds a new object instead of handing out the deleted one.
  g_WellKnownNames = nullptr;
}

// ---- relationships ----

OoxmlRelationship::~OoxmlRelationship() { delete target; }

OoxmlRelationships::~OoxmlRelationships() {
  for (OoxmlRelationship* r : entries) delete r;
  delete relsName;
}

// The list comes back even when nothing could be loaded into it: an empty list means no
// relationships were read, null that the list itself could not be made.
OoxmlRelationships* OoxmlRelationships::InitRoot(OoxmlPackage* package) {
  auto* list = new OoxmlRelationships();
  if (list) list->Load(package, nullptr);
  return list;
}

OoxmlRelationships* OoxmlRelationships::InitForPart(OoxmlPackage* package, OoxmlPart* part) {
  auto* list = new OoxmlRelationships();
  if (list) list->Load(package, part);
  return list;
}

// Finds the relationships part of s, or of the root when s is null, and parses it into this list.
// For a part this runs inside the part's constructor, before the part is in the package's list, so
// its relationships part is registered ahead of it.
void OoxmlRelationships::Load(OoxmlPackage* p, OoxmlPart* s) {
  package = p;
  source = s;
  delete relsName;
  relsName = nullptr;
  if (!s) {
    relsName = OoxmlPartName::FromText("/_rels/.rels");
  } else if (!s->relsPart) {
    relsName = s->name->RelsPartName();
  }
  // Null here for a source that is itself a relationships part. Returning ends the recursion
  // through GetPart after one level.
  if (!relsName) return;
  if (!package->HasPart(relsName)) {
    // Part names do not depend on the case of their letters: a package may
    // hold "Sheet1.xml" with its relationships as "sheet1.xml.rels".
    OoxText wanted = relsName->ToString();
    const char* stored = nullptr;
    for (uint32_t i = 0; i < package->names.Count() && !stored; i++)
      if (package->names[i][0] && OoxCompareIgnoreCase(wanted.Data(), package->names[i]) == 0)
        stored = package->names[i];
    if (!stored) return;
    // The stored spelling replaces the derived one because ParsePart compares item names exactly.
    delete relsName;
    relsName = OoxmlPartName::FromText(stored);
    if (!relsName) return;
  }
  // The parse below goes by item name, so it does not depend on this part having been registered.
  relsPart = package->GetPart(relsName);
  OoxText item = relsName->ToString();
  package->ParsePart(item.Data(), this, 0);
}

int OoxmlRelationships::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  if (std::strcmp(c->element.name, "Relationship") != 0 || !c->element.attributes) return 1;
  // Attributes may come in any order and the way Target is resolved depends on TargetMode, so the
  // values are collected first and resolved after the loop.
  OoxText id, type, written, targetText;
  bool hasTarget = false;
  int32_t external = 0;
  for (const char** a = c->element.attributes; a[0] && a[1]; a += 2) {
    if (IsName(a[0], "Id")) {
      id.Assign(a[1]);
    } else if (IsName(a[0], "Type")) {
      type.Assign(a[1]);
    } else if (IsName(a[0], "Target")) {
      written.Assign(a[1]);
      hasTarget = true;
    } else if (IsName(a[0], "TargetMode")) {
      OoxText mode(a[1]);
      mode.ToLowerAscii();
      // Any value but "internal", in whatever case of letters, counts as external; without the
      // attribute the target is internal.
      external = !mode.Equals("internal");
    }
  }
  Uri* target = nullptr;
  // An element without a Target still gets an entry. Its target is null, and NamesPart then says
  // that it names no part.
  if (hasTarget) {
    if (written.Size() > 1 && written.At(0) == '/') {
      // The leading '/' goes because item names are stored without it: "/xl/workbook.xml" becomes
      // "xl/workbook.xml".
      targetText = written.Sub(1);
      // An absolute name climbs no higher than the root either.
      if (!external && targetText.Find("./") >= 0) {
        // A list without a source resolves from the root, where a surplus ".." has nothing to
        // remove: "../xl/a.xml" gives "xl/a.xml".
        OoxmlRelationships rootLike;
        targetText = rootLike.ResolveTarget(targetText);
      }
    } else if (external) {
      // Resolved as written: a hyperlink keeps its own separators.
      OoxText folder;
      if (source) {
        const OoxText& n = source->name->NormalisedPath();
        int32_t slash = n.FindLastChar('/');
        if (slash >= 0) folder = n.Sub(0, uint32_t(slash) + 1);
      }
      targetText = written.Find("./") >= 0 ? ResolveTarget(written) : folder;
      if (written.Find("./") < 0) targetText.Append(written);
    } else {
      targetText = ResolveTarget(written);
    }
    target = new Uri();
    if (target) target->InitFromText(targetText.Data());
  }
  // Add has taken the target only when it returns an entry; after a refusal it still belongs to
  // this method.
  if (!Add(id, type, target, targetText, external)) delete target;
  return 1;
}

bool OoxmlRelationships::TypeIs(const OoxText& type, const char* wanted) {
  if (type.Equals(wanted)) return true;
  // A strict package writes the same types under its own namespace.
  static constexpr char kTransitional[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  static constexpr char kStrict[] = "http://purl.oclc.org/ooxml/officeDocument/relationships/";
  constexpr uint32_t transitionalLength = sizeof kTransitional - 1, strictLength = sizeof kStrict - 1;
  // What follows the two namespaces must be equal, so a strict type ending in "image" satisfies
  // the transitional type ending in "image". A wanted type outside the transitional namespace can
  // match only through the exact comparison above.
  if (std::strncmp(wanted, kTransitional, transitionalLength) != 0 || !type.StartsWith(kStrict)) return false;
  return std::strcmp(type.Data() + strictLength, wanted + transitionalLength) == 0;
}

// When several entries have the type, the first in list order wins; AllOfType gives the others
// too.
OoxmlRelationship* OoxmlRelationships::FindByType(const OoxmlRelationships* list, const char* type) {
  if (!list || !type) return nullptr;
  for (OoxmlRelationship* r : list->entries)
    if (TypeIs(r->type, type)) return r;
  return nullptr;
}

// Appends to out without clearing it, in list order. It stops at the first append that fails, so
// out may then hold part of the matches.
void OoxmlRelationships::AllOfType(const OoxmlRelationships* list, const char* type,
                                   PmArray<OoxmlRelationship*>* out) {
  if (!list || !type) return;
  for (OoxmlRelationship* r : list->entries)
    if (TypeIs(r->type, type) && !out->Append(r)) return;
}

// Repeated Ids are all kept in the list, and the earliest entry answers for them.
OoxmlRelationship* OoxmlRelationships::FindById(const OoxmlRelationships* list, const char* id) {
  if (!list || !id) return nullptr;
  for (OoxmlRelationship* r : list->entries)
    if (r->id.Equals(id)) return r;
  return nullptr;
}

// Both tests apply to the same entry, so with a repeated Id this can return a later entry than
// FindById does.
OoxmlRelationship* OoxmlRelationships::FindByTypeAndId(const OoxmlRelationships* list, const char* type,
                                                       const char* id) {
  if (!list || !type || !id) return nullptr;
  for (OoxmlRelationship* r : list->entries)
    if (TypeIs(r->type, type) && r->id.Equals(id)) return r;
  return nullptr;
}

// With the source path "xl/worksheets/sheet1.xml", the target "../drawings/d.xml" starts from the
// base pieces "xl" and "worksheets". The ".." removes "worksheets", and the rest joins as
// "xl/drawings/d.xml".
OoxText OoxmlRelationships::ResolveTarget(const OoxText& written) const {
  OoxText target = written;
  // '\' separators count as '/', as in the stored names.
  target.FoldBackslashes();
  OoxText base;
  if (source) {
    const OoxText& n = source->name->NormalisedPath();
    int32_t slash = n.FindLastChar('/');
    if (slash >= 0) base = n.Sub(0, uint32_t(slash) + 1);
  } else if (target.Find("./") < 0) {
    return target;
  }
  // "./" is also the end of "../", so one search covers both. Without it there is nothing to climb
  // or skip and joining is enough: "xl/" and "styles.xml" give "xl/styles.xml".
  if (target.Find("./") < 0) {
    base.Append(target);
    return base;
  }
  PmArray<OoxText*> basePieces, pieces;
  StrSplit(base, '/', &basePieces);
  // The folder's own trailing separator leaves an empty last piece.
  for (uint32_t i = basePieces.Count(); i > 0; i--)
    if (basePieces[i - 1]->Empty()) {
      delete basePieces[i - 1];
      basePieces.RemoveRange(i - 1, 1);
    }
  StrSplit(target, '/', &pieces);
  OoxText result;
  // ".." takes the last base piece with it; "." goes; the rest follows,
  // each piece but the written last one with its '/'.
  PmArray<uint32_t> kept;
  for (uint32_t i = 0; i < pieces.Count(); i++) {
    if (pieces[i]->Equals("..")) {
      if (basePieces.Count()) {
        delete basePieces[basePieces.Count() - 1];
        basePieces.RemoveRange(basePieces.Count() - 1, 1);
      }
    } else if (!pieces[i]->Equals(".")) {
      kept.Append(i);
    }
  }
  for (OoxText* b : basePieces) {
    result.Append(*b);
    result.Append('/');
  }
  for (uint32_t k : kept) {
    result.Append(*pieces[k]);
    if (k + 1 != pieces.Count()) result.Append('/');
  }
  StrSplitFree(&basePieces);
  StrSplitFree(&pieces);
  return result;
}

OoxmlRelationship* OoxmlRelationships::Add(const OoxText& id, const OoxText& type, Uri* target,
                                           const OoxText& targetText, int32_t external) {
  // Checked before anything is made: entry 8193 is refused, and the 8192 already there stay
  // usable.
  if (entries.Count() >= kOoxmlRelationshipCap) return nullptr;
  auto* r = new OoxmlRelationship();
  if (!r) return nullptr;
  r->id = id;
  if (r->id.Empty()) {
    // Every Id below nextAutoId was taken when it was tried, and Ids are
    // never removed, so the search goes on from there.
    char digits[34];
    // With "rId1" and "rId2" taken, the first entry without an Id tries both, gets "rId3" and
    // leaves nextAutoId at 4.
    for (;; nextAutoId++) {
      OoxText candidate("rId");
      candidate.Append(IntToCString(int32_t(nextAutoId), digits, 10));
      if (!FindById(this, candidate.Data())) {
        r->id = candidate;
        nextAutoId++;
        break;
      }
    }
  }
  r->package = package;
  r->type = type;
  r->source = source;
  r->external = external;
  r->target = target;
  r->targetText = targetText;
  if (!entries.Append(r)) {
    // Detached before the delete, since the destructor would otherwise free a target that the
    // caller frees again on a null return.
    r->target = nullptr;
    delete r;
    return nullptr;
  }
  return r;
}

// ---- parts ----

OoxmlPart::OoxmlPart(OoxmlPackage* p, OoxmlPartName* n, const OoxText& type) : package(p), name(n) {
  // "application/xml" gives the type "application" and the subtype "xml". A text without '/', such
  // as the empty one of an unlisted part, leaves both empty.
  PmArray<OoxText*> pieces;
  StrSplit(type, '/', &pieces);
  if (pieces.Count() >= 2) {
    contentType.type = *pieces[0];
    contentType.subtype = *pieces[1];
  }
  StrSplitFree(&pieces);
  // Has to be set before the relationships are loaded, because Load reads relsPart and name from
  // this half-built part.
  relsPart = name->IsRelsPart();
  if (!relsPart) relationships = OoxmlRelationships::InitForPart(package, this);
}

OoxmlPart::~OoxmlPart() {
  delete relationships;
  delete name;
}

OoxmlPartList::~OoxmlPartList() {
  // Entry::name is the part's own name, so deleting the part frees it too.
  for (Entry* e : entries) {
    delete e->part;
    delete e;
  }
  for (OoxText* t : registeredNames) delete t;
}

// Case is ignored here but not in ItemIndex, so a registered part is also found under a spelling
// that an item lookup would miss.
OoxmlPart* OoxmlPartList::Find(const OoxmlPartName* name) const {
  if (!name) return nullptr;
  OoxText wanted = name->ToString();
  for (Entry* e : entries)
    if (e->name->ToString().EqualsIgnoreCase(wanted)) return e->part;
  return nullptr;
}

OoxmlPart* OoxmlPartList::Add(OoxmlPart* part) {
  OoxText plain = part->name->ToString();
  PmArray<OoxText*> pieces;
  StrSplit(plain, '/', &pieces);
  OoxText prefix;
  bool clash = false;
  for (OoxText* piece : pieces) {
    if (!piece->Empty()) {
      prefix.Append('/');
      prefix.Append(*piece);
    }
    for (OoxText* r : registeredNames)
      if (r->Equals(prefix)) clash = true;
  }
  StrSplitFree(&pieces);
  if (clash) return part;
  auto* text = new OoxText(plain);
  if (!text || !registeredNames.Append(text)) {
    delete text;
    return part;
  }
  // The entry's name pointer has to move along with the part: the old name dies with the old part
  // when the caller deletes it.
  for (Entry* e : entries)
    if (e->name->ToString().EqualsIgnoreCase(plain)) {
      OoxmlPart* old = e->part;
      e->name = part->name;
      e->part = part;
      return old;
    }
  auto* e = new Entry();
  if (!e) return part;
  e->name = part->name;
  e->part = part;
  if (!entries.Append(e)) {
    delete e;
    return part;
  }
  return nullptr;
}

// ---- content types ----

OoxmlContentTypes::~OoxmlContentTypes() {
  for (Default* d : defaults) delete d;
  for (Override* o : overrides) delete o;
}

int OoxmlContentTypes::StartElement(XmlHandlerContext* c) {
  c->handler = this;
  const char* name = c->element.name;
  const char** a = c->element.attributes;
  // Defaults and overrides count towards one shared cap, and elements past it are skipped without
  // failing.
  if (!a || defaults.Count() + overrides.Count() >= kOoxmlContentTypeCap) return 1;
  if (std::strcmp(name, "Default") == 0) {
    OoxText extension;
    for (; a[0] && a[1]; a += 2) {
      if (IsName(a[0], "Extension")) {
        extension.Assign(a[1]);
        extension.ToLowerAscii();
      } else if (IsName(a[0], "ContentType")) {
        auto* d = new Default();
        if (!d) continue;
        d->extension = extension;
        d->contentType.Assign(a[1]);
        d->contentType.ToLowerAscii();
        if (!defaults.Append(d)) delete d;
      }
    }
  } else if (std::strcmp(name, "Override") == 0) {
    OoxmlPartName* partName = nullptr;
    for (; a[0] && a[1]; a += 2) {
      if (IsName(a[0], "PartName")) {
        // Frees the name from an earlier PartName attribute that no override took.
        delete partName;
        // Written with a leading '/'; part names here are the stored item
        // names, which have none.
        const char* v = a[1];
        if (v[0] == '/' && v[1]) v++;
        partName = OoxmlPartName::FromText(v);
      } else if (IsName(a[0], "ContentType")) {
        auto* o = new Override();
        if (!o) continue;
        o->partName = partName;
        // The override owns the name now. Clearing the local keeps the delete after the loop from
        // freeing it again; that delete is for a PartName with no ContentType after it.
        partName = nullptr;
        o->contentType.Assign(a[1]);
        if (!overrides.Append(o)) delete o;
      }
    }
    delete partName;
  }
  return 1;
}

// An Override for the part beats the Default for its extension, so "xl/workbook.xml" can have a
// type of its own while other "xml" parts share one. An Override's type comes back as written, a
// Default's in lower case, and an unlisted name gives an empty text.
OoxText OoxmlContentTypes::ContentTypeOf(OoxmlPartName* name) const {
  if (!name) return OoxText();
  OoxText plain = name->ToString();
  for (Override* o : overrides)
    if (o->partName && o->partName->ToString().EqualsIgnoreCase(plain)) return o->contentType;
  OoxText extension = name->Extension();
  // Default extensions are stored in lower case, so the part's is lowered to match: "PNG" finds
  // "png".
  extension.ToLowerAscii();
  for (Default* d : defaults)
    if (d->extension.Equals(extension)) return d->contentType;
  return OoxText();
}

// ---- package ----

OoxmlPackage::OoxmlPackage() = default;

OoxmlPackage::~OoxmlPackage() {
  delete parts;
  delete rootRelationships;
  delete contentTypes;
  // names needs no freeing of its own: its pointers lead into these item blocks or to an empty
  // literal. For the same reason they must not be used after this loop.
  for (int32_t i = 0; i < itemCount; i++) MemFree(items[i]);
  MemFree(items);
  OoxmlWellKnownNamesRelease(wellKnown);
  if (zip) ZipHandleRelease(zip);
}

void OoxmlPackage::ReadDirectory() {
  zip = memory_ ? ZipOpen(memory_, memoryLength_, kZipSourceMemory, nullptr)
                : ZipOpenPackageFile(fileName.Data());
  if (!zip) return;
  int32_t count = ZipItemCount(zip);
  if (count <= 0) return;
  items = static_cast<ZipItemInfo**>(MemAlloc(sizeof(ZipItemInfo*) * size_t(count)));
  if (!items) return;
  // Zeroed so that a slot not yet filled reads as null through Item.
  std::memset(items, 0, sizeof(ZipItemInfo*) * size_t(count));
  names.Resize(0);
  if (!names.Resize(uint32_t(count))) {
    MemFree(items);
    items = nullptr;
    return;
  }
  // Set once both tables exist, because Item and the destructor index items by this count.
  itemCount = count;
  for (int32_t i = 0; i < count; i++) {
    auto* info = static_cast<ZipItemInfo*>(MemAlloc(sizeof(ZipItemInfo)));
    if (info) {
      // A damaged entry keeps an empty name: nothing finds it.
      if (ZipReadItemInfo(zip, i, info) != kZipOk) std::memset(info, 0, sizeof *info);
      // Ends the name inside its field, whatever the entry held, so that the string compares in
      // ItemIndex and Load stop there.
      info->name[kZipNameSize - 1] = '\0';
    }
    // An item whose block the heap refused keeps its slot, with a null entry and an empty name, so
    // the positions after it still equal the zip's item numbers.
    items[i] = info;
    names[uint32_t(i)] = info ? info->name : "";
    LoadProgressStep();
    SchedulerYield(&g_Scheduler);
  }
}

int OoxmlPackage::Open(const char* path) {
  fileName.Assign(path ? path : "");
  return OpenParts();
}

int OoxmlPackage::OpenMemory(const uint8_t* data, uint32_t length) {
  memory_ = data;
  memoryLength_ = length;
  fileName.Assign("");
  return OpenParts();
}

int OoxmlPackage::OpenParts() {
  // A failed open leaves parts set as well, so a second try on the same object returns 0; a retry
  // needs a new package.
  if (zip || parts) return 0;  // opened once
  ReadDirectory();
  if (!wellKnown) wellKnown = OoxmlWellKnownNamesHold();
  parts = new OoxmlPartList();
  contentTypes = new OoxmlContentTypes();
  if (!parts || !contentTypes || !wellKnown) return 0;
  // Registered while the content type lists are still empty, so this part's own content type stays
  // empty.
  GetPartByText(kContentTypesItem);
  // Has to precede the making of other parts: a part's type is looked up once, when RegisterPart
  // makes it, and is not refreshed later.
  if (!ParsePart(kContentTypesItem, contentTypes, 0)) return 0;
  GetPartByText("_rels/.rels");
  rootRelationships = OoxmlRelationships::InitRoot(this);
  if (!rootRelationships) return 0;
  // Without this item the open fails, even though the root list itself was made.
  return ParsePart("_rels/.rels", rootRelationships, 0);
}

// The result indexes names and items and is also the zip's item number. When two items share a
// name the first wins; -1 means no match or a null name.
int OoxmlPackage::ItemIndex(const char* name) const {
  if (!name) return -1;
  OoxText wanted(name);
  wanted.FoldBackslashes();
  for (uint32_t i = 0; i < names.Count(); i++)
    if (names[i][0] && wanted.Equals(names[i])) return int32_t(i);
  return -1;
}

int OoxmlPackage::HasPart(OoxmlPartName* name) const {
  if (!name) return 0;
  return HasItem(name->ToString().Data());
}

// Gives the registered part, or registers one when the zip has an item of that name. The argument
// is not kept: a new part gets its own name built from the same text, so GetPartByText can delete
// its temporary.
OoxmlPart* OoxmlPackage::GetPart(const OoxmlPartName* name) {
  if (!name || !parts) return nullptr;
  if (OoxmlPart* known = parts->Find(name)) return known;
  OoxText plain = name->ToString();
  if (!HasItem(plain.Data())) return nullptr;
  return RegisterPart(OoxmlPartName::FromText(plain.Data()));
}

// parts must exist, which both callers check first. The name is used up on failure too: it is
// deleted directly, or together with the refused part.
OoxmlPart* OoxmlPackage::RegisterPart(OoxmlPartName* name) {
  if (!name) return nullptr;
  OoxText type = contentTypes ? contentTypes->ContentTypeOf(name) : OoxText();
  auto* part = new OoxmlPart(this, name, type);
  if (!part) {
    delete name;
    return nullptr;
  }
  OoxmlPart* other = parts->Add(part);
  if (other == part) {
    // Not registered: nobody would own it.
    delete part;
    return nullptr;
  }
  // What Add gave back here is the part that was replaced, or null. Pointers to a replaced part
  // that are held elsewhere end with it.
  delete other;
  return part;
}

OoxmlPart* OoxmlPackage::GetPartByText(const char* name) {
  OoxmlPartName* n = OoxmlPartName::FromText(name);
  OoxmlPart* part = GetPart(n);
  delete n;
  return part;
}

// Goes by the type of the given relationship: the first root relationship of that type supplies
// the target. Unlike GetPart it does not ask for a stored item, so ParsePart may still return 0
// for the part it gives.
OoxmlPart* OoxmlPackage::PartOfRootRelationship(const OoxmlRelationship* relationship) {
  if (!relationship || !parts) return nullptr;
  OoxmlRelationship* first = OoxmlRelationships::FindByType(rootRelationships, relationship->type.Data());
  // NamesPart also proves that target is not null, which the next statement relies on.
  if (!first || !first->NamesPart()) return nullptr;
  OoxmlPartName* name = OoxmlPartName::FromText(first->target->NormalisedPath().Data());
  if (!name) return nullptr;
  if (OoxmlPart* known = parts->Find(name)) {
    delete name;
    return known;
  }
  return RegisterPart(name);
}

int OoxmlPackage::ParsePart(const char* partName, const XmlParseRoot& root, int keep, XmlParseOutcome* outcome) {
  // Stands when no item is found; otherwise OoxmlParseZipItem overwrites it. Making a part parses
  // its relationships and so changes this field as well: read it straight after the parse in
  // question.
  lastPartFailure = OoxmlPartFailure::kMissing;
  int32_t n = ItemIndex(partName);
  // outcome is left as it was when the item is missing.
  if (n < 0) return 0;
  return OoxmlParseZipItem(zip, names[uint32_t(n)], n, root, keep, outcome, &lastPartFailure);
}

ZipItemStream* OoxmlPackage::OpenPartStream(const char* partName) {
  int32_t n = ItemIndex(partName);
  return n < 0 ? nullptr : ZipItemStream::Open(zip, n);
}

int OoxmlPackage::ParsePart(const char* partName, XmlElementHandler* handler, int keep, XmlParseOutcome* outcome) {
  return ParsePart(partName, XmlParseRoot{handler, 0, 0}, keep, outcome);
}

// Inflates the whole item and keeps it if the image reader recognises it. out is filled before
// that last test, so it is also written for an unrecognised picture that returns null, but not
// after an earlier failure.
uint8_t* OoxmlPackage::LoadItemImage(int32_t n, OoxmlImageInfo* out) {
  ZipItemInfo info;
  // The size is read from the archive, so the caps are checked before a block of that size is
  // asked for.
  if (ZipReadItemInfo(zip, n, &info) != kZipOk || !ZipItemWithinCaps(info)) return nullptr;
  uint32_t size = info.uncompressedSize;
  // An empty item asks for one byte, so that a null block means the heap refused.
  auto* block = static_cast<uint8_t*>(MemAlloc(size ? size : 1));
  if (!block) return nullptr;
  uint32_t got = 0;
  if (!ZipLoadItem("", zip, n, block, &got)) {
    MemFree(block);
    return nullptr;
  }
  // A stream that ended early leaves no stale bytes behind.
  if (got < size) std::memset(block + got, 0, size - got);
  ImageInfo image;
  std::memset(&image, 0, sizeof image);
  image.key = -1;
  // The probe gets the bytes that arrived, while out->size is the declared size. With 1000
  // declared and 900 inflated, the last 100 are zeroed, the probe reads 900 and size says 1000.
  int known = ImageGetInfoMemory(block, int32_t(got), &image);
  if (out) *out = OoxmlImageInfo{image.type, image.width, image.height, image.key, image.bits, size};
  if (!known) {
    MemFree(block);
    return nullptr;
  }
  return block;
}

uint8_t* OoxmlPackage::LoadPartImage(const char* name, OoxmlImageInfo* info) {
  int32_t n = ItemIndex(name);
  return n < 0 ? nullptr : LoadItemImage(n, info);
}

namespace {

// A zip item as the handler stack's source.
class ZipItemSource : public XmlByteSource {
 public:
  // Takes the stream over and deletes it with the source.
  explicit ZipItemSource(ZipItemStream* stream) : stream_(stream) {}
  ~ZipItemSource() override { delete stream_; }
  uint32_t Read(void* buffer, uint32_t n) override { return stream_->Read(buffer, n); }

 private:
  ZipItemStream* stream_;
};

// Parts up to this size are inflated whole through the package's own
// handle: a stream opens a sibling handle, which searches the archive's end
// and reads its directory again, and for the small parts of most packages
// that costs more than the part (a tenth of page 1 of a small workbook).
constexpr uint32_t kWholePartBytes = 256 * 1024;

// The item inflated whole into a block of its declared size when that is
// small, the heap gives the block and the data inflates cleanly; null
// otherwise, and the item is streamed (a damaged one then parses up to
// where it breaks).
uint8_t* LoadSmallItem(ZipHandle* zip, int32_t n, uint32_t* got) {
  ZipItemInfo info;
  // An item declared as 262144 bytes is still loaded whole; one of 262145 is streamed.
  if (ZipReadItemInfo(zip, n, &info) != kZipOk || info.uncompressedSize > kWholePartBytes) return nullptr;
  auto* block = static_cast<uint8_t*>(MemAlloc(info.uncompressedSize ? info.uncompressedSize : 1));
  if (!block) return nullptr;
  if (!ZipLoadItem("", zip, n, block, got)) {
    MemFree(block);
    return nullptr;
  }
  return block;
}

}  // namespace

int OoxmlParseZipItem(ZipHandle* zip, const char* itemName, int32_t n, const XmlParseRoot& root, int keep,
                      XmlParseOutcome* outcome, OoxmlPartFailure* failure) {
  // Gives the writes below a place to go when the caller asks for no reason.
  OoxmlPartFailure none;
  if (!failure) failure = &none;
  *failure = OoxmlPartFailure::kDamaged;
  if (outcome) *outcome = XmlParseOutcome{0, 0, XML_ERROR_NONE, 0, 0};
  uint32_t got = 0;
  // This return, and the one for a stream that does not open, leave the reason at kDamaged as set
  // above.
  if (!zip) return 0;
  if (uint8_t* block = LoadSmallItem(zip, n, &got)) {
    // The parse owns the block from here.
    const int parsed = XmlParseBlock(block, got, itemName, root, keep, outcome);
    *failure = parsed ? OoxmlPartFailure::kNone : OoxmlPartFailure::kTooLarge;
    return parsed;
  }
  // Any other item is inflated by pieces as the parser asks for them, so a
  // part is never held whole whatever its size; its declared size only says
  // where the stream stops at the latest.
  ZipItemStream* stream = ZipItemStream::Open(zip, n);
  if (!stream) return 0;
  auto* source = new ZipItemSource(stream);
  // The stream has no owner yet when the source could not be made, so it is deleted by hand.
  if (!source) {
    delete stream;
    *failure = OoxmlPartFailure::kTooLarge;
    return 0;
  }
  const int parsed = XmlParseSource(source, itemName, root, keep, outcome);
  // No parser is made only when the heap refuses one.
  *failure = parsed ? OoxmlPartFailure::kNone : OoxmlPartFailure::kTooLarge;
  return parsed;
}
