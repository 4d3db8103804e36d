#pragma once
// The two element handlers of the .docx reader. The part handler reads the
// supporting parts (fonts, styles, numbering, theme, settings) and makes a
// first pass over the document part for the body's final section; the body
// handler reads the document part in formatting steps, turning paragraphs
// and runs into nodes of cells, estimating page breaks and suspending the
// parse at a paragraph end once the engine holds enough pages.
#include <cstdint>

#include "docx/props/docx_numbering.h"
#include "docx/props/docx_font_record.h"
#include "docx/props/docx_para_props.h"
#include "docx/props/docx_record.h"
#include "docx/props/docx_run_props.h"
#include "docx/props/docx_section_props.h"
#include "docx/props/docx_settings.h"
#include "docx/props/docx_style_record.h"
#include "docx/drawing/docx_values.h"
#include "docx/handlers/docx_notes.h"
#include "ooxml/dml/dml_theme.h"
#include "ooxml/core/oox_text.h"
#include "ooxml/xml/xml_handler.h"
#include "runtime/memory/heap.h"

class DocEngine;
class DocFrame;
class DocNode;
class DocNodeList;
struct ParaFormat;
class DocxBodyHandler;
class DocxLoader;
struct DocPage;
struct DocxDrawing;
struct OoxmlPackage;

// An owning array of records on the engine heap.
template <class Record>
class DocxRecordArray {
 public:
  DocxRecordArray() = default;
  ~DocxRecordArray() { Clear(); }
  DocxRecordArray(const DocxRecordArray&) = delete;
  DocxRecordArray& operator=(const DocxRecordArray&) = delete;
  Record* At(int32_t i) const { return i >= 0 && i < count_ ? items_[i] : nullptr; }
  int32_t Count() const { return count_; }
  // Takes the record (deleted when it cannot be kept); the record or null.
  Record* Add(Record* r) {
    if (!r) return nullptr;
    if (count_ == capacity_) {
      int32_t grown = capacity_ ? capacity_ * 2 : 8;
      void* block = MemRealloc(items_, size_t(grown) * sizeof(Record*));
      if (!block) {
        delete r;
        return nullptr;
      }
      items_ = static_cast<Record**>(block);
      capacity_ = grown;
    }
    items_[count_++] = r;
    return r;
  }
  void Clear() {
    for (int32_t i = 0; i < count_; i++) delete items_[i];
    MemFree(items_);
    items_ = nullptr;
    count_ = capacity_ = 0;
  }

 private:
  Record** items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

class DocxPartHandler : public XmlElementHandler {
 public:
  DocxPartHandler();
  ~DocxPartHandler() override;
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;

  DocxSectionProps* finalSection = nullptr;  // owned; null when the body has none
  // Every section of the document part in order (the first pass), the
  // body-level one last when there is one.
  DocxRecordArray<DocxSectionProps> sections;
  XmlElementHandler** handlerSlot = nullptr;  // the loader's root handler record
  OoxmlPackage* package = nullptr;
  int32_t noteId = -1;
  uint8_t notesEnabled = 0;
  DocxRecordArray<DocxRunProps> runPropTable;   // index 0 the default record
  DocxRecordArray<DocxFontRecord> fonts;
  DocxRecordArray<DocxStyleRecord> styles;
  DocxStyleRecord* docDefaults = nullptr;       // owned
  DocxBodyHandler* body = nullptr;
  DmlTheme* theme = nullptr;       // owned, or null without a theme part
  DocxSettings* settings = nullptr;  // owned, or null without a settings part
  DocxRecordArray<DocxAbstractNum> abstractNums;
  DocxRecordArray<DocxNum> nums;
  DocFrame* savedFrame = nullptr;  // the body's frame while a header or footer is read
  // The w:id of every footnote reference of the document part in reading
  // order, found by the first pass: the notes are read before the body, so
  // that the layout finds each note's text when it lays out its reference.
  DocxNoteIds footnoteRefIds;
  OoxText defaultParaStyle;  // id of the paragraph style marked w:default

  // Paragraphs (in paragraphState) and tables of a header, footer or note.
  void HeaderFooterContent(XmlHandlerContext* c, uint32_t paragraphState);

 private:
  void FontElement(XmlHandlerContext* c);
  void StyleElement(XmlHandlerContext* c);
  void FirstPassElement(XmlHandlerContext* c);
  void HeaderFooterRoot(XmlHandlerContext* c, uint8_t kind);
};

// Reads the header (kind 19) or footer part with the relationship id into
// a new frame of the body handler's header page.
int DocxParseHeaderFooterPart(DocxPartHandler* parts, const char* id, uint8_t kind);

// Loads the supporting parts and runs the first pass: 1 on success.
int DocxLoadParts(DocxPartHandler* parts, OoxmlPackage* package);
// The first style record whose name equals name, or null.
DocxStyleRecord* DocxFindStyleByName(DocxPartHandler* parts, const char* name);
DocxStyleRecord* DocxFindStyleById(DocxPartHandler* parts, const OoxText& id);

class DocxTable;
class DocxTableCell;
struct PageSetup;

// What a paragraph being read keeps while header and footer parts are read
// in the middle of it.
// The paragraph finished last, as the next one's contextual spacing needs it.
struct DocxSpacingNeighbour {
  const DocNodeList* list = nullptr;
  const DocNode* last = nullptr;  // compared only, never read: a live node is found from the list
  int32_t nodes = 0;
  OoxText style;
  uint8_t contextual = 0;
  int32_t paraFormat = -1;
};

struct DocxParagraphState {
  DocFrame* currentFrame;
  DocPage* currentPage;
  DocNodeList* nestedList;
  DocxParaProps* paraProps;
  int32_t nodesBefore, heightSinceBreak, runFontSize, maxFontSize;
  int32_t lineFaceSize, lineFaceThousandths;
  int16_t paraFormat;
  uint16_t runProps, paraMarkFormat;
  uint8_t framedParagraph, breakSinceText, atParagraphStart, inTableCell, hasCellShading;
  uint8_t basicTextOnly, latinFontIsMalgun, eastFontIsMalgun, eastFontIsLatin, latinFontsLatin;
  uint8_t hyperlinkPending;
  int32_t numId, numLevel;
  uint8_t pageField;
  DocxSpacingNeighbour spacingNeighbour;
  uint8_t markDeleted;
  DocNode* joinedFirst;
};

class DocxBodyHandler : public XmlElementHandler {
 public:
  DocxBodyHandler();
  ~DocxBodyHandler() override;
  int StartElement(XmlHandlerContext* c) override;
  int EndElement(XmlHandlerContext* c) override;
  // Word-processing shapes are read from their own branch of alternate
  // content (docx_wps_shape.h), not from their VML fallback.
  bool UnderstandsNamespace(XmlNamespace ns) const override {
    return ns == XmlNamespace::kWordprocessingShape2010 || ns == XmlNamespace::kWordprocessingGroup2010;
  }

  // The list that receives paragraphs, and its last node.
  DocNodeList* CurrentNodeList();
  DocNode* CurrentParagraph();

  DocEngine* engine = nullptr;
  OoxmlPackage* package = nullptr;
  DocxPartHandler* partHandler = nullptr;
  DocxSectionProps* currentSection = nullptr;  // owned: the section in effect
  int32_t sectionIndex = 0;                    // of the part handler's sections
  uint8_t sectionBreakPending = 0;
  uint8_t sectionFromParagraph = 0;
  uint8_t firstPageOfSection = 0;
  uint8_t pageBreakInParagraph = 0;
  uint8_t markDeleted = 0;     // the open paragraph's mark is a tracked deletion
  uint8_t joinNextParagraph = 0;  // the last paragraph's mark was deleted: the next goes on in it
  DocNode* joinedFirst = nullptr;  // the first node of a paragraph another joins, until it ends
  uint8_t breakSinceText = 0;
  uint8_t atParagraphStart = 0;
  DocPage* currentPage = nullptr;
  DocFrame* currentFrame = nullptr;
  int32_t runFontSize = 20;    // half-points
  int16_t paraFormat = -1;
  uint16_t runProps = 0xFFFF;
  DocNodeList* nestedList = nullptr;
  uint16_t paraMarkFormat = 0xFFFF;
  uint8_t firstStep = 1;
  int32_t targetPage = 0;
  int32_t heightSinceBreak = 0;
  int32_t columnWidth = 0;
  int32_t pageHeight = 0;
  uint8_t inTableCell = 0;
  uint8_t hasCellShading = 0;  // the open table cell's w:tcPr has a w:shd
  ShadingSpec cellShading = {};
  int16_t runPropsBeforeStyle = -2;
  uint8_t hyperlinkPending = 0;  // a w:hyperlink with a relationship is open
  OoxText hyperlinkTarget;
  OoxText hyperlinkDisplay;      // 8-bit text of its cells so far
  int32_t numId = -1;     // the list label waiting for the paragraph's first text
  int32_t numLevel = -1;
  uint8_t pageField = 0;  // a PAGE field is open: its result is passed over
  uint8_t footnotesUsed = 0, endnotesUsed = 0;
  uint8_t footnotesRead = 0;  // the footnotes part was read
  DocxNoteColumns footnoteColumns;     // the column of each footnote reference
  DocNodeList* heldNotes = nullptr;    // owned: footnotes whose reference is still to come
  int32_t notesPlaced = 0;             // references whose notes went to their columns
  DocxNoteIds footnoteIds, endnoteIds;  // w:id of each reference in order
  uint8_t inNotes = 0;         // 1 footnotes, 2 endnotes are being read
  int32_t noteNumber = 0;      // the note being read (0 none)
  DocNode* noteBefore = nullptr;   // the node before the note's first in the notes' list
  DocNode* notesBefore = nullptr;  // the node before the part's first
  int32_t tableDepth = 0;  // open w:tbl elements
  uint8_t suspended = 0;
  uint8_t documentComplete = 0;  // the end of w:body was read
  OoxText savedPartName;
  DocxParaProps* paraProps = nullptr;  // owned until the paragraph is finished
  uint8_t keepParagraphProps = 0;      // a break finishes the nodes before it, not the paragraph
  int32_t nodesBefore = 0;
  int32_t maxFontSize = 0;  // largest run size of the paragraph, half-points
  // The largest run's size (twips) and its face's single line (thousandths
  // of the em, 0 unknown): DocxNoteLineFace.
  int32_t lineFaceSize = 0, lineFaceThousandths = 0;
  uint8_t basicTextOnly = 1;
  uint8_t shapePicture = 0;   // a picture is being made as the fill of a shape
  uint8_t inHeaderFooter = 0;  // header and footer parts are being read
  DocPage* headerPage = nullptr;  // the page a header or footer part is read for
  uint8_t framedParagraph = 0;    // the paragraph was moved into a frame
  // The frame of the framed paragraph just before, with the properties that
  // made it: a next paragraph framed alike joins it. Null after any other
  // content of the flow.
  DocFrame* lastParagraphFrame = nullptr;
  DocxFrameProps lastFrameProps;
  DocxParaBorders lastFrameBorders;
  uint8_t latinFontIsMalgun = 0, eastFontIsMalgun = 0, eastFontIsLatin = 0, latinFontsLatin = 1;
  DocxTableCell* currentCell = nullptr;  // the cell whose paragraph is read
  int32_t cellHeight = 0;  // estimated height of that cell's paragraphs
  int32_t savedColumnWidth = 0;  // the page's width budget while a cell's is used
  uint16_t paragraphRunProps = 0xFFFF;  // runs without their own: unset 0xFFFF
  // The automatic space after the last paragraph finished in this list (-1
  // when its space after was its own): the next automatic space before
  // collapses with it. In the body the text flows on over the pages the
  // reader's estimate makes ahead of the layout, so there the neighbour is
  // the last body paragraph whatever its list, unless a page or section
  // break stood between, or the file's last layout began a page there
  // (autoSpaceInFlow cleared).
  const DocNodeList* autoSpaceList = nullptr;
  int32_t autoSpaceAfter = -1;
  uint8_t autoSpaceInFlow = 0;
  // The last paragraph finished, for contextual spacing: its list, last
  // node, node count, style, whether it asks for the spacing and its format.
  DocxSpacingNeighbour spacingNeighbour;
  DocxRecord* pending = nullptr;    // records between their start and end
  DocxDrawing* drawing = nullptr;   // drawings and VML shapes being read (owned)

  void Adopt(DocxRecord* r);
  void Release(DocxRecord* r);
  void AppendText(DocNode* paragraph, const char* utf8);
  // The interned format of the run's complex-script text (its w:szCs, w:bCs,
  // w:iCs and w:rFonts w:cs), noted in the paragraph's largest size.
  uint16_t ComplexScriptFormat(const DocxRunProps* props);
  // Not in a table cell, a header or footer, a text box or the notes.
  bool InBodyFlow() const { return !inTableCell && !inHeaderFooter && !nestedList && !inNotes; }
  void FinishParagraph(DocNodeList* list);
  // The last node of the paragraph finished before first when it is the
  // spacing neighbour's: in the same list, or (overPages) on the page before
  // in the body's flow when first begins a page the reader's estimate made.
  DocNode* NeighbourBefore(DocNodeList* list, DocNode* first, bool overPages);
  // The neighbour's nodes, from its last node back, take format index.
  void GiveFormatToParagraphBefore(DocNode* last, int32_t index);
  // Neighbouring automatic spaces collapse into the larger: the paragraph
  // before first, in the same list, keeps of its space after only what
  // exceeds spaceBefore, so that a paragraph at the top of a page keeps its
  // whole space before. False when that paragraph is not in list.
  bool ShortenSpaceAfter(DocNodeList* list, DocNode* first, int32_t spaceBefore);
  // Contextual spacing between the paragraph being finished (first node
  // first, style style) and its neighbour before it.
  void ContextualSpacing(DocNodeList* list, DocNode* first, bool overPages, const OoxText& style,
                         uint8_t contextual, ParaFormat* pf);
  void AddPage();
  DocNode* NewParagraph(DocNodeList* list);
  // A paragraph of a table cell, of a header or footer, or of a note:
  // started for its element and closed at its end.
  void StartCellParagraph(DocxTableCell* cell, XmlHandlerContext* c);
  void EndCellParagraph(DocxTableCell* cell);
  // A cell of a table nested in cell ends: the automatic space after its
  // last paragraph goes, as at the edge of any cell.
  void EndNestedCell(DocxTableCell* cell);
  void CloseParagraph(DocNodeList* list);
  // The format whose face an empty paragraph's line takes: its mark's own
  // fonts when it names one, else its style's run properties.
  uint16_t MarkFaceFormat();
  // The end of a paragraph of a header, footer, note or table cell: an open
  // PAGE field and a waiting list label are finished, then the paragraph.
  void EndPartParagraph(DocNodeList* list);
  // The list label waiting for node's paragraph, when there is one.
  void ApplyWaitingLabel(DocNode* node);
  void ResetParagraph();
  // The end of a main-flow paragraph whose mark was deleted: a paragraph
  // left without cells is removed, any other is joined by the next one.
  void DeletedMarkParagraphEnd(DocNodeList* list);
  // A joined paragraph that nothing came to join (a table, the body's end)
  // is closed.
  void CloseJoinedParagraph();
  // A table record for a w:tbl element (its children go to it).
  void StartTable(XmlHandlerContext* c);
  void EndTable(DocxTable* table, DocNodeList* list);
  // Takes the paragraph's properties along; Restore gives them back.
  void SaveParagraphState(DocxParagraphState* s);
  void RestoreParagraphState(const DocxParagraphState* s);

 private:
  void BodyChildElement(XmlHandlerContext* c);
  void ParagraphChildElement(XmlHandlerContext* c);
  void RunChildElement(XmlHandlerContext* c);
  void Break(XmlHandlerContext* c, int rendered);
  void ParagraphEnd();
  void PageEstimate();
  int CellFormat(int kind, int subKind);
  void ShadedCellRunProps();
  void HyperlinkStart(XmlHandlerContext* c);
  void HyperlinkEnd();
  int32_t EngineStyleIndex(const OoxText& name);
  void StartParagraphAfterBreak();
  void ParagraphProperties(DocxParaProps* r);
  void NumberedParagraph(DocxParaProps* r);
  const DocxRunProps* ParagraphStyleRunProps();
  uint16_t ParagraphRunProps();
  void FrameParagraph(const DocxParaProps* r);
  DocFrame* NewParagraphFrame(const DocxParaProps* r);
  void SectionEnds();
};

// Frames made while header and footer parts are read carry this flag bit.
constexpr uint32_t kDocxHeaderFooterFrameBit = 1u << 29;
// A frame of a paragraph whose w:framePr gives no width or no height.
constexpr uint32_t kDocxFrameAutoWidth = 0x2000;
constexpr uint32_t kDocxFrameAutoHeight = 0x1000;

// The paper code of a page size.
uint8_t DocxPaperCode(int32_t width, int32_t height);
// The page set-up of a section (margins, columns); the width of an equal
// column (0 for one column or listed widths).
int32_t DocxPageColumns(DocxBodyHandler* body, PageSetup* setup, const DocxSectionProps* section);
// A new page of the section (the current one when null) at the end of the
// main list, with its column frames, headers and footers; it becomes the
// current page.
DocPage* DocxAddPage(DocxBodyHandler* body, const DocxSectionProps* section);
// The section's column count within what a page band holds.
int32_t DocxColumnCount(const DocxSectionProps* section);
// The header and footer of the section chosen for page pageNumber (-1 the
// current page) read onto it.
void DocxApplyHeaderFooterRefs(DocxBodyHandler* body, const DocxSectionProps* section, int32_t pageNumber);
// The frame that receives notes: for footnotes (1) a note area over the
// lower part of the current column, which it pairs with, made the current
// frame; for endnotes (0) the last page's first column. 0 when there is no
// frame.
int DocxOpenNotesArea(DocxBodyHandler* body, int footnotes);
// The document extent from the pages, after each step.
void DocxArrangePages(DocxBodyHandler* body);
// The table frame of a table record, its anchor paragraph appended to list:
// 1, or 0 when a frame could not be made.
int DocxBuildTable(DocxBodyHandler* body, DocxTable* table, DocNodeList* list);

// Frame kind that asks for a picture frame.
constexpr uint8_t kDocxPictureFrameRequest = 50;
struct EngineRect;
// A new frame of kind for the body handler's current page (see the kinds of
// the document tree; kDocxPictureFrameRequest a picture frame), numbered
// from the engine's frame counter, inline (bits 8-9 0x100) or not, with its
// content when asked. The caller owns it until it is put in a list.
DocFrame* DocxCreateFrame(DocxBodyHandler* body, uint8_t kind, const EngineRect& rect, int inlineFlag,
                          int32_t pageNumber, int withContent);
// Anchors frame in the current paragraph (an anchor cell naming its id) and
// puts it in the engine's anchored-frame list.
void DocxAnchorFrame(DocxBodyHandler* body, DocFrame* frame);

// One formatting step up to targetPage (0x7FFFFFFF: no limit); always 1.
int DocxStep(DocxBodyHandler* body, int32_t targetPage);
// Fonts and styles of the package into the engine (0 when there are none).
int DocxFontsToEngine(DocxBodyHandler* body);
int DocxStylesToEngine(DocxBodyHandler* body);

// The reader's hooks into the rich-text engine's .docx loader.
void DocxInstallReader();
