#pragma once
// The stand-in IDE as the user of the add-in's Customize Doc Tags dialog. How a user gets
// to the dialog is the host's own (in this process the headless view, and the terminal for
// the person; studio.exe reaches the DLL's real window), so the host's main installs it as
// the dialog driver.
//   setDialogDriver({seatAtHeadlessViews, [] { return whyNoTerminal(); }});
//   expectPersonAtScreen("customize --interactive");   // before the session starts
//   {
//     const DialogUserScope scope(user);
//     session.command(u"CustomizeDoc");    // the dialog asks `user` for each action
//   }
// Without a driver the scope puts no one there: the dialog is the host's as it stands.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/standin_ide/dialog_user.h"

namespace scrivlet::studio {

struct DialogDriver {
  // Puts `user` at every dialog shown from now on; an empty user takes them away again.
  using Seat = std::function<void(standin::DialogUser user)>;
  // Told that a dialog will be left to the person at the screen: why no person can be
  // reached, or nothing, and then the host is ready for them (its message boxes too).
  using Reach = std::function<std::optional<std::string>()>;

  DialogDriver() = default;
  template <class Seats, class = std::enable_if_t<std::is_invocable_v<Seats&, standin::DialogUser>>>
  DialogDriver(Seats seats, Reach reaching = {})  // NOLINT: a bare function is a driver too
      : seat(std::move(seats)), reach(std::move(reaching)) {}

  Seat seat;
  Reach reach;  // empty: the person is always at the screen
};

void setDialogDriver(DialogDriver driver);

// Before anything starts, for `what` ("customize --interactive"), which leaves a dialog to
// the person: throws HostError "<what> needs a person at the screen: <why>" when the
// driver cannot reach one.
void expectPersonAtScreen(const std::string& what);

class DialogUserScope {
 public:
  explicit DialogUserScope(standin::DialogUser user);
  ~DialogUserScope();
  DialogUserScope(const DialogUserScope&) = delete;
  DialogUserScope& operator=(const DialogUserScope&) = delete;
};

// The preview as the user reads it off the dialog: its text with its CR LF line breaks,
// and one more at the end; what else a value holds that the screen would act on (an escape,
// a lone CR, a bidirectional override) shown as an escape, as on standard error.
void printPreview(const standin::DialogState& state, std::ostream& out);

}  // namespace scrivlet::studio
