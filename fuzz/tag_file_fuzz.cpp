// CDocTags.Init on a tag file of any bytes, read through the libxml2 Loomtree. Reading
// never writes the file; a file that cannot be read shows the message box and leaves the
// set empty; a file read whole, each value changed, is saved and read again to the same
// names, values and order, or its save is refused by the limits of what a load reads and
// the file kept. The IDE folder is C:\IDE on a drive C made once for the whole run.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/mglobal.h"
#include "fuzz/fuzz_support.h"
#include "platform/standin_ide/drive_c.h"
#include "platform/linux/loomtree_libxml2.h"
#include "core/error.h"
#include "tags/c_doc_tags.h"
#include "tags/loomtree_errors.h"
#include "tags/message_box.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::fuzz {
namespace {

struct TagRow {
  String name, value;
  bool operator==(const TagRow& other) const { return name == other.name && value == other.value; }
};

std::vector<TagRow> rowsOf(CDocTags& tags) {
  std::vector<TagRow> rows;
  for (const auto& tag : tags.Tags()) rows.push_back({tag->TagName(), tag->Val()});
  return rows;
}

class TagFileRun {
 public:
  TagFileRun() : file_(drive_.path() / "IDE" / "ScrivletINI.xml") {
    std::filesystem::create_directories(file_.parent_path());
    setLoomtreeFactory(standin::libxml2Loomtree(standin::DriveC(drive_.path())));
    setMessageBoxHandler([this](const String&, const String&, MessageBoxIcon) { ++boxes_; });
  }

  void readOne(const std::string& bytes) {
    InputTrace trace;
    trace.app().path = u"C:\\IDE";
    testing::writeBytes(file_, bytes);
    const String detail = fromUtf8(bytes);
    boxes_ = 0;

    CDocTags tags;
    const bool whole = tags.Init();
    check(testing::readBytes(file_) == bytes, "reading leaves the file as it was", detail);
    check(boxes_ <= 1, "at most one message box", detail);
    if (boxes_ == 1) check(tags.Tags().Count() == 0 && !whole, "a file not read gives no tags", detail);
    if (!whole) return;

    // Changed, so that the save writes the file.
    for (const auto& tag : tags.Tags()) tag->setVal(tag->Val() + u"+");
    try {
      tags.save();
    } catch (const Error& error) {
      // Only a file that a load would refuse (say, values full of "='") is not written.
      check(error.number() == kLoomtreeCannotWrite, "a set read whole saves, or is refused by the limits", detail);
      check(testing::readBytes(file_) == bytes && boxes_ == 1, "a refused save tells the user, keeps the file",
            detail);
      return;
    }
    for (const auto& line : trace.fileLines()) {
      check(!contains(line, u"Error: "), "a set read whole saves without an error", detail);
    }
    CDocTags reread;
    check(reread.Init() && boxes_ == 0, "the saved file reads back whole", detail);
    check(rowsOf(reread) == rowsOf(tags), "the saved file gives the same tags in order", detail);
  }

 private:
  testing::TempFolder drive_;
  std::filesystem::path file_;
  int boxes_ = 0;
};

}  // namespace
}  // namespace scrivlet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static scrivlet::fuzz::TagFileRun run;
  run.readOne(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
