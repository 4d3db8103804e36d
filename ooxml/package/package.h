#pragma once
// An opened Office Open XML package: its zip items, content types, the
// relationships of the root and of each part, and the part objects made on
// first use. Readers never guess part names: they follow typed relationships
// from the main part (see ooxml/walks/part_walks.h) and parse each part
// with a handler of their own.
#include <cstdint>

#include "graphics/codecs/image_info.h"
#include "ooxml/core/oox_text.h"
#include "ooxml/uri/uri.h"
#include "ooxml/xml/xml_handler.h"
#include "ooxml/zip/zip_items.h"
#include "pagemodel/core/heap_object.h"
#include "pagemodel/core/pm_array.h"

struct OoxmlPackage;
class OoxmlPart;
class ZipItemStream;

// Entries beyond these are dropped: they bound the work a hostile list can
// cause (every entry without an Id searches the list for a free one).
constexpr uint32_t kOoxmlRelationshipCap = 8192;
constexpr uint32_t kOoxmlContentTypeCap = 16384;

class OoxmlRelationship : public EngineHeapObject {
 public:
  OoxmlRelationship() = default;
  ~OoxmlRelationship();
  OoxmlRelationship(const OoxmlRelationship&) = delete;
  OoxmlRelationship& operator=(const OoxmlRelationship&) = delete;
  const OoxText& GetId() const { return id; }
  // 1 when the target can name a part of this package: an internal target
  // that reads as a path of the scheme "file".
  int NamesPart() const { return !external && target && target->valid && target->scheme.Equals("file"); }

  OoxText id;
  OoxmlPackage* package = nullptr;
  OoxText type;
  OoxmlPart* source = nullptr;  // null for a root relationship
  int32_t external = 0;
  Uri* target = nullptr;        // owned; null without a Target attribute
  OoxText targetText;           // the text the target was built from
};

class OoxmlRelationships : public XmlElementHandler {
 public:
  OoxmlRelationships() = default;
  ~OoxmlRelationships() override;

  static OoxmlRelationships* InitRoot(OoxmlPackage* package);
  // Made and loaded at once from the part's relationships part, if any.
  static OoxmlRelationships* InitForPart(OoxmlPackage* package, OoxmlPart* part);
  void Load(OoxmlPackage* package, OoxmlPart* source);

  int StartElement(XmlHandlerContext* c) override;

  // The type is the wanted one, also when written under the strict
  // namespace of the same relationship.
  static bool TypeIs(const OoxText& type, const char* wanted);
  // A null list finds nothing.
  static OoxmlRelationship* FindByType(const OoxmlRelationships* list, const char* type);
  static void AllOfType(const OoxmlRelationships* list, const char* type, PmArray<OoxmlRelationship*>* out);
  static OoxmlRelationship* FindById(const OoxmlRelationships* list, const char* id);
  // The first relationship of the type whose Id is id.
  static OoxmlRelationship* FindByTypeAndId(const OoxmlRelationships* list, const char* type, const char* id);

  // target resolved against the source part's folder; ".." never climbs
  // above the package root.
  OoxText ResolveTarget(const OoxText& target) const;
  // Takes target. An empty id gets the first free "rIdN".
  OoxmlRelationship* Add(const OoxText& id, const OoxText& type, Uri* target, const OoxText& targetText,
                         int32_t external);
  uint32_t Count() const { return entries.Count(); }
  OoxmlRelationship* At(uint32_t i) const { return entries[i]; }

  PmArray<OoxmlRelationship*> entries;  // owned, document order
  OoxmlPart* relsPart = nullptr;
  OoxmlPart* source = nullptr;
  OoxmlPartName* relsName = nullptr;    // owned
  OoxmlPackage* package = nullptr;
  uint32_t nextAutoId = 1;
};

struct OoxmlContentType {
  OoxText type;
  OoxText subtype;
};

class OoxmlPart : public EngineHeapObject {
 public:
  // Takes name; loads the part's relationships unless it is itself a
  // relationships part.
  OoxmlPart(OoxmlPackage* package, OoxmlPartName* name, const OoxText& contentType);
  ~OoxmlPart();
  OoxmlPart(const OoxmlPart&) = delete;
  OoxmlPart& operator=(const OoxmlPart&) = delete;

  OoxmlPackage* package;
  OoxmlPartName* name;  // owned
  OoxmlContentType contentType;
  uint8_t relsPart;
  OoxmlRelationships* relationships = nullptr;  // owned
};

class OoxmlPartList : public EngineHeapObject {
 public:
  struct Entry : public EngineHeapObject {
    OoxmlPartName* name;  // the part's own
    OoxmlPart* part;
  };
  OoxmlPartList() = default;
  ~OoxmlPartList();
  OoxmlPartList(const OoxmlPartList&) = delete;
  OoxmlPartList& operator=(const OoxmlPartList&) = delete;

  OoxmlPart* Find(const OoxmlPartName* name) const;
  // null when registered anew; the replaced part when an equal name was
  // there (the caller then owns it); part itself when it was refused.
  OoxmlPart* Add(OoxmlPart* part);

  PmArray<Entry*> entries;
  PmArray<OoxText*> registeredNames;
};

class OoxmlContentTypes : public XmlElementHandler {
 public:
  struct Default : public EngineHeapObject {
    OoxText extension;
    OoxText contentType;
  };
  struct Override : public EngineHeapObject {
    ~Override() { delete partName; }
    OoxmlPartName* partName = nullptr;  // owned, may be null
    OoxText contentType;
  };
  OoxmlContentTypes() = default;
  ~OoxmlContentTypes() override;

  int StartElement(XmlHandlerContext* c) override;
  OoxText ContentTypeOf(OoxmlPartName* name) const;

  PmArray<Default*> defaults;
  PmArray<Override*> overrides;
};

// The root as a URI and a part name ("/") and the root relationships part
// name ("/_rels/.rels"), shared by every package.
struct OoxmlWellKnownNames : public EngineHeapObject {
  Uri root;
  OoxmlPartName rootName;
  OoxmlPartName rootRelsName;
  int32_t holds = 0;
};
OoxmlWellKnownNames* OoxmlWellKnownNamesHold();
void OoxmlWellKnownNamesRelease(OoxmlWellKnownNames* names);

// A picture item: ImageInfo's fields and the item's size.
struct OoxmlImageInfo {
  int32_t type;
  int32_t width;
  int32_t height;
  ColourKey key;
  uint8_t bits;
  uint32_t size;
};

// Why the last part asked for was not parsed.
enum class OoxmlPartFailure : uint8_t {
  kNone = 0,
  kMissing,    // no item of that name
  kTooLarge,   // beyond the size cap, or more than the heap would give
  kDamaged,    // the item does not read (damaged, encrypted, past the inflate-ratio cap)
};

struct OoxmlPackage : public EngineHeapObject {
  OoxmlPackage();  // Init: empty, no handle, no items
  ~OoxmlPackage();  // Destroy
  OoxmlPackage(const OoxmlPackage&) = delete;
  OoxmlPackage& operator=(const OoxmlPackage&) = delete;

  // 1 when "[Content_Types].xml" and "_rels/.rels" were found and parsed.
  int Open(const char* path);
  // The same over a memory block that must outlive the package.
  int OpenMemory(const uint8_t* data, uint32_t length);
  void ReadDirectory();

  OoxmlPart* GetPart(const OoxmlPartName* name);
  OoxmlPart* GetPartByText(const char* name);
  OoxmlPart* PartOfRootRelationship(const OoxmlRelationship* relationship);
  // Stored names are compared exactly; '\' in name counts as '/'.
  int ItemIndex(const char* name) const;
  int HasItem(const char* name) const { return ItemIndex(name) >= 0; }
  int HasPart(OoxmlPartName* name) const;
  // 0 when no item has that name; else the parse's result.
  int ParsePart(const char* partName, const XmlParseRoot& root, int keep, XmlParseOutcome* outcome = nullptr);
  int ParsePart(const char* partName, XmlElementHandler* handler, int keep = 0,
                XmlParseOutcome* outcome = nullptr);
  // The part's bytes inflated by pieces, for a reader of the bytes rather
  // than of element events; the caller deletes the stream before the
  // package. Null when no item has that name or the item does not open.
  ZipItemStream* OpenPartStream(const char* partName);
  // The picture bytes (the caller frees them with MemFree), or null.
  uint8_t* LoadPartImage(const char* name, OoxmlImageInfo* info);
  uint8_t* LoadItemImage(int32_t n, OoxmlImageInfo* info);
  const ZipItemInfo* Item(int32_t n) const { return n >= 0 && n < itemCount ? items[n] : nullptr; }
  // The block OpenMemory was given (null after Open by path).
  const uint8_t* MemoryImage() const { return memory_; }
  uint32_t MemoryLength() const { return memoryLength_; }

  OoxmlPartList* parts = nullptr;
  OoxmlRelationships* rootRelationships = nullptr;
  OoxmlWellKnownNames* wellKnown = nullptr;
  OoxmlContentTypes* contentTypes = nullptr;
  OoxText fileName;
  PmArray<const char*> names;  // item i's name field
  ZipHandle* zip = nullptr;
  int32_t itemCount = 0;
  ZipItemInfo** items = nullptr;
  // Set by every ParsePart: kNone when the part was parsed.
  OoxmlPartFailure lastPartFailure = OoxmlPartFailure::kNone;

 private:
  // A new part for the name (taken over), with its content type, owned by the
  // part list; null when it cannot be registered.
  OoxmlPart* RegisterPart(OoxmlPartName* name);
  int OpenParts();
  const uint8_t* memory_ = nullptr;
  uint32_t memoryLength_ = 0;
};

// Parses item n of zip as it is inflated, piece by piece (see
// XmlParseSource); 0 when the item does not open (missing, damaged header,
// encrypted) or no parser can be made.
int OoxmlParseZipItem(ZipHandle* zip, const char* itemName, int32_t n, const XmlParseRoot& root, int keep,
                      XmlParseOutcome* outcome = nullptr, OoxmlPartFailure* failure = nullptr);
