// Loomtree over MSXML: the tag file's text, exact round trips, what counts as a child,
// safe reading (no DTD entities, nothing fetched), failures, and the whole-file replace.
// The same expectations as the stand-in's libxml2 library, so either host reads the
// other's file; where MSXML decides (a document type), the outcome is what is tested.
#include "platform/win32/msxml_loomtree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/error.h"
#include "tags/loomtree_errors.h"
#include "tests/win32/win32_test_support.h"

namespace scrivlet::win32::testing {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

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

// The text as UTF-16LE bytes.
std::string utf16(StringView text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

class MsxmlLoomtree : public ::testing::Test {
 protected:
  void SetUp() override { setLoomtreeFactory(msxmlLoomtree()); }
  void TearDown() override { setLoomtreeFactory({}); }

  std::wstring file() const { return folder.file(L"Tags.xml"); }
  String path() const { return folder.fileText(L"Tags.xml"); }

  static std::shared_ptr<LoomtreeNode> element(const String& name) {
    auto node = createLoomtreeNode();
    node->createElement(kLoomtreeElement, name);
    return node;
  }

  // Saves <Tags><Tag Name=name Val=val/></Tags> to path().
  void saveOneTag(const String& name, const String& val) const {
    auto root = element(u"Tags");
    auto tag = element(u"Tag");
    tag->setValue(u"Name", name);
    tag->setValue(u"Val", val);
    root->appendChild(tag);
    auto parser = createLoomtreeParser();
    parser->setRoot(root);
    parser->saveFile(path());
  }

  std::unique_ptr<LoomtreeParser> loaded() const {
    auto parser = createLoomtreeParser();
    parser->loadFile(path(), -1);
    return parser;
  }

  static std::shared_ptr<LoomtreeNode> child(LoomtreeNode& node, std::int16_t index) {
    std::shared_ptr<LoomtreeNode> found = createLoomtreeNode();
    EXPECT_TRUE(node.getChild(index, found)) << "no child " << index;
    return found;
  }

  ScratchFolder folder;
};

TEST_F(MsxmlLoomtree, EveryValueReadsBackExactly) {
  const String values[] = {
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
  for (const auto& value : values) {
    SCOPED_TRACE(toUtf8(value));
    saveOneTag(value, value);
    auto parser = loaded();
    auto tag = child(*parser->getElement(u"Tags"), 0);
    EXPECT_EQ(tag->getValue(u"Name"), value);
    EXPECT_EQ(tag->getValue(u"Val"), value);
  }
}

TEST_F(MsxmlLoomtree, WritesTheTagFileAsTheStandInDoes) {
  auto root = element(u"Tags");
  auto param = element(u"Tag");
  param->setValue(u"Name", u"Param");
  param->setValue(u"Val", u"a\tb\r\nc <&> \"\u00E9\"");
  root->appendChild(param);
  root->appendChild(element(u"Tag"));
  auto parser = createLoomtreeParser();
  parser->setRoot(root);
  parser->saveFile(path());
  EXPECT_EQ(readBytes(file()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Tags>\n"
            "  <Tag Name=\"Param\" Val=\"a&#9;b&#13;&#10;c &lt;&amp;&gt; &quot;\xC3\xA9&quot;\"/>\n"
            "  <Tag/>\n"
            "</Tags>\n");

  parser->setRoot(element(u"Tags"));
  parser->saveFile(path());
  EXPECT_EQ(readBytes(file()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tags/>\n");
}

TEST_F(MsxmlLoomtree, ReadsOtherLayoutsAndEncodings) {
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"CR LF, single quotes, no declaration", "<Tags>\r\n\t<Tag Val='v&#233;' Name='A'/>\r\n</Tags>\r\n"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><Tags><Tag Name=\"A\" Val=\"v\xC3\xA9\"/></Tags>"},
      {"UTF-16 with a byte-order mark", utf16(u"\uFEFF<Tags><Tag Name=\"A\" Val=\"v\u00E9\"/></Tags>")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(file(), row.bytes);
    std::shared_ptr<LoomtreeNode> tag;
    ASSERT_NO_THROW(tag = child(*loaded()->getElement(u"Tags"), 0));
    EXPECT_EQ(tag->getValue(u"Name"), u"A");
    EXPECT_EQ(tag->getValue(u"Val"), u"v\u00E9");
  }
}

TEST_F(MsxmlLoomtree, OnlyElementsAreChildrenCountedFromZero) {
  writeBytes(file(),
             "<?xml version=\"1.0\"?>\n<Tags>\n  text <!-- note --> <?pi x?>\n"
             "  <Tag Name=\"A\"/>\n  <Other Name=\"B\"><Inner/></Other>\n</Tags>\n");
  auto parser = loaded();
  auto root = parser->getElement(u"Tags");
  EXPECT_EQ(root->getText(), u"Tags");
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(child(*root, 0)->getValue(u"Name"), u"A");
  EXPECT_EQ(child(*root, 1)->getText(), u"Other");
  EXPECT_EQ(child(*root, 1)->childCount(), 1);

  for (const std::int16_t index : {std::int16_t{2}, std::int16_t{-1}, std::int16_t{32767}}) {
    SCOPED_TRACE(index);
    auto untouched = createLoomtreeNode();
    const auto before = untouched;
    EXPECT_FALSE(root->getChild(index, untouched));
    EXPECT_EQ(untouched, before);
  }
}

TEST_F(MsxmlLoomtree, GetElementGivesTheSameElementEachTime) {
  writeBytes(file(), "<Tags xmlns:x=\"urn:x\"><Tag Name=\"A\"/></Tags>");
  auto parser = loaded();
  auto first = parser->getElement(u"Tags");
  EXPECT_EQ(parser->getElement(u"Tags"), first);
  EXPECT_EQ(child(*first, 0), child(*parser->getElement(u"Tags"), 0));
  EXPECT_EQ(parser->getElement(u"Tag")->getValue(u"Name"), u"A");
  EXPECT_EQ(first->getValue(u"xmlns:x"), u"") << "a namespace declaration is no value";
  EXPECT_EQ(errorNumberOf([&] { parser->getElement(u"tags"); }), kLoomtreeNoSuchElement);
  EXPECT_EQ(errorNumberOf([] { createLoomtreeParser()->getElement(u"Tags"); }), kLoomtreeNoDocument);
}

TEST_F(MsxmlLoomtree, AnAbsentValueIsEmptyAndNamesAreCaseSensitive) {
  writeBytes(file(), "<Tags><Tag Name=\"A\" Extra=\"x\"/></Tags>");
  auto tag = child(*loaded()->getElement(u"Tags"), 0);
  EXPECT_EQ(tag->getValue(u"Val"), u"");
  EXPECT_EQ(tag->getValue(u"name"), u"");
  EXPECT_EQ(tag->getValue(u"Extra"), u"x");
}

TEST_F(MsxmlLoomtree, SettingAValueAgainReplacesItInPlace) {
  auto root = element(u"Tags");
  auto tag = element(u"Tag");
  tag->setValue(u"Name", u"first");
  tag->setValue(u"Val", u"v");
  tag->setValue(u"Name", u"second");
  root->appendChild(tag);
  auto parser = createLoomtreeParser();
  parser->setRoot(root);
  parser->saveFile(path());
  EXPECT_THAT(readBytes(file()), HasSubstr("<Tag Name=\"second\" Val=\"v\"/>"));
}

TEST_F(MsxmlLoomtree, ChildrenKeepTheirOrderThroughASaveAndALoad) {
  auto root = element(u"Tags");
  const String names[] = {u"General", u"DocStart", u"Param", u"RetVal", u"SeeAlso", u"DocEnd", u"Extra"};
  for (const auto& name : names) {
    auto tag = element(u"Tag");
    tag->setValue(u"Name", name);
    root->appendChild(tag);
  }
  EXPECT_EQ(root->childCount(), 7);
  auto parser = createLoomtreeParser();
  parser->setRoot(root);
  parser->saveFile(path());

  auto back = loaded()->getElement(u"Tags");
  ASSERT_EQ(back->childCount(), 7);
  for (std::int16_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    auto tag = child(*back, i);
    EXPECT_EQ(tag->getText(), u"Tag");
    EXPECT_EQ(tag->getValue(u"Name"), names[i]);
  }
}

// Windows' MSXML refuses a document type (ProhibitDTD); Wine's reads it and Loomtree
// refuses it after reading. Either way nothing of an entity reaches a value.
TEST_F(MsxmlLoomtree, RefusesEntityDeclarationsWhateverTheyHold) {
  writeBytes(folder.file(L"secret.txt"), "SECRET");
  const auto secretUrl = "file:///" + narrow(folder.file(L"secret.txt"));
  std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE Tags [\n<!ENTITY lol \"lol\">\n";
  for (int level = 1; level <= 12; ++level) {
    bomb += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) bomb += "&lol" + (level == 1 ? std::string() : std::to_string(level - 1)) + ";";
    bomb += "\">\n";
  }
  bomb += "]>\n<Tags><Tag Name=\"&lol12;\" Val=\"x\">&lol12;</Tag></Tags>\n";
  const struct {
    const char* name;
    std::string xml;
  } rows[] = {
      {"billion laughs", bomb},
      {"external entity", "<!DOCTYPE Tags [<!ENTITY secret SYSTEM \"" + secretUrl +
                              "\">]><Tags><Tag Name=\"a\" Val=\"&secret;\"/>&secret;</Tags>"},
      {"external parameter entity",
       "<!DOCTYPE Tags [<!ENTITY % remote SYSTEM \"" + secretUrl + "\"> %remote;]><Tags/>"},
      {"unparsed entity",
       "<!DOCTYPE Tags [<!NOTATION gif SYSTEM \"gif\"><!ENTITY pic SYSTEM \"p.gif\" NDATA gif>]><Tags/>"},
      {"internal entity", "<!DOCTYPE Tags [<!ENTITY e \"x\">]><Tags><Tag Name=\"&e;\"/></Tags>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(file(), row.xml);
    auto parser = createLoomtreeParser();
    EXPECT_THAT(errorNumberOf([&] { parser->loadFile(path(), -1); }),
                AnyOf(kLoomtreeEntitiesDeclared, kLoomtreeNotWellFormed));
    EXPECT_EQ(errorNumberOf([&] { parser->getElement(u"Tags"); }), kLoomtreeNoDocument);
  }
}

TEST_F(MsxmlLoomtree, ADocumentTypeWithoutEntitiesIsRefusedToo) {
  writeBytes(file(),
             "<!DOCTYPE Tags SYSTEM \"http://127.0.0.1:9/tags.dtd\">"
             "<Tags><Tag Name=\"a\" Val=\"&lt;&#9;\"/></Tags>");
  EXPECT_THAT(errorNumberOf([&] { loaded(); }), AnyOf(kLoomtreeEntitiesDeclared, kLoomtreeNotWellFormed));
}

TEST_F(MsxmlLoomtree, AFileThatIsNotXmlOrIsCutShortFails) {
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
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
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(file(), row.bytes);
    EXPECT_THAT(toUtf8(errorDescriptionOf([&] { loaded(); })),
                StartsWith(toUtf8(path()) + " is not well-formed XML: "));
    EXPECT_EQ(errorNumberOf([&] { loaded(); }), kLoomtreeNotWellFormed);
  }
}

TEST_F(MsxmlLoomtree, AFileThatCannotBeReadFails) {
  EXPECT_THAT(toUtf8(errorDescriptionOf([&] { loaded(); })), StartsWith("Cannot read " + toUtf8(path()) + ": "));
  EXPECT_EQ(errorNumberOf([&] { loaded(); }), kLoomtreeCannotRead);
  CreateDirectoryW(file().c_str(), nullptr);
  EXPECT_EQ(errorNumberOf([&] { loaded(); }), kLoomtreeCannotRead) << "a folder";
}

TEST_F(MsxmlLoomtree, AFailedLoadKeepsTheTreeLoadedBefore) {
  writeBytes(file(), "<Tags><Tag Name=\"A\"/></Tags>");
  auto parser = loaded();
  writeBytes(file(), "<Tags>");
  EXPECT_EQ(errorNumberOf([&] { parser->loadFile(path(), -1); }), kLoomtreeNotWellFormed);
  EXPECT_EQ(parser->getElement(u"Tags")->childCount(), 1);
}

// The file's identity on its volume: a file replaced by another has a new one.
std::uint64_t fileIndex(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  BY_HANDLE_FILE_INFORMATION information{};
  GetFileInformationByHandle(file, &information);
  CloseHandle(file);
  return (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
}

TEST_F(MsxmlLoomtree, SavingReplacesTheFileInsteadOfWritingIntoIt) {
  writeBytes(file(), "<Tags><Tag Name=\"old\"/></Tags>");
  const auto before = fileIndex(file());

  saveOneTag(u"new", u"");

  EXPECT_NE(fileIndex(file()), before) << "the old file was written in place";
  EXPECT_THAT(readBytes(file()), HasSubstr("Name=\"new\""));
  EXPECT_EQ(folder.folderEntries(), L"Tags.xml");
}

TEST_F(MsxmlLoomtree, AFailedSaveLeavesTheOldFileWholeAndNoFileBesideIt) {
  const std::string old = "<Tags><Tag Name=\"old\" Val=\"kept\"/></Tags>";
  writeBytes(file(), old);
  EXPECT_EQ(errorNumberOf([&] { saveOneTag(u"new", u"a\u0001"); }), kLoomtreeCharacterNotAllowed);
  EXPECT_EQ(readBytes(file()), old);
  EXPECT_EQ(folder.folderEntries(), L"Tags.xml");

  DeleteFileW(file().c_str());
  CreateDirectoryW(file().c_str(), nullptr);
  EXPECT_EQ(errorNumberOf([&] { saveOneTag(u"a", u""); }), kLoomtreeCannotWrite) << "a folder in the way";
  EXPECT_EQ(GetFileAttributesW(file().c_str()) & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(folder.folderEntries(), L"Tags.xml");
}

TEST_F(MsxmlLoomtree, SavingWhereNoFileCanBeFails) {
  const auto missing = folder.fileText(L"Missing\\Tags.xml");
  EXPECT_THAT(toUtf8(errorDescriptionOf([&] {
                auto parser = createLoomtreeParser();
                parser->setRoot(element(u"Tags"));
                parser->saveFile(missing);
              })),
              StartsWith("Cannot write " + toUtf8(missing) + ": "));
  EXPECT_FALSE(fileExists(folder.file(L"Missing")));
}

TEST_F(MsxmlLoomtree, ValuesThatXmlCannotCarryFailTheSaveWithTheirCharacter) {
  const struct {
    String value;
    const char* character;
  } rows[] = {
      {String(1, u'\0'), "U+0000"},         {u"a\u0001b", "U+0001"},
      {u"\u001F", "U+001F"},                {u"\uFFFE", "U+FFFE"},
      {u"\uFFFF", "U+FFFF"},                {String(1, char16_t(0xD800)) + u"x", "U+D800"},
      {String(1, char16_t(0xDC00)), "U+DC00"}, {u"ok " + String(1, char16_t(0xDBFF)), "U+DBFF"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.character);
    EXPECT_EQ(toUtf8(errorDescriptionOf([&] { saveOneTag(u"Param", row.value); })),
              std::string("The value Val of Tag holds the character ") + row.character +
                  ", which an XML file cannot carry");
    EXPECT_FALSE(fileExists(file()));
  }
}

TEST_F(MsxmlLoomtree, NodesRefuseWhatAnXmlTreeCannotHold) {
  const auto save = [this](std::shared_ptr<LoomtreeNode> root) {
    auto parser = createLoomtreeParser();
    parser->setRoot(root);
    parser->saveFile(path());
  };
  const struct {
    const char* name;
    std::function<void()> call;
    std::int32_t number;
  } rows[] = {
      {"kind other than element", [] { createLoomtreeNode()->createElement(2, u"Tags"); }, 5},
      {"empty element name", [] { element(u""); }, kLoomtreeNotAName},
      {"element name with a blank", [] { element(u"Doc Tags"); }, kLoomtreeNotAName},
      {"element name with a prefix", [] { element(u"x:Tags"); }, kLoomtreeNotAName},
      {"element name starting with a digit", [] { element(u"1Tags"); }, kLoomtreeNotAName},
      {"value name with '='", [] { element(u"Tag")->setValue(u"Na=me", u""); }, kLoomtreeNotAName},
      {"value on a node that is no element", [] { createLoomtreeNode()->setValue(u"Name", u"a"); },
       kLoomtreeNotAnElement},
      {"child of a node that is no element", [] { createLoomtreeNode()->appendChild(element(u"Tag")); },
       kLoomtreeNotAnElement},
      {"node as its own child",
       [] {
         auto node = element(u"Tags");
         node->appendChild(node);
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
      {"saving without a root", [this] { createLoomtreeParser()->saveFile(path()); }, kLoomtreeNoDocument},
      {"saving a node that is no element",
       [&] {
         auto root = element(u"Tags");
         root->appendChild(createLoomtreeNode());
         save(root);
       },
       kLoomtreeNotAnElement},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(errorNumberOf(row.call), row.number);
  }
  EXPECT_FALSE(fileExists(file()));
  for (const String name : {u"Tags", u"_x", u"\u00E9t\u00E9", u"a-b.c", u"T\u00B7"}) {
    SCOPED_TRACE(toUtf8(name));
    EXPECT_EQ(errorNumberOf([&] { element(name); }), 0);
  }
}

TEST_F(MsxmlLoomtree, ANodeThatIsNoElementReadsAsEmpty) {
  auto node = createLoomtreeNode();
  EXPECT_EQ(node->getText(), u"");
  EXPECT_EQ(node->childCount(), 0);
  EXPECT_EQ(node->getValue(u"Name"), u"");
  auto other = createLoomtreeNode();
  EXPECT_FALSE(node->getChild(0, other));
}

TEST_F(MsxmlLoomtree, CreatingAnElementAgainStartsItAfresh) {
  auto node = element(u"Tag");
  node->setValue(u"Name", u"a");
  node->appendChild(element(u"Inner"));
  node->createElement(kLoomtreeElement, u"Tags");
  EXPECT_EQ(node->getText(), u"Tags");
  EXPECT_EQ(node->getValue(u"Name"), u"");
  EXPECT_EQ(node->childCount(), 0);
}

}  // namespace
}  // namespace scrivlet::win32::testing
