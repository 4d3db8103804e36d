#pragma once
// Helpers of the decoder tests: bit strings, decoding whole, corpus streams
// by filter name, and pictures written out for inspection.
#include <png.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pdf/core/pdf_document.h"
#include "pdf/core/pdf_names.h"
#include "pdf_test_support.h"
#include "support/pdf_corpus.h"

// Packs a text of '0' and '1' (other characters ignored) into bytes, most
// significant bit first, the last byte padded with 0 bits.
inline std::string Bits(const std::string& text) {
  std::string out;
  int n = 0;
  unsigned byte = 0;
  for (char c : text) {
    if (c != '0' && c != '1') continue;
    byte = byte << 1 | unsigned(c - '0');
    if (++n == 8) {
      out += char(byte);
      n = 0;
      byte = 0;
    }
  }
  if (n) out += char(byte << (8 - n));
  return out;
}

// Reads s from its start and destroys it.
inline std::string DecodeAll(PdfStream* s, size_t limit = 1 << 28) {
  std::string out = ReadStream(s, limit);
  s->Destroy(1);
  return out;
}

// True when the stream object's "Filter" is the name, or an array whose
// last element is it.
inline bool StreamFilterIs(PdfStream* stream, const char* filter) {
  PdfDictionary* dict = stream->Dictionary();
  if (!dict) return false;
  PdfObject f;
  PdfDictLookup(dict, PdfName::Filter, &f);
  bool match = false;
  if (f.kind == PdfObjectKind::Name) {
    match = std::string(f.name) == filter;
  } else if (f.kind == PdfObjectKind::Array && PdfArrayLength(f.array) > 0) {
    PdfObject last;
    PdfArrayGet(f.array, PdfArrayLength(f.array) - 1, &last);
    match = last.kind == PdfObjectKind::Name && std::string(last.name) == filter;
    PdfObjectFree(&last);
  }
  PdfObjectFree(&f);
  return match;
}

inline int32_t DictInt(PdfStream* stream, const char* key) {
  PdfObject v;
  PdfDictLookup(stream->Dictionary(), key, &v);
  int32_t out = v.kind == PdfObjectKind::Integer ? v.integer : -1;
  PdfObjectFree(&v);
  return out;
}

// Calls each(object number, stream) for every stream of the corpus file
// whose last filter is the given one. False when the file did not open.
inline bool ForEachCorpusStream(const std::string& path, const char* filter,
                                const std::function<void(int32_t, PdfStream*)>& each) {
  PdfDocument doc;
  EngineString name;
  StrFromCString(&name, path.c_str());
  PdfDocumentInit(&doc, name);
  PdfString* pw = PdfStringNewCString("");
  PdfDocumentOpen(&doc, pw, pw);
  PdfStringFree(pw);
  bool ok = doc.xref && doc.xref->ok;
  for (int32_t n = 0; ok && n < doc.xref->size; n++) {
    const PdfXrefEntry& e = doc.xref->entries[n];
    if (e.offset < 0) continue;
    PdfObject obj;
    PdfXrefFetch(doc.xref, n, e.generation, &obj);
    if (obj.kind == PdfObjectKind::Stream && StreamFilterIs(obj.stream, filter))
      each(n, obj.stream);
    PdfObjectFree(&obj);
  }
  PdfDocumentCloseFile(&doc);
  return ok;
}

// Writes 8-bit grey (components 1), RGB (3) or CMYK shown as RGB (4) samples
// as a PNG, so that decoded pictures can be looked at.
inline bool WriteSamplesPng(const std::string& path, const uint8_t* samples, int width, int height,
                            int components) {
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  for (size_t i = 0; i < size_t(width) * height; i++) {
    const uint8_t* p = samples + i * components;
    for (int c = 0; c < 3; c++) {
      if (components == 1) rgb[i * 3 + c] = p[0];
      else if (components == 3) rgb[i * 3 + c] = p[c];
      else rgb[i * 3 + c] = uint8_t((255 - p[c]) * (255 - p[3]) / 255);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(width);
  image.height = uint32_t(height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}
