// Font records by name: the order of names, the lookup's fallbacks, and
// the font table's find-or-add with names longer than a record holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/engine/font_catalogue.h"

namespace {

// The result points into the caller's string and is valid only as long as that string lives.
const uint16_t* U(const char16_t* s) { return reinterpret_cast<const uint16_t*>(s); }

// Lays the records end to end, kFontRecordSize bytes apart, so record i starts at i *
// kFontRecordSize. A length of -1 takes the name up to its terminator.
std::vector<uint8_t> Records(std::initializer_list<const char16_t*> names) {
  std::vector<uint8_t> bytes(names.size() * kFontRecordSize);
  size_t i = 0;
  for (const char16_t* name : names) {
    FontRecordSetName(bytes.data() + i * kFontRecordSize, U(name), -1);
    bytes[i * kFontRecordSize] = uint8_t(i + 1);  // tells records apart
    i++;
  }
  return bytes;
}

// Units are stored low byte first and joined byte by byte, so the record needs no alignment: 0x41,
// 0x00 gives u'A'.
std::u16string NameOf(const uint8_t* record) {
  std::u16string s;
  for (int32_t i = 0; i < FontRecordNameLength(record); i++) {
    const uint8_t* p = record + kFontRecordNameOffset + 2 * i;
    s += char16_t(p[0] | p[1] << 8);
  }
  return s;
}

TEST(DocFontsTest, NamesSortWithEmptyAndVerticalFacesLast) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int order;
  } cases[] = {
      {u"Arial", u"Batang", -1}, {u"Batang", u"Arial", 1},  {u"Arial", u"Arial", 0},
      {u"@Arial", u"Zz", 1},     {u"Zz", u"@Arial", -1},    {u"@A", u"@B", -1},
      {u"@Arial", u"", -1},      {u"", u"Arial", 1},        {u"", u"", 0},
      {u"Ari", u"Arial", -1},
  };
  int i = 0;
  for (const Case& c : cases) {
    auto r = Records({c.a, c.b});
    // The result must be exactly -1, 0 or 1, not merely have the right sign.
    EXPECT_EQ(FontRecordCompare(r.data(), r.data() + kFontRecordSize), c.order) << "case " << i++;
  }
}

TEST(DocFontsTest, LookupFallsBackToTheDefaultFaceThenTheBlankRecord) {
  // The names stand in the order FontRecordCompare gives, the blank one last. Gulim is missing, so
  // the lookup yields Times New Roman at index 1, as it does for a null name.
  auto full = Records({u"Arial", u"Times New Roman", u""});
  FontCatalogue catalogue{full.data(), 3};
  EXPECT_EQ(FontLookup(&catalogue, U(u"Arial"), -1), full.data());
  EXPECT_EQ(FontLookup(&catalogue, U(u"Gulim"), -1), full.data() + kFontRecordSize);
  EXPECT_EQ(FontLookup(&catalogue, nullptr, 0), full.data() + kFontRecordSize);

  // Without Times New Roman the blank record at index 1 is the last resort within the catalogue.
  auto noDefault = Records({u"Arial", u""});
  FontCatalogue partial{noDefault.data(), 2};
  EXPECT_EQ(FontLookup(&partial, U(u"Gulim"), -1), noDefault.data() + kFontRecordSize);

  FontCatalogue empty;
  PairRecordInit(&empty);
  // An empty and a null catalogue still yield a readable record, all zeros, so callers can use the
  // result without a null check.
  for (const FontCatalogue* c : {static_cast<const FontCatalogue*>(&empty), static_cast<const FontCatalogue*>(nullptr)}) {
    const uint8_t* r = FontLookup(c, U(u"Gulim"), -1);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < kFontRecordSize; i++) ASSERT_EQ(r[i], 0) << i;
  }
  uint8_t out[kFontRecordSize];
  FontDefaultRecord(&catalogue, out);
  EXPECT_EQ(NameOf(out), u"Times New Roman");
  FontDefaultRecord(&empty, out);
  EXPECT_EQ(NameOf(out), u"");
}

TEST(DocFontsTest, TableAddsEachNameOnceAndCutsLongNames) {
  DocFontTable table;
  table.InitTable();
  auto catalogue = Records({u"Times New Roman"});
  FontCatalogue c{catalogue.data(), 1};
  // The reset leaves the default face as record 0, which is why adding Times New Roman below
  // returns 0 and Gulim becomes 1.
  FontTableReset(&table, &c);
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(FontTableAddByName(&table, U(u"Times New Roman"), -1), 0);
  int32_t gulim = FontTableAddByName(&table, U(u"Gulim"), -1);
  EXPECT_EQ(gulim, 1);
  // A counted length of 5 covers the whole of "Gulim" and must find the record added with -1.
  EXPECT_EQ(FontTableAddByName(&table, U(u"Gulim"), 5), gulim);
  // A null record yields index 0, the default face, rather than a negative error value.
  EXPECT_EQ(FontTableAdd(&table, nullptr), 0);

  // 40 units: the record keeps 32 and its terminator; the same name, or any
  // name sharing those 32 units, finds it again.
  std::u16string longName = std::u16string(32, u'N') + u"-Extended";
  int32_t cut = FontTableAddByName(&table, U(longName.c_str()), -1);
  EXPECT_EQ(cut, 2);
  const uint8_t* r = table.At(cut);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(NameOf(r), std::u16string(32, u'N'));
  // 32 units of 2 bytes fill offsets 0 to 63 of the name, so the terminator is at 64 and 65.
  EXPECT_EQ(r[kFontRecordNameOffset + 64], 0);
  EXPECT_EQ(r[kFontRecordNameOffset + 65], 0);
  EXPECT_EQ(FontTableAddByName(&table, U(longName.c_str()), -1), cut);
  // The temporary string lives until the end of the full expression, long enough for the call to
  // read it.
  EXPECT_EQ(FontTableAddByName(&table, U(std::u16string(32, u'N').c_str()), -1), cut);
  // Still three: Times New Roman, Gulim and the cut name.
  EXPECT_EQ(table.Count(), 3);
  // A catalogue name that fills the field is found by the long name cut.
  std::u16string full(32, u'N');
  // Here the stored name is exactly 32 units and the one looked up is longer, so the lookup has to
  // cut its argument as adding does; otherwise it would miss index 1.
  auto brim = Records({u"Arial", full.c_str()});
  FontCatalogue b{brim.data(), 2};
  EXPECT_EQ(FontLookup(&b, U(longName.c_str()), -1), brim.data() + kFontRecordSize);
  table.DestroyTable();
}

}  // namespace
