#pragma once
// Footnotes and endnotes: reference cells in the text, and the notes parts,
// read when the body ends and only when the body referred to them, into the
// footnote area and after the text of the last page.
//
// Notes are numbered by their references: the reference that first names
// the n-th distinct w:id of a kind shows number n, and the note of that id
// carries n (the layout finds a note's text by that number). A later
// reference to the same id shows the same number; the note's text stands
// once, with its first reference. The ids themselves number nothing: files
// count from 1 after separators -1 and 0, or from 2 after 0 and 1, or give
// real notes 0 and 1.
#include <cstdint>

#include "ooxml/xml/xml_handler.h"

class DocxBodyHandler;
class DocxPartHandler;
struct DocCell;

// The distinct w:id of the references of one kind, in the order first met.
class DocxNoteIds {
 public:
  DocxNoteIds() = default;
  ~DocxNoteIds();
  DocxNoteIds(const DocxNoteIds&) = delete;
  DocxNoteIds& operator=(const DocxNoteIds&) = delete;
  // The number a reference to id shows (from 1): a new one for an id not
  // met before (fresh set), else the id's own; 0 when it cannot be kept.
  int32_t Add(int32_t id, bool* fresh = nullptr);
  // The number of the first reference to id, or 0 when none names it.
  int32_t NumberOf(int32_t id) const;
  // Distinct ids, so the number of the last note.
  int32_t Count() const { return count_; }

 private:
  bool Index(int32_t id, int32_t number);
  int32_t* ids_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  // Open addressing by id: slot holds number, 0 when empty.
  int32_t* slots_ = nullptr;
  int32_t slotCount_ = 0;
};

class DocFrame;
struct DocPage;

// The column (and its page) of every footnote reference, by its number.
class DocxNoteColumns {
 public:
  DocxNoteColumns() = default;
  ~DocxNoteColumns();
  DocxNoteColumns(const DocxNoteColumns&) = delete;
  DocxNoteColumns& operator=(const DocxNoteColumns&) = delete;
  // Records the column of reference number (1, 2, ... in turn).
  void Set(int32_t number, DocFrame* column, DocPage* page);
  DocFrame* Column(int32_t number) const;
  DocPage* Page(int32_t number) const;

 private:
  struct Place {
    DocFrame* column;
    DocPage* page;
  };
  Place* places_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

// Note cell sub-kinds.
enum : uint8_t {
  kDocxFootnoteReference = 1,
  kDocxFootnoteMark = 2,
  kDocxEndnoteReference = 4,
  kDocxEndnoteMark = 8,
};

// Makes cell a note cell of subKind showing number; with counting, the
// reference is counted and the kind's number format taken from the final
// section (decimal footnotes, lower-case Roman endnotes without one).
void DocxNoteReference(DocxBodyHandler* body, DocCell* cell, int counting, uint8_t subKind, int32_t number);

// w:footnoteReference, w:endnoteReference (a run's child) and w:footnoteRef,
// w:endnoteRef (the note's own mark at the start of its text).
void DocxNoteReferenceElement(DocxBodyHandler* body, XmlHandlerContext* c, int footnote);
void DocxNoteMarkElement(DocxBodyHandler* body, XmlHandlerContext* c, int footnote);

// At the end of every step that read footnote references (its pages are
// laid out after it): the footnotes part, read the first time into notes
// held aside, and then each note of the step's references into a footnote
// area of its reference's column, where the layout finds it when it lays
// the reference out.
void DocxReadFootnotes(DocxBodyHandler* body);
// At the end of the body: the footnotes when not read yet, and the
// endnotes, then the document is complete.
void DocxReadNotes(DocxBodyHandler* body);
// Parses the footnotes (1) or endnotes (0) part with the part handler.
int DocxParseNotesPart(DocxPartHandler* parts, int footnotes);

// The part handler's side: the root (w:footnotes, w:endnotes), its
// children, and their ends.
void DocxNotesRoot(DocxPartHandler* parts, XmlHandlerContext* c, int footnotes);
void DocxNotesContent(DocxPartHandler* parts, XmlHandlerContext* c);
void DocxNotesEnd(DocxPartHandler* parts, XmlHandlerContext* c);
