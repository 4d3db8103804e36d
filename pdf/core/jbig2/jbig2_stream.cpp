#include "pdf/core/jbig2/jbig2_stream.h"

#include "pdf/core/jbig2/jbig2_decoder.h"
#include "pdf/core/jbig2/jbig2_input.h"
#include "pdf/core/pdf_alloc.h"

namespace {

// The decoders read the PDF stream below through this.
class StreamInput : public Jbig2Input {
 public:
  explicit StreamInput(PdfStream* stream) : stream_(stream) {}

 protected:
  int Fetch() override { return stream_->ReadByte(); }

 private:
  PdfStream* stream_;
};

}  // namespace

PdfJbig2Stream::PdfJbig2Stream(PdfStream* source, PdfObject* globals) : PdfFilterStream(source) {
  decoder_ = new PdfJbig2Decoder;
  if (globals->kind == PdfObjectKind::Stream && globals->stream && decoder_) {
    PdfStream* g = globals->stream;
    g->Reset();
    StreamInput input(g);
    decoder_->ReadGlobals(&input);
    g->Close();
  }
  PdfObjectFree(globals);
}

void PdfJbig2Stream::Destroy(int32_t flags) {
  delete decoder_;
  decoder_ = nullptr;
  out_ = end_ = nullptr;
  PdfFilterStream::Destroy(flags);
}

void PdfJbig2Stream::Reset() {
  out_ = end_ = nullptr;
  if (!decoder_) return;
  source_->Reset();
  StreamInput input(source_);
  decoder_->ReadPage(&input);
  const PdfJbig2Bitmap* page = decoder_->Page();
  if (page && page->data) {
    out_ = page->data;
    end_ = page->data + size_t(page->lineBytes) * size_t(page->height);
  }
}

int32_t PdfJbig2Stream::ReadBlock(uint8_t* out, int32_t n) {
  const int64_t left = end_ - out_;
  const int32_t got = n < left ? (n > 0 ? n : 0) : int32_t(left);
  for (int32_t i = 0; i < got; i++) out[i] = uint8_t(out_[i] ^ 0xFF);
  out_ += got;
  return got;
}

PdfStream* PdfJbig2StreamCreate(PdfStream* source, PdfObject* globals) {
  PdfStream* stream = PdfNew<PdfJbig2Stream>(source, globals);
  if (!stream) PdfObjectFree(globals);
  return stream;
}
