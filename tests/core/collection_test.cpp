#include "core/collection.h"

#include <gtest/gtest.h>

#include "core/int16.h"

namespace scrivlet {
namespace {

void expectError(const std::function<void()>& step, std::int32_t number, const String& description) {
  try {
    step();
    ADD_FAILURE() << "no error raised";
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), number);
    EXPECT_EQ(error.description(), description);
    EXPECT_EQ(error.source(), u"Scrivlet");
  }
}

TEST(Collection, KeepsInsertionOrderAndFindsKeysWithoutRegardToCase) {
  Collection<String> c;
  c.Add(u"first");
  c.Add(u"second", u"General");
  c.Add(u"third", u"DocStart");
  ASSERT_EQ(c.Count(), 3);
  EXPECT_EQ(c.Item(1), u"first");
  EXPECT_EQ(c.Item(3), u"third");
  EXPECT_EQ(c.Item(u"general"), u"second");
  EXPECT_EQ(c.Item(u"DOCSTART"), u"third");
}

TEST(Collection, AbsentPositionsAndKeysAndDuplicatesAreErrors) {
  Collection<String> c;
  c.Add(u"x", u"Param");
  expectError([&] { c.Item(0); }, 9, u"Subscript out of range");
  expectError([&] { c.Item(2); }, 9, u"Subscript out of range");
  expectError([&] { c.Item(u"RetVal"); }, 5, u"Invalid procedure call or argument");
  expectError([&] { c.Add(u"y", u"param"); }, 457,
              u"This key is already associated with an element of this collection");
  EXPECT_EQ(c.Count(), 1);
}

TEST(Int16, NarrowingThatDoesNotFitOverflows) {
  EXPECT_EQ(toInt16(32767), 32767);
  EXPECT_EQ(toInt16(-32768), -32768);
  expectError([] { toInt16(32768); }, 6, u"Overflow");
  expectError([] { toInt16(-32769); }, 6, u"Overflow");
}

}  // namespace
}  // namespace scrivlet
