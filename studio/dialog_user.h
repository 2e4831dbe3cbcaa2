#pragma once
// The stand-in IDE as the user of the add-in's Customize Doc Tags dialog. How a user gets
// to the dialog is the host's own (in this process the headless view; studio.exe reaches
// the DLL's real window), so the host's main installs it as the dialog driver.
//   setDialogDriver(standin::useHeadlessDialogUser);
//   {
//     const DialogUserScope scope(user);
//     session.command(u"CustomizeDoc");    // the dialog asks `user` for each action
//   }
// Without a driver the scope puts no one there: the dialog is the host's as it stands.

#include <functional>
#include <ostream>

#include "platform/standin/dialog_user.h"

namespace scrivlet::studio {

// Puts `user` at every dialog shown from now on; an empty user takes them away again.
using DialogDriver = std::function<void(standin::DialogUser user)>;
void setDialogDriver(DialogDriver driver);

class DialogUserScope {
 public:
  explicit DialogUserScope(standin::DialogUser user);
  ~DialogUserScope();
  DialogUserScope(const DialogUserScope&) = delete;
  DialogUserScope& operator=(const DialogUserScope&) = delete;
};

// The preview as the user reads it off the dialog: its text with its CR LF line breaks,
// and one more at the end.
void printPreview(const standin::DialogState& state, std::ostream& out);

}  // namespace scrivlet::studio
