// Either host reads the other's tag file: the stand-in's libxml2 Loomtree writes it, the
// DLL's MSXML Loomtree (loomtree_copy.exe under Wine) reads it and writes it again, and
// the stand-in reads that back: the same names, values and order, and the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/linux/loomtree_libxml2.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::standin {
namespace {

using scrivlet::testing::readBytes;

const String kValues[] = {
    u"",
    u"   ",
    u"\t",
    u"\r\n",
    u"  //\t@param \r\n\r\n",
    u"<b>&amp;</b> ]]> \"double\" and 'single'",
    u"caf\u00E9 \u20AC \u4E00 \U0001F600",
    u"\uFFFD\uE000\uD7FF",
};

class TagFileAcrossHosts : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* prefix = std::getenv("WINEPREFIX");
    ASSERT_NE(prefix, nullptr);
    driveC = std::filesystem::path(prefix) / "drive_c";
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    setLoomtreeFactory(libxml2Loomtree(DriveC(driveC)));
  }
  void TearDown() override {
    setLoomtreeFactory({});
    std::filesystem::remove_all(folder());
  }

  std::filesystem::path folder() const { return driveC / "Scrivlet across hosts"; }

  static std::shared_ptr<LoomtreeNode> element(const String& name) {
    auto node = createLoomtreeNode();
    node->createElement(kLoomtreeElement, name);
    return node;
  }

  std::filesystem::path driveC;
};

TEST_F(TagFileAcrossHosts, TheDllReadsAndWritesWhatTheStandInWrites) {
  auto root = element(u"Tags");
  for (std::size_t i = 0; i < std::size(kValues); ++i) {
    auto tag = element(u"Tag");
    tag->setValue(u"Name", u"Tag" + decimal(static_cast<std::int64_t>(i)));
    tag->setValue(u"Val", kValues[i]);
    root->appendChild(tag);
  }
  auto parser = createLoomtreeParser();
  parser->setRoot(root);
  parser->saveFile(u"C:\\Scrivlet across hosts\\standin.xml");

  const std::string copy = std::string(std::getenv("WINE")) + " '" + std::getenv("LOOMTREE_COPY") +
                           "' 'C:\\Scrivlet across hosts\\standin.xml' 'C:\\Scrivlet across hosts\\dll.xml'";
  ASSERT_EQ(std::system(copy.c_str()), 0) << copy;

  EXPECT_EQ(readBytes(folder() / "dll.xml"), readBytes(folder() / "standin.xml"));
  auto back = createLoomtreeParser();
  back->loadFile(u"C:\\Scrivlet across hosts\\dll.xml", -1);
  auto tags = back->getElement(u"Tags");
  ASSERT_EQ(tags->childCount(), static_cast<std::int16_t>(std::size(kValues)));
  for (std::int16_t i = 0; i < tags->childCount(); ++i) {
    SCOPED_TRACE(toUtf8(kValues[i]));
    auto tag = createLoomtreeNode();
    ASSERT_TRUE(tags->getChild(i, tag));
    EXPECT_EQ(tag->getText(), u"Tag");
    EXPECT_EQ(tag->getValue(u"Name"), u"Tag" + decimal(i));
    EXPECT_EQ(tag->getValue(u"Val"), kValues[i]);
  }
}

}  // namespace
}  // namespace scrivlet::standin
