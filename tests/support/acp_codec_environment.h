#pragma once
// Makes a suite convert the ANSI code page through the CP949 tables, as the
// engine does after its initialisation. A suite registers it once with
// PL_CP949_ACP_ENVIRONMENT() in one of its files (it links graphics).
#include <gtest/gtest.h>

#include "graphics/text/cp949.h"

class Cp949AcpEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Cp949RegisterAcpCodec(); }
};

#define PL_CP949_ACP_ENVIRONMENT()                                           \
  [[maybe_unused]] static ::testing::Environment* const g_acpCodecEnvironment = \
      ::testing::AddGlobalTestEnvironment(new Cp949AcpEnvironment)
