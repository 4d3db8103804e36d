#pragma once
// minizip file-function tables of our own: one over an open engine file, one
// over a memory block. The archive never reaches the C library's files.
#include <minizip/ioapi.h>

#include <cstdint>

struct EngineFile;

struct ZipMemorySource {
  const uint8_t* data;
  uint64_t length;
  uint64_t position;
};

// opaque is the EngineFile; closing leaves the file open (its owner closes it).
void ZipFillEngineFileFunctions(zlib_filefunc64_def* table, EngineFile* file);
// opaque is the ZipMemorySource, which must outlive the archive.
void ZipFillMemoryFunctions(zlib_filefunc64_def* table, ZipMemorySource* source);
