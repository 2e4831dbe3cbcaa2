#include "studio/customize_command.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/standin/dialog_user.h"
#include "studio/dialog_user.h"
#include "studio/host_error.h"

namespace scrivlet::studio {
namespace {

using standin::DialogAction;
using Kind = DialogAction::Kind;

struct TagSetting {
  String name;
  String value;
};

// The user at the dialog: first a look at the list (a setting that names no item closes
// the dialog before anything is typed), then each setting as a click on its item and the
// value typed over the value box, then the closing click, or the dialog left to the person
// until they close it. Once it has closed, the preview as it stood is printed.
class CustomizeUser {
 public:
  CustomizeUser(std::vector<TagSetting> settings, Kind closing, std::ostream& out)
      : settings_(std::move(settings)), closing_(closing), out_(out) {}

  DialogAction next(const standin::DialogState& state) {
    if (!asked_) {
      asked_ = true;
      for (const auto& setting : settings_) {
        if (state.itemNamed(setting.name)) continue;
        missing_ = setting.name;
        return {Kind::ClickCloseBox, u""};
      }
    }
    if (step_ < 2 * settings_.size()) {
      const auto& setting = settings_[step_ / 2];
      const bool click = step_++ % 2 == 0;
      return click ? DialogAction{Kind::ClickItem, setting.name}
                   : DialogAction{Kind::ReplaceValue, setting.value};
    }
    return {closing_, u""};
  }

  void closed(const standin::DialogState& state) {
    if (asked_ && !missing_) printPreview(state, out_);
  }

  bool asked() const { return asked_; }
  const std::optional<String>& missing() const { return missing_; }

 private:
  std::vector<TagSetting> settings_;
  Kind closing_;
  std::ostream& out_;
  std::size_t step_ = 0;
  bool asked_ = false;
  std::optional<String> missing_;
};

TagSetting parseSetting(const std::string& text) {
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0) {
    throw UsageError("customize: --set needs NAME=VALUE, not '" + text + "'");
  }
  return {fromUtf8(text.substr(0, equals)), fromUtf8(text.substr(equals + 1))};
}

}  // namespace

SubcommandRun prepareCustomize(const Options&, const std::vector<std::string>& args) {
  std::vector<TagSetting> settings;
  std::optional<std::string> closingOption;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--set") {
      if (i + 1 >= args.size()) throw UsageError("customize: --set needs NAME=VALUE");
      settings.push_back(parseSetting(args[++i]));
    } else if (args[i] == "--cancel" || args[i] == "--close" || args[i] == "--interactive") {
      if (closingOption) throw UsageError("customize: " + *closingOption + " and " + args[i] + " both");
      closingOption = args[i];
    } else if (args[i] != "--" || i + 1 != args.size()) {
      throw UsageError("customize: unknown argument '" + args[i] + "'");
    }
  }
  const Kind closing = !closingOption                      ? Kind::ClickOK
                       : *closingOption == "--cancel"      ? Kind::ClickCancel
                       : *closingOption == "--interactive" ? Kind::Wait
                                                           : Kind::ClickCloseBox;
  if (closing == Kind::Wait) expectPersonAtScreen("customize --interactive");

  return [settings, closing](Session& session, std::ostream& out) {
    const auto user = std::make_shared<CustomizeUser>(settings, closing, out);
    std::optional<std::string> problem;
    if (session.connect()) {
      const DialogUserScope scope(
          {[user](const standin::DialogState& state) { return user->next(state); },
           [user](const standin::DialogState& state) { user->closed(state); }});
      if (session.command(u"CustomizeDoc") && !user->asked()) {
        problem = "the Customize Doc Tags dialog closed before it could be used";
      }
    }
    session.shutdown();
    session.disconnect();
    if (user->missing()) {
      problem = "the dialog lists no tag '" + toUtf8(*user->missing()) + "'; no value was typed";
    }
    if (problem) throw HostError("customize: " + *problem);
    return session.status();
  };
}

}  // namespace scrivlet::studio
