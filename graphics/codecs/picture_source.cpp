/*
 * Opens a picture file and measures it by seeking to its end, keeping it in g_CurrentImageFile
 * until it is closed; a length that cannot be measured counts as 0.
 */
#include "graphics/codecs/picture_source.h"

#include "graphics/codecs/image_info.h"
#include "runtime/state/engine_state.h"

EngineFile* PictureFileOpen(const char* path, int32_t* size) {
  EngineFile* file = path ? EngineFileOpen(path, "rb") : nullptr;
  if (!file) {
    g_EngineStatus = kPictureUnreadable;
    return nullptr;
  }
  g_CurrentImageFile = file;
  int32_t length = 0;
  if (EngineFileSeek(file, 0, kSeekEnd) == 0) length = EngineFileTell(file);
  if (length < 0) length = 0;
  EngineFileSeek(file, 0, kSeekSet);
  *size = length;
  return file;
}

void PictureFileClose(EngineFile* file) {
  EngineFileClose(file);
  g_CurrentImageFile = nullptr;
}
