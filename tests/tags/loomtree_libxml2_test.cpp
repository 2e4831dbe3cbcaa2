/*
 * Exercises the tree of nodes and its parser on real files in a temporary folder that plays drive
 * C. Most tests build nodes or write raw XML, pass them through a save or a load and then compare
 * values, bytes or errors. The table tests turn a thrown Error into its number or description, so
 * many bad inputs can share one check. Loading must refuse doubtful documents without losing the
 * tree already held, and saving must leave either the complete new file or the old one.
 */
#include "platform/standin/loomtree_libxml2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/error.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::standin {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using scrivlet::testing::readBytes;
using scrivlet::testing::TempFolder;
using scrivlet::testing::writeBytes;

// The path as the parser sees it; file() is the same file on the real disk.
constexpr StringView kFile = u"C:\\IDE\\Tags.xml";

// The error number a call fails with, or 0 when it succeeds.
template <class Call>
std::int32_t errorNumberOf(Call call) {
  // Catches Error alone, so any other exception escapes and fails the test.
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
  // A visible marker, so that a call which wrongly succeeds stands out in the failed comparison.
  return u"<no error>";
}

class LibxmlLoomtree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saving does not create missing folders, so the folder must exist first.
    std::filesystem::create_directories(folder());
    setLoomtreeFactory(libxml2Loomtree(DriveC(driveC.path())));
  }
  // The factory is tied to this test's folder and must not serve a later test.
  void TearDown() override { setLoomtreeFactory({}); }

  std::filesystem::path folder() const { return driveC.path() / "IDE"; }
  std::filesystem::path file() const { return folder() / "Tags.xml"; }

  // createElement throws for a name it does not accept, which the tables below rely on.
  static std::shared_ptr<LoomtreeNode> element(const String& name) {
    auto node = createLoomtreeNode();
    node->createElement(kLoomtreeElement, name);
    return node;
  }

  // Saves <Tags><Tag Name=name Val=val/></Tags> to kFile.
  static void saveOneTag(const String& name, const String& val) {
    auto root = element(u"Tags");
    auto tag = element(u"Tag");
    tag->setValue(u"Name", name);
    tag->setValue(u"Val", val);
    root->appendChild(tag);
    auto parser = createLoomtreeParser();
    parser->setRoot(root);
    parser->saveFile(String(kFile));
  }

  static std::unique_ptr<LoomtreeParser> loaded(const String& path = String(kFile)) {
    auto parser = createLoomtreeParser();
    parser->loadFile(path, -1);
    return parser;
  }

  static std::shared_ptr<LoomtreeNode> child(LoomtreeNode& node, std::int16_t index) {
    std::shared_ptr<LoomtreeNode> found = createLoomtreeNode();
    // getChild puts the child into found. If there is none, the expectation fails but the test
    // goes on with the blank node, so callers never get null.
    EXPECT_TRUE(node.getChild(index, found)) << "no child " << index;
    return found;
  }

  // The order of directory entries is unspecified, so compare the result by position only when one
  // entry is expected.
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  TempFolder driveC;
};

TEST_F(LibxmlLoomtree, EveryValueReadsBackExactly) {
  // Tabs and line breaks are the delicate cases: an XML reader turns them into blanks when they
  // stand raw in an attribute, so they survive only as character references. The accented and
  // Asian characters check the change between UTF-16 and UTF-8, and U+1F600 takes a surrogate
  // pair.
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
    // Uses the text for both Name and Val, so both attributes go through the same round trip.
    saveOneTag(value, value);
    auto parser = loaded();
    auto tag = child(*parser->getElement(u"Tags"), 0);
    EXPECT_EQ(tag->getValue(u"Name"), value);
    EXPECT_EQ(tag->getValue(u"Val"), value);
  }
}

TEST_F(LibxmlLoomtree, WritesUtf8WithADeclarationAndLineBreaksAsCharacterReferences) {
  saveOneTag(u"Param", u"a\tb\r\nc <&> \"\u00E9\"");
  const auto bytes = readBytes(file());
  EXPECT_THAT(bytes, StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tags>"));
  // Tab, carriage return and line feed become &#9;, &#13; and &#10;, while the accented letter is
  // written as its two UTF-8 bytes, C3 A9.
  EXPECT_THAT(bytes, HasSubstr("<Tag Name=\"Param\" Val=\"a&#9;b&#13;&#10;c &lt;&amp;&gt; &quot;\xC3\xA9&quot;\"/>"));
}

TEST_F(LibxmlLoomtree, OnlyElementsAreChildrenCountedFromZero) {
  // The root also holds text, a comment, a processing instruction and blanks between its elements.
  // None of them may shift the index, so Tag is child 0 and Other is child 1.
  writeBytes(file(),
             "<?xml version=\"1.0\"?>\n<Tags>\n  text <!-- note --> <?pi x?>\n"
             "  <Tag Name=\"A\"/>\n  <Other Name=\"B\"><Inner/></Other>\n</Tags>\n");
  auto parser = loaded();
  auto root = parser->getElement(u"Tags");
  EXPECT_EQ(root->getText(), u"Tags");
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(child(*root, 0)->getValue(u"Name"), u"A");
  EXPECT_EQ(child(*root, 1)->getText(), u"Other");
  // Inner counts for Other and not for the root, because only direct children are counted.
  EXPECT_EQ(child(*root, 1)->childCount(), 1);

  // Covers one past the end, a negative index and the largest 16-bit index. Each must return false
  // and leave the caller's pointer as it was.
  for (const std::int16_t index : {std::int16_t{2}, std::int16_t{-1}, std::int16_t{32767}}) {
    SCOPED_TRACE(index);
    auto untouched = createLoomtreeNode();
    const auto before = untouched;
    EXPECT_FALSE(root->getChild(index, untouched));
    EXPECT_EQ(untouched, before);
  }
}

TEST_F(LibxmlLoomtree, GetElementGivesTheSameElementEachTime) {
  writeBytes(file(), "<Tags><Tag Name=\"A\"/></Tags>");
  auto parser = loaded();
  auto first = parser->getElement(u"Tags");
  // Compares pointers, so repeated lookups must share one node and changes made through one are
  // seen through the other.
  EXPECT_EQ(parser->getElement(u"Tags"), first);
  EXPECT_EQ(child(*first, 0), child(*parser->getElement(u"Tags"), 0));
  // The search goes below the root, so a child can be found by its name too.
  EXPECT_EQ(parser->getElement(u"Tag")->getValue(u"Name"), u"A");
  EXPECT_EQ(errorNumberOf([&] { parser->getElement(u"tags"); }), kLoomtreeNoSuchElement);
  // A parser that holds no tree reports a different error from one that lacks the element.
  EXPECT_EQ(errorNumberOf([] { createLoomtreeParser()->getElement(u"Tags"); }), kLoomtreeNoDocument);
}

// getElement keeps the element it found (the tag set asks once per child), but only for the
// tree it was found in and while the element keeps its name.
TEST_F(LibxmlLoomtree, GetElementFindsTheElementOfTheTreeHeldNow) {
  writeBytes(file(), "<Tags><Tag Name=\"A\"/></Tags>");
  auto parser = loaded();
  // Holding this pointer keeps the old node alive, so the new tree cannot reuse its address and
  // make the comparison below meaningless.
  const auto first = parser->getElement(u"Tags");
  writeBytes(file(), "<Tags><Tag Name=\"B\"/><Tag Name=\"C\"/></Tags>");
  parser->loadFile(String(kFile), -1);
  EXPECT_NE(parser->getElement(u"Tags"), first);
  EXPECT_EQ(parser->getElement(u"Tags")->childCount(), 2);

  auto root = createLoomtreeNode();
  root->createElement(kLoomtreeElement, u"Tags");
  parser->setRoot(root);
  // setRoot keeps the node it is given, so the lookup returns that same object.
  EXPECT_EQ(parser->getElement(u"Tags"), root);
  // Renames the root behind the parser's back. The element remembered for "Tags" no longer has
  // that name and must not be returned for it.
  root->createElement(kLoomtreeElement, u"Other");
  EXPECT_EQ(errorNumberOf([&] { parser->getElement(u"Tags"); }), kLoomtreeNoSuchElement);
  EXPECT_EQ(parser->getElement(u"Other"), root);
}

TEST_F(LibxmlLoomtree, AnAbsentValueIsEmptyAndNamesAreCaseSensitive) {
  writeBytes(file(), "<Tags><Tag Name=\"A\" Extra=\"x\"/></Tags>");
  // The parser is a temporary that is gone after this line, so the node must stay usable without
  // it.
  auto tag = child(*loaded()->getElement(u"Tags"), 0);
  EXPECT_EQ(tag->getValue(u"Val"), u"");
  EXPECT_EQ(tag->getValue(u"name"), u"");
  EXPECT_EQ(tag->getValue(u"Extra"), u"x");
}

TEST_F(LibxmlLoomtree, SettingAValueAgainReplacesItInPlace) {
  auto root = element(u"Tags");
  auto tag = element(u"Tag");
  tag->setValue(u"Name", u"first");
  tag->setValue(u"Val", u"v");
  // The second write of Name must keep its place in front of Val and must not add a duplicate
  // attribute, which would make the file ill-formed.
  tag->setValue(u"Name", u"second");
  root->appendChild(tag);
  auto parser = createLoomtreeParser();
  parser->setRoot(root);
  parser->saveFile(String(kFile));
  EXPECT_THAT(readBytes(file()), HasSubstr("<Tag Name=\"second\" Val=\"v\"/>"));
}

TEST_F(LibxmlLoomtree, ChildrenKeepTheirOrderThroughASaveAndALoad) {
  auto root = element(u"Tags");
  // The names are not in alphabetical order, so a tree that sorted its children would fail.
  const String names[] = {u"General", u"DocStart", u"Param", u"RetVal", u"SeeAlso", u"DocEnd", u"Extra"};
  for (const auto& name : names) {
    auto tag = element(u"Tag");
    tag->setValue(u"Name", name);
    root->appendChild(tag);
  }
  EXPECT_EQ(root->childCount(), 7);
  auto parser = createLoomtreeParser();
  parser->setRoot(root);
  parser->saveFile(String(kFile));

  auto back = loaded()->getElement(u"Tags");
  ASSERT_EQ(back->childCount(), 7);
  for (std::int16_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    auto tag = child(*back, i);
    EXPECT_EQ(tag->getText(), u"Tag");
    EXPECT_EQ(tag->getValue(u"Name"), names[i]);
  }
}

// Any entity declaration is refused, even the harmless unused one in the last row. The error
// number shows that the refusal comes from the declaration itself and not from a failed expansion
// or fetch.
TEST_F(LibxmlLoomtree, RefusesEntityDeclarationsBeforeExpandingOrFetchingAnything) {
  const std::string lol = "<!ENTITY lol \"lol\">";
  std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE Tags [\n" + lol + "\n";
  for (int level = 1; level <= 12; ++level) {
    bomb += "<!ENTITY lol" + std::to_string(level) + " \"";
    // Each level refers ten times to the one below: lol1 holds ten "lol", lol2 a hundred, and
    // lol12 would hold 10 to the power of 12. A reader that expanded it would run out of time or
    // memory.
    for (int i = 0; i < 10; ++i) bomb += "&lol" + (level == 1 ? std::string() : std::to_string(level - 1)) + ";";
    bomb += "\">\n";
  }
  bomb += "]>\n<Tags><Tag Name=\"&lol12;\" Val=\"x\">&lol12;</Tag></Tags>\n";
  const struct {
    const char* name;
    std::string xml;
  } rows[] = {
      {"billion laughs", bomb},
      {"external entity",
       "<!DOCTYPE Tags [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
       "<Tags><Tag Name=\"a\" Val=\"&secret;\"/>&secret;</Tags>"},
      {"external parameter entity",
       "<!DOCTYPE Tags [<!ENTITY % remote SYSTEM \"http://127.0.0.1:9/x.dtd\"> %remote;]><Tags/>"},
      {"unparsed entity",
       "<!DOCTYPE Tags [<!NOTATION gif SYSTEM \"gif\"><!ENTITY pic SYSTEM \"p.gif\" NDATA gif>]><Tags/>"},
      {"internal entity", "<!DOCTYPE Tags [<!ENTITY e \"x\">]><Tags/>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(file(), row.xml);
    EXPECT_EQ(errorNumberOf([&] { loaded(); }), kLoomtreeEntitiesDeclared);
  }
}

TEST_F(LibxmlLoomtree, ADocumentTypeWithoutEntitiesIsReadWithoutLoadingIt) {
  // Naming an outside document type is allowed because it declares no entity here, and the load
  // succeeds without that address being read. The built-in &lt; and the numeric &#9; need no
  // declaration and still work.
  writeBytes(file(),
             "<!DOCTYPE Tags SYSTEM \"http://127.0.0.1:9/tags.dtd\">"
             "<Tags><Tag Name=\"a\" Val=\"&lt;&#9;\"/></Tags>");
  auto tag = child(*loaded()->getElement(u"Tags"), 0);
  EXPECT_EQ(tag->getValue(u"Val"), u"<\t");
}

TEST_F(LibxmlLoomtree, AFileThatIsNotXmlOrIsCutShortFailsWithoutPrinting) {
  // The "binary" row passes its length of 5 because it contains a zero byte, which would otherwise
  // end the string after two bytes.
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
      {"a bad UTF-8 byte", "<Tags><Tag Name=\"\xC3\"/></Tags>"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(file(), row.bytes);
    ::testing::internal::CaptureStderr();
    // libxml2 can print parse errors to stderr by itself. The capture surrounds the load to prove
    // that the problem is reported through the Error alone.
    const auto description = errorDescriptionOf([&] { loaded(); });
    // This call also ends the capture, so it must come before the second load below.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_THAT(toUtf8(description), StartsWith("C:\\IDE\\Tags.xml is not well-formed XML: "));
    EXPECT_EQ(errorNumberOf([&] { loaded(); }), kLoomtreeNotWellFormed);
  }
}

TEST_F(LibxmlLoomtree, AFileThatCannotBeReadFails) {
  // The fixture creates only the folder, so at this point there is no file yet.
  EXPECT_EQ(errorDescriptionOf([] { loaded(); }),
            u"Cannot read C:\\IDE\\Tags.xml: No such file or directory");
  // Puts a directory where the file should be, so the path exists but cannot be read as a file.
  std::filesystem::create_directories(file());
  EXPECT_EQ(errorDescriptionOf([] { loaded(); }), u"Cannot read C:\\IDE\\Tags.xml: Is a directory");
  EXPECT_EQ(errorNumberOf([] { loaded(); }), kLoomtreeCannotRead);
  // Only drive C is mapped. Another drive fails with its own number, before any attempt to read.
  EXPECT_EQ(errorNumberOf([] { loaded(u"D:\\Tags.xml"); }), 76);
}

TEST_F(LibxmlLoomtree, AFailedLoadKeepsTheTreeLoadedBefore) {
  writeBytes(file(), "<Tags><Tag Name=\"A\"/></Tags>");
  auto parser = loaded();
  // The new content lacks its end tag. The parser may replace its tree only after the whole file
  // has been read, so the one child from before is still there.
  writeBytes(file(), "<Tags>");
  EXPECT_EQ(errorNumberOf([&] { parser->loadFile(String(kFile), -1); }), kLoomtreeNotWellFormed);
  EXPECT_EQ(parser->getElement(u"Tags")->childCount(), 1);
}

TEST_F(LibxmlLoomtree, SavingReplacesTheFileByRenamingANewOneOverIt) {
  writeBytes(file(), "<Tags><Tag Name=\"old\"/></Tags>");
  ::chmod(file().c_str(), 0640);
  // The hard link is a second name for the old file's data. Writing in place would change what the
  // link shows; renaming a new file over the old name leaves the link with the old content.
  const auto keptLink = folder() / "old-inode";
  std::filesystem::create_hard_link(file(), keptLink);

  saveOneTag(u"new", u"");

  EXPECT_EQ(readBytes(keptLink), "<Tags><Tag Name=\"old\"/></Tags>") << "the old file was written in place";
  EXPECT_THAT(readBytes(file()), HasSubstr("Name=\"new\""));
  struct stat status {};
  ASSERT_EQ(::stat(file().c_str(), &status), 0);
  // A newly created file would get default permissions, so the mode 0640 has to be carried over
  // from the file it replaces.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // Removes the test's own link, so anything else left in the folder must come from the save.
  std::filesystem::remove(keptLink);
  EXPECT_THAT(folderEntries(), ElementsAre("Tags.xml"));
}

// Writes beyond `bytes` fail with EFBIG while it lives.
class FileSizeLimit {
 public:
  // The limit covers the whole process, so keep an instance alive only around the write that
  // should fail.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write returns an error that the code can handle.
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Lowers only the soft limit. The hard limit stays as it was, so the destructor can raise the
    // soft one again without special rights.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Puts the limit back before the handler, so the signal stays ignored for as long as the low
  // limit applies.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the limit and the handler a second time, perhaps after something else had
  // changed them.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

TEST_F(LibxmlLoomtree, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string old = "<Tags><Tag Name=\"old\" Val=\"kept\"/></Tags>";
  const struct {
    const char* name;
    std::function<std::int32_t()> save;
    std::int32_t number;
  } rows[] = {
      {"a write that fails midway",
       [] {
         // The XML declaration alone is longer than 16 bytes, so the write breaks off inside it.
         // The limit ends with the lambda, before the checks read the file.
         FileSizeLimit limit(16);
         return errorNumberOf([] { saveOneTag(u"new", String(200, u'x')); });
       },
       kLoomtreeCannotWrite},
      {"a value XML cannot carry", [] { return errorNumberOf([] { saveOneTag(u"new", u"a\u0001"); }); },
       kLoomtreeCharacterNotAllowed},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(file(), old);
    EXPECT_EQ(row.save(), row.number);
    // The old content must survive byte for byte, and the folder listing below shows that no
    // half-written file stays behind.
    EXPECT_EQ(readBytes(file()), old);
    EXPECT_THAT(folderEntries(), ElementsAre("Tags.xml"));
  }
}

TEST_F(LibxmlLoomtree, SavingWhereNoFileCanBeFails) {
  EXPECT_EQ(errorDescriptionOf([] {
              auto parser = createLoomtreeParser();
              parser->setRoot(element(u"Tags"));
              parser->saveFile(u"C:\\Missing\\Tags.xml");
            }),
            u"Cannot write C:\\Missing\\Tags.xml: No such file or directory");
  // The failed save must not have created the missing folder.
  EXPECT_FALSE(std::filesystem::exists(driveC.path() / "Missing"));

  // A directory that is not empty cannot be replaced by renaming a file over it. The save must
  // fail, keep the directory and its content, and remove its own temporary file.
  std::filesystem::create_directories(file() / "inside");
  EXPECT_EQ(errorNumberOf([] { saveOneTag(u"a", u""); }), kLoomtreeCannotWrite);
  EXPECT_TRUE(std::filesystem::exists(file() / "inside"));
  EXPECT_THAT(folderEntries(), ElementsAre("Tags.xml"));
}

TEST_F(LibxmlLoomtree, ValuesThatXmlCannotCarryFailTheSaveWithTheirCharacter) {
  // The zero character is built with a count because a plain literal would end at it. The lone
  // surrogates are built from char16_t values, since an escape in a literal may not name a
  // surrogate. U+D800 is followed by "x" and U+DBFF by nothing, so neither forms a pair.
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
    // Name holds the valid "Param", so the message has to point at Val and at the element Tag.
    EXPECT_EQ(toUtf8(errorDescriptionOf([&] { saveOneTag(u"Param", row.value); })),
              std::string("The value Val of Tag holds the character ") + row.character +
                  ", which an XML file cannot carry");
    // No earlier file exists here, so even an empty one would show that the save had started
    // writing under the final name.
    EXPECT_FALSE(std::filesystem::exists(file()));
  }
}

TEST_F(LibxmlLoomtree, NodesRefuseWhatAnXmlTreeCannotHold) {
  // The calls are stored as functions and run inside errorNumberOf, so that each row's error is
  // caught and compared on its own.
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
      {"child of a node that is no element",
       [] { createLoomtreeNode()->appendChild(element(u"Tag")); }, kLoomtreeNotAnElement},
      {"node as its own child",
       [] {
         auto node = element(u"Tags");
         // A node that owned itself through a shared pointer would never be freed, and walking the
         // tree would never end.
         node->appendChild(node);
       },
       kLoomtreeCannotAppend},
      {"ancestor as child",
       [] {
         auto root = element(u"Tags");
         auto tag = element(u"Tag");
         root->appendChild(tag);
         // The same loop over two nodes: root already holds tag, so tag may not hold root. The
         // check must therefore look at ancestors and not only at the node itself.
         tag->appendChild(root);
       },
       kLoomtreeCannotAppend},
      {"saving without a root", [] { createLoomtreeParser()->saveFile(String(kFile)); }, kLoomtreeNoDocument},
      {"saving a node that is no element",
       [] {
         auto root = element(u"Tags");
         // Appending a blank node is accepted; only the save refuses it, because there is no
         // element to write.
         root->appendChild(createLoomtreeNode());
         auto parser = createLoomtreeParser();
         parser->setRoot(root);
         parser->saveFile(String(kFile));
       },
       kLoomtreeNotAnElement},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(errorNumberOf(row.call), row.number);
  }
  // The rows that save must fail before a file appears under the final name.
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// Reading from a node that has no element yet gives empty results, whereas setting a value or
// appending a child to it is an error.
TEST_F(LibxmlLoomtree, ANodeThatIsNoElementReadsAsEmpty) {
  auto node = createLoomtreeNode();
  EXPECT_EQ(node->getText(), u"");
  EXPECT_EQ(node->childCount(), 0);
  EXPECT_EQ(node->getValue(u"Name"), u"");
  auto other = createLoomtreeNode();
  EXPECT_FALSE(node->getChild(0, other));
}

TEST_F(LibxmlLoomtree, CreatingAnElementAgainStartsItAfresh) {
  auto node = element(u"Tag");
  node->setValue(u"Name", u"a");
  node->appendChild(element(u"Inner"));
  // A second createElement does more than rename: it drops the values and the children, so nothing
  // of the old Tag reaches the new element.
  node->createElement(kLoomtreeElement, u"Tags");
  EXPECT_EQ(node->getText(), u"Tags");
  EXPECT_EQ(node->getValue(u"Name"), u"");
  EXPECT_EQ(node->childCount(), 0);
}

}  // namespace
}  // namespace scrivlet::standin
