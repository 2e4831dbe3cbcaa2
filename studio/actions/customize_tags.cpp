#include "studio/actions/customize_tags.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "studio/session/dialog_driver.h"

namespace scrivlet::studio {
namespace {

using Kind = standin::DialogAction::Kind;

class CustomizeUser {
 public:
  CustomizeUser(std::vector<TagSetting> settings, Kind closing, std::ostream& out);

  standin::DialogAction next(const standin::DialogState& state);
  void closed(const standin::DialogState& state);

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

CustomizeUser::CustomizeUser(std::vector<TagSetting> settings, Kind closing, std::ostream& out)
    : settings_(std::move(settings)), closing_(closing), out_(out) {}

standin::DialogAction CustomizeUser::next(const standin::DialogState& state) {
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
    return click ? standin::DialogAction{Kind::ClickItem, setting.name}
                 : standin::DialogAction{Kind::ReplaceValue, setting.value};
  }
  return {closing_, u""};
}

void CustomizeUser::closed(const standin::DialogState& state) {
  if (asked_ && !missing_) printPreview(state, out_);
}

}  // namespace

CustomizeOutcome customizeTags(Session& session, std::vector<TagSetting> settings, Kind closing,
                               std::ostream& out) {
  const auto user = std::make_shared<CustomizeUser>(std::move(settings), closing, out);
  bool ran = false;
  {
    const DialogUserScope scope({[user](const standin::DialogState& state) { return user->next(state); },
                                 [user](const standin::DialogState& state) { user->closed(state); }});
    ran = session.command(u"CustomizeDoc");
  }
  if (user->missing()) {
    return {ran, "the dialog lists no tag '" + toUtf8(*user->missing()) + "'; no value was typed"};
  }
  if (ran && !user->asked()) return {ran, "the Customize Doc Tags dialog closed before it could be used"};
  return {ran, std::nullopt};
}

}  // namespace scrivlet::studio
