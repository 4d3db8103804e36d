/*
 * Reads the records of a page back in list order, so that tests can check them by tag, text or
 * property type. The pointers returned still belong to the page, so they must not be used once
 * PageFixture, or whoever else owns the document, has freed it.
 */
#pragma once
// Looks at the records a slide drawing wrote into a page.
#include <string>
#include <vector>

#include "pagemodel/document/document.h"
#include "pagemodel/records/basic_records.h"
#include "pagemodel/records/property_record.h"
#include "pagemodel/records/shape_record.h"
#include "pagemodel/records/text_block.h"

template <class T>
std::vector<T*> RecordsOf(PageModelPage* page, uint8_t tag) {
  std::vector<T*> out;
  // The tag alone decides the cast, so the caller must pair T with its matching tag.
  for (PageRecord* r : page->records)
    if (r && r->Tag() == tag) out.push_back(static_cast<T*>(r));
  return out;
}

inline std::string Tags(PageModelPage* page) {
  std::string out;
  for (PageRecord* r : page->records) out += char(r->Tag());
  return out;
}

inline std::string BlockText(const TextBlockRecord* b) {
  std::string out;
  for (const TextRun* run : b->runs)
    for (uint16_t c : run->chars) out += c < 128 ? char(c) : '?';
  return out;
}

inline std::vector<uint32_t> PropertyTypes(const ShapeRecord* rec) {
  std::vector<uint32_t> out;
  for (const PropertyRecord* p : rec->properties) out.push_back(p->type);
  return out;
}

inline const PropertyRecord* PropertyOf(const ShapeRecord* rec, uint32_t type) {
  for (const PropertyRecord* p : rec->properties)
    if (p->type == type) return p;
  return nullptr;
}

inline int32_t ValueOf(const ShapeRecord* rec, uint32_t type) {
  const auto* p = static_cast<const PropertyValue*>(PropertyOf(rec, type));
  // -99999 marks an absent property and keeps it apart from a stored 0. The type asked for must be
  // one held as a PropertyValue.
  return p ? p->value : -99999;
}

// A document and one page of the slide's size, freed at the end.
struct PageFixture {
  PageModelDocument* doc = DocumentObjectInit(nullptr);
  PageModelPage* page = DocAppendNewPage(doc);
  PageFixture(uint32_t w = 14400, uint32_t h = 10800) {
    page->header.width = w;
    page->header.height = h;
  }
  ~PageFixture() { delete doc; }
  PageFixture(const PageFixture&) = delete;
  PageFixture& operator=(const PageFixture&) = delete;
};
