// Tests whose references come from astropy's builtin ephemeris, which is
// ERFA's Epv00 and Plan94: they take ERFA's models, the same positions, and
// leave the built-in DE405 in use after them.
#ifndef ALMANAC_ERFA_MODELS_FIXTURE_H_
#define ALMANAC_ERFA_MODELS_FIXTURE_H_

#include <gtest/gtest.h>

#include "almanac/ephemeris.h"

namespace almanac {

class ErfaModels : public ::testing::Test {
 protected:
  void SetUp() override { UseEphemerisKind(EphemerisKind::Erfa); }
  void TearDown() override { UseEphemerisKind(EphemerisKind::BuiltIn); }
};

}  // namespace almanac

#endif  // ALMANAC_ERFA_MODELS_FIXTURE_H_
