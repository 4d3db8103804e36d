#pragma once
// Where the tables of a TrueType face file lie: the directory of a single
// face or of a collection's member, read through the engine's file record.
// Readers of a face's own tables (its character coverage, the advances that
// measure runs) find them here.
#include <cstdint>

#include "runtime/io/engine_file.h"

// The place of one table inside the file.
struct FaceTable {
  uint32_t offset = 0;
  uint32_t length = 0;  // 0 when the face has no such table
};

// Tables a reader asks for by tag ("cmap" as 0x636D6170); the directory
// fills those it holds.
struct FaceTableQuery {
  uint32_t tag;
  FaceTable* table;
};

// Reads the directory of member index (0 for a file of one face) and fills
// the queried tables; false when the file is no TrueType face or has no
// such member. Tables the face lacks keep length 0.
bool FaceFileReadTables(EngineFile* file, int32_t index, const FaceTableQuery* queries, int32_t count);

// Reads n bytes at offset; false when the file ends first.
bool FaceFileReadAt(EngineFile* file, uint32_t offset, void* out, int32_t n);

constexpr uint32_t kFaceTagCmap = 0x636D6170;
constexpr uint32_t kFaceTagHead = 0x68656164;
constexpr uint32_t kFaceTagHhea = 0x68686561;
constexpr uint32_t kFaceTagHmtx = 0x686D7478;
