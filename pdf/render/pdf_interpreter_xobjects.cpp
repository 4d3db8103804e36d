// "Do" (image, form and PostScript XObjects) and "BI" inline images: the
// image dictionary checked and handed to the device with its colour map,
// forms run with their own resources, matrix and clip.
#include "pdf/render/pdf_interpreter_xobjects.h"

#include <cstring>

#include "pdf/core/pdf_filters.h"
#include "pdf/core/pdf_lexer.h"
#include "pdf/core/pdf_parser.h"
#include "pdf/core/pdf_stored_streams.h"
#include "pdf/core/pdf_alloc.h"
#include "pdf/render/pdf_color_space.h"
#include "pdf/render/pdf_content_interpreter.h"
#include "pdf/render/pdf_graphics_state.h"
#include "pdf/render/pdf_image_color_map.h"
#include "pdf/render/pdf_optional_content.h"
#include "pdf/render/pdf_output_device.h"
#include "pdf/render/pdf_path.h"
#include "runtime/memory/heap.h"
#include "runtime/state/engine_state.h"

namespace {

// One image adds at most this much to drawingWeight: a 20 by 30 image counts 600, a 2000 by 1000
// one counts 1000.
constexpr int32_t kMaxWeightPerImage = 1000;
constexpr int32_t kShownInPart = 16;
constexpr int32_t kMaxColourKeyEntries = 2 * kPdfMaxColorComponents;

// The entry under key, or under its abbreviation when absent (Null).
void LookupEither(PdfDictionary* dict, const char* key, const char* shortKey, PdfObject* out) {
  // The full key wins; the abbreviation is asked only when the first lookup gives Null. Whatever
  // ends up in out is the caller's to free.
  PdfDictLookup(dict, key, out);
  if (out->kind == PdfObjectKind::Null && shortKey) {
    PdfObjectFree(out);
    PdfDictLookup(dict, shortKey, out);
  }
}

// Accepts only an Integer object. On false, value is left unset, so callers return before they use
// it.
bool IntegerEntry(PdfDictionary* dict, const char* key, const char* shortKey, int32_t* value) {
  PdfObject v;
  LookupEither(dict, key, shortKey, &v);
  bool ok = v.kind == PdfObjectKind::Integer;
  if (ok) *value = v.integer;
  PdfObjectFree(&v);
  return ok;
}

// The image's colour space: a name is looked up among the resources first.
PdfColorSpace* ImageColorSpace(PdfContentInterpreter* in, PdfDictionary* dict) {
  PdfObject cs;
  LookupEither(dict, "ColorSpace", "CS", &cs);
  if (cs.kind == PdfObjectKind::Name) {
    PdfObject found;
    PdfResourcesLookupColorSpace(in->resources, cs.name, &found);
    // A name the resources do not define, such as DeviceRGB, goes on to the parser as it stands. A
    // definition replaces it: cs takes over found's contents, so found is freed only in the other
    // branch.
    if (found.kind != PdfObjectKind::Null) {
      PdfObjectFree(&cs);
      cs = found;
    } else {
      PdfObjectFree(&found);
    }
  }
  PdfColorSpace* space = PdfColorSpaceParse(&cs);
  PdfObjectFree(&cs);
  return space;
}

// Elements that are missing or not numbers leave their slot as the caller set it. A Matrix of [2 0
// 0 2] read over the identity gives 2 0 0 2 0 0, and an entry that is no array changes nothing.
void Numbers(PdfDictionary* dict, const char* key, double* out, int32_t n) {
  PdfObject array;
  PdfDictLookup(dict, key, &array);
  if (array.kind == PdfObjectKind::Array) {
    for (int32_t i = 0; i < n && i < PdfArrayLength(array.array); i++) {
      PdfObject e;
      PdfArrayGet(array.array, i, &e);
      if (PdfObjectIsNumber(&e)) out[i] = PdfObjectGetNumber(&e);
      PdfObjectFree(&e);
    }
  }
  PdfObjectFree(&array);
}

}  // namespace

// Checks run from the dictionary inwards, and an image that fails one is dropped without reaching
// the device. The stream stays the caller's on every return path.
void PdfInterpreterDoImage(PdfContentInterpreter* in, const PdfObject* reference, PdfStream* stream,
                           int32_t inlineImage) {
  PdfDictionary* dict = stream->Dictionary();
  if (!dict) return;
  int32_t width, height, bits;
  if (!IntegerEntry(dict, "Width", "W", &width) || !IntegerEntry(dict, "Height", "H", &height)) return;
  if (width < 1 || height < 1) return;
  PdfObject maskFlag;
  LookupEither(dict, "ImageMask", "IM", &maskFlag);
  bool mask = false;
  // An absent ImageMask means an ordinary image; an entry of another kind than Boolean drops the
  // image.
  if (maskFlag.kind == PdfObjectKind::Boolean) {
    mask = maskFlag.boolean != 0;
  } else if (maskFlag.kind != PdfObjectKind::Null) {
    PdfObjectFree(&maskFlag);
    return;
  }
  PdfObjectFree(&maskFlag);
  // A picture whose data cannot be decoded is left out, and the page says
  // it is shown in part; its samples would read as one flat colour.
  if (PdfStreamHasUndecodableFilter(dict)) {
    g_EngineStatus = kShownInPart;
    return;
  }
  // Read after the filter test, so a picture that has an undecodable filter and also lacks this
  // entry still sets the status above.
  if (!IntegerEntry(dict, "BitsPerComponent", "BPC", &bits)) return;
  PdfGraphicsState* state = in->state;
  if (mask) {
    if (bits != 1) return;
    PdfObject decode;
    LookupEither(dict, "Decode", "D", &decode);
    int32_t invert = 0;
    if (decode.kind == PdfObjectKind::Array) {
      PdfObject first;
      PdfArrayGet(decode.array, 0, &first);
      // Only the first element decides: [1 0] inverts the mask, while [0 1] or no Decode at all
      // leaves invert at 0.
      invert = first.kind == PdfObjectKind::Integer && first.integer == 1;
      PdfObjectFree(&first);
    } else if (decode.kind != PdfObjectKind::Null) {
      PdfObjectFree(&decode);
      return;
    }
    PdfObjectFree(&decode);
    in->device->DrawImageMask(state, reference, stream, width, height, invert, inlineImage);
  } else {
    PdfColorSpace* space = ImageColorSpace(in, dict);
    if (!space) return;
    PdfObject decode;
    LookupEither(dict, "Decode", "D", &decode);
    PdfImageColorMap map;
    PdfImageColorMapInit(&map, bits, &decode, space);
    // Freed before map.ok is tested, so that both outcomes release it once. The map itself is
    // freed on both paths too, even when its initialisation failed.
    PdfObjectFree(&decode);
    if (!map.ok) {
      PdfImageColorMapFree(&map);
      return;
    }
    // Colour keys: a minimum and a maximum per component, at most 16
    // values; further ones are not kept.
    int32_t keys[kMaxColourKeyEntries];
    int32_t keyCount = 0;
    PdfObject maskEntry;
    PdfDictLookup(dict, "Mask", &maskEntry);
    if (maskEntry.kind == PdfObjectKind::Array) {
      int32_t n = PdfArrayLength(maskEntry.array);
      for (int32_t i = 0; i < n && keyCount < kMaxColourKeyEntries; i++) {
        PdfObject e;
        PdfArrayGet(maskEntry.array, i, &e);
        if (e.kind == PdfObjectKind::Integer) keys[keyCount++] = e.integer;
        PdfObjectFree(&e);
      }
    }
    // The kind is noted before the object is freed, because the choice between keys and null in
    // the call below depends on it.
    bool hasKeys = maskEntry.kind == PdfObjectKind::Array;
    PdfObjectFree(&maskEntry);
    in->device->DrawImage(state, reference, stream, width, height, &map, hasKeys ? keys : nullptr, inlineImage);
    PdfImageColorMapFree(&map);
  }
  // Multiplied in 64 bits: 100000 by 100000 is 10000000000, which int32_t cannot hold. The cap is
  // applied before narrowing, and images dropped earlier add no weight.
  int64_t weight = int64_t(width) * height;
  in->drawingWeight += int32_t(weight < kMaxWeightPerImage ? weight : kMaxWeightPerImage);
}

// Pushes a resource level and a graphics state, runs the form's content, then undoes each step, so
// that the interpreter is left as it was found. A return between the first change to in and the
// last restore would leave the caller with the form's state.
void PdfInterpreterDrawForm(PdfContentInterpreter* in, const PdfObject* form, const PdfDictionary* resources,
                            const double matrix[6], const double box[4]) {
  // Forms that draw themselves, directly or through others, stop here.
  if (in->formDepth >= kPdfMaxFormDepth) return;
  auto* level = static_cast<PdfResources*>(MemNew(sizeof(PdfResources)));
  if (!level) return;
  PdfResources* enclosing = in->resources;
  // The enclosing resources are handed over along with the form's own, which may be null when the
  // form has no Resources dictionary.
  PdfResourcesInit(level, in->xref, resources, enclosing);
  in->resources = level;
  // The device and the interpreter push together here and pop together below, which keeps their
  // two stacks level. The device is given the outer state on the save and the same state again on
  // the final restore.
  in->device->SaveState(in->state);
  in->state = PdfGraphicsStateSave(in->state);
  // The matrix comes before the clip because the box is given in the form's own coordinates. Both
  // act on the state just saved, so the final restore undoes them.
  PdfGraphicsStateConcatCtm(in->state, matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
  if (box) PdfInterpreterClipToBox(in, box);
  in->formDepth++;
  // Each form runs with its own count of dropped saves, starting at 0, and its own base state. The
  // outer values are held in locals, so nested forms put them back in the reverse order.
  const int32_t outerDropped = in->droppedSaves;
  PdfGraphicsState* outerBase = in->formBase;
  PdfGraphicsState* base = in->state;
  in->droppedSaves = 0;
  in->formBase = base;
  double outerCtm[6];
  for (int32_t i = 0; i < 6; ++i) {
    // While the content runs, baseCtm is the matrix in force after the form's own was applied:
    // under an outer scale of 2, a form scale of 3 gives 6.
    outerCtm[i] = in->baseCtm[i];
    in->baseCtm[i] = base->ctm[i];
  }
  PdfContentInterpreterDisplay(in, form, 0);
  // Undoes saves the content left open: "q q Q" leaves one, so the loop runs once. These saves are
  // taken off saveDepth as they are popped. The test of saved stops the loop at the end of the
  // chain.
  while (in->state != base && in->state->saved) {
    --in->saveDepth;
    in->state = PdfGraphicsStateRestore(in->state);
    in->device->RestoreState(in->state);
  }
  in->droppedSaves = outerDropped;
  in->formBase = outerBase;
  for (int32_t i = 0; i < 6; ++i) in->baseCtm[i] = outerCtm[i];
  in->formDepth--;
  // Pops the level this function pushed itself. That push was not counted in saveDepth, so the
  // count is not lowered here.
  in->state = PdfGraphicsStateRestore(in->state);
  in->device->RestoreState(in->state);
  // Put back before level is destroyed, so that in->resources does not point at freed memory.
  in->resources = enclosing;
  PdfResourcesDestroy(level);
  MemFree(level);
}

// A form whose BBox is not an array is not drawn. Matrix is optional and defaults to the identity.
void PdfInterpreterDoForm(PdfContentInterpreter* in, const PdfObject* form) {
  PdfDictionary* dict = form->stream->Dictionary();
  if (!dict) return;
  PdfObject bbox;
  PdfDictLookup(dict, "BBox", &bbox);
  bool hasBox = bbox.kind == PdfObjectKind::Array;
  PdfObjectFree(&bbox);
  if (!hasBox) return;
  double box[4] = {0, 0, 0, 0};
  Numbers(dict, "BBox", box, 4);
  double matrix[6] = {1, 0, 0, 1, 0, 0};
  Numbers(dict, "Matrix", matrix, 6);
  PdfObject resources;
  PdfDictLookup(dict, "Resources", &resources);
  PdfInterpreterDrawForm(in, form, resources.kind == PdfObjectKind::Dictionary ? resources.dict : nullptr, matrix,
                         box);
  // Freed only after drawing, since the form's resource level is built on resources.dict.
  PdfObjectFree(&resources);
}

// Looks the name up in the current resources and dispatches on Subtype. An unknown name, an object
// that is no stream or another subtype draws nothing.
void PdfInterpreterOpDo(PdfContentInterpreter* in, const char* name) {
  PdfObject xobject;
  if (!PdfResourcesLookupXObject(in->resources, name, &xobject)) return;
  if (xobject.kind != PdfObjectKind::Stream) {
    PdfObjectFree(&xobject);
    return;
  }
  PdfDictionary* dict = xobject.stream->Dictionary();
  PdfObject subtype;
  // Set to Null first, so that the kind test and the free below also hold when the stream has no
  // dictionary.
  PdfObjectInitNull(&subtype);
  if (dict) PdfDictLookup(dict, "Subtype", &subtype);
  // Images and forms in groups the default configuration turns off are not drawn.
  if (subtype.kind == PdfObjectKind::Name && !PdfOptionalContentHides(in->xref, dict)) {
    if (std::strcmp(subtype.name, "Image") == 0) {
      // A second lookup fetches the entry unresolved, to go to the device beside the resolved
      // stream.
      PdfObject reference;
      PdfResourcesLookupXObjectNF(in->resources, name, &reference);
      PdfInterpreterDoImage(in, &reference, xobject.stream, 0);
      PdfObjectFree(&reference);
    } else if (std::strcmp(subtype.name, "Form") == 0) {
      PdfInterpreterDoForm(in, &xobject);
    } else if (std::strcmp(subtype.name, "PS") == 0) {
      PdfObject level1;
      PdfDictLookup(dict, "Level1", &level1);
      in->device->DrawPostScriptXObject(xobject.stream,
                                        level1.kind == PdfObjectKind::Stream ? level1.stream : nullptr);
      // Freed after the device call, because level1.stream belongs to this object.
      PdfObjectFree(&level1);
    }
  }
  PdfObjectFree(&subtype);
  PdfObjectFree(&xobject);
}

// Reads key and value pairs up to "ID", then wraps the lexer's current stream as the image data
// and adds the filters the dictionary names. The caller destroys the stream it gets. Null comes
// back when the input ends first or there is no current stream.
PdfStream* PdfInterpreterInlineImage(PdfContentInterpreter* in) {
  PdfObject dict;
  PdfObjectInitDict(&dict, in->xref);
  for (;;) {
    PdfObject key;
    PdfParserGetObject(in->parser, &key);
    if (key.kind == PdfObjectKind::EndOfInput) {
      PdfObjectFree(&dict);
      return nullptr;
    }
    if (key.kind == PdfObjectKind::Command && std::strcmp(key.command, "ID") == 0) {
      PdfObjectFree(&key);
      break;
    }
    // A stray token is dropped alone, so reading picks up again at the next name.
    if (key.kind != PdfObjectKind::Name) {
      PdfObjectFree(&key);
      continue;
    }
    PdfObject value;
    PdfParserGetObject(in->parser, &value);
    if (value.kind == PdfObjectKind::EndOfInput) {
      PdfObjectFree(&key);
      PdfObjectFree(&dict);
      return nullptr;
    }
    // An unreadable value ends the dictionary as "ID" would, and the pairs read so far still
    // count.
    if (value.kind == PdfObjectKind::Error) {
      PdfObjectFree(&key);
      PdfObjectFree(&value);
      break;
    }
    char* keyText = key.name;  // taken over by the dictionary
    PdfDictAdd(dict.dict, keyText, &value);
  }
  PdfStream* data = PdfLexerCurrentStream(in->parser->lexer);
  if (!data) {
    PdfObjectFree(&dict);
    return nullptr;
  }
  // The pointer is read out before dict is handed to the data stream, since the filters are looked
  // up through it afterwards.
  PdfDictionary* filters = dict.dict;
  PdfStream* base = PdfNew<PdfInlineDataStream>(data, &dict);
  if (!base) return nullptr;
  return PdfStreamAddFilters(base, filters);
}

// Even with skip set, the stream is built and read through "EI", so that the image bytes are not
// parsed as operators.
void PdfInterpreterOpBeginImage(PdfContentInterpreter* in, int32_t skip) {
  PdfStream* stream = PdfInterpreterInlineImage(in);
  if (!stream) return;
  if (!skip) PdfInterpreterDoImage(in, nullptr, stream, 1);
  // The rest of the data, through "EI".
  PdfStream* raw = stream->StoredSource();
  int32_t previous = raw->ReadByte();
  int32_t current = previous < 0 ? -1 : raw->ReadByte();
  while (current >= 0 && !(previous == 'E' && current == 'I')) {
    previous = current;
    current = raw->ReadByte();
  }
  // Destroyed last, because raw was obtained from this stream and is read until here.
  stream->Destroy(1);
}
