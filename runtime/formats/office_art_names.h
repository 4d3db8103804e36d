#pragma once
// The Office Art vocabulary that the .doc, .xls and .ppt readers share (and
// the .pptx reader by property id, through the slide model's decoders): the
// record types of a drawing, the signatures of its pictures, and the shape
// property ids, each listed once. The readers stay apart; only the names are
// shared. Each entry X(Name, value) becomes the constant OfficeArt::kName.
#include <cstdint>

// Record types: the containers and atoms of a drawing group and a drawing.
#define PL_OFFICE_ART_RECORDS(X)                                              \
  X(DggContainer, 0xF000)    /* drawing group */                              \
  X(BStoreContainer, 0xF001) /* picture store */                              \
  X(DgContainer, 0xF002)     /* one drawing */                                \
  X(SpgrContainer, 0xF003)   /* a group of shapes */                          \
  X(SpContainer, 0xF004)     /* one shape */                                  \
  X(SolverContainer, 0xF005) /* connector rules */                            \
  X(FdggBlock, 0xF006)       /* shape id clusters */                          \
  X(Fbse, 0xF007)            /* one picture store entry */                    \
  X(Fdg, 0xF008)             /* drawing id and shape count */                 \
  X(Fsp, 0xF00A)             /* shape type, id and flags */                   \
  X(Fopt, 0xF00B)            /* shape properties */                           \
  X(ClientTextbox, 0xF00D)   /* the host's text of a shape */                 \
  X(ChildAnchor, 0xF00F)     /* position inside a group */                    \
  X(ClientAnchor, 0xF010)    /* position in the host document */              \
  X(ClientData, 0xF011)      /* the host's data of a shape */                 \
  X(ConnectorRule, 0xF012)                                                    \
  X(BlipFirst, 0xF018)       /* picture records: this type ... */             \
  X(BlipLast, 0xF117)        /* ... to this one */                            \
  X(DrawingSelection, 0xF119)

// Picture signatures: the record instance of a picture record and its store
// entry; one more than the signature marks a picture with a second id.
#define PL_OFFICE_ART_BLIP_SIGNATURES(X) \
  X(BlipWmf, 0x216)                      \
  X(BlipEmf, 0x3D4)                      \
  X(BlipJpeg, 0x46A)                     \
  X(BlipPict, 0x542)                     \
  X(BlipPng, 0x6E0)                      \
  X(BlipDib, 0x7A8)

// Shape property ids (bits 0-13 of a property entry), ascending. Ids come in
// groups of 64 whose last id holds the group's booleans; a boolean's use
// flag is 16 bits above it.
#define PL_OFFICE_ART_PROPERTIES(X)                                             \
  /* transform */                                                              \
  X(Rotation, 4) /* 16.16 degrees */                                           \
  X(ProtectionBooleans, 127)                                                   \
  /* text */                                                                   \
  X(TextId, 128)                                                               \
  X(TextLeft, 129) /* insets in EMU */                                         \
  X(TextTop, 130)                                                              \
  X(TextRight, 131)                                                            \
  X(TextBottom, 132)                                                           \
  X(WrapText, 133)                                                             \
  X(AnchorText, 135)                                                           \
  X(TextFlow, 136)                                                             \
  X(FontRotation, 137)                                                         \
  X(TextBooleans, 191)                                                         \
  /* geometry text (WordArt) */                                                \
  X(GeoTextUnicode, 192)                                                       \
  X(GeoTextAlign, 194)                                                         \
  X(GeoTextSize, 195)                                                          \
  X(GeoTextFont, 197)                                                          \
  X(GeoTextBold, 250) /* single booleans of the group, kept apart */           \
  X(GeoTextItalic, 251)                                                        \
  X(GeoTextUnderline, 252)                                                     \
  X(GeoTextBooleans, 255)                                                      \
  /* picture */                                                                \
  X(CropFromTop, 256) /* 16.16 fractions */                                    \
  X(CropFromBottom, 257)                                                       \
  X(CropFromLeft, 258)                                                         \
  X(CropFromRight, 259)                                                        \
  X(PictureBlip, 260) /* 1-based picture store index */                        \
  X(PictureName, 261)                                                          \
  X(PictureFlags, 262)                                                         \
  X(PictureTransparent, 263)                                                   \
  X(PictureContrast, 264)                                                      \
  X(PictureBrightness, 265)                                                    \
  X(BlipBooleans, 319)                                                         \
  /* geometry */                                                               \
  X(GeoLeft, 320)                                                              \
  X(GeoTop, 321)                                                               \
  X(GeoRight, 322)                                                             \
  X(GeoBottom, 323)                                                            \
  X(ShapePath, 324) /* how vertices join without segment information */      \
  X(Vertices, 325)                                                             \
  X(SegmentInfo, 326)                                                          \
  X(AdjustValue1, 327)                                                         \
  X(AdjustValue2, 328)                                                         \
  X(AdjustValue3, 329)                                                         \
  X(AdjustValue4, 330)                                                         \
  X(AdjustValue5, 331)                                                         \
  X(AdjustValue6, 332)                                                         \
  X(AdjustValue7, 333)                                                         \
  X(AdjustValue8, 334)                                                         \
  X(AdjustValue9, 335)                                                         \
  X(AdjustValue10, 336)                                                        \
  X(ConnectionSites, 344)                                                      \
  X(GeometryBooleans, 383)                                                     \
  /* fill */                                                                   \
  X(FillType, 384)                                                             \
  X(FillColor, 385)                                                            \
  X(FillOpacity, 386) /* 16.16 */                                              \
  X(FillBackColor, 387)                                                        \
  X(FillBackOpacity, 388)                                                      \
  X(FillBlip, 390)                                                             \
  X(FillWidth, 393)                                                            \
  X(FillHeight, 394)                                                           \
  X(FillAngle, 395)                                                            \
  X(FillFocus, 396)                                                            \
  X(FillToLeft, 397)                                                           \
  X(FillToTop, 398)                                                            \
  X(FillToRight, 399)                                                          \
  X(FillToBottom, 400)                                                         \
  X(FillBooleans, 447)                                                         \
  /* line */                                                                   \
  X(LineColor, 448)                                                            \
  X(LineOpacity, 449)                                                          \
  X(LineBackColor, 450)                                                        \
  X(LineType, 452)                                                             \
  X(LineFillBlip, 453)                                                         \
  X(LineWidth, 459) /* EMU */                                                  \
  X(LineMiterLimit, 460)                                                       \
  X(LineStyle, 461) /* compound lines */                                       \
  X(LineDashing, 462)                                                          \
  X(LineStartArrowhead, 464)                                                   \
  X(LineEndArrowhead, 465)                                                     \
  X(LineStartArrowWidth, 466)                                                  \
  X(LineStartArrowLength, 467)                                                 \
  X(LineEndArrowWidth, 468)                                                    \
  X(LineEndArrowLength, 469)                                                   \
  X(LineJoinStyle, 470)                                                        \
  X(LineEndCapStyle, 471)                                                      \
  X(LineBooleans, 511)                                                         \
  /* shadow */                                                                 \
  X(ShadowType, 512)                                                           \
  X(ShadowColor, 513)                                                          \
  X(ShadowHighlight, 514)                                                      \
  X(ShadowOpacity, 516)                                                        \
  X(ShadowOffsetX, 517) /* EMU */                                              \
  X(ShadowOffsetY, 518)                                                        \
  X(ShadowSecondOffsetX, 519)                                                  \
  X(ShadowSecondOffsetY, 520)                                                  \
  X(ShadowScaleXToX, 521)                                                      \
  X(ShadowScaleYToX, 522)                                                      \
  X(ShadowScaleXToY, 523)                                                      \
  X(ShadowScaleYToY, 524)                                                      \
  X(ShadowPerspectiveX, 525)                                                   \
  X(ShadowPerspectiveY, 526)                                                   \
  X(ShadowWeight, 527)                                                         \
  X(ShadowOriginX, 528)                                                        \
  X(ShadowOriginY, 529)                                                        \
  X(ShadowBooleans, 575)                                                       \
  X(PerspectiveBooleans, 639)                                                  \
  X(ThreeDObjectBooleans, 703)                                                 \
  X(ThreeDStyleBooleans, 767)                                                  \
  /* shape */                                                                  \
  X(MasterShape, 769)                                                          \
  X(ShapeBooleans, 831)                                                        \
  X(CalloutBooleans, 895)                                                      \
  /* group shape */                                                            \
  X(ShapeName, 896)                                                            \
  X(WrapDistanceLeft, 900) /* EMU */                                           \
  X(WrapDistanceTop, 901)                                                      \
  X(WrapDistanceRight, 902)                                                    \
  X(WrapDistanceBottom, 903)                                                   \
  X(WrapPolygonVertices, 904)                                                  \
  X(GroupShapeBooleans, 959)

namespace OfficeArt {

#define PL_OFFICE_ART_CONSTANT(name, value) k##name = value,
enum Record : uint16_t { PL_OFFICE_ART_RECORDS(PL_OFFICE_ART_CONSTANT) };
enum BlipSignature : uint16_t { PL_OFFICE_ART_BLIP_SIGNATURES(PL_OFFICE_ART_CONSTANT) };
enum Property : uint16_t { PL_OFFICE_ART_PROPERTIES(PL_OFFICE_ART_CONSTANT) };
#undef PL_OFFICE_ART_CONSTANT

// Property entries: the id in the low 14 bits, then the picture-id flag and
// the complex-data flag.
constexpr uint16_t kPropertyIdMask = 0x3FFF;
constexpr uint16_t kPropertyBlipFlag = 0x4000;
constexpr uint16_t kPropertyComplexFlag = 0x8000;

// Booleans the readers test (bits of FillBooleans, LineBooleans and
// ShadowBooleans) and the use flag that says a boolean is given.
constexpr uint32_t kFilled = 0x10;
constexpr uint32_t kLine = 0x08;
constexpr uint32_t kShadow = 0x02;
constexpr int32_t kUseFlagShift = 16;

constexpr bool IsBlipRecord(uint32_t type) { return type >= kBlipFirst && type <= kBlipLast; }

namespace detail {
#define PL_OFFICE_ART_VALUE(name, value) value,
constexpr uint16_t kPropertyIds[] = {PL_OFFICE_ART_PROPERTIES(PL_OFFICE_ART_VALUE)};
#undef PL_OFFICE_ART_VALUE
constexpr bool StrictlyAscending(const uint16_t* ids, int count) {
  for (int i = 1; i < count; i++)
    if (ids[i] <= ids[i - 1]) return false;
  return true;
}
// Ascending ids catch an id given twice.
static_assert(StrictlyAscending(kPropertyIds, sizeof kPropertyIds / sizeof kPropertyIds[0]),
              "Office Art property ids are listed in ascending order, each once");
}  // namespace detail

}  // namespace OfficeArt
