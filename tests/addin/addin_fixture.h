#pragma once
// Fixture for the add-in's connection: the FakeApplication's folder C:\IDE on a drive C of
// its own, with the installed tag file, read and written through libxml2.
//   DSAddin addin; connect(addin);       // -1, cookie 7, first time
//   tagFile()->Tags().Item(u"Param")->Val() == u""

#include <memory>

#include "addin/ds_addin.h"
#include "platform/standin_ide/drive_c.h"
#include "tags/c_doc_tags.h"
#include "tests/support/temp_folder.h"
#include "tests/support/traced_test.h"

namespace scrivlet::testing {

class AddinTest : public TracedTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static constexpr std::int32_t kCookie = 7;
  std::int16_t connect(DSAddin& addin, std::int16_t bFirstTime = -1);
  // The tag file as a fresh set loads it (tracing into the same trace file).
  std::shared_ptr<CDocTags> tagFile();
  // The Val of a tag of gDocTags.
  static String val(const String& tagName);
  static void setVal(const String& tagName, const String& value);

  TempFolder folder;
  standin::DriveC driveC{folder.path()};
};

}  // namespace scrivlet::testing
