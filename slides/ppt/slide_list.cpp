/*
 * Lists the masters and slides of a presentation and fills in what is known about each.
 * PptReadSlideList has to run first: it makes one entry per persist atom. PptReadSlideEntries then
 * follows each entry's persist reference to its container and adds layout, master, drawing,
 * connector rules and colours. The remaining functions work on a finished entry: they seek to its
 * container, put its ids on the target slide or find its master. Masters are kept in the context
 * between calls, while slides are listed anew.
 */
#include "slides/ppt/slide_list.h"

#include "runtime/formats/office_art_names.h"
#include "runtime/memory/scheduler.h"

namespace {

constexpr int32_t kMasterStep = 2;
constexpr int32_t kSlideStep = 10;
constexpr uint16_t kMasterLayoutFlags = 6;
constexpr uint16_t kOwnSchemeInstance = 1;  // a slide's or master's own colour scheme

// Ends at the atom's end, cut to the stream, so extra bytes after the four fields are skipped.
void ReadPersistAtom(PptStream* s, const PptRecordHeader& h, PptSlideEntry* e) {
  e->persistRef = s->U32();
  e->persistFlags = s->U32();
  e->textCount = s->U32();
  e->slideId = s->U32();
  s->Seek(h.End() > s->size ? s->size : h.End());
}

// Records other than persist atoms are stepped over. In one-page mode each atom is counted but
// only the requested one kept: page 3 of 5 gives a single entry at index 0 and a slidePersistCount
// of 5.
void ReadList(PptReaderContext* ctx, PptRecordHeader* list, PptEntryList* out, int32_t listNumber, bool onePage) {
  PptStream* s = &ctx->doc;
  s->Seek(list->Body());
  const uint32_t end = list->End() > s->size ? s->size : list->End();
  int32_t position = 0;
  PptRecordHeader h;
  while (!s->error && s->Tell() + kRecordHeaderSize <= end) {
    if (!PptReadRecordHeader(s, &h)) break;
    const uint32_t next = h.End();
    if (h.type == kRtSlidePersistAtom) {
      SchedulerYield(&g_Scheduler);
      position++;
      if (!onePage || position == ctx->requestedPage) {
        auto* e = new PptSlideEntry();
        if (!e) break;
        ReadPersistAtom(s, h, e);
        e->listNumber = listNumber;
        // The list owns the entry only once Append succeeds; until then it has to be deleted here.
        if (!out->Append(e, listNumber == 0 ? kMasterStep : kSlideStep)) {
          delete e;
          break;
        }
      }
    }
    if (next <= h.offset || next >= end) break;
    s->Seek(next);
  }
  s->TakeError();
  if (onePage) ctx->slidePersistCount = position;
  out->Trim();
}

void ReadConnectorRules(PptStream* s, const PptRecordHeader& solver, PptSlideEntry* e) {
  s->Seek(solver.Body());
  const uint32_t end = solver.End() > s->size ? s->size : solver.End();
  PptRecordHeader r;
  // Rules from an earlier reading are released first, so completing an entry again does not add to
  // them.
  MemFree(e->rules);
  e->rules = nullptr;
  e->ruleCount = 0;
  int32_t capacity = 0;
  while (PptFindChild(s, OfficeArt::kConnectorRule, end, &r, 0)) {
    if (e->ruleCount == capacity) {
      // Room grows by 8 rules at a time, so the ninth rule enlarges the array to 16. If that
      // fails, the rules read so far are kept.
      auto* grown = static_cast<PptConnectorRule*>(
          MemRealloc(e->rules, sizeof(PptConnectorRule) * size_t(capacity + 8)));
      if (!grown) break;
      e->rules = grown;
      capacity += 8;
    }
    PptConnectorRule& rule = e->rules[e->ruleCount++];
    rule.ruleId = s->U32();
    rule.shapeA = s->U32();
    rule.shapeB = s->U32();
    rule.shapeC = s->U32();
    rule.siteA = s->U32();
    rule.siteB = s->U32();
    // These stay null until the slide builder meets shapes with the matching ids.
    rule.foundA = rule.foundB = rule.foundC = nullptr;
    const uint32_t next = r.End();
    if (next <= r.offset || next >= end || s->error) break;
    s->Seek(next);
  }
  s->TakeError();
}

// Completes one entry from its container; false for an invalid reference.
bool CompleteEntry(PptReaderContext* ctx, PptSlideEntry* e) {
  const uint32_t offset = ctx->PersistOffset(e->persistRef);
  if (!offset) return false;
  PptStream* s = &ctx->doc;
  s->Seek(offset);
  PptRecordHeader c;
  if (!PptReadRecordHeader(s, &c)) {
    s->TakeError();
    // The reference itself was valid, so an unreadable header still counts as success and the
    // entry keeps the values it had.
    return true;
  }
  const uint32_t end = c.End() > s->size ? s->size : c.End();
  PptRecordHeader h;
  const uint32_t body = c.Body();
  s->Seek(body);
  if (PptFindChild(s, kRtSlideAtom, end, &h, 0)) {
    e->layoutGeometry = s->U32();
    for (uint8_t& p : e->placeholders) p = s->U8();
    e->masterId = s->U32();
    e->notesId = s->U32();
    e->slideFlags = s->U16();
  } else if (PptFindChild(s, kRtNotesAtom, end, &h, 0)) {
    e->notesSlideRef = s->U32();
    e->notesFlags = s->U16();
  }
  // Searches restart from the body, so the drawing is found whether it lies before or after the
  // slide atom.
  s->Seek(body);
  PptRecordHeader drawing, dg;
  if (PptFindChild(s, kRtDrawing, end, &drawing, 0) &&
      PptFindChild(s, OfficeArt::kDgContainer, drawing.End() > end ? end : drawing.End(), &dg, 0)) {
    const uint32_t dgEnd = dg.End() > end ? end : dg.End();
    PptRecordHeader part;
    const uint32_t dgBody = dg.Body();
    if (PptFindChild(s, OfficeArt::kFdg, dgEnd, &part, 0)) e->drawingId = part.instance;
    s->Seek(dgBody);
    if (PptFindChild(s, OfficeArt::kSolverContainer, dgEnd, &part, 0)) ReadConnectorRules(s, part, e);
    // Maps the drawing id to the offset of its container; a negative id means none was found and
    // stays out of the map.
    if (e->drawingId >= 0) SortedPairMapInsert(&ctx->drawings, uint32_t(e->drawingId), dg.offset);
  }
  s->Seek(body);
  // A master lists the schemes offered for its slides (instance 6) beside
  // its own (instance 1), and they may come first: the own scheme wins, the
  // first one serves when none is marked.
  PptRecordHeader first{};
  bool haveFirst = false, own = false;
  while (PptFindChild(s, kRtColorSchemeAtom, end, &h, 0)) {
    if (!haveFirst) first = h, haveFirst = true;
    if (h.instance == kOwnSchemeInstance) {
      own = true;
      break;
    }
    if (h.End() <= h.offset || h.End() >= end) break;
    s->Seek(h.End());
  }
  if (haveFirst) {
    // The loop breaks on the own scheme, so h still holds it here. Instances 6, 6, 1 give the
    // third record; 6, 6 give the first.
    s->Seek((own ? h : first).Body());
    for (uint32_t& colour : e->scheme) colour = s->U32();
  }
  s->TakeError();
  return true;
}

}  // namespace

bool PptReadSlideList(PptReaderContext* ctx) {
  if (!ctx->doc.Valid()) return false;
  const bool onePage = ctx->onePageMode != 0;
  ctx->slides.Clear();
  ctx->slides.exists = true;
  // True only on the call that first lists the masters. Later calls keep that list, as reading it
  // again would append each master twice.
  ctx->masterListCreated = !ctx->masters.exists;
  ctx->masters.exists = true;
  PptRecordHeader* first = PptRecordIndexFind(&ctx->docChildren, kRtSlideListWithText, kFindFromFirst);
  if (!first) return true;
  PptRecordHeader firstCopy = *first;
  // The search goes on from where the first one stopped, so the two must stay in this order: the
  // first list holds masters, the second slides.
  PptRecordHeader* second = PptRecordIndexFind(&ctx->docChildren, kRtSlideListWithText, kFindAfterCursor);
  PptRecordHeader secondCopy = second ? *second : PptRecordHeader{};
  if (ctx->masterListCreated) ReadList(ctx, &firstCopy, &ctx->masters, 0, false);
  if (second) ReadList(ctx, &secondCopy, &ctx->slides, 1, onePage);
  else if (onePage) ctx->slidePersistCount = 0;
  return true;
}

bool PptReadSlideEntries(PptReaderContext* ctx) {
  bool lastValid = false;
  bool any = false;
  // In one-page mode masters already listed are not completed again, except for page 1.
  const bool doMasters = !ctx->onePageMode || ctx->masterListCreated || ctx->requestedPage == 1;
  if (doMasters) {
    for (int32_t i = 0; i < ctx->masters.count; i++) {
      SchedulerYield(&g_Scheduler);
      lastValid = CompleteEntry(ctx, ctx->masters.items[i]);
      any = true;
    }
  }
  for (int32_t i = 0; i < ctx->slides.count; i++) {
    SchedulerYield(&g_Scheduler);
    lastValid = CompleteEntry(ctx, ctx->slides.items[i]);
    any = true;
  }
  if (!any) return false;
  // Reports the last entry completed, which is a slide whenever there are slides; an invalid
  // reference before it does not show in the result.
  return lastValid;
}

// With out given, the header is read and the stream stands behind it; with null, it stands at the
// container's start.
bool PptSeekSlideContainer(PptReaderContext* ctx, PptRecordHeader* out) {
  PptSlideEntry* e = ctx->CurrentList().At(ctx->listIndex);
  if (!e) return false;
  const uint32_t offset = ctx->PersistOffset(e->persistRef);
  if (!offset) return false;
  if (!ctx->doc.Seek(offset)) return false;
  if (out) {
    if (!PptReadRecordHeader(&ctx->doc, out)) {
      ctx->doc.TakeError();
      return false;
    }
  }
  return true;
}

// A master is its own master, so its slide id is used; a slide passes on the master id and flags
// read from its atom.
void PptSetSlideIds(PptReaderContext* ctx, int32_t index, int32_t list) {
  PptEntryList& l = list == 0 ? ctx->masters : ctx->slides;
  PptSlideEntry* e = l.At(index);
  if (!e || !ctx->target) return;
  if (list == 0) {
    ctx->target->masterId = int32_t(e->slideId);
    ctx->target->layoutFlags = kMasterLayoutFlags;
  } else {
    ctx->target->masterId = int32_t(e->masterId);
    ctx->target->layoutFlags = e->slideFlags;
  }
}

// The result is an index into masters, and 0 also serves when there is no entry, no master id or
// no match.
int32_t PptFindMasterIndex(PptReaderContext* ctx, int32_t index, int32_t list) {
  if (list == 2) return 2;
  PptEntryList& l = list == 0 ? ctx->masters : ctx->slides;
  PptSlideEntry* e = l.At(index);
  if (!e || e->masterId == 0) return 0;
  for (int32_t i = 0; i < ctx->masters.count; i++)
    if (ctx->masters.items[i]->slideId == e->masterId) return i;
  return 0;
}
