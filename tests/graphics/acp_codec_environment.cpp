// The suite converts the ANSI code page through the CP949 tables, as the
// engine does after its initialisation.
#include <gtest/gtest.h>

#include "graphics/text/cp949.h"

namespace {
class AcpCodecEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Cp949RegisterAcpCodec(); }
};
[[maybe_unused]] ::testing::Environment* const g_acpEnvironment =
    ::testing::AddGlobalTestEnvironment(new AcpCodecEnvironment);
}  // namespace
