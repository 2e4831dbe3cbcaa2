#include "parsing/c_string_splitter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/module_identity.h"
#include "tests/parsing/raised_error.h"

namespace scrivlet {
namespace {

using testing::raisedError;
using ::testing::ElementsAreArray;

std::vector<String> allFields(CStringSplitter& splitter) {
  std::vector<String> fields;
  for (std::int16_t i = 1; i <= splitter.Count(); ++i) fields.push_back(splitter.Fields(i));
  return fields;
}

String joined(const std::vector<String>& fields, const String& separator) {
  String text;
  for (std::size_t i = 0; i < fields.size(); ++i) text += (i == 0 ? u"" : separator) + fields[i];
  return text;
}

TEST(CStringSplitter, ANewInstanceSplitsNothingAtABlank) {
  CStringSplitter splitter;
  EXPECT_EQ(splitter.Separator(), u" ");
  EXPECT_EQ(splitter.Text(), u"");
  EXPECT_EQ(splitter.Compare(), 0);
  EXPECT_EQ(splitter.Count(), 0);
  EXPECT_EQ(raisedError([&] { splitter.Fields(1); }), componentFailureError());
}

TEST(CStringSplitter, CutsAtEveryOccurrenceKeepingEmptyFields) {
  struct Row {
    String text, separator;
    std::int32_t compare;
    std::vector<String> fields;
  } rows[] = {
      {u"a,b,,c", u",", 0, {u"a", u"b", u"", u"c"}},
      {u",a,", u",", 0, {u"", u"a", u""}},
      {u",", u",", 0, {u"", u""}},
      {u"a", u",", 0, {u"a"}},
      {u"", u",", 0, {}},
      {u"", u"", 0, {}},
      {u"abc", u"", 0, {u"abc"}},
      {u"a<>b<>c", u"<>", 0, {u"a", u"b", u"c"}},
      {u"aaa", u"aa", 0, {u"", u"a"}},
      {u"int  a", u" ", 0, {u"int", u"", u"a"}},
      {u"aXbxc", u"x", 0, {u"aXb", u"c"}},
      {u"aXbxc", u"x", 1, {u"a", u"b", u"c"}},
      {u"aXbxc", u"X", 1, {u"a", u"b", u"c"}},
      {u"\u00C4b\u00E4C", u"\u00E4", 1, {u"", u"b", u"C"}},
      {u"aXbxc", u"x", 2, {u"aXb", u"c"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.text) + " at " + toUtf8(row.separator) + " mode " +
                 std::to_string(row.compare));
    CStringSplitter splitter;
    splitter.Init(row.text, row.separator, row.compare);
    EXPECT_EQ(splitter.Text(), row.text);
    EXPECT_EQ(splitter.Separator(), row.separator);
    EXPECT_EQ(splitter.Compare(), row.compare);
    EXPECT_THAT(allFields(splitter), ElementsAreArray(row.fields));
    if (row.compare == 0 && !row.fields.empty()) {
      EXPECT_EQ(joined(row.fields, row.separator), row.text);
    }
  }
}

TEST(CStringSplitter, AnIndexOutsideTheFieldsFailsAndKeepsTheSplit) {
  CStringSplitter splitter;
  splitter.Init(u"a,b", u",", 0);
  for (const std::int16_t index : {0, -1, 3, -32768, 32767}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(raisedError([&] { splitter.Fields(index); }), componentFailureError());
  }
  EXPECT_EQ(splitter.Count(), 2);
  EXPECT_EQ(splitter.Fields(2), u"b");
}

// A field taken is the field read, and the splitter is left empty; an index outside the
// fields takes nothing.
TEST(CStringSplitter, AFieldTakenIsTheFieldReadAndLeavesTheSplitterEmpty) {
  struct Row {
    String text, separator;
    std::int16_t index;
  } rows[] = {{u"void f(int a", u"(", 1}, {u"void f(int a", u"(", 2}, {u"a,b,,c", u",", 3},
              {u",a,", u",", 3},         {u"abc", u"", 1},          {u"aaa", u"aa", 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(toUtf8(row.text + u" " + row.separator));
    CStringSplitter read;
    read.Init(row.text, row.separator, 0);
    CStringSplitter taken;
    taken.Init(row.text, row.separator, 0);
    EXPECT_EQ(taken.takeField(row.index), read.Fields(row.index));
    EXPECT_EQ(taken.Count(), 0);
    EXPECT_EQ(taken.Text(), u"");
  }
  CStringSplitter splitter;
  splitter.Init(u"a,b", u",", 0);
  for (const std::int16_t index : {0, 3}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(raisedError([&] { splitter.takeField(index); }), componentFailureError());
  }
  EXPECT_THAT(allFields(splitter), ElementsAreArray({u"a", u"b"}));
}

TEST(CStringSplitter, TheFailureNamesTheLibraryItRunsIn) {
  const auto installed = moduleIdentity();
  setModuleIdentity({u"Renamed", installed.instanceHandle});
  const auto error = raisedError([] { CStringSplitter().Fields(1); });
  setModuleIdentity(installed);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number(), -2147203283);
  EXPECT_EQ(error->source(), u"Renamed.CStringSplitter");
  EXPECT_EQ(error->description(), u"CStringSplitter component failure");
  EXPECT_EQ(componentFailureError().source(), u"Scrivlet.CStringSplitter");
}

TEST(CStringSplitter, EverySetterMakesTheNextReadSplitAgain) {
  CStringSplitter splitter;
  splitter.Init(u"x y", u" ", 0);
  EXPECT_EQ(splitter.Count(), 2);

  splitter.setSeparator(u",");
  EXPECT_EQ(splitter.Count(), 1);
  EXPECT_EQ(splitter.Fields(1), u"x y");

  splitter.setText(u"pXqxr");
  splitter.setSeparator(u"x");
  EXPECT_THAT(allFields(splitter), ElementsAreArray({u"pXq", u"r"}));
  splitter.setCompare(1);
  EXPECT_EQ(splitter.Compare(), 1);
  EXPECT_THAT(allFields(splitter), ElementsAreArray({u"p", u"q", u"r"}));

  splitter.setText(u"");
  EXPECT_EQ(splitter.Count(), 0);
}

TEST(CStringSplitter, MoreThan32767FieldsCanBeReadButNotCounted) {
  const auto fieldsUpTo = [](int last) {
    String text = u"1";
    for (int i = 2; i <= last; ++i) text += u"," + decimal(i);
    return text;
  };
  CStringSplitter splitter;
  for (const int fields : {100000, 32769, 32768}) {
    SCOPED_TRACE(fields);
    splitter.Init(fieldsUpTo(fields), u",", 0);
    EXPECT_EQ(raisedError([&] { splitter.Count(); }), componentFailureError());
    EXPECT_EQ(splitter.Fields(32767), u"32767");
    EXPECT_EQ(splitter.Fields(1), u"1");
    EXPECT_EQ(raisedError([&] { splitter.Count(); }), componentFailureError());
  }

  String text = fieldsUpTo(32768);
  text.resize(text.rfind(u','));
  splitter.setText(text);
  EXPECT_EQ(splitter.Count(), 32767);
}

}  // namespace
}  // namespace scrivlet
