// Text bodies into text frames: paragraph and run properties looked up in
// the shape, the layout placeholder, the master (placeholder and text
// styles) and the presentation's default style, then built-in defaults.
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/formats/office_art_names.h"
#include "runtime/text/engine_string.h"
#include "runtime/text/string_format.h"
#include "slides/decode/office_art.h"
#include "slides/model/text_frame.h"
#include "slides/pptx/pptx_convert.h"

namespace {

constexpr int32_t kLevels = 9;
constexpr int32_t kDefaultSize = 12;
constexpr int32_t kDefaultTab = 100;
constexpr uint16_t kBulletDot = 0x2022;
constexpr int32_t kLatinLast = 0xFF;
constexpr int32_t kRefFont = 3;
constexpr int32_t kPlaceholderTitle = 16, kPlaceholderCentredTitle = 4, kPlaceholderBody = 1,
                  kPlaceholderSubTitle = 14, kPlaceholderDate = 6, kPlaceholderFooter = 7,
                  kPlaceholderSlideNumber = 13;
constexpr int32_t kUnderlineNone = 1, kStrikeNone = 1;
constexpr const char* kDefaultLatin = "Arial";
constexpr const char* kDefaultEastAsian = "\xEA\xB5\xB4\xEB\xA6\xBC";  // Gulim

const DmlParagraphProps* Level(const DmlListStyle* style, int32_t level) {
  return style && level >= 0 && level < kLevels ? style->levels[level] : nullptr;
}

const DmlListStyle* BodyListStyle(const DmlShapeNode* node) {
  DmlTextBody* t = node ? const_cast<DmlShapeNode*>(node)->GetTextBody() : nullptr;
  return t ? t->listStyle : nullptr;
}

// The sources of one paragraph, first asked first; null entries are skipped.
struct Sources {
  const DmlParagraphProps* para[5] = {};  // own, layout, master field level, master style, default
  int32_t count = 5;
  int32_t shapeClass = 0;
};
enum { kOwn = 0, kLayout = 1, kField = 2, kStyle = 3, kDefault = 4 };

// For class 0 the default's value replaces the master style's.
int32_t OrderAt(const Sources& s, int32_t i) {
  static const int32_t kNormal[5] = {kOwn, kLayout, kField, kStyle, kDefault};
  static const int32_t kOther[5] = {kOwn, kLayout, kField, kDefault, kStyle};
  return s.shapeClass == 0 ? kOther[i] : kNormal[i];
}

template <class F>
bool FindPara(const Sources& s, F get) {
  for (int32_t i = 0; i < s.count; i++)
    if (const DmlParagraphProps* p = s.para[OrderAt(s, i)])
      if (get(p)) return true;
  return false;
}

template <class F>
bool FindRun(const Sources& s, const DmlRunProps* own, F get) {
  if (own && get(own)) return true;
  for (int32_t i = 1; i < s.count; i++)
    if (const DmlParagraphProps* p = s.para[OrderAt(s, i)])
      if (p->defRunProps && get(p->defRunProps)) return true;
  return false;
}

std::string ThemeFont(const PptxSlide* slide, const std::string& name, bool eastAsian) {
  if (name.size() < 4 || name[0] != '+') return name;
  const DmlTheme* t = slide->Theme();
  if (!t) return std::string();
  const DmlFontCollection* f = t->fonts[name.compare(1, 2, "mj") == 0 ? 0 : 1];
  if (!f) return std::string();
  return eastAsian ? f->ea : f->latin;
}

struct BodySetting {
  int32_t anchor = -1;  // Office Art anchorText, -1 unset
  uint8_t anchorCentre = 255;
  int32_t insets[4] = {144, 72, 144, 72};
  uint8_t wrap = 1;
  int32_t vert = 0, autofit = -1;
};

void MergeBody(BodySetting* out, const DmlBodyProps* p) {
  if (!p) return;
  if (p->vert && p->vert != 3) out->vert = p->vert;
  if (p->autofit >= 0) out->autofit = p->autofit;
  out->wrap = p->wrap;
  // b, ctr, dist, just, t as bottom, middle, middle, middle, top.
  static const int32_t kAnchor[5] = {2, 1, 1, 1, 0};
  if (p->anchor >= 2 && p->anchor <= 6) out->anchor = kAnchor[p->anchor - 2];
  if (p->anchorCentre != 255) out->anchorCentre = p->anchorCentre;
  for (int32_t i = 0; i < 4; i++) out->insets[i] = p->insets[i];
}

int32_t AnchorValue(const BodySetting& b) {
  int32_t a = b.anchor < 0 ? 0 : b.anchor;
  if (b.anchorCentre == 1) a += 3;
  return a;
}

void ApplyBody(QbShape* shape, const BodySetting& b) {
  OfficeArtTextProp(shape, OfficeArt::kWrapText, b.wrap ? 0 : 2);
  if (b.vert) OfficeArtTextProp(shape, OfficeArt::kTextFlow, b.vert);
  OfficeArtTextProp(shape, OfficeArt::kAnchorText, AnchorValue(b));
  if (QbTextFrame* f = shape->textFrame) {
    f->leftInset = b.insets[0];
    f->topInset = b.insets[1];
    f->rightInset = b.insets[2];
    f->bottomInset = b.insets[3];
  }
}

int32_t AlignmentCode(int32_t dml) {
  switch (dml) {
    case 0:
    case 5: return 0;   // unset, l
    case 3:
    case 4: return 3;   // just, justLow
    case 6: return 2;   // r
    default: return 1;  // ctr, dist and others
  }
}

bool Matches(QbRgb a, QbRgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Builds the frame's paragraphs from the body with the resolved sources.
struct TextBuild {
  QbShape* shape;
  PptxSlide* slide;
  DmlShapeNode* node;           // null for table cells
  const DmlListStyle* layout;   // list style of the layout placeholder
  const DmlListStyle* field;    // master placeholder list style (date, footer, slide number)
  const DmlListStyle* style;    // the master's title, body or other style
  const DmlListStyle* defaults;
  const DmlListStyle* own;      // the body's own list style
  int32_t shapeClass;
  bool cell;
  DmlTableCellText cellText;    // what a table cell's text takes from the table style
  bool masterFieldMarker;       // master text box (not a placeholder)
};

Sources SourcesOf(const TextBuild& b, const DmlParagraph* p) {
  Sources s;
  s.shapeClass = b.shapeClass;
  const int32_t level = p->props && p->props->level >= 0 && p->props->level < kLevels ? p->props->level : 0;
  s.para[kOwn] = p->props;
  s.para[kLayout] = Level(b.layout, level);
  if (!s.para[kLayout]) s.para[kLayout] = Level(b.own, level);
  s.para[kField] = b.field ? Level(b.field, 0) : nullptr;
  s.para[kStyle] = Level(b.style, level);
  s.para[kDefault] = Level(b.defaults, level);
  return s;
}

struct RunFormat {
  int32_t latin = 0, eastAsian = 0;
  QbRgb colour = {0, 0, 0};
  int32_t langId = 0;  // of the right-to-left languages, else 0
  bool capitals = false;  // all or small capitals, both drawn as capitals
};

// The language ids of the right-to-left languages a run's lang names, so
// that the drawing gives their text direction ranges.
int32_t RtlLangId(const std::string& lang) {
  const std::string primary = lang.substr(0, lang.find('-'));
  if (primary == "ar") return 0x0401;
  if (primary == "he" || primary == "iw") return 0x040D;
  if (primary == "fa") return 0x0429;
  return 0;
}

// A table style's text colour, in the theme's own mapping as the style's
// fills are.
bool CellStyleColour(const PptxSlide* slide, DmlColour* colour, QbRgb* out) {
  const DmlTheme* theme = slide->Theme();
  uint8_t r = 0, g = 0, bl = 0;
  if (!colour->Resolve(&r, &g, &bl, slide->Scheme(), theme ? &theme->scheme->map : nullptr))
    return false;
  *out = QbRgb{r, g, bl};
  return true;
}

RunFormat FormatOf(const TextBuild& b, const Sources& s, const DmlRunProps* own) {
  RunFormat out;
  uint8_t bold = 0, italic = 0, underline = 0, strike = 0;
  if (!FindRun(s, own, [&](const DmlRunProps* r) { return r->bold != 255 ? (bold = r->bold ? 1 : 0, true) : false; }) &&
      b.cellText.bold != 255)
    bold = b.cellText.bold;
  if (!FindRun(s, own, [&](const DmlRunProps* r) { return r->italic != 255 ? (italic = r->italic ? 1 : 0, true) : false; }) &&
      b.cellText.italic != 255)
    italic = b.cellText.italic;
  FindRun(s, own, [&](const DmlRunProps* r) {
    return r->underline ? (underline = r->underline != kUnderlineNone ? 1 : 0, true) : false;
  });
  FindRun(s, own, [&](const DmlRunProps* r) { return r->strike ? (strike = r->strike != kStrikeNone ? 1 : 0, true) : false; });
  // Percent of the size the run is raised (negative: lowered); -1 is unset.
  int32_t baseline = 0;
  FindRun(s, own, [&](const DmlRunProps* r) { return r->baseline != -1 ? (baseline = r->baseline, true) : false; });
  int32_t size = -1;
  FindRun(s, own, [&](const DmlRunProps* r) { return r->size > 0 ? (size = r->size, true) : false; });
  if (size <= 0) {
    const DmlParagraphProps* other = nullptr;
    const PptxSlideEntry* m = b.slide->MasterEntry();
    if (b.shapeClass != 0 || !b.defaults) other = m && m->textStyles ? Level(m->textStyles->other, 0) : nullptr;
    else other = Level(b.defaults, 0);
    if (other && other->defRunProps && other->defRunProps->size > 0) size = other->defRunProps->size;
  }
  if (size <= 0) size = kDefaultSize;
  QbRgb colour = {0, 0, 0};
  bool found = own && own->fill && PptxResolveFill(own->fill, nullptr, b.slide, true, &colour, nullptr);
  if (!found && b.node) {
    DmlShapeStyle* st = b.node->GetStyle();
    if (st)
      for (const DmlStyleRef* r : st->refs.items)
        if (r->kind == kRefFont && PptxResolveFill(r->holder, nullptr, b.slide, true, &colour, nullptr)) found = true;
  }
  if (!found && b.cellText.colour) found = CellStyleColour(b.slide, b.cellText.colour, &colour);
  if (!found)
    FindRun(s, nullptr, [&](const DmlRunProps* r) {
      return r->fill && PptxResolveFill(r->fill, nullptr, b.slide, true, &colour, nullptr);
    });
  std::string latin, ea;
  FindRun(s, own, [&](const DmlRunProps* r) {
    return r->fonts && !r->fonts->latin.empty() ? (latin = ThemeFont(b.slide, r->fonts->latin, false), !latin.empty()) : false;
  });
  FindRun(s, own, [&](const DmlRunProps* r) {
    return r->fonts && !r->fonts->ea.empty() ? (ea = ThemeFont(b.slide, r->fonts->ea, true), !ea.empty()) : false;
  });
  if (latin.empty()) latin = kDefaultLatin;
  if (ea.empty()) ea = kDefaultEastAsian;
  QbTextStyleTable& table = b.slide->document->context->styleTable;
  const auto shift = int16_t(std::clamp<int32_t>(baseline, INT16_MIN, INT16_MAX));
  out.latin = table.FindOrAdd(latin.c_str(), size, bold, italic, underline, strike, colour, shift);
  out.eastAsian = table.FindOrAdd(ea.c_str(), size, bold, italic, underline, strike, colour, shift);
  if (out.latin < 0) out.latin = 0;
  if (out.eastAsian < 0) out.eastAsian = 0;
  out.colour = colour;
  out.langId = own ? RtlLangId(own->lang) : 0;
  int32_t caps = 0;
  FindRun(s, own, [&](const DmlRunProps* r) { return r->caps ? (caps = r->caps, true) : false; });
  out.capitals = DmlCapsDrawnAsCapitals(caps);
  (void)Matches;
  return out;
}

QbParagraph* NewParagraph(const TextBuild& b, const Sources& s, const DmlParagraph* p, QbRgb firstColour) {
  QbParagraph* q = QbParagraph::New();
  if (!q) return nullptr;
  int32_t marL = 0, indent = 0, align = 0, tab = kDefaultTab;
  FindPara(s, [&](const DmlParagraphProps* v) { return v->marginLeft >= 0 ? (marL = v->marginLeft, true) : false; });
  FindPara(s, [&](const DmlParagraphProps* v) { return v->indent != -1 ? (indent = v->indent, true) : false; });
  FindPara(s, [&](const DmlParagraphProps* v) { return v->alignment ? (align = v->alignment, true) : false; });
  // The paragraph's direction, the nearest level that gives it deciding
  // (decks written for right-to-left languages give it in their masters).
  uint8_t rtl = 0;
  FindPara(s, [&](const DmlParagraphProps* v) { return v->rtlGiven ? (rtl = v->rtl, true) : false; });
  FindPara(s, [&](const DmlParagraphProps* v) { return v->defTabSize > 0 ? (tab = v->defTabSize, true) : false; });
  DmlSpacing line, before, after;
  FindPara(s, [&](const DmlParagraphProps* v) { return v->GetSpacing(0, &line) != 0; });
  FindPara(s, [&](const DmlParagraphProps* v) { return v->GetSpacing(1, &before) != 0; });
  FindPara(s, [&](const DmlParagraphProps* v) { return v->GetSpacing(2, &after) != 0; });
  // The bullet: own, then for titles and bodies the inherited levels.
  const DmlBullet* bullet = nullptr;
  bool decided = false;
  if (p->props && p->props->bullet) bullet = p->props->bullet, decided = true;
  if (!decided && !b.cell && (b.shapeClass == 1 || b.shapeClass == 2))
    FindPara(s, [&](const DmlParagraphProps* v) { return v->bullet ? (bullet = v->bullet, true) : false; });
  const bool bulletOn = bullet && !bullet->none;
  const int32_t m = marL + indent;
  int32_t left = 0;
  if (indent >= 1) left = m;
  else if (indent == 0) left = marL;
  else if (m > 0) left = bulletOn ? marL : m;
  else left = bulletOn ? marL + (m < 0 ? -m : m) : 0;
  if (b.cell) left = m;
  q->leftMargin = left;
  q->firstIndent = bulletOn ? (indent >= 0 ? marL : (m > 0 ? m : 0)) : 0;
  q->alignment = AlignmentCode(align);
  q->rtl = rtl ? 1 : 0;
  q->tabWidth = tab;
  // The paragraph's own line spacing: a percentage of single spacing, as
  // the binary reader's, or points. Always single, a paragraph at 150 % was
  // drawn as tight as one at 90 %.
  q->lineSpacing = 100;
  if (line.kind == 0) q->lineSpacing = line.value, q->lineSpacingInPoints = 1;
  else if (line.kind == 1) q->lineSpacing = line.value;
  if (before.kind == 0) q->spaceBefore = before.value, q->spaceBeforeInPoints = 1;
  else if (before.kind == 1) q->spaceBefore = before.value;
  if (after.kind == 0) q->spaceAfter = after.value, q->spaceAfterInPoints = 1;
  else if (after.kind == 1) q->spaceAfter = after.value;
  if (bulletOn) {
    auto* qb = new QbBullet;
    qb->character = bullet->kind == 2 && bullet->character ? bullet->character : kBulletDot;
    QbRgb c = firstColour;
    if (bullet->colour) PptxResolveFill(bullet->colour, nullptr, b.slide, true, &c, nullptr);
    qb->color = c;
    qb->colourKind = 1;
    if (bullet->sizePercent > 0) qb->sizePercent = bullet->sizePercent;
    q->bullet = qb;
  }
  return q;
}

bool IsRtlLetter(char16_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Spaces, digits, punctuation and the general punctuation block take the
// direction of the text around them.
bool IsNeutral(char16_t c) {
  if (c < 0x80) return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
  return c == 0x00A0 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x3003);
}

bool HoldsRtlLetter(const std::u16string& text) {
  for (char16_t c : text)
    if (IsRtlLetter(c)) return true;
  return false;
}

bool HoldsLeftToRightLetter(const std::u16string& text) {
  for (char16_t c : text)
    if (!IsRtlLetter(c) && !IsNeutral(c)) return true;
  return false;
}

// A run marked in a right-to-left language keeps that language's id only
// where its text can run right to left: with a letter of such a script, or
// of neutral characters only inside a paragraph that has one. Spaces and
// French words tagged Arabic in a French title had their order turned.
RunFormat DirectionOf(RunFormat f, const std::u16string& text, bool paragraphRtl) {
  if (f.langId && !HoldsRtlLetter(text) && (!paragraphRtl || HoldsLeftToRightLetter(text))) f.langId = 0;
  return f;
}

bool ParagraphHoldsRtlLetter(const DmlParagraph* p) {
  for (const DmlRun* r : p->runs.items)
    if (HoldsRtlLetter(r->text)) return true;
  return p->field && HoldsRtlLetter(p->field->text);
}

void AppendText(QbParagraph* q, const RunFormat& f, const std::u16string& text) {
  for (char16_t ch : text) {
    if (f.capitals) ch = char16_t(StrCharToUpper(uint16_t(ch)));
    q->Append(int32_t(ch) <= kLatinLast ? f.latin : f.eastAsian, int32_t(ch), f.langId);
  }
}

bool Attach(QbShape* shape, QbParagraph* q) {
  if (QbTextFrameAppendParagraph(shape, q)) return true;
  QbParagraph::Delete(q);
  return false;
}

// A line break starts a new paragraph object that continues the paragraph.
QbParagraph* Continue(const QbParagraph* from) {
  QbParagraph* q = QbParagraph::New();
  if (!q) return nullptr;
  QbParagraphCopyAttrs(from, q);
  QbBullet* b = q->bullet;
  q->bullet = nullptr;
  delete b;
  q->firstIndent = q->leftMargin;
  q->spaceBefore = 0;
  return q;
}

void BuildParagraphs(const TextBuild& b, const DmlTextBody* body, bool applyBody, const BodySetting& setting) {
  bool frameMade = false;
  for (const DmlParagraph* p : body->paragraphs.items) {
    const bool hasItems = p->runs.Count() > 0 || p->field;
    if (!hasItems && !p->endProps) continue;
    const Sources s = SourcesOf(b, p);
    const DmlRunProps* firstProps = p->runs.Count() > 0 ? p->runs[0]->props : p->field ? p->field->props : p->endProps;
    const RunFormat first = FormatOf(b, s, firstProps);
    QbParagraph* q = NewParagraph(b, s, p, first.colour);
    if (!q) return;
    if (!frameMade && applyBody) ApplyBody(b.shape, setting);
    frameMade = true;
    if (!Attach(b.shape, q)) return;
    // The field text follows the run before it.
    std::u16string fieldText;
    if (p->field) {
      fieldText = p->field->text;
      if (b.masterFieldMarker && p->field->type == "slidenum") {
        fieldText = u"*";
        if (PptxSlideEntry* m = b.slide->MasterEntry()) m->hasSlideNumberField = 1;
        b.slide->showSlideNumber = 1;
        b.shape->fieldKind = 3;
        b.shape->visible = 1;
      }
    }
    const int32_t fieldAfter = p->field ? p->field->position : -1;
    const bool rtl = ParagraphHoldsRtlLetter(p);
    if (p->field && p->runs.Count() == 0)
      AppendText(q, DirectionOf(FormatOf(b, s, p->field->props), fieldText, rtl), fieldText);
    for (int32_t i = 0; i < p->runs.Count(); i++) {
      const DmlRun* r = p->runs[i];
      if (r->isBreak) {
        QbParagraph* next = Continue(q);
        if (!next || !Attach(b.shape, next)) return;
        q = next;
      } else {
        AppendText(q, DirectionOf(FormatOf(b, s, r->props), r->text, rtl), r->text);
      }
      if (i == fieldAfter) AppendText(q, DirectionOf(FormatOf(b, s, p->field->props), fieldText, rtl), fieldText);
    }
  }
}

int32_t ShapeClass(DmlShapeNode* node) {
  int32_t type = 0, size = 0, index = -1;
  if (node->GetPlaceholder(&type, &size, &index)) {
    if (type == kPlaceholderTitle || type == kPlaceholderCentredTitle) return 1;
    if (type == kPlaceholderBody || type == kPlaceholderSubTitle || type == 0) return 2;
  }
  return node->GetStyle() ? 3 : 0;
}

}  // namespace

void PptxConvertText(QbShape* shape, PptxSlide* slide, DmlShapeNode* node, bool fromLayout) {
  DmlTextBody* body = node->GetTextBody();
  if (!body) return;
  const bool placeholder = node->IsPlaceholder() != 0;
  if (slide->isMaster && placeholder) shape->visible = 0;
  else if (fromLayout && placeholder) shape->visible = 0;
  else if (!slide->isMaster && !fromLayout) shape->visible = 1;
  PptxSlideEntry* m = slide->MasterEntry();
  if (!slide->isMaster && m) slide->showSlideNumber = m->hasSlideNumberField;
  bool anyItem = false;
  for (const DmlParagraph* p : body->paragraphs.items) anyItem = anyItem || p->runs.Count() > 0 || p->field;
  if (!anyItem) return;

  int32_t type = 0, size = 0, index = -1;
  node->GetPlaceholder(&type, &size, &index);
  DmlShapeNode* layoutNode = placeholder && !slide->isMaster ? PptxFindPlaceholder(slide->Entry(), type, index, size) : nullptr;
  DmlShapeNode* masterNode = nullptr;
  if (placeholder && !slide->isMaster) {
    const int32_t asked = type == kPlaceholderCentredTitle ? kPlaceholderTitle : type == kPlaceholderSubTitle ? kPlaceholderBody : type;
    masterNode = PptxFindPlaceholder(m, asked, index, size);
  }
  TextBuild b{};
  b.shape = shape;
  b.slide = slide;
  b.node = node;
  b.shapeClass = ShapeClass(node);
  b.layout = layoutNode && layoutNode != node ? BodyListStyle(layoutNode) : nullptr;
  b.own = body->listStyle;
  if (masterNode && (type == kPlaceholderDate || type == kPlaceholderFooter || type == kPlaceholderSlideNumber))
    b.field = BodyListStyle(masterNode);
  const DmlTextStylesHandler* styles = m ? m->textStyles : nullptr;
  if (styles) b.style = b.shapeClass == 1 ? styles->title : b.shapeClass == 2 ? styles->body : styles->other;
  b.defaults = slide->document->defaultTextStyle;
  b.masterFieldMarker = slide->isMaster && !placeholder;

  BodySetting setting;
  if (masterNode && masterNode->GetTextBody()) MergeBody(&setting, masterNode->GetTextBody()->bodyProps);
  if (layoutNode && layoutNode != node && layoutNode->GetTextBody()) MergeBody(&setting, layoutNode->GetTextBody()->bodyProps);
  MergeBody(&setting, body->bodyProps);
  // A centred title sits in the middle; its block is centred only where
  // anchorCtr says so, so that each line keeps its own alignment.
  if (type == kPlaceholderCentredTitle) setting.anchor = 1;
  BuildParagraphs(b, body, true, setting);
}

void PptxConvertCellText(QbShape* shape, PptxSlide* slide, const DmlTableCell* cell, const DmlListStyle* listStyle,
                         const DmlTableCellText& styleText) {
  if (!cell->textBody) return;
  if (!slide->isMaster) shape->visible = 1;
  TextBuild b{};
  b.shape = shape;
  b.slide = slide;
  b.style = listStyle;
  b.shapeClass = 1;  // the style's values are not overridden
  b.cell = true;
  b.cellText = styleText;
  BodySetting setting;
  if (cell->props) {
    // tcPr anchors: 1 b, 2 ctr, 3 dist, 4 just, 5 t; unset is top.
    const int32_t a = cell->props->anchor;
    setting.anchor = a == 1 ? 2 : (a == 5 || a == 0) ? 0 : 1;
    if (cell->props->anchorCtr) setting.anchorCentre = 1;
  }
  const DmlBodyProps* own = cell->textBody->bodyProps;
  if (own) {
    if (own->anchor) MergeBody(&setting, own);
    for (int32_t i = 0; i < 4; i++) setting.insets[i] = own->insets[i];
  }
  if (cell->props) {
    const int32_t margins[4] = {cell->props->marL, cell->props->marT, cell->props->marR, cell->props->marB};
    for (int32_t i = 0; i < 4; i++)
      if (margins[i]) setting.insets[i] = margins[i];
  }
  BuildParagraphs(b, cell->textBody, true, setting);
}
