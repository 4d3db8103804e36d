#pragma once
// The file, memory and stream entries of the metafile player (WMF and EMF,
// plain or zlib-packed), and playing a metafile straight into a canvas.
#include <cstdint>

#include "graphics/bitmap/dib_image.h"
#include "graphics/codecs/image_info.h"
#include "runtime/base/geometry.h"
#include "runtime/io/engine_file.h"

class Canvas;
struct CompoundStream;
struct PictureEffects;

int MetafileInfoFile(EngineFile* file, int32_t size, ImageInfo* info);
int MetafileInfoMemory(const uint8_t* data, int32_t size, ImageInfo* info);
int MetafileInfoStream(CompoundStream* stream, int32_t start, int32_t size, ImageInfo* info);

DibImage* MetafileDecodeFile(const char* path, int32_t offset, int32_t targetWidth,
                             int32_t targetHeight, ColourKey* key);
DibImage* MetafileDecodeFileAt(EngineFile* file, int32_t size, int32_t offset, int32_t targetWidth,
                               int32_t targetHeight, ColourKey* key);
DibImage* MetafileDecodeMemory(const uint8_t* data, int32_t size, int32_t targetWidth,
                               int32_t targetHeight, ColourKey* key);
// MetafileDecodeMemory, telling sink of every text the picture draws.
struct MetafileTextSink;
DibImage* MetafileDecodeMemoryWithText(const uint8_t* data, int32_t size, int32_t targetWidth,
                                       int32_t targetHeight, ColourKey* key, const MetafileTextSink* sink);
DibImage* MetafileDecodeStream(CompoundStream* stream, int32_t size, int32_t start,
                               int32_t targetWidth, int32_t targetHeight, ColourKey* key);

// Plays the metafile into rect of the canvas's bitmap over what is already
// there, clipped to the bitmap; 1 when it played, 0 otherwise.
int MetafileDrawMemory(Canvas* canvas, const EngineRect* rect, const uint8_t* data, int32_t size,
                       int32_t type, const PictureEffects* effects);
int MetafileDrawStream(Canvas* canvas, const EngineRect* rect, CompoundStream* stream,
                       int32_t start, int32_t size);
