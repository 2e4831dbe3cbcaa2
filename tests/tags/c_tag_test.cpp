/*
 * Checks how a CTag keeps its name and value, writes them into a tree node and reads them back
 * from one. The fixture installs a node factory mapped to a temporary folder before each test,
 * because the nodes come from that factory. Where a step fails, the expected trace entries show
 * how far the method got.
 */
#include "tags/c_tag.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/error.h"
#include "platform/linux/loomtree_libxml2.h"
#include "tests/support/temp_folder.h"
#include "tests/support/traced_test.h"

namespace scrivlet {
namespace {

using ::testing::ElementsAre;

class Tag : public testing::TracedTest {
 protected:
  void SetUp() override {
    TracedTest::SetUp();
    setLoomtreeFactory(standin::libxml2Loomtree(standin::DriveC(driveC.path())));
  }

  testing::TempFolder driveC;
};

TEST_F(Tag, StartsEmptyAndKeepsWhatItIsGivenUntrimmed) {
  CTag tag;
  EXPECT_EQ(tag.TagName(), u"");
  EXPECT_EQ(tag.Val(), u"");
  tag.setTagName(u" Param ");
  tag.setVal(u"\t@param  \r\n");
  EXPECT_EQ(tag.TagName(), u" Param ");
  EXPECT_EQ(tag.Val(), u"\t@param  \r\n");
}

TEST_F(Tag, GetAsXmlGivesATagElementWithNameAndVal) {
  CTag tag;
  tag.setTagName(u"Param");
  tag.setVal(u"// @param");
  const auto node = tag.getAsXML();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getText(), u"Tag");
  EXPECT_EQ(node->getValue(u"Name"), u"Param");
  EXPECT_EQ(node->getValue(u"Val"), u"// @param");
  EXPECT_EQ(node->childCount(), 0);
  EXPECT_THAT(traceEntries(), ElementsAre(u"Tag::GetAsXML|Starting Data: Param // @param"));
}

TEST_F(Tag, GetAsXmlTracesAFailureUnderItsOtherNameAndGivesNoNode) {
  // With an empty factory no node can be created. getAsXML turns that error into a trace line and
  // a null result, so callers must check the result.
  setLoomtreeFactory({});
  CTag tag;
  tag.setTagName(u"General");
  EXPECT_EQ(tag.getAsXML(), nullptr);
  // The first entry ends in a blank because the empty Val follows the separator.
  EXPECT_THAT(traceEntries(), ElementsAre(u"Tag::GetAsXML|Starting Data: General ",
                                          u"Tag::getAsXML|Error: ActiveX component can't create object"));
}

TEST_F(Tag, GetAsXmlFailsWithTheTraceFile) {
  // Writing the start line fails, and so does tracing that failure, so the error leaves getAsXML
  // although the output still gets both lines.
  files->openFailure = Error(70, u"Scrivlet", u"Permission denied");
  CTag tag;
  EXPECT_THROW(tag.getAsXML(), Error);
  EXPECT_THAT(app->output, ElementsAre(u"Method: Tag::GetAsXML     Message: Starting Data:  ",
                                       u"Method: Tag::getAsXML     Message: Error: Permission denied"));
}

TEST_F(Tag, CreateFromXmlTakesNameAndValAndNothingElse) {
  auto node = createLoomtreeNode();
  node->createElement(kLoomtreeElement, u"Other");
  node->setValue(u"Name", u"RetVal");
  node->setValue(u"Extra", u"ignored");
  CTag tag;
  // The node has no Val, so the earlier value must be overwritten with an empty one.
  tag.setVal(u"before");
  tag.createFromXML(node);
  EXPECT_EQ(tag.TagName(), u"RetVal");
  EXPECT_EQ(tag.Val(), u"");
  EXPECT_THAT(traceEntries(), ::testing::IsEmpty());
}

TEST_F(Tag, CreateFromXmlPassesFailuresOut) {
  CTag tag;
  try {
    tag.createFromXML(nullptr);
    FAIL() << "no error";
  } catch (const Error& error) {
    // Unlike getAsXML, createFromXML lets the error through and traces nothing.
    EXPECT_EQ(error.number(), 91);
  }
  EXPECT_THAT(traceEntries(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace scrivlet
