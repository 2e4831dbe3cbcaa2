#pragma once
// The command CustomizeDoc run to set tags, as a user at its dialog sets them: first a look
// at the list (a setting that names no item closes the dialog with its close box before
// anything is typed), then each setting as a click on its item and the value typed over
// the value box, then the closing click, or the dialog left to the person until they close
// it (Kind::Wait). Once it has closed, the preview as it stood is printed on `out`
// (printPreview). The add-in must be connected.
//   auto outcome = customizeTags(session, {{u"Param", u"@param"}}, DialogAction::Kind::ClickOK, out);
//   outcome.ran       false: the add-in failed (the session has reported it)
//   outcome.problem   "the dialog lists no tag 'X'; no value was typed"
//                     "the Customize Doc Tags dialog closed before it could be used"
//                     (after its message box), or nothing

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/standin_ide/dialog_user.h"
#include "studio/session/session.h"

namespace scrivlet::studio {

struct TagSetting {
  String name;
  String value;
};

struct CustomizeOutcome {
  bool ran = false;
  std::optional<std::string> problem;
};

CustomizeOutcome customizeTags(Session& session, std::vector<TagSetting> settings,
                               standin::DialogAction::Kind closing, std::ostream& out);

}  // namespace scrivlet::studio
