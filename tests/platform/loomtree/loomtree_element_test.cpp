// Loomtree's node as both hosts have it: what an element refuses, what a node that is no
// element reads as, and the tag file's text it writes.
#include "platform/loomtree/loomtree_element.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tags/loomtree_errors.h"
#include "tests/support/loomtree_cases.h"

namespace scrivlet {
namespace {

using ::testing::HasSubstr;
using scrivlet::testing::cannotCarryMessage;
using scrivlet::testing::errorDescriptionOf;
using scrivlet::testing::errorNumberOf;
using scrivlet::testing::kEmptyTagFileText;
using scrivlet::testing::kTagFileText;
using scrivlet::testing::kValuesXmlCannotCarry;
using scrivlet::testing::tagFileTree;

std::shared_ptr<LoomtreeElement> node() { return std::make_shared<LoomtreeElement>(); }

std::shared_ptr<LoomtreeElement> element(const String& name) {
  auto made = node();
  made->createElement(kLoomtreeElement, name);
  return made;
}

TEST(LoomtreeElement, RefusesWhatAnXmlTreeCannotHold) {
  const struct {
    const char* name;
    std::function<void()> call;
    std::int32_t number;
  } rows[] = {
      {"kind other than element", [] { node()->createElement(2, u"Tags"); }, 5},
      {"empty element name", [] { element(u""); }, kLoomtreeNotAName},
      {"element name with a blank", [] { element(u"Doc Tags"); }, kLoomtreeNotAName},
      {"element name with a prefix", [] { element(u"x:Tags"); }, kLoomtreeNotAName},
      {"element name starting with a digit", [] { element(u"1Tags"); }, kLoomtreeNotAName},
      {"value name with '='", [] { element(u"Tag")->setValue(u"Na=me", u""); }, kLoomtreeNotAName},
      {"value on a node that is no element", [] { node()->setValue(u"Name", u"a"); }, kLoomtreeNotAnElement},
      {"child of a node that is no element", [] { node()->appendChild(element(u"Tag")); }, kLoomtreeNotAnElement},
      {"node as its own child",
       [] {
         auto self = element(u"Tags");
         self->appendChild(self);
       },
       kLoomtreeCannotAppend},
      {"ancestor as child",
       [] {
         auto root = element(u"Tags");
         auto tag = element(u"Tag");
         root->appendChild(tag);
         tag->appendChild(root);
       },
       kLoomtreeCannotAppend},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(errorNumberOf(row.call), row.number);
  }
  for (const String name : {u"Tags", u"_x", u"\u00E9t\u00E9", u"a-b.c", u"T\u00B7"}) {
    SCOPED_TRACE(toUtf8(name));
    EXPECT_EQ(errorNumberOf([&] { element(name); }), 0);
  }
}

TEST(LoomtreeElement, ANodeThatIsNoElementReadsAsEmpty) {
  auto empty = node();
  EXPECT_EQ(empty->getText(), u"");
  EXPECT_EQ(empty->childCount(), 0);
  EXPECT_EQ(empty->getValue(u"Name"), u"");
  std::shared_ptr<LoomtreeNode> other = node();
  EXPECT_FALSE(empty->getChild(0, other));
}

TEST(LoomtreeElement, CreatingAnElementAgainStartsItAfresh) {
  auto tag = element(u"Tag");
  tag->setValue(u"Name", u"a");
  tag->appendChild(element(u"Inner"));
  tag->createElement(kLoomtreeElement, u"Tags");
  EXPECT_EQ(tag->getText(), u"Tags");
  EXPECT_EQ(tag->getValue(u"Name"), u"");
  EXPECT_EQ(tag->childCount(), 0);
}

TEST(LoomtreeElement, SettingAValueAgainReplacesItInPlace) {
  auto root = element(u"Tags");
  auto tag = element(u"Tag");
  tag->setValue(u"Name", u"first");
  tag->setValue(u"Val", u"v");
  tag->setValue(u"Name", u"second");
  root->appendChild(tag);
  EXPECT_THAT(root->document(), HasSubstr("<Tag Name=\"second\" Val=\"v\"/>"));
}

TEST(LoomtreeElement, TheDocumentIsTheTagFileBothHostsWrite) {
  EXPECT_EQ(tagFileTree(node)->document(), kTagFileText);
  EXPECT_EQ(element(u"Tags")->document(), kEmptyTagFileText);
}

TEST(LoomtreeElement, TheDocumentRefusesWhatAnXmlFileCannotCarry) {
  for (const auto& row : kValuesXmlCannotCarry) {
    SCOPED_TRACE(row.character);
    auto root = element(u"Tags");
    auto tag = element(u"Tag");
    tag->setValue(u"Val", row.value);
    root->appendChild(tag);
    EXPECT_EQ(toUtf8(errorDescriptionOf([&] { root->document(); })), cannotCarryMessage(row));
    EXPECT_EQ(errorNumberOf([&] { root->document(); }), kLoomtreeCharacterNotAllowed);
  }
  auto root = element(u"Tags");
  root->appendChild(node());
  EXPECT_EQ(errorNumberOf([&] { root->document(); }), kLoomtreeNotAnElement);
}

}  // namespace
}  // namespace scrivlet
