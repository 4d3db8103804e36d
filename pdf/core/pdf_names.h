/*
 * Keeps the spelling of PDF names and syntax keywords in one place as character arrays.
 * PDF_NAME_LIST is expanded with a macro that turns each pair into a constant, and code passes
 * those constants to dictionary lookups and name tests, which compare text. Names are written
 * without the leading slash, and case matters. To add a name, add one pair to the list.
 */
#pragma once
// The PDF names and keywords this layer reads, listed once. Each entry
// becomes a constant PdfName::X holding its text.
#define PDF_NAME_LIST(X)                                                                   \
  /* streams and filters */                                                               \
  X(Length, "Length") X(Filter, "Filter") X(FilterShort, "F") X(DecodeParms, "DecodeParms") \
  X(DecodeParmsShort, "DP") X(Predictor, "Predictor") X(Columns, "Columns")                \
  X(Colors, "Colors") X(BitsPerComponent, "BitsPerComponent") X(EarlyChange, "EarlyChange") \
  X(K, "K") X(EndOfLine, "EndOfLine") X(EncodedByteAlign, "EncodedByteAlign")             \
  X(Rows, "Rows") X(EndOfBlock, "EndOfBlock") X(BlackIs1, "BlackIs1")                      \
  X(Jbig2Globals, "JBIG2Globals")                                                          \
  /* trailer and encryption */                                                             \
  X(Size, "Size") X(Root, "Root") X(Prev, "Prev") X(Encrypt, "Encrypt") X(Id, "ID")        \
  X(Standard, "Standard") X(V, "V") X(R, "R") X(O, "O") X(U, "U") X(P, "P")               \
  /* catalog and pages */                                                                  \
  X(Type, "Type") X(Pages, "Pages") X(Page, "Page") X(Kids, "Kids") X(Count, "Count")      \
  X(MediaBox, "MediaBox") X(CropBox, "CropBox") X(BleedBox, "BleedBox")                    \
  X(TrimBox, "TrimBox") X(ArtBox, "ArtBox") X(Rotate, "Rotate")                            \
  X(LastModified, "LastModified") X(BoxColorInfo, "BoxColorInfo") X(Group, "Group")        \
  X(Metadata, "Metadata") X(PieceInfo, "PieceInfo") X(SeparationInfo, "SeparationInfo")    \
  X(Resources, "Resources") X(Annots, "Annots") X(Contents, "Contents") X(Dests, "Dests")  \
  X(Names, "Names") X(Uri, "URI") X(Base, "Base") X(StructTreeRoot, "StructTreeRoot")      \
  X(Outlines, "Outlines")                                                                  \
  /* links and actions */                                                                  \
  X(Subtype, "Subtype") X(Link, "Link") X(Rect, "Rect") X(Border, "Border") X(A, "A")     \
  X(S, "S") X(Dest, "Dest") X(D, "D") X(GoTo, "GoTo") X(GoToR, "GoToR") X(Launch, "Launch") \
  X(Unix, "Unix") X(Win, "Win") X(Annot, "Annot") X(Named, "Named") X(N, "N") X(Movie, "Movie") X(T, "T")                  \
  X(Annotation, "Annotation") X(Limits, "Limits") X(Fit, "Fit") X(FitH, "FitH")             \
  X(FitV, "FitV") X(FitR, "FitR") X(FitB, "FitB") X(FitBH, "FitBH") X(FitBV, "FitBV")       \
  X(Xyz, "XYZ")

namespace PdfName {
// The identifier and the text may differ, as in Xyz for "XYZ" or FilterShort for "F". Being
// inline, each constant is a single object shared by the sources that include this header.
#define PDF_NAME_CONSTANT(id, text) inline constexpr const char id[] = text;
// Identifiers must be unique here, but one constant can serve several roles: Uri is both an action
// type and the key of its address.
PDF_NAME_LIST(PDF_NAME_CONSTANT)
#undef PDF_NAME_CONSTANT
}  // namespace PdfName

// Keywords of the file syntax.
namespace PdfKeyword {
inline constexpr const char Obj[] = "obj";
// Closes an indirect reference such as 12 0 R. The same letter is also a dictionary key,
// PdfName::R.
inline constexpr const char Ref[] = "R";
inline constexpr const char Stream[] = "stream";
// Contains the stream keyword as its tail, so a plain text search for that one also hits here.
inline constexpr const char EndStream[] = "endstream";
inline constexpr const char Trailer[] = "trailer";
inline constexpr const char Xref[] = "xref";
// Likewise ends in xref; a search for the table keyword must tell the two apart.
inline constexpr const char StartXref[] = "startxref";
// Marks the start of inline image data, and has the same text as the key PdfName::Id.
inline constexpr const char InlineData[] = "ID";
inline constexpr const char ArrayOpen[] = "[";
inline constexpr const char ArrayClose[] = "]";
// Two characters long, unlike the array brackets, so one angle bracket alone is not enough to
// recognise it.
inline constexpr const char DictOpen[] = "<<";
inline constexpr const char DictClose[] = ">>";
}  // namespace PdfKeyword
