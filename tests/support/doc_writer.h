#pragma once
// Builds small .doc files for tests, byte by byte, on the compound-file
// builder: a "WordDocument" stream with its FIB, text and FKP pages, and a
// table stream holding the tables the FIB points to.
//
//   DocWriter w;
//   w.AddText("Hello\r");           // one 8-bit piece
//   w.AddCharRun(0, 5, {0x35, 0x08, 0x01});   // bold over the first 5 bytes
//   std::vector<uint8_t> file = w.Build();
//
// Drawn shapes: AddDrawnShape anchors a shape of an Office drawing type at
// a character position of the main text (where the text holds 0x08) with
// its rectangle in twips from the margins; a shape with text gets a
// text-box story, written after the main text.
//
// Every table is laid out in the usual way; tests damage the result through
// the recorded FIB or table offsets.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/cfb_builder.h"

class DocWriter {
 public:
  static constexpr uint32_t kTextStart = 0x800;  // main-stream offset of the text
  static constexpr uint32_t kFibSize = 898;

  struct Piece {
    std::u16string text;
    bool wide = false;
    uint16_t prm = 0;
    std::string after;  // bytes written after the piece that no piece names (text an edit left behind)
  };
  struct Run {
    uint32_t from, to;  // stream positions
    std::vector<uint8_t> props;
  };
  struct Style {
    uint16_t istd;
    std::u16string name;
    uint16_t kind = 1;  // 1 paragraph, 2 character
    uint16_t base = 4095;
    std::vector<uint8_t> papx;  // group-1 operations
    std::vector<uint8_t> chpx;  // group-2 operations
  };

  std::vector<Piece> pieces;
  std::vector<Run> charRuns, paraRuns;  // paraRuns: props start with the 16-bit istd
  std::vector<std::u16string> fontNames = {u"Times New Roman"};
  // The order the pieces' text stands in the stream (indexes into pieces;
  // empty: their own order), as a file saved after edits has it.
  std::vector<size_t> streamOrder;
  std::vector<Style> styles;
  std::vector<std::vector<uint8_t>> prcs;  // grpprls of the CLX
  std::vector<uint32_t> sectionStarts;     // empty: one section over the text
  std::vector<std::vector<uint8_t>> sepx;  // per section (empty: no SEPX)
  uint16_t flags = 0x0200;                 // table stream "1Table"
  uint16_t nFib = 0x00C1;
  uint32_t dopSize = 544;
  bool withData = false;
  std::vector<uint8_t> data;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> extraTables;  // FIB offset, bytes

  struct DrawnShape {
    uint16_t type;
    uint32_t cp;                       // of its 0x08 anchor character
    int32_t left, top, right, bottom;  // twips
    std::string text;                  // the text box's paragraphs ("\r" between them); empty: none
    std::vector<std::pair<uint16_t, uint32_t>> props;  // Office Art properties (id, value)
    uint32_t spFlags = 0xA00;          // has an anchor and a type; 0x40 flips horizontally, 0x80 vertically
    // The data of the complex properties (id | 0x8000, value = byte count),
    // in their order, after the property table.
    std::vector<uint8_t> complexData = {};
  };
  std::vector<DrawnShape> shapes;
  void AddDrawnShape(const DrawnShape& s) { shapes.push_back(s); }

  // Laid out by Build.
  std::vector<uint8_t> fib, main, table;
  std::vector<uint32_t> pieceFc;

  void AddText(const std::string& s, bool wide = false, uint16_t prm = 0) {
    Piece p;
    for (char c : s) p.text.push_back(char16_t(uint8_t(c)));
    p.wide = wide;
    p.prm = prm;
    pieces.push_back(p);
  }
  void AddCharRun(uint32_t from, uint32_t to, std::vector<uint8_t> props) { charRuns.push_back({from, to, props}); }
  void AddParaRun(uint32_t from, uint32_t to, uint16_t istd, std::vector<uint8_t> ops) {
    std::vector<uint8_t> props = {uint8_t(istd), uint8_t(istd >> 8)};
    props.insert(props.end(), ops.begin(), ops.end());
    paraRuns.push_back({from, to, props});
  }
  uint32_t TotalChars() const {
    uint32_t n = 0;
    for (const Piece& p : pieces) n += uint32_t(p.text.size());
    return n;
  }

  static void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) { CfbBuilder::Put16(v, at, uint16_t(x)); }
  static void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) { CfbBuilder::Put32(v, at, x); }
  static void Add16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
  }
  static void Add32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; i++) v.push_back(uint8_t(x >> (8 * i)));
  }

  int32_t FibLong(uint32_t offset) const { return int32_t(CfbBuilder::Get32(fib, offset)); }

  // A table at the end of the table stream, its fc/lcb written into the FIB.
  void PlaceTable(uint32_t fibOffset, const std::vector<uint8_t>& bytes) {
    Put32(fib, fibOffset, uint32_t(table.size()));
    Put32(fib, fibOffset + 4, uint32_t(bytes.size()));
    table.insert(table.end(), bytes.begin(), bytes.end());
  }

  std::vector<uint8_t> BuildStreams() {
    const uint32_t mainChars = TotalChars();
    std::string boxText;
    for (const DrawnShape& d : shapes)
      if (!d.text.empty()) boxText += d.text + "\r";
    if (!boxText.empty()) {
      boxText += "\r";
      AddText(boxText);
    }
    fib.assign(kFibSize, 0);
    Put16(fib, 0, 0xA5EC);
    Put16(fib, 2, nFib);
    Put16(fib, 0x0A, flags);
    main.assign(kTextStart, 0);
    table.clear();
    pieceFc.clear();
    // Text.
    pieceFc.assign(pieces.size(), 0);
    for (size_t k = 0; k < pieces.size(); k++) {
      const size_t i = k < streamOrder.size() ? streamOrder[k] : k;
      const Piece& p = pieces[i];
      uint32_t at = uint32_t(main.size());
      if (p.wide) {
        for (char16_t c : p.text) Add16(main, c);
        pieceFc[i] = at;
      } else {
        for (char16_t c : p.text) main.push_back(uint8_t(c));
        pieceFc[i] = (at * 2) | 0x40000000u;
      }
      main.insert(main.end(), p.after.begin(), p.after.end());
    }
    uint32_t textEnd = uint32_t(main.size());
    Put32(fib, 0x4C, TotalChars());
    // FKP pages, each on its own 512-byte page.
    auto pad = [&] { main.resize((main.size() + 511) / 512 * 512, 0); };
    pad();
    std::vector<uint8_t> chpxBins = FkpBins(charRuns, false, textEnd);
    std::vector<uint8_t> papxBins = FkpBins(paraRuns, true, textEnd);
    // Table stream: style sheet first, then the rest.
    PlaceTable(0xA2, StyleSheet());
    PlaceTable(0xFA, chpxBins);
    PlaceTable(0x102, papxBins);
    Put32(fib, 0x112, uint32_t(table.size()));
    std::vector<uint8_t> fonts;
    Add32(fonts, uint32_t(fontNames.size()));
    for (const std::u16string& name : fontNames) {
      std::vector<uint8_t> ffn(40, 0);
      ffn[1] = 0x12;
      Put16(ffn, 2, 400);
      for (char16_t c : name) Add16(ffn, c);
      Add16(ffn, 0);
      ffn[0] = uint8_t(ffn.size() - 1);
      fonts.insert(fonts.end(), ffn.begin(), ffn.end());
    }
    PlaceTable(0x112, fonts);
    Put32(fib, 0x116, 0);
    PlaceTable(0x1A2, Clx());
    PlaceTable(0xCA, Sections(textEnd));
    std::vector<uint8_t> dop(dopSize, 0);
    PlaceTable(0x192, dop);
    for (auto& [offset, bytes] : extraTables) PlaceTable(offset, bytes);
    if (!shapes.empty()) {
      PlaceDrawing(mainChars);
      Put32(fib, 0x4C, mainChars);
      Put32(fib, 0x64, uint32_t(boxText.size()));
    }
    if (!boxText.empty()) pieces.pop_back();
    std::memcpy(main.data(), fib.data(), kFibSize);
    return main;
  }

  std::vector<uint8_t> Build() {
    BuildStreams();
    return Pack();
  }
  // Packs the current streams (after a test changed them).
  std::vector<uint8_t> Pack() {
    std::memcpy(main.data(), fib.data(), kFibSize);
    CfbBuilder b;
    b.AddStream("WordDocument", main);
    b.AddStream((flags & 0x0200) ? "1Table" : "0Table", table);
    if (withData) b.AddStream("Data", data);
    return b.Build();
  }

 private:
  static std::vector<uint8_t> ArtRecord(uint16_t type, uint16_t instance, const std::vector<uint8_t>& body,
                                        uint8_t version = 0xF) {
    std::vector<uint8_t> r;
    Add16(r, uint32_t(version | instance << 4));
    Add16(r, type);
    Add32(r, uint32_t(body.size()));
    r.insert(r.end(), body.begin(), body.end());
    return r;
  }
  static void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& v) { to.insert(to.end(), v.begin(), v.end()); }
  static std::vector<uint8_t> ArtShape(uint32_t id, uint32_t flags, uint16_t type,
                                       const std::vector<std::pair<uint16_t, uint32_t>>& props,
                                       const std::vector<uint8_t>& complexData = {}) {
    std::vector<uint8_t> sp, opt, body;
    Add32(sp, id);
    Add32(sp, flags);
    for (auto& [pid, value] : props) {
      Add16(opt, pid);
      Add32(opt, value);
    }
    Append(opt, complexData);
    Append(body, ArtRecord(0xF00A, type, sp, 2));
    if (!props.empty()) Append(body, ArtRecord(0xF00B, uint16_t(props.size()), opt, 3));
    return ArtRecord(0xF004, 0, body);
  }

  // The drawing group and the main document's drawing, the shape anchors
  // and the text-box table.
  void PlaceDrawing(uint32_t mainChars) {
    constexpr uint32_t kFirstId = 1025;
    std::vector<uint8_t> drawing = ArtRecord(0xF000, 0, ArtRecord(0xF006, 0, std::vector<uint8_t>(16, 0)));
    drawing.push_back(0);  // the main document's drawing
    std::vector<uint8_t> group = ArtShape(kFirstId - 1, 0x5, 0, {});
    for (size_t i = 0; i < shapes.size(); i++) Append(group, ArtShape(kFirstId + uint32_t(i), shapes[i].spFlags, shapes[i].type, shapes[i].props,
                                                                shapes[i].complexData));
    std::vector<uint8_t> dg = ArtRecord(0xF008, 1, std::vector<uint8_t>(8, 0));
    Append(dg, ArtRecord(0xF003, 0, group));
    Append(drawing, ArtRecord(0xF002, 0, dg));
    PlaceTable(0x22A, drawing);
    std::vector<uint8_t> anchors;
    for (const DrawnShape& d : shapes) Add32(anchors, d.cp);
    Add32(anchors, mainChars);
    for (size_t i = 0; i < shapes.size(); i++) {
      const DrawnShape& d = shapes[i];
      Add32(anchors, kFirstId + uint32_t(i));
      Add32(anchors, uint32_t(d.left));
      Add32(anchors, uint32_t(d.top));
      Add32(anchors, uint32_t(d.right));
      Add32(anchors, uint32_t(d.bottom));
      Add16(anchors, 3u << 5);  // no wrapping: in front of the text, from the margins
      Add32(anchors, 0);
    }
    PlaceTable(0x1DA, anchors);
    std::vector<uint8_t> cps, entries;
    uint32_t cp = 0;
    for (size_t i = 0; i < shapes.size(); i++) {
      if (shapes[i].text.empty()) continue;
      Add32(cps, cp);
      cp += uint32_t(shapes[i].text.size() + 1);
      std::vector<uint8_t> e(22, 0);
      Put32(e, 0, 1);
      Put32(e, 14, kFirstId + uint32_t(i));
      Append(entries, e);
    }
    if (cps.empty()) return;
    // A closing entry over the story's last paragraph mark.
    Add32(cps, cp);
    Add32(cps, cp + 1);
    std::vector<uint8_t> e(22, 0);
    Put32(e, 0, 0xFFFFFFFF);
    Append(entries, e);
    Append(cps, entries);
    PlaceTable(0x25A, cps);
  }

  // Writes FKP pages for the runs, as many runs to a page as its 512 bytes
  // hold, and returns the bin table (a boundary per page, the last run's
  // end, then the page numbers).
  std::vector<uint8_t> FkpBins(std::vector<Run> runs, bool papx, uint32_t textEnd) {
    if (runs.empty()) runs.push_back({kTextStart, textEnd, papx ? std::vector<uint8_t>{0, 0} : std::vector<uint8_t>{}});
    const size_t entry = papx ? 13 : 1;
    auto propBytes = [&](const Run& r) {
      size_t len = papx ? 1 + 2 * ((r.props.size() + 1) / 2) : 1 + r.props.size();
      return len + 1;  // and the even alignment
    };
    std::vector<uint32_t> firsts, pageNumbers;
    for (size_t start = 0; start < runs.size();) {
      // As many runs as fit beside their boundaries and entries.
      size_t n = 0, props = 0;
      while (start + n < runs.size()) {
        size_t more = props + propBytes(runs[start + n]);
        if (4 * (n + 2) + entry * (n + 1) + more > 511) break;
        props = more;
        n++;
      }
      if (n == 0) n = 1;
      std::vector<uint8_t> page(512, 0);
      size_t free = 511;
      for (size_t j = 0; j < n; j++) Put32(page, 4 * j, runs[start + j].from);
      Put32(page, 4 * n, runs[start + n - 1].to);
      for (size_t j = 0; j < n; j++) {
        const std::vector<uint8_t>& p = runs[start + j].props;
        size_t at;
        if (papx) {
          size_t words = (p.size() + 1) / 2;
          at = (free - (1 + 2 * words)) & ~size_t(1);
          page[at] = uint8_t(words);
        } else {
          at = (free - (1 + p.size())) & ~size_t(1);
          page[at] = uint8_t(p.size());
        }
        if (!p.empty()) std::memcpy(page.data() + at + 1, p.data(), p.size());
        free = at;
        page[4 * (n + 1) + entry * j] = uint8_t(at / 2);
      }
      page[511] = uint8_t(n);
      firsts.push_back(runs[start].from);
      pageNumbers.push_back(uint32_t(main.size() / 512));
      main.insert(main.end(), page.begin(), page.end());
      start += n;
    }
    std::vector<uint8_t> bins;
    for (uint32_t f : firsts) Add32(bins, f);
    Add32(bins, runs.back().to);
    for (uint32_t p : pageNumbers) Add32(bins, p);
    return bins;
  }

  std::vector<uint8_t> Clx() {
    std::vector<uint8_t> clx;
    for (const std::vector<uint8_t>& g : prcs) {
      clx.push_back(1);
      Add16(clx, uint32_t(g.size()));
      clx.insert(clx.end(), g.begin(), g.end());
    }
    clx.push_back(2);
    size_t n = pieces.size();
    Add32(clx, uint32_t(4 * (n + 1) + 8 * n));
    uint32_t cp = 0;
    for (const Piece& p : pieces) {
      Add32(clx, cp);
      cp += uint32_t(p.text.size());
    }
    Add32(clx, cp);
    for (size_t i = 0; i < n; i++) {
      Add16(clx, 0);
      Add32(clx, pieceFc[i]);
      Add16(clx, pieces[i].prm);
    }
    return clx;
  }

  std::vector<uint8_t> Sections(uint32_t textEnd) {
    std::vector<uint32_t> starts = sectionStarts;
    if (starts.empty()) starts = {0, TotalChars()};
    size_t count = starts.size() - 1;
    std::vector<uint8_t> plc;
    for (uint32_t cp : starts) Add32(plc, cp);
    for (size_t i = 0; i < count; i++) {
      uint32_t fc = 0xFFFFFFFF;
      if (i < sepx.size() && !sepx[i].empty()) {
        fc = uint32_t(main.size());
        Add16(main, uint32_t(sepx[i].size()));
        main.insert(main.end(), sepx[i].begin(), sepx[i].end());
      }
      Add16(plc, 0);
      Add32(plc, fc);
      Add16(plc, 0);
      Add32(plc, 0);
    }
    (void)textEnd;
    return plc;
  }

  std::vector<uint8_t> StyleSheet() {
    uint16_t cstd = 0;
    for (const Style& s : styles) cstd = s.istd + 1 > cstd ? uint16_t(s.istd + 1) : cstd;
    std::vector<uint8_t> st;
    Add16(st, 18);  // STSHI size
    std::vector<uint8_t> stshi(18, 0);
    Put16(stshi, 0, cstd);
    Put16(stshi, 2, 10);
    st.insert(st.end(), stshi.begin(), stshi.end());
    for (uint16_t istd = 0; istd < cstd; istd++) {
      const Style* s = nullptr;
      for (const Style& x : styles)
        if (x.istd == istd) s = &x;
      if (!s) {
        Add16(st, 0);
        continue;
      }
      std::vector<uint8_t> std_(10, 0);
      Put16(std_, 2, uint32_t(s->kind) | uint32_t(s->base) << 4);
      Put16(std_, 4, uint32_t(s->kind == 1 ? 2 : 1) | 0u);
      Put16(std_, 6, 0);
      Add16(std_, uint32_t(s->name.size()));
      for (char16_t c : s->name) Add16(std_, c);
      Add16(std_, 0);
      if (std_.size() & 1) std_.push_back(0);
      if (s->kind == 1) {
        Add16(std_, uint32_t(2 + s->papx.size()));
        Add16(std_, s->istd);
        std_.insert(std_.end(), s->papx.begin(), s->papx.end());
        if (std_.size() & 1) std_.push_back(0);
      }
      Add16(std_, uint32_t(s->chpx.size()));
      std_.insert(std_.end(), s->chpx.begin(), s->chpx.end());
      if (std_.size() & 1) std_.push_back(0);
      Add16(st, uint32_t(std_.size()));
      st.insert(st.end(), std_.begin(), std_.end());
    }
    return st;
  }
};
