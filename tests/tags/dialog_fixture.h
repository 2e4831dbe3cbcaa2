#pragma once
// Fixture for the dialog: gDocTags from a table of values, the headless view driven by a
// script of user actions, and what the user saw each time the dialog waited for them.
//   useTags({u"", u"/**", u"@param", u"", u"", u""});
//   show({{Kind::ClickItem, u"Param"}, {Kind::ClickOK, u""}});
//   seen[0].state.valText == u"/**"; closed.unloaded

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/text.h"
#include "platform/linux/headless_dialog_view.h"
#include "tags/c_doc_tags.h"
#include "tags/message_box.h"
#include "tests/support/traced_test.h"

namespace scrivlet::testing {

using Kind = standin::DialogAction::Kind;

inline const std::vector<String> kTagNames = {u"General", u"DocStart", u"Param",
                                              u"RetVal",  u"SeeAlso",  u"DocEnd"};

struct ShownBox {
  String text;
  String title;
  MessageBoxIcon icon;
};

class DialogTest : public TracedTest {
 protected:
  struct Seen {
    standin::DialogState state;
    std::vector<String> vals;  // the Val of each tag of gDocTags at that moment
  };

  void SetUp() override;
  void TearDown() override;

  // A set of (name, value) tags in that order.
  static std::shared_ptr<CDocTags> tagSet(const std::vector<std::pair<String, String>>& tags);
  // gDocTags: the six tags with these values.
  void useTags(const std::vector<String>& vals);
  std::vector<String> vals() const;  // of gDocTags, in set order

  // Shows the dialog; the user carries out `script` one action at a time. A script that
  // runs out while the dialog is open fails the test and closes the dialog.
  void show(std::vector<standin::DialogAction> script);

  std::vector<Seen> seen;              // before each action of the script
  standin::DialogState closed;  // the window when the dialog let go of it
  std::vector<ShownBox> boxes;
  std::function<void()> beforeEachAction;  // runs as the user is asked, when set
  std::exception_ptr previewFailure;       // raised by each write of the preview while set
};

}  // namespace scrivlet::testing
