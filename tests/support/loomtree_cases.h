#pragma once
// What both hosts' Loomtree tests hold their library to, row for row, so that each host
// reads the other's tag file and fails the same way: the tables of cases and the few
// calls the tests make through the installed factory.
//   for (const auto& value : kRoundTripValues) { saveOneTag(path, value, value); ... }
//   EXPECT_EQ(errorNumberOf([&] { loaded(path); }), kLoomtreeNotWellFormed);

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/text.h"
#include "tags/loomtree.h"
#include "tags/loomtree_errors.h"
#include "platform/loomtree/xml_limits.h"

namespace scrivlet::testing {

// The error number a call fails with, or 0 when it succeeds.
template <class Call>
std::int32_t errorNumberOf(Call call) {
  try {
    call();
  } catch (const Error& error) {
    return error.number();
  }
  return 0;
}

template <class Call>
String errorDescriptionOf(Call call) {
  try {
    call();
  } catch (const Error& error) {
    return error.description();
  }
  return u"<no error>";
}

inline std::shared_ptr<LoomtreeNode> element(const String& name) {
  auto node = createLoomtreeNode();
  node->createElement(kLoomtreeElement, name);
  return node;
}

inline std::shared_ptr<LoomtreeNode> child(LoomtreeNode& node, std::int16_t index) {
  std::shared_ptr<LoomtreeNode> found = createLoomtreeNode();
  EXPECT_TRUE(node.getChild(index, found)) << "no child " << index;
  return found;
}

// Saves <Tags><Tag Name=name Val=val/></Tags> to `path`.
inline void saveOneTag(const String& path, const String& name, const String& val) {
  auto root = element(u"Tags");
  auto tag = element(u"Tag");
  tag->setValue(u"Name", name);
  tag->setValue(u"Val", val);
  root->appendChild(tag);
  auto parser = createLoomtreeParser();
  parser->setRoot(root);
  parser->saveFile(path);
}

inline std::unique_ptr<LoomtreeParser> loaded(const String& path) {
  auto parser = createLoomtreeParser();
  parser->loadFile(path, -1);
  return parser;
}

// Values that read back exactly as they were saved.
inline const String kRoundTripValues[] = {
    u"",
    u"   ",
    u"\t",
    u"\r",
    u"\n",
    u"\r\n",
    u"  //\t@param \r\n\r\n",
    u"<b>&amp;</b> ]]>",
    u"\"double\" and 'single'",
    u"caf\u00E9 \u20AC \u4E00 \U0001F600",
    u"\uFFFD\uE000\uD7FF",
};

// A tag file's tree, built of the nodes `newNode` makes, and the text both hosts write
// for it.
template <class NewNode>
auto tagFileTree(NewNode newNode) {
  const auto made = [&](const String& name) {
    auto node = newNode();
    node->createElement(kLoomtreeElement, name);
    return node;
  };
  auto root = made(u"Tags");
  auto param = made(u"Tag");
  param->setValue(u"Name", u"Param");
  param->setValue(u"Val", u"a\tb\r\nc <&> \"\u00E9\"");
  root->appendChild(param);
  root->appendChild(made(u"Tag"));
  return root;
}
inline const std::string kTagFileText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Tags>\n"
    "  <Tag Name=\"Param\" Val=\"a&#9;b&#13;&#10;c &lt;&amp;&gt; &quot;\xC3\xA9&quot;\"/>\n"
    "  <Tag/>\n"
    "</Tags>\n";
inline const std::string kEmptyTagFileText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tags/>\n";

// Tags with two element children, "Tag" (Name A) and "Other" (one child of its own),
// among text, a comment and a processing instruction; and indexes that designate none.
inline const std::string kMixedChildrenFile =
    "<?xml version=\"1.0\"?>\n<Tags>\n  text <!-- note --> <?pi x?>\n"
    "  <Tag Name=\"A\"/>\n  <Other Name=\"B\"><Inner/></Other>\n</Tags>\n";
inline constexpr std::int16_t kIndexesOfNoChild[] = {2, -1, 32767};

// The names of the installed tag set and one more, for the children's order.
inline const String kTagNames[] = {u"General", u"DocStart", u"Param", u"RetVal",
                                   u"SeeAlso", u"DocEnd",   u"Extra"};

struct FileCase {
  const char* name;
  std::string bytes;
};

// Document types that declare entities of every kind; `secretUrl` names a file that no
// value may ever show.
inline std::vector<FileCase> entityDeclarationFiles(const std::string& secretUrl) {
  std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE Tags [\n<!ENTITY lol \"lol\">\n";
  for (int level = 1; level <= 12; ++level) {
    bomb += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) bomb += "&lol" + (level == 1 ? std::string() : std::to_string(level - 1)) + ";";
    bomb += "\">\n";
  }
  bomb += "]>\n<Tags><Tag Name=\"&lol12;\" Val=\"x\">&lol12;</Tag></Tags>\n";
  return {
      {"billion laughs", bomb},
      {"external entity", "<!DOCTYPE Tags [<!ENTITY secret SYSTEM \"" + secretUrl +
                              "\">]><Tags><Tag Name=\"a\" Val=\"&secret;\"/>&secret;</Tags>"},
      {"external parameter entity",
       "<!DOCTYPE Tags [<!ENTITY % remote SYSTEM \"" + secretUrl + "\"> %remote;]><Tags/>"},
      {"external parameter entity over the network",
       "<!DOCTYPE Tags [<!ENTITY % remote SYSTEM \"http://127.0.0.1:9/x.dtd\"> %remote;]><Tags/>"},
      {"unparsed entity",
       "<!DOCTYPE Tags [<!NOTATION gif SYSTEM \"gif\"><!ENTITY pic SYSTEM \"p.gif\" NDATA gif>]><Tags/>"},
      {"internal entity", "<!DOCTYPE Tags [<!ENTITY e \"x\">]><Tags/>"},
      {"internal entity in a value", "<!DOCTYPE Tags [<!ENTITY e \"x\">]><Tags><Tag Name=\"&e;\"/></Tags>"},
  };
}

// A document type that declares no entity but names a DTD on the network.
inline const std::string kDocumentTypeWithoutEntities =
    "<!DOCTYPE Tags SYSTEM \"http://127.0.0.1:9/tags.dtd\">"
    "<Tags><Tag Name=\"a\" Val=\"&lt;&#9;\"/></Tags>";

// Files that are not XML, or are cut short.
inline const FileCase kNotWellFormedFiles[] = {
    {"empty", ""},
    {"plain text", "General=\r\nParam=@param\r\n"},
    {"binary", std::string("\xFF\xFE\x00\x01\x02", 5)},
    {"declaration only", "<?xml version=\"1.0\"?>\n"},
    {"cut in a tag", "<?xml version=\"1.0\"?>\n<Tags>\n  <Tag Name=\"General\" Va"},
    {"cut before the end tag", "<Tags><Tag Name=\"General\" Val=\"\"/>"},
    {"mismatched end tag", "<Tags><Tag Name=\"a\"></Tags>"},
    {"two roots", "<Tags/><Tags/>"},
    {"undeclared entity", "<Tags><Tag Name=\"&nbsp;\"/></Tags>"},
    {"duplicate value name", "<Tags><Tag Name=\"a\" Name=\"b\"/></Tags>"},
};

// Files at and beyond the limits of platform/loomtree/xml_limits.h: at a limit the library reads the file
// (`number` 0), beyond it Loomtree refuses it with `number` before the library sees it.
struct LimitCase {
  const char* name;
  std::string bytes;
  std::int32_t number;
};
inline std::string elementWithValues(std::size_t count) {
  std::string bytes = "<Tags><Tag Name=\"Param\"";
  for (std::size_t i = 1; i < count; ++i) bytes += " v" + std::to_string(i) + "=''";
  return bytes + "/></Tags>";
}
inline std::string fileOfSize(std::size_t size) {
  const std::string head = "<Tags><Tag Name=\"Param\" Val=\"";
  const std::string tail = "\"/></Tags>";
  return head + std::string(size - head.size() - tail.size(), 'v') + tail;
}
// The text as UTF-16LE bytes.
inline std::string utf16(StringView text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}
inline std::vector<LimitCase> limitFiles() {
  return {
      {"as large as read", fileOfSize(kXmlMostBytes), 0},
      {"a byte larger", fileOfSize(kXmlMostBytes + 1), kLoomtreeCannotRead},
      {"as many values as read", elementWithValues(kXmlMostValues), 0},
      {"one value more", elementWithValues(kXmlMostValues + 1), kLoomtreeTooManyValues},
      {"200,000 values, minutes of the library's time", elementWithValues(200000), kLoomtreeTooManyValues},
      {"a value of 300 '=', a line the user may draw",
       "<Tags><Tag Name='DocStart' Val='/*" + std::string(300, '=') + "'/></Tags>", 0},
      {"UTF-16", utf16(u"\uFEFF<Tags/>"), 0},
      {"UTF-16, one value more", utf16(fromUtf8(elementWithValues(kXmlMostValues + 1))), kLoomtreeTooManyValues},
      {"UTF-32", std::string("\xFF\xFE\0\0<\0\0\0/\0\0\0>\0\0\0", 16), kLoomtreeNotWellFormed},
      {"ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?><Tags><Tag Name='caf\xE9'/></Tags>", 0},
      {"UTF-7", "<?xml version='1.0' encoding='UTF-7'?>+ADw-Tags/+AD4-", kLoomtreeEncodingNotRead},
  };
}

// Values an XML file cannot carry, and the character a failed save names.
struct ValueXmlCannotCarry {
  String value;
  const char* character;
};
inline const ValueXmlCannotCarry kValuesXmlCannotCarry[] = {
    {String(1, u'\0'), "U+0000"},         {u"a\u0001b", "U+0001"},
    {u"\u001F", "U+001F"},                {u"\uFFFE", "U+FFFE"},
    {u"\uFFFF", "U+FFFF"},                {String(1, char16_t(0xD800)) + u"x", "U+D800"},
    {String(1, char16_t(0xDC00)), "U+DC00"}, {u"ok " + String(1, char16_t(0xDBFF)), "U+DBFF"},
};
inline std::string cannotCarryMessage(const ValueXmlCannotCarry& row) {
  return std::string("The value Val of Tag holds the character ") + row.character +
         ", which an XML file cannot carry";
}

// The checks both hosts' libraries must pass, each called from that host's test once the
// file it needs is in place.

// Every value of kRoundTripValues, saved to `path` as a tag's Name and Val, reads back.
inline void expectEveryValueReadsBackExactly(const String& path) {
  for (const auto& value : kRoundTripValues) {
    SCOPED_TRACE(toUtf8(value));
    saveOneTag(path, value, value);
    auto parser = loaded(path);
    auto tag = child(*parser->getElement(u"Tags"), 0);
    EXPECT_EQ(tag->getValue(u"Name"), value);
    EXPECT_EQ(tag->getValue(u"Val"), value);
  }
}

// `parser` holds kMixedChildrenFile.
inline void expectOnlyElementsAreChildrenCountedFromZero(LoomtreeParser& parser) {
  auto root = parser.getElement(u"Tags");
  EXPECT_EQ(root->getText(), u"Tags");
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(child(*root, 0)->getValue(u"Name"), u"A");
  EXPECT_EQ(child(*root, 1)->getText(), u"Other");
  EXPECT_EQ(child(*root, 1)->childCount(), 1);

  for (const std::int16_t index : kIndexesOfNoChild) {
    SCOPED_TRACE(index);
    auto untouched = createLoomtreeNode();
    const auto before = untouched;
    EXPECT_FALSE(root->getChild(index, untouched));
    EXPECT_EQ(untouched, before);
  }
}

// `parser` holds a root "Tags" whose one child is <Tag Name="A"/>.
inline void expectGetElementGivesTheSameElementEachTime(LoomtreeParser& parser) {
  auto first = parser.getElement(u"Tags");
  EXPECT_EQ(parser.getElement(u"Tags"), first);
  EXPECT_EQ(child(*first, 0), child(*parser.getElement(u"Tags"), 0));
  EXPECT_EQ(parser.getElement(u"Tag")->getValue(u"Name"), u"A");
  EXPECT_EQ(errorNumberOf([&] { parser.getElement(u"tags"); }), kLoomtreeNoSuchElement);
  EXPECT_EQ(errorNumberOf([] { createLoomtreeParser()->getElement(u"Tags"); }), kLoomtreeNoDocument);
}

inline const std::string kAbsentValueFile = "<Tags><Tag Name=\"A\" Extra=\"x\"/></Tags>";

// `parser` holds kAbsentValueFile.
inline void expectAnAbsentValueIsEmptyAndNamesAreCaseSensitive(LoomtreeParser& parser) {
  auto tag = child(*parser.getElement(u"Tags"), 0);
  EXPECT_EQ(tag->getValue(u"Val"), u"");
  EXPECT_EQ(tag->getValue(u"name"), u"");
  EXPECT_EQ(tag->getValue(u"Extra"), u"x");
}

// kTagNames as seven children, saved to `path` and read back in the same order.
inline void expectChildrenKeepTheirOrderThroughASaveAndALoad(const String& path) {
  auto root = element(u"Tags");
  for (const auto& name : kTagNames) {
    auto tag = element(u"Tag");
    tag->setValue(u"Name", name);
    root->appendChild(tag);
  }
  EXPECT_EQ(root->childCount(), 7);
  auto parser = createLoomtreeParser();
  parser->setRoot(root);
  parser->saveFile(path);

  auto back = loaded(path)->getElement(u"Tags");
  ASSERT_EQ(back->childCount(), 7);
  for (std::int16_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    auto tag = child(*back, i);
    EXPECT_EQ(tag->getText(), u"Tag");
    EXPECT_EQ(tag->getValue(u"Name"), kTagNames[i]);
  }
}

}  // namespace scrivlet::testing
