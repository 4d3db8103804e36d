#include "pdf/core/jbig2/jbig2_symbols.h"

#include <memory>

#include "pdf/core/jbig2/jbig2_generic.h"
#include "pdf/core/jbig2/jbig2_input.h"
#include "pdf/core/jbig2/jbig2_text.h"
#include "runtime/memory/heap.h"

PdfJbig2SymbolDictionary::~PdfJbig2SymbolDictionary() {
  for (uint32_t i = 0; i < count; ++i) delete symbols[i];
  MemFree(symbols);
  delete genericStats;
  delete refinementStats;
}

namespace {

// A growable list of symbol pointers on the engine heap; owns nothing.
class SymbolList {
 public:
  ~SymbolList() { MemFree(items_); }
  bool Append(PdfJbig2Bitmap* symbol) {
    if (count_ == capacity_) {
      uint32_t grown = capacity_ ? capacity_ * 2 : 64;
      auto* moved = static_cast<PdfJbig2Bitmap**>(MemRealloc(items_, size_t(grown) * sizeof(PdfJbig2Bitmap*)));
      if (!moved) return false;
      items_ = moved;
      capacity_ = grown;
    }
    items_[count_++] = symbol;
    return true;
  }
  PdfJbig2Bitmap** Items() const { return items_; }
  // Hands the array over to the caller; the list is empty afterwards.
  PdfJbig2Bitmap** Release() {
    PdfJbig2Bitmap** items = items_;
    items_ = nullptr;
    count_ = capacity_ = 0;
    return items;
  }
  PdfJbig2Bitmap*& operator[](uint32_t i) { return items_[i]; }
  uint32_t Count() const { return count_; }

 private:
  PdfJbig2Bitmap** items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

// What the referred-to segments supply: the input symbols, the code tables
// in order, and the last symbol dictionary.
struct Inputs {
  SymbolList symbols;
  const PdfJbig2TableSegment* tables[kJbig2MaxReferred];
  uint32_t tableCount = 0;
  uint32_t nextTable = 0;
  const PdfJbig2SymbolDictionary* lastDictionary = nullptr;
  bool ok = true;

  explicit Inputs(const Jbig2Referred& referred) {
    for (uint32_t i = 0; i < referred.count; ++i) {
      PdfJbig2Segment* s = referred.segments[i];
      if (s->Kind() == Jbig2SegmentKind::kSymbolDictionary) {
        auto* d = static_cast<const PdfJbig2SymbolDictionary*>(s);
        for (uint32_t k = 0; k < d->count && ok; ++k) ok = symbols.Append(d->symbols[k]);
        lastDictionary = d;
      } else if (s->Kind() == Jbig2SegmentKind::kTable && tableCount < kJbig2MaxReferred) {
        tables[tableCount++] = static_cast<const PdfJbig2TableSegment*>(s);
      }
    }
  }
  // The table chosen by a flag value: a standard one, or the next code table
  // of the referred-to segments (false when there is none left).
  bool Choose(uint32_t selection, const int* standard, uint32_t standardCount, PdfJbig2HuffmanTable* table) {
    if (selection < standardCount) {
      *table = Jbig2StandardTable(standard[selection]);
      return true;
    }
    if (nextTable >= tableCount) return false;
    *table = tables[nextTable++]->Table();
    return true;
  }
};

bool ReadAdaptivePixels(Jbig2Input* input, int32_t count, int32_t* atX, int32_t* atY) {
  for (int32_t k = 0; k < count; ++k)
    if (!input->ReadS8(&atX[k]) || !input->ReadS8(&atY[k])) return false;
  return true;
}

// Statistics for a dictionary: the input dictionary's retained ones when
// asked for and of the right size, else fresh ones.
bool PrepareStats(PdfJbig2ContextStates* stats, const PdfJbig2ContextStates* retained, int32_t bits) {
  if (retained && retained->bits == bits && retained->states) return stats->CopyFrom(*retained);
  return stats->Reset(bits);
}

PdfJbig2ContextStates* KeepCopy(const PdfJbig2ContextStates& stats) {
  auto* copy = new PdfJbig2ContextStates;
  if (!copy->CopyFrom(stats)) {
    delete copy;
    return nullptr;
  }
  return copy;
}

// Destroys the new symbols that the dictionary did not take over.
struct NewSymbols {
  SymbolList list;
  ~NewSymbols() {
    for (uint32_t i = 0; i < list.Count(); ++i) delete list[i];
  }
};

}  // namespace

PdfJbig2SymbolDictionary* Jbig2ReadSymbolDictionary(PdfJbig2Coders* coders, uint32_t number,
                                                    const Jbig2Referred& referred) {
  Jbig2Input* in = coders->input;
  uint32_t flags;
  if (!in->ReadU16(&flags)) return nullptr;
  const bool huffman = flags & 1;
  const bool refagg = flags & 2;
  const bool reuse = flags & 0x100;
  const bool retain = flags & 0x200;
  const int32_t templ = int32_t(flags >> 10) & 3;
  const int32_t refTemplate = int32_t(flags >> 12) & 1;
  int32_t atX[4] = {3, -3, 2, -2}, atY[4] = {-1, -1, -2, -2};
  int32_t refAtX[2] = {-1, -1}, refAtY[2] = {-1, -1};
  if (!huffman && !ReadAdaptivePixels(in, templ == 0 ? 4 : 1, atX, atY)) return nullptr;
  if (refagg && refTemplate == 0 && !ReadAdaptivePixels(in, 2, refAtX, refAtY)) return nullptr;
  uint32_t exportedCount, newCount;
  if (!in->ReadU32(&exportedCount) || !in->ReadU32(&newCount)) return nullptr;

  Inputs inputs(referred);
  if (!inputs.ok) return nullptr;
  const uint32_t inputCount = inputs.symbols.Count();
  if (newCount > kJbig2MaxSymbols) newCount = kJbig2MaxSymbols;
  const int32_t codeLength = Jbig2CodeLength(uint64_t(inputCount) + newCount);
  if (codeLength > Jbig2CodeLength(uint64_t(kJbig2MaxSymbols) * 2)) return nullptr;

  PdfJbig2HuffmanTable dhTable, dwTable, sizeTable, aggTable;
  if (huffman) {
    static const int kDh[] = {4, 5}, kDw[] = {2, 3}, kOne[] = {1};
    if (!inputs.Choose((flags >> 2) & 3, kDh, 2, &dhTable) || !inputs.Choose((flags >> 4) & 3, kDw, 2, &dwTable) ||
        !inputs.Choose((flags >> 6) & 1, kOne, 1, &sizeTable) || !inputs.Choose((flags >> 7) & 1, kOne, 1, &aggTable))
      return nullptr;
    coders->huffman.Reset();
  } else {
    const PdfJbig2ContextStates* retained = reuse && inputs.lastDictionary ? inputs.lastDictionary->genericStats : nullptr;
    if (!PrepareStats(&coders->generic, retained, kJbig2GenericContextBits[templ])) return nullptr;
    if (!coders->ResetIntegerStats(codeLength)) return nullptr;
    coders->arith.Start();
  }
  if (refagg) {
    const PdfJbig2ContextStates* retained =
        reuse && inputs.lastDictionary ? inputs.lastDictionary->refinementStats : nullptr;
    if (!PrepareStats(&coders->refinement, retained, kJbig2RefinementContextBits[refTemplate])) return nullptr;
  }

  auto intOf = [&](const PdfJbig2HuffmanTable& table, Jbig2IntegerProcedure procedure, int32_t* v) {
    return huffman ? coders->huffman.Decode(table, v) : coders->arith.DecodeInt(&coders->integers[procedure], v);
  };

  // All symbols a refinement or aggregate may refer to: input, then new.
  SymbolList all;
  for (uint32_t i = 0; i < inputCount; ++i)
    if (!all.Append(inputs.symbols[i])) return nullptr;
  NewSymbols fresh;
  uint64_t pixels = 0;
  int64_t classHeight = 0;
  bool stopped = false;
  while (fresh.list.Count() < newCount && !stopped) {
    int32_t dh;
    if (!intOf(dhTable, kJbig2Iadh, &dh) || coders->Starved()) break;
    classHeight += dh;
    int64_t symbolWidth = 0;
    int64_t totalWidth = 0;
    const uint32_t classFirst = fresh.list.Count();
    for (;;) {
      int32_t dw;
      bool outOfBand = false;
      if (huffman) {
        if (!coders->huffman.Decode(dwTable, &dw, &outOfBand)) {
          if (!outOfBand) stopped = true;
          break;
        }
      } else if (!coders->arith.DecodeInt(&coders->integers[kJbig2Iadw], &dw)) {
        break;
      }
      if (fresh.list.Count() >= newCount || coders->Starved()) {
        stopped = true;
        break;
      }
      symbolWidth += dw;
      totalWidth += symbolWidth;
      bool empty = symbolWidth == 0 || classHeight == 0;
      if (symbolWidth < 0 || classHeight < 0 || (!empty && !Jbig2SizeAcceptable(symbolWidth, classHeight)) ||
          pixels > kJbig2MaxPixels) {
        stopped = true;
        break;
      }
      pixels += uint64_t(symbolWidth) * uint64_t(classHeight);
      PdfJbig2Bitmap* symbol = nullptr;
      if (huffman && !refagg) {
        // Cut from the collective bitmap after the height class; meanwhile
        // an empty bitmap of the symbol's width holds the place.
        symbol = new PdfJbig2Bitmap(0, int32_t(symbolWidth), 0);
      } else if (refagg) {
        int32_t instances;
        if (!intOf(aggTable, kJbig2Iaai, &instances)) {
          stopped = true;
          break;
        }
        if (instances == 1) {
          uint32_t id;
          uint64_t refinementStart = 0;
          int32_t refinementSize = -1;
          int32_t rdx, rdy;
          if (huffman) {
            id = coders->huffman.ReadBits(codeLength);
            int32_t size;
            PdfJbig2HuffmanTable b15 = Jbig2StandardTable(15);
            if (!coders->huffman.Decode(b15, &rdx) || !coders->huffman.Decode(b15, &rdy) ||
                !coders->huffman.Decode(Jbig2StandardTable(1), &size)) {
              stopped = true;
              break;
            }
            coders->huffman.Reset();
            refinementStart = in->Position();
            refinementSize = size;
            coders->arith.Start();
          } else {
            id = coders->arith.DecodeIaid(&coders->iaid, codeLength);
            if (!coders->arith.DecodeInt(&coders->integers[kJbig2Iardx], &rdx) ||
                !coders->arith.DecodeInt(&coders->integers[kJbig2Iardy], &rdy)) {
              stopped = true;
              break;
            }
          }
          if (id >= all.Count() || !all[id]) {
            stopped = true;
            break;
          }
          Jbig2RefinementParams r;
          r.width = symbolWidth;
          r.height = classHeight;
          r.templ = refTemplate;
          r.reference = all[id];
          r.dx = rdx;
          r.dy = rdy;
          r.atX[0] = refAtX[0];
          r.atY[0] = refAtY[0];
          r.atX[1] = refAtX[1];
          r.atY[1] = refAtY[1];
          symbol = Jbig2DecodeRefinement(coders, r);
          // The refinement was a block of the bitmap size's bytes; Huffman
          // decoding goes on after it.
          if (huffman && refinementSize >= 0) in->MoveTo(refinementStart + uint64_t(refinementSize));
        } else {
          Jbig2TextParams t;
          t.huffman = huffman;
          t.refine = true;
          t.width = symbolWidth;
          t.height = classHeight;
          t.instances = uint32_t(instances);
          t.symbols = all.Items();
          t.symbolCount = all.Count();
          t.codeLength = codeLength;
          t.op = kJbig2CombineOr;
          t.corner = 1;
          PdfJbig2HuffmanTable b6 = Jbig2StandardTable(6), b8 = Jbig2StandardTable(8), b11 = Jbig2StandardTable(11),
                               b15 = Jbig2StandardTable(15), b1 = Jbig2StandardTable(1);
          t.fs = &b6;
          t.ds = &b8;
          t.dt = &b11;
          t.rdw = t.rdh = t.rdx = t.rdy = &b15;
          t.rsize = &b1;
          t.refTemplate = refTemplate;
          t.refAtX[0] = refAtX[0];
          t.refAtY[0] = refAtY[0];
          t.refAtX[1] = refAtX[1];
          t.refAtY[1] = refAtY[1];
          symbol = instances > 0 ? Jbig2DecodeText(coders, t) : nullptr;
        }
      } else {
        Jbig2GenericParams g;
        g.width = symbolWidth;
        g.height = classHeight;
        g.templ = templ;
        for (int k = 0; k < 4; ++k) {
          g.atX[k] = atX[k];
          g.atY[k] = atY[k];
        }
        symbol = Jbig2DecodeGeneric(coders, g);
      }
      if (!symbol || !fresh.list.Append(symbol)) {
        delete symbol;
        stopped = true;
        break;
      }
      if (!all.Append(symbol)) {
        stopped = true;
        break;
      }
    }
    if (huffman && !refagg && !stopped) {
      int32_t size;
      if (!coders->huffman.Decode(sizeTable, &size)) break;
      coders->huffman.Reset();
      std::unique_ptr<PdfJbig2Bitmap> collective;
      if (totalWidth > 0 && classHeight > 0) {
        if (size == 0) {
          collective.reset(Jbig2BitmapCreatePaid(coders, totalWidth, classHeight));
          if (!collective || !collective->data) break;
          size_t bytes = size_t(collective->lineBytes) * size_t(collective->height);
          for (size_t k = 0; k < bytes; ++k) {
            int b = in->ReadByte();
            if (b < 0) break;
            collective->data[k] = uint8_t(b);
          }
        } else {
          Jbig2GenericParams g;
          g.mmr = true;
          g.width = totalWidth;
          g.height = classHeight;
          g.mmrDataLength = size;
          collective.reset(Jbig2DecodeGeneric(coders, g));
          if (!collective || !collective->data) break;
        }
      }
      int32_t x = 0;
      for (uint32_t k = classFirst; k < fresh.list.Count(); ++k) {
        int32_t w = fresh.list[k]->width;
        PdfJbig2Bitmap* cut = collective ? Jbig2BitmapCopyRect(*collective, x, 0, w, int32_t(classHeight))
                                         : Jbig2BitmapCreate(w, classHeight);
        if (!cut) {
          stopped = true;
          break;
        }
        delete fresh.list[k];
        fresh.list[k] = cut;
        all[inputCount + k] = cut;
        x += w;
      }
    }
  }

  // Export flags: runs alternating from "not exported".
  const uint32_t total = all.Count();
  auto* dictionary = new PdfJbig2SymbolDictionary(number);
  SymbolList exported;
  uint32_t index = 0;
  bool exporting = false;
  PdfJbig2HuffmanTable b1 = Jbig2StandardTable(1);
  while (index < total) {
    int32_t run;
    if (!intOf(b1, kJbig2Iaex, &run) || run < 0 || coders->Starved()) break;
    uint32_t end = uint64_t(index) + uint32_t(run) > total ? total : index + uint32_t(run);
    if (exporting) {
      for (uint32_t k = index; k < end; ++k) {
        if (!all[k]) continue;
        PdfJbig2Bitmap* copy = Jbig2BitmapCopyRect(*all[k], 0, 0, all[k]->width, all[k]->height);
        if (!copy) continue;
        if (!exported.Append(copy)) {
          delete copy;
          break;
        }
      }
    }
    index = end;
    exporting = !exporting;
  }
  (void)exportedCount;  // the flags decide; a count that differs changes nothing
  dictionary->count = exported.Count();
  dictionary->symbols = exported.Release();
  if (!huffman && retain) {
    dictionary->genericStats = KeepCopy(coders->generic);
    if (refagg) dictionary->refinementStats = KeepCopy(coders->refinement);
  }
  return dictionary;
}

namespace {

// The symbol-number code table of a Huffman text region (T.88 7.4.3.1.7):
// run codes of 35 prefix lengths, then one code length per symbol. Null
// when the data does not make a table or the heap refuses.
PdfJbig2HuffmanLine* ReadSymbolCodes(PdfJbig2Coders* coders, uint32_t symbolCount) {
  PdfJbig2HuffmanDecoder& h = coders->huffman;
  constexpr int32_t kRunCodes = 35;
  PdfJbig2HuffmanLine runLines[kRunCodes + 1];
  for (int32_t i = 0; i < kRunCodes; ++i) runLines[i] = PdfJbig2HuffmanLine{i, int32_t(h.ReadBits(4)), 0, 0};
  if (coders->Starved() || !Jbig2BuildHuffmanTable(runLines, kRunCodes)) return nullptr;
  PdfJbig2HuffmanTable runTable{runLines};
  size_t bytes = (size_t(symbolCount) + 1) * sizeof(PdfJbig2HuffmanLine);
  auto* lines = static_cast<PdfJbig2HuffmanLine*>(MemAlloc(bytes));
  if (!lines) return nullptr;
  uint32_t i = 0;
  int32_t previous = -1;
  while (i < symbolCount) {
    int32_t code;
    if (coders->Starved() || !h.Decode(runTable, &code)) break;
    int32_t length = 0;
    uint32_t repeat = 1;
    if (code < 32) {
      length = code;
    } else if (code == 32) {
      // Repeats the previous length; with none there is nothing to repeat.
      if (previous < 0) break;
      length = previous;
      repeat = 3 + h.ReadBits(2);
    } else if (code == 33) {
      repeat = 3 + h.ReadBits(3);
    } else {
      repeat = 11 + h.ReadBits(7);
    }
    for (uint32_t k = 0; k < repeat && i < symbolCount; ++k, ++i) lines[i] = PdfJbig2HuffmanLine{int32_t(i), length, 0, 0};
    previous = length;
  }
  for (; i < symbolCount; ++i) lines[i] = PdfJbig2HuffmanLine{int32_t(i), 0, 0, 0};
  if (!Jbig2BuildHuffmanTable(lines, int32_t(symbolCount))) {
    MemFree(lines);
    return nullptr;
  }
  h.Reset();
  return lines;
}

struct LinesHolder {
  PdfJbig2HuffmanLine* lines = nullptr;
  ~LinesHolder() { MemFree(lines); }
};

}  // namespace

PdfJbig2Bitmap* Jbig2ReadTextRegion(PdfJbig2Coders* coders, const Jbig2Referred& referred, Jbig2RegionInfo* info) {
  Jbig2Input* in = coders->input;
  uint32_t flags;
  if (!Jbig2ReadRegionInfo(in, info) || !in->ReadU16(&flags)) return nullptr;
  Jbig2TextParams t;
  t.huffman = flags & 1;
  t.refine = flags & 2;
  t.logStrips = int32_t(flags >> 2) & 3;
  t.corner = int32_t(flags >> 4) & 3;
  t.transposed = flags & 0x40;
  t.op = int32_t(flags >> 7) & 3;
  t.defaultPixel = int32_t(flags >> 9) & 1;
  t.sOffset = int32_t(flags >> 10) & 0x1F;
  if (t.sOffset & 0x10) t.sOffset -= 0x20;
  t.refTemplate = int32_t(flags >> 15) & 1;
  uint32_t tableFlags = 0;
  if (t.huffman && !in->ReadU16(&tableFlags)) return nullptr;
  if (t.refine && t.refTemplate == 0 && !ReadAdaptivePixels(in, 2, t.refAtX, t.refAtY)) return nullptr;
  if (!in->ReadU32(&t.instances)) return nullptr;
  t.width = info->width;
  t.height = info->height;

  Inputs inputs(referred);
  if (!inputs.ok) return nullptr;
  t.symbols = inputs.symbols.Items();
  t.symbolCount = inputs.symbols.Count();
  t.codeLength = Jbig2CodeLength(t.symbolCount);
  // Symbol numbers of more bits would need statistics beyond any heap.
  constexpr int32_t kLongestSymbolCode = 24;
  if (t.codeLength > kLongestSymbolCode) return nullptr;

  PdfJbig2HuffmanTable fs, ds, dt, rdw, rdh, rdx, rdy, rsize, symbolCodes;
  LinesHolder codeLines;
  if (t.huffman) {
    static const int kFs[] = {6, 7}, kDs[] = {8, 9, 10}, kDt[] = {11, 12, 13}, kRdwh[] = {14, 15}, kRdxy[] = {14, 15},
                     kOne[] = {1};
    if (!inputs.Choose(tableFlags & 3, kFs, 2, &fs) || !inputs.Choose((tableFlags >> 2) & 3, kDs, 3, &ds) ||
        !inputs.Choose((tableFlags >> 4) & 3, kDt, 3, &dt) || !inputs.Choose((tableFlags >> 6) & 3, kRdwh, 2, &rdw) ||
        !inputs.Choose((tableFlags >> 8) & 3, kRdwh, 2, &rdh) || !inputs.Choose((tableFlags >> 10) & 3, kRdxy, 2, &rdx) ||
        !inputs.Choose((tableFlags >> 12) & 3, kRdxy, 2, &rdy) || !inputs.Choose((tableFlags >> 14) & 1, kOne, 1, &rsize))
      return nullptr;
    t.fs = &fs;
    t.ds = &ds;
    t.dt = &dt;
    t.rdw = &rdw;
    t.rdh = &rdh;
    t.rdx = &rdx;
    t.rdy = &rdy;
    t.rsize = &rsize;
    coders->huffman.Reset();
    codeLines.lines = ReadSymbolCodes(coders, t.symbolCount);
    if (!codeLines.lines) return nullptr;
    symbolCodes.lines = codeLines.lines;
    t.symbolCodes = &symbolCodes;
  } else {
    if (!coders->ResetIntegerStats(t.codeLength)) return nullptr;
    coders->arith.Start();
  }
  if (t.refine && !coders->ResetRefinementStats(t.refTemplate)) return nullptr;
  return Jbig2DecodeText(coders, t);
}
