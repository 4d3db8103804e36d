#pragma once
// PDF objects: a small tagged record copied by value, with heap payloads.
//
// Ownership: a record owns its String, Name and Command payloads alone
// (copying duplicates them); Array, Dictionary and Stream payloads are shared
// and reference-counted. Adding to a container moves the record in (the
// caller must not free it afterwards). Every record that an NF lookup,
// PdfObjectCopy or PdfObjectFetch hands out is the caller's to free.
#include <cstdint>

#include "pdf/core/pdf_string.h"
#include "runtime/containers/byte_buffer.h"

class PdfStream;
struct PdfXrefTable;
struct PdfArray;
struct PdfDictionary;

enum class PdfObjectKind : int32_t {
  Boolean = 0,
  Integer = 1,
  Real = 2,
  String = 3,
  Name = 4,
  Null = 5,
  Array = 6,
  Dictionary = 7,
  Stream = 8,
  Reference = 9,
  Command = 10,
  Error = 11,
  EndOfInput = 12,
  None = 13,
};

struct PdfObjectRef {
  int32_t number;
  int32_t generation;
};

struct PdfObject {
  PdfObjectKind kind;
  union {
    int32_t boolean;
    int32_t integer;
    double real;
    PdfString* string;
    char* name;
    char* command;
    PdfArray* array;
    PdfDictionary* dict;
    PdfStream* stream;
    PdfObjectRef ref;
  };
};

// Arrays and dictionaries share this layout; entries are PdfObjects for an
// array, {key text, value} for a dictionary.
struct PdfContainer {
  PdfXrefTable* table;  // resolves references inside; null leaves them unresolved
  int32_t refs;
  ByteBuffer entries;
};
struct PdfArray : PdfContainer {};
struct PdfDictionary : PdfContainer {};

struct PdfDictEntry {
  char* key;
  PdfObject value;
};

void PdfObjectInitNone(PdfObject* obj);
void PdfObjectInitNull(PdfObject* obj);
void PdfObjectInitBool(PdfObject* obj, int32_t value);
void PdfObjectInitInt(PdfObject* obj, int32_t value);
void PdfObjectInitReal(PdfObject* obj, double value);
void PdfObjectInitError(PdfObject* obj);
void PdfObjectInitEndOfInput(PdfObject* obj);
void PdfObjectInitRef(PdfObject* obj, int32_t number, int32_t generation);
// Take over a heap text (MemNew / MemStrDup) or a string.
void PdfObjectInitName(PdfObject* obj, char* text);
void PdfObjectInitCommand(PdfObject* obj, char* text);
void PdfObjectInitString(PdfObject* obj, PdfString* string);
void PdfObjectInitArray(PdfObject* obj, PdfXrefTable* table);
void PdfObjectInitDict(PdfObject* obj, PdfXrefTable* table);
// The caller's reference to stream passes to the record.
void PdfObjectInitStream(PdfObject* obj, PdfStream* stream);

PdfObject* PdfObjectCopy(const PdfObject* src, PdfObject* dst);
// References are resolved through table (when not null); else a copy.
PdfObject* PdfObjectFetch(const PdfObject* src, PdfXrefTable* table, PdfObject* dst);
void PdfObjectFree(PdfObject* obj);
// Integer as double; any other kind's stored value read as a double.
double PdfObjectGetNumber(const PdfObject* obj);

inline bool PdfObjectIs(const PdfObject* obj, PdfObjectKind kind) { return obj->kind == kind; }
inline bool PdfObjectIsNumber(const PdfObject* obj) {
  return obj->kind == PdfObjectKind::Integer || obj->kind == PdfObjectKind::Real;
}
bool PdfObjectIsName(const PdfObject* obj, const char* text);
bool PdfObjectIsCommand(const PdfObject* obj, const char* text);
// The stream's dictionary for a Stream, else null.
PdfDictionary* PdfObjectStreamDict(const PdfObject* obj);

void PdfArrayInit(PdfContainer* array, PdfXrefTable* table);
int32_t PdfArrayLength(const PdfArray* a);
PdfObject* PdfArrayGet(const PdfArray* a, int32_t i, PdfObject* out);
PdfObject* PdfArrayGetNF(const PdfArray* a, int32_t i, PdfObject* out);
void PdfArrayAdd(PdfArray* a, PdfObject* obj);
void PdfArrayDestroy(PdfArray* a);

inline void PdfDictInit(PdfContainer* dict, PdfXrefTable* table) { PdfArrayInit(dict, table); }
int32_t PdfDictLength(const PdfDictionary* d);
PdfDictEntry* PdfDictFind(const PdfDictionary* d, const char* key);
PdfObject* PdfDictLookup(const PdfDictionary* d, const char* key, PdfObject* out);
PdfObject* PdfDictLookupNF(const PdfDictionary* d, const char* key, PdfObject* out);
int PdfDictIsType(const PdfDictionary* d, const char* text);
const char* PdfDictGetKey(const PdfDictionary* d, int32_t i);
PdfObject* PdfDictGetValNF(const PdfDictionary* d, int32_t i, PdfObject* out);
// Takes over key (heap text) and value. Keys are not checked for repeats.
void PdfDictAdd(PdfDictionary* d, char* key, PdfObject* value);
void PdfDictDestroy(PdfDictionary* d);
