#include "tests/addin/addin_fixture.h"

#include "addin/mglobal.h"
#include "platform/standin_ide/installation.h"
#include "platform/linux/loomtree_libxml2.h"
#include "tags/dlg_custom_tags_view.h"

namespace scrivlet::testing {

void AddinTest::SetUp() {
  TracedTest::SetUp();
  setLoomtreeFactory(standin::libxml2Loomtree(driveC));
  ASSERT_TRUE(standin::installIfMissing(driveC, app->path));
}

void AddinTest::TearDown() {
  setDlgCustomTagsViewFactory({});
  TracedTest::TearDown();
}

std::int16_t AddinTest::connect(DSAddin& addin, std::int16_t bFirstTime) {
  return addin.IDSAddIn_OnConnection(app, bFirstTime, kCookie);
}

std::shared_ptr<CDocTags> AddinTest::tagFile() {
  auto tags = std::make_shared<CDocTags>();
  tags->Init();
  return tags;
}

String AddinTest::val(const String& tagName) { return gDocTags->Tags().Item(tagName)->Val(); }

void AddinTest::setVal(const String& tagName, const String& value) {
  gDocTags->Tags().Item(tagName)->setVal(value);
}

}  // namespace scrivlet::testing
