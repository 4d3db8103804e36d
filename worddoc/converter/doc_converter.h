#pragma once
// DocConverter: turns an opened .doc file into the document tree step by
// step. Each step converts text until enough pages exist for the target
// page, saves its place and returns; the last step builds the headers and
// footers and marks the document complete.
//
// The record is shared by the parts of the conversion, one file each:
//   converter_step.cpp        the step, the story walk, new pages
//   converter_runs.cpp        runs, special characters, paragraph ends
//   converter_fields.cpp      fields
//   converter_lists.cpp       list paragraphs and their counters
//   converter_tables.cpp      tables
//   converter_pictures.cpp    in-line and shape pictures
//   converter_shapes.cpp      drawn objects, groups, text-box text
//   converter_positioned.cpp  positioned paragraphs, drop caps, text-box stories
//   converter_headers.cpp     headers, footers and annotations
#include <cstdint>

#include "worddoc/converter/doc_formats.h"
#include "worddoc/converter/doc_page_frames.h"
#include "worddoc/converter/doc_table_records.h"
#include "worddoc/props/prop_records.h"
#include "runtime/base/geometry.h"
#include "runtime/containers/owning_ptr_array.h"

class AutoShape;
class DocCellArray;
class DocFrame;
class DocFrameList;
class DocNode;
class DocNodeList;
struct DocPage;
struct DocTable;
class DrawElement;
struct CompoundStream;
struct DocBlipEntry;
struct DocCell;
struct DocShapeAnchor;
struct DocShapeEntry;
struct DocTextCursor;
struct PageSetup;

constexpr int32_t kDocNoTargetPage = 0x7fffffff;

// Where the story walk stands in the piece table.
struct DocPiecePosition {
  int32_t index;
  int32_t left;      // characters left in the piece
  int32_t position;  // stream position
  uint8_t wide;
};

// The page list AddPage appends to.
enum class DocPageListKind : uint8_t { kLaidOut, kReader };

// The place where the continuous section break being converted stands.
struct DocSectionBreakState {
  uint8_t newBand;
  int32_t band;        // on the page, 1-based
  int32_t bandLines;   // lines counted in the band
  int32_t bandTop;
  int32_t pageNumber;
};

class DocConverter : public DocConverterState {
 public:
  // ---- step and walk (converter_step.cpp)
  void SetFile(DocFile* f) { file = f; }
  // One step towards targetPage (kDocNoTargetPage: to the end): 1.
  int Step();
  void WalkText();
  void AddPage(DocPageListKind list);
  // Ends the document with what was converted (status 32).
  void EndDocumentShort();
  // The footnote story begins: its frame under the current column.
  void OpenFootnotes();

  // ---- runs (converter_runs.cpp)
  int ConvertRun(int32_t cp, int32_t count, DocNodeList* nodes, const uint16_t* chars);
  int ConvertChar(int32_t cp, uint16_t ch, DocCell* cell, DocCellArray* cells);
  int MarkNoteReference(int32_t cp, DocCell* cell);
  void SetCellKind(DocCell* cell, uint8_t kind, uint8_t subKind);
  void EndParagraph(DocCell* lastCell, DocNodeList* nodes, DocNode* firstNode, int32_t cp);
  void SectionBreakInPage(PageSetup* setup);
  // Character 12: a page break, or the section break at cp. 1 when the
  // cell shows, 0 when it is dropped.
  int PageOrSectionBreak(int32_t cp, DocCell* cell);
  int PageBreakCell(DocCell* cell);

  // ---- fields (converter_fields.cpp)
  int ConvertFieldChar(int32_t cp, uint16_t ch, DocCellArray* cells);
  void AddPageNumberField(int32_t charFormat);
  // A picture or drawn object in a field: anchored in the paragraph and
  // remembered by the field record.
  void FieldPicture(int32_t cp, uint16_t ch, void* record, DocCellArray* cells);

  // ---- lists (converter_lists.cpp)
  int BuildListParagraph(DocNodeList* nodes);
  void AddListCounters();

  // ---- tables (converter_tables.cpp)
  // The CP after the table, or -1 when memory ran out. Without a record
  // (an outermost table) running out of memory anywhere in the collection,
  // a raise included, puts the converter back as it was and drops what was
  // collected, so that the pages converted so far have the heap to be shown.
  int32_t BuildTable(int32_t cp, int32_t paragraphEnd, int32_t depth, DocTableRecord* record);
  // The rows of one table level into record (none: a new pending table).
  int32_t CollectTable(int32_t cp, int32_t depth, DocTableRecord* record);
  DocFrame* FinishTable(DocNodeList* nodes, DocNode* before, DocTableRecord* record);
  DocFrame* BuildTableFrame(DocObjectList* rows);
  int FillTableCells(DocTable* table, DocObjectList* rows);
  int32_t CellContentHeight(DocObjectList* rows, int32_t row, int32_t cell);
  DocNode* AnchorNode(DocFrame* frame, bool withLineEnd);

  // ---- pictures (converter_pictures.cpp)
  DocFrame* AddInlinePicture();
  // The frame of a drawn shape met in line: a picture frame shape's picture,
  // else a text box or decorative text.
  DocFrame* InlineShapeFrame(const EngineRect& anchor, DocShapeEntry* shape);
  DocFrame* BuildPictureFrame(const EngineRect& anchor, DocShapeEntry* shape, DocBlipEntry* blip,
                              CompoundStream* stream, bool inLine, bool relativeToFrame,
                              bool relativeToPosition);

  // ---- drawn objects (converter_shapes.cpp)
  DocFrame* AddDrawnObject(int32_t cp);
  DocFrame* ConvertShapeRecord(DocShapeAnchor* anchor, DocShapeEntry* shape, bool inGroup);
  DocFrame* ConvertShapeGroup(DocShapeAnchor* anchor, DocShapeEntry* shape, bool inGroup);
  DocFrame* ConvertLineShape(DocShapeAnchor* anchor, DocShapeEntry* shape, bool inGroup);
  DocFrame* ConvertFreeform(DocShapeAnchor* anchor, DocShapeEntry* shape, bool inGroup);
  DocFrame* ConvertAutoShape(DocShapeAnchor* anchor, DocShapeEntry* shape, bool inGroup);
  int ApplyShapeProperties(DocFrame* frame, DrawElement* element, DocShapeEntry* shape,
                           EngineRect* insets, AutoShape* autoShape);
  int AddTextBoxText(DocFrame* frame, DocShapeEntry* shape, bool isWordArt, const EngineRect& insets);
  DocFrame* AddPageShape(DocShapeEntry* shape, int32_t pageWidth, int32_t pageHeight);
  // A shape's box on the page from its anchor.
  void ShapeRect(const DocShapeAnchor* anchor, bool inGroup, EngineRect* r) const;
  // The outline of a shape type (202 the rectangle; an unknown type the
  // rectangle); null without memory.
  AutoShape* NewOutline(int32_t type, const EngineRect& r);
  // A new frame of kind over r with the outline of shape type (its picture
  // fill not yet seen); null, nothing left behind, when either cannot be had.
  DocFrame* NewOutlinedFrame(uint8_t kind, const EngineRect& r, int32_t type, bool createContent);
  // A picture frame's rectangle outline carrying the shape's line and fill.
  void SetPictureOutline(DocFrame* frame, DocShapeEntry* shape, int32_t lineKind);
  // The picture frame that replaces a frame with a picture fill (the frame
  // is deleted); the frame itself when there is no picture to take.
  DocFrame* PictureFillFrame(DocFrame* frame, DocShapeEntry* shape, int32_t type, bool relativeToPosition);
  // Converts text-box story (its entry index) into the frame.
  void ConvertTextBoxStory(DocFrame* frame, int32_t story, const EngineRect& insets);
  void BuildWordArtText(DocShapeEntry* shape, int32_t* index, DocFrame* frame);

  // ---- positioned paragraphs and text-box stories (converter_positioned.cpp)
  // The CP after the converted paragraphs, or 0 when a table ran out of memory
  // (the caller takes any result <= 0 as that failure).
  int32_t BuildPositionedParagraph(int32_t cp, DocNodeList* nodes);
  // entryOffset: the byte offset of the box's entry in its text-box text
  // table (entry index x 4); the header boxes' table while headers and
  // footers are converted.
  void BuildTextBoxContent(DocFrame* frame, int32_t entryOffset);

  // ---- headers, footers, annotations (converter_headers.cpp)
  // Every section's stories on the pages they show on, the completion's:
  // on the pages that have none yet (all of a document read in one step),
  // now that page counts are known.
  void BuildHeadersFooters();
  // The stories of the sections the walk reached, on the pages made since
  // the last call (the layout's additions among them), so that those pages
  // are laid out with them and may leave the tree before the text ends.
  // NUMPAGES shows the count the file saved.
  void BuildHeadersAhead();
  void BuildStoriesOnPages(int32_t fromPage, int32_t toPage, bool ahead);
  // Pages [storyPagesFrom, storyPagesTo) (indexes from 0) are built.
  void ConvertHeaderStory(uint32_t pageFilter, DocTextCursor* cursor, int32_t firstPage, int32_t endPage);
  // Deletes the page's header and footer frames, with what is anchored in them.
  void DropStoriesOnPage(DocPage* p);
  // Whether page n (from 1) holds the stories built for it: none that the
  // layout copied from the page before onto a page it added.
  bool PageStoriesBuilt(int32_t n) const;
  int AddAnnotationMark(int32_t cp, DocCellArray* cells);
  void AddAnnotation();

  // ---- state beside DocConverterState
  // Walk
  int32_t savedCp = 0;
  int32_t targetPage = 0;
  uint8_t done = 0;
  uint8_t keepLoader = 0;   // read by the loader; the converter never sets it
  int32_t frameWidth = 0;   // of the current frame
  // Paragraph
  int32_t paraFormat = 0;
  int32_t largestFontSize = 0;
  int32_t lineWidth = 0;    // estimated width of the current line (twips)
  // Space sizes of the paragraph (half-points): the largest space, and the
  // size of the last character that is no space.
  uint8_t largestSpaceSize = 0;
  int32_t lastTextSize = 0;
  // Set while a positioned paragraph is converted; the run converter keeps
  // its widest line (twips) for the frame's width.
  uint8_t inPositionedParagraph = 0;
  int32_t widestLine = 0;
  // Notes and annotations
  int32_t annotationCount = 0;
  int32_t memoId = 0;  // the note item of the annotation read last, 0 none
  uint8_t hasAnnotationMarks = 0;
  uint8_t inHeaderStory = 0;
  uint8_t buildingHeaders = 0;
  uint8_t footerPageNumberPending = 0;
  // Pages from the first whose stories are built; the range being built,
  // and whether ahead of the walk's end.
  int32_t headerPagesBuilt = 0;
  int32_t storyPagesFrom = 0, storyPagesTo = 0;
  uint8_t headersAhead = 0;
  // Pending work
  DocTableRecord* pendingTable = nullptr;  // owned
  DocCellArray* pendingCells = nullptr;    // owned
  OwningPtrArray listCounters;             // the list counter records
  int32_t lastListLevel = -1, lastIlfo = -1;
  DocSectionBreakState sectionBreak = {};
  DocFrame* tableCellFrame = nullptr;      // positions pictures inside a cell
  // Fields
  OwningPtrArray* fieldStack = nullptr;    // owned, made on first use
  // Drawn shapes
  int32_t pictureFillIndex = -1;

  // ---- walk and run state (converter_step.cpp, converter_runs.cpp)
  // What the format conversions read of the paragraph being converted.
  DocFormatContext FormatContext() const;
  // The piece position of the walk: the DocFile's piece index, characters
  // left, stream position and width. Builders that read other text save and
  // restore it around their reads.
  DocPiecePosition SavePiecePosition() const;
  void RestorePiecePosition(const DocPiecePosition& p);
  // Puts the piece position on cp (past the last piece: none left).
  void SeekCp(int32_t cp);
  uint8_t complete = 0;        // headers built, document complete
  uint8_t resumeNewNode = 0;   // the next character starts a node (the layout may own the last)
  DocNode* paraFirstNode = nullptr;  // of the paragraph in progress, in the current list
  uint8_t inField = 0;
  uint8_t inSeparator = 0;     // note separator text in a header story: dropped
  uint8_t suppressText = 0;    // the rest of a header paragraph is not shown
  int32_t headerTabs = 0;
  // The last cell format asked whether it is in the Symbol face, and the answer.
  int32_t symbolFaceFormat = -1;
  bool symbolFaceAnswer = false;
  uint8_t pageBreakPending = 0;
  uint8_t asciiText = 1;       // the paragraph holds no code above 122
  uint8_t pictureInField = 0;  // a picture converted as a field's result
  uint8_t rowHasFloating = 0;  // a drawn object out of the text flow inside a table row
  int32_t largestPictureHeight = 0;  // of the current line
  int32_t positionedWidth = 0; // objects' widths inside a positioned paragraph
  uint8_t hasPreviousPara = 0;
  ParaFormat previousPara = {};
  uint8_t inTableOfContents = 0;
  uint8_t pageNumberPending = 0;
  // Drawn shapes and tables being collected
  int32_t shapeTextFlow = 0;     // of the shape whose properties were read last
  int32_t lineAnchorBottom = 0;  // lowest position a paragraph-anchored line took
  int32_t groupDepth = 0;        // groups being converted inside each other
  // Tables
  int32_t tableDepth = 0;        // tables being collected inside each other
  uint16_t* tableRunText = nullptr;  // owned while a run of a cell converts
  uint8_t pageNumberStarted = 0;  // the section's first page number was taken
};

// The converter in its start state (first step pending, no file); null when
// memory ran out.
DocConverter* DocConverterInit(DocEngine* engine);
// Frees what the converter owns; the DocFile is not touched.
void DocConverterDestroy(DocConverter* converter);
