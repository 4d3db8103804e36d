#include "platform/gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <map>
#include <mutex>

namespace plat {

struct Font {
  FT_Face face = nullptr;
  int32_t pixelSize = 0;
  int32_t ascent = 0;
  int32_t lineHeight = 0;
  bool bold = false;
  std::mutex mutex;  // a face is not to be used by two threads at once
  ~Font() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

constexpr int32_t kBoldStrength = 48;  // 26.6 units: three quarters of a pixel

struct Library {
  FT_Library lib = nullptr;
  std::string path;
  std::mutex mutex;
  Library() { FT_Init_FreeType(&lib); }
  ~Library() {
    if (lib) FT_Done_FreeType(lib);
  }
};

Library& Lib() {
  static Library* l = new Library;  // outlives every font, static ones included
  return *l;
}

FontHandle Make(int32_t height, int32_t weight) {
  Library& l = Lib();
  auto font = std::make_shared<Font>();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (!l.lib || l.path.empty() || FT_New_Face(l.lib, l.path.c_str(), 0, &font->face) != 0) {
    font->face = nullptr;
    font->lineHeight = kSystemFontHeight;
    return font;
  }
  FT_Size_RequestRec req{};
  req.type = height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
  int32_t h = height == 0 ? kSystemFontHeight : (height < 0 ? -height : height);
  req.height = h * 64;
  if (FT_Request_Size(font->face, &req) != 0) FT_Set_Pixel_Sizes(font->face, 0, FT_UInt(h));
  font->pixelSize = h;
  font->ascent = int32_t(font->face->size->metrics.ascender >> 6);
  font->lineHeight = int32_t((font->face->size->metrics.ascender - font->face->size->metrics.descender) >> 6);
  if (font->lineHeight <= 0) font->lineHeight = h;
  font->bold = weight >= kWeightBold;
  return font;
}

// Loads the glyph of one character into the face's slot, emboldened for bold
// fonts; false when the face has none.
bool LoadGlyph(const Font* f, uint32_t ch) {
  FT_UInt index = FT_Get_Char_Index(f->face, ch);
  if (FT_Load_Glyph(f->face, index, FT_LOAD_DEFAULT) != 0) return false;
  if (f->bold && f->face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_EmboldenXY(&f->face->glyph->outline, kBoldStrength, 0);
  return true;
}

int32_t Advance(const Font* f) {
  return int32_t((f->face->glyph->advance.x + (f->bold ? kBoldStrength : 0) + 32) >> 6);
}

template <typename Fn>
void ForEachChar(const Text& text, Fn fn) {
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    fn(c);
  }
}

}  // namespace

void SetUiFontFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(Lib().mutex);
  Lib().path = path;
}

FontHandle CreateFont(int32_t height, int32_t weight, const Text&) {
  FontHandle f = Make(height, weight);
  return f->face ? f : nullptr;
}

FontHandle SystemFont() {
  static FontHandle f = Make(kSystemFontHeight, 400);
  return f;
}

int32_t FontLineHeight(const Font* font) { return font ? font->lineHeight : kSystemFontHeight; }

int32_t TextWidth(const Font* font, const Text& text) {
  if (!font || !font->face) return 0;
  std::lock_guard<std::mutex> lock(const_cast<Font*>(font)->mutex);
  int32_t w = 0;
  ForEachChar(text, [&](uint32_t c) {
    if (LoadGlyph(font, c)) w += Advance(font);
  });
  return w;
}

void DrawTextRun(const Font* font, Surface* target, int32_t x, int32_t y, const Text& text,
                 Colour colour, const Rect& clip) {
  if (!font || !font->face || !target) return;
  Rect box = Intersect(clip, target->Bounds());
  if (box.Empty()) return;
  std::lock_guard<std::mutex> lock(const_cast<Font*>(font)->mutex);
  int32_t penX = x;
  int32_t baseline = y + font->ascent;
  ForEachChar(text, [&](uint32_t c) {
    if (!LoadGlyph(font, c)) return;
    FT_GlyphSlot g = font->face->glyph;
    if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = g->bitmap;
      int32_t gx = penX + g->bitmap_left, gy = baseline - g->bitmap_top;
      for (uint32_t row = 0; row < bm.rows; ++row) {
        int32_t py = gy + int32_t(row);
        if (py < box.top || py >= box.bottom) continue;
        const uint8_t* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
        for (uint32_t col = 0; col < bm.width; ++col) {
          int32_t px = gx + int32_t(col);
          if (px < box.left || px >= box.right || src[col] == 0) continue;
          uint32_t a = src[col];
          Colour& d = target->At(px, py);
          auto mix = [a](uint32_t s, uint32_t t) { return (s * a + t * (255 - a) + 127) / 255; };
          d = Rgb(mix(Red(colour), Red(d)), mix(Green(colour), Green(d)), mix(Blue(colour), Blue(d)));
        }
      }
    }
    penX += Advance(font);
  });
}

}  // namespace plat
