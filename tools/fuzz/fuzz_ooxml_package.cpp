// The package layer on arbitrary bytes: the input opened as an in-memory
// package, the main part walked, and every item parsed twice through the
// element-handler stack: once straight through, once kept, with a handler
// that suspends at random starts and is resumed until the part ends.
#include <cstddef>
#include <cstdint>

#include "ooxml/package/package.h"
#include "ooxml/walks/part_walks.h"
#include "runtime/memory/kel_try.h"

namespace {

class Suspender : public XmlElementHandler {
 public:
  explicit Suspender(uint32_t seed) : state_(seed | 1) {}
  int StartElement(XmlHandlerContext* c) override {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Some children go to a handler of their own, some subtrees are skipped.
    if ((state_ & 7) == 0) c->flags |= XmlFlagSkip;
    if ((state_ & 7) == 1) c->flags |= XmlFlagWantEnd;
    c->stateA++;
    if ((state_ & 3) == 2) XmlSuspendParse(this);
    return 1;
  }
  int EndElement(XmlHandlerContext* c) override {
    texts += c->element.text ? 1 : 0;
    return 1;
  }
  uint32_t texts = 0;

 private:
  uint32_t state_;
};

void Walk(OoxmlPackage* p) {
  XmlElementHandler plain;
  uint8_t chartsheet = 0;
  DocxParseStyles(p, &plain);
  DocxParseNumbering(p, &plain);
  DocxParseHeaderById(p, &plain, "rId1");
  DocxGetHyperlinkTarget(p, "rId1");
  OoxmlImageInfo info;
  if (uint8_t* image = OoxmlLoadImageById(p, "rId1", &info)) MemFree(image);
  PptxParseSlideById(p, &plain, "rId2");
  PptxParseLayoutOfSlide(p, &plain, "rId2");
  PptxFindMasterRelIdOfSlide(p, "rId2");
  XlsxParseWorkbookAndTheme(p, &plain);
  XlsxParseStringsAndStyles(p, &plain);
  XlsxParseSheetById(p, &plain, "rId1", &chartsheet);
  XlsxParseSheetChart(p, &plain, "rId1", "rId1");
}

OoxmlPackage* g_package = nullptr;  // global: a raise leaves it for the next input to free

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  KelTryFrame frame;
  delete g_package;
  g_package = nullptr;
  kel_try(frame) {
    OoxmlPackage* package = g_package = new OoxmlPackage();
    package->OpenMemory(data, uint32_t(size));
    Walk(package);
    Suspender body{uint32_t(size)};
    OoxmlParseMainPart(package, &body);
    for (int i = 0; i < 100000 && XmlParseIsSuspended(&body); i++) XmlResumeParse(&body);
    XmlEndParse(&body);
    for (int32_t n = 0; n < package->itemCount; n++) {
      const ZipItemInfo* item = package->Item(n);
      if (!item || !item->name[0]) continue;
      XmlElementHandler plain;
      package->ParsePart(item->name, &plain, 0);
      Suspender kept(uint32_t(n) * 2654435761u + uint32_t(size));
      package->ParsePart(item->name, &kept, 1);
      for (int i = 0; i < 100000 && XmlParseIsSuspended(&kept); i++) XmlResumeParse(&kept);
    }
  }
  KelTryFailed(&frame);  // a raise inside the input ends this input only
  delete g_package;
  g_package = nullptr;
  return 0;
}
