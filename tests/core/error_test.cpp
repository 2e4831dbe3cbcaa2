#include "core/error.h"

#include <gtest/gtest.h>

#include "core/module_identity.h"

namespace scrivlet {
namespace {

TEST(Error, RuntimeErrorsCarryTheLibraryNameAsSource) {
  const auto saved = moduleIdentity();
  setModuleIdentity({u"Renamed", 0});
  const auto error = overflowError();
  setModuleIdentity(saved);
  EXPECT_EQ(error.number(), 6);
  EXPECT_EQ(error.source(), u"Renamed");
  EXPECT_STREQ(error.what(), "Overflow");
}

}  // namespace
}  // namespace scrivlet
