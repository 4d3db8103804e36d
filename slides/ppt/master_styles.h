#pragma once
// Document-wide text information read before any slide: the font names of
// the Environment, its default language, the master text styles per text
// type and indent level, and the "___PPT9" bullet extensions.
#include <cstdint>

#include "slides/ppt/reader_context.h"

// Fails unless the Environment holds a FontCollection with a FontEntityAtom.
bool PptReadEnvironment(PptReaderContext* ctx);
// The defaults, then the last main master's TextMasterStyleAtoms.
bool PptReadMasterStyles(PptReaderContext* ctx);
void PptMasterStyleDefaults(PptStyleTables* tables, int32_t textType);
void PptReadCharException(PptCharLevel* level, PptStream* s);
void PptReadParaException(PptParaLevel* level, PptStream* s, bool firstLevel);
void PptReadPpt9Extension(PptReaderContext* ctx);
// The stream at a ProgBinaryTag's first child: true when it is the
// "___PPT9" tag (the stream is then at the data blob's body).
bool PptIsPpt9Tag(PptStream* s, const PptRecordHeader& tag, PptRecordHeader* blob);
// The font list entry's name, or null past the list.
const EngineString* PptFontName(const PptReaderContext* ctx, int32_t index);
