// The drawing-record fuzz harness over mutations of a drawing with a blip
// store, a group, shapes with properties, vertices, segments and text: every
// run must end cleanly (AddressSanitizer and the leak check watch it).
#include <gtest/gtest.h>

#include <random>

#include "memory_reader.h"

// Seed builds one well-formed input, and the test passes it to the fuzz entry point first
// unchanged, then in 300 mutated copies. The random generator has a fixed seed, so a failing run
// comes back with the same bytes. The first input byte stands apart from the drawing records and
// is set anew for each run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Built from the inside out, because Art writes the length of a finished body into its header.
RecordBytes Seed() {
  RecordBytes jpeg = RecordBytes(17, 0) + RecordBytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
  RecordBytes bse = Art(2, 5, 0xF007, RecordBytes{5, 5} + RecordBytes(16, 0) + U16(0) + U32(0) + U32(1) + U32(0) +
                                         RecordBytes{0, 0, 0, 0} + Art(0, 0x46A, 0xF01D, jpeg));
  RecordBytes vertices = U16(3) + U16(3) + U16(8) + U32(0) + U32(0) + U32(100) + U32(50) + U32(0) + U32(100);
  // A move, a line, a quarter ellipse, a close and the end.
  RecordBytes segments =
      U16(5) + U16(5) + U16(2) + U16(0x4000) + U16(0x0001) + U16(0xA701) + U16(0x6001) + U16(0x8000);
  RecordBytes text = U16('A') + U16(' ') + U16('b') + U16(0);
  // The instance, 8, is the number of properties. The last three declare 30, 16 and 8 bytes, and
  // their data must follow in that same order.
  RecordBytes opt = Art(3, 8, 0xF00B,
                        Property(0x181, 0x0000FF) + Property(0x1C0, 0x100000F1) + Property(0x1D1, 2) +
                            Property(0x180, 5) + Property(0x104, 1) + Property(0x8145, uint32_t(vertices.size())) +
                            Property(0x8146, uint32_t(segments.size())) + Property(0x80C0, uint32_t(text.size())) +
                            vertices + segments + text);
  RecordBytes anchor = Art(0, 0, 0xF010, U16(0) + U16(1) + U16(10) + U16(1) + U16(20) + U16(3) + U16(30) + U16(5) + U16(40));
  RecordBytes shape = Art(15, 0, 0xF004, Art(2, 0, 0xF00A, U32(1025) + U32(0x42)) + opt + anchor +
                                             Art(0, 0, 0xF00F, U32(1) + U32(2) + U32(3) + U32(4)));
  RecordBytes group = Art(15, 0, 0xF003, Art(15, 0, 0xF004, Art(2, 0, 0xF00A, U32(1024) + U32(5))) + shape);
  RecordBytes dgg = Art(15, 0, 0xF000, Art(15, 1, 0xF001, bse));
  return RecordBytes{8} + dgg + Art(15, 0, 0xF002, group);
}

TEST(DrawingsFuzzReplay, MutatedDrawingsEndCleanly) {
  RecordBytes seed = Seed();
  ASSERT_EQ(LLVMFuzzerTestOneInput(seed.data(), seed.size()), 0);
  std::mt19937 random(55);
  for (int run = 0; run < 300; run++) {
    // Starting from the seed again keeps changes from piling up across runs.
    RecordBytes input = seed;
    int changes = 1 + int(random() % 8);
    for (int k = 0; k < changes; k++) {
      size_t at = random() % input.size();
      switch (random() % 4) {
        case 0: input[at] = uint8_t(random()); break;
        case 1: input[at] = 0xFF; break;
        case 2: input.erase(input.begin() + long(at)); break;
        default: input.insert(input.begin() + long(at), uint8_t(random())); break;
      }
      // The modulo of the next change and the write to the first byte both need a non-empty input.
      if (input.empty()) input.push_back(0);
    }
    // Set after the mutations so that they cannot disturb the cycle: run 37 gets 7.
    input[0] = uint8_t(run % 10);
    ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
  }
}

}  // namespace
