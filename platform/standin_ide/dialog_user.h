#pragma once
// Stand-in only: the user at the add-in's Customize Doc Tags dialog, as every host's view
// of it serves them: what they see of the window, what they can do, and the host's user
// who is asked for one action at a time while the dialog is open.
//   DialogState seen;  seen.items = {{u"General", u"General"}, {u"Param", u"Param"}};
//   seen.itemNamed(u"param") == 2;  seen.itemNamed(u"X") == std::nullopt
//   DialogUser user = [](const DialogState&) { return DialogAction{DialogAction::Kind::ClickOK, u""}; };
//   DialogUser watcher{[](const DialogState&) { return DialogAction{DialogAction::Kind::Wait, u""}; },
//                      [](const DialogState& last) { print(last.previewText); }};

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/text.h"

namespace scrivlet::standin {

// One thing the user does while the dialog is open.
struct DialogAction {
  enum class Kind {
    ClickItem,       // click the list item whose text is `text`, letter case aside
    ClickListBlank,  // click the list below its items: afterwards no item is selected
    TypeValue,       // click behind the value box's text, then type `text` key by key
    ReplaceValue,    // select all of the value box, then type `text` (Delete when empty)
    TypePreview,     // click behind the preview's text, then type `text` key by key
    ClickOK,
    ClickCancel,
    ClickCloseBox,
    Wait,            // leave the dialog to the person at the screen until it closes
  };
  Kind kind;
  String text;
};

struct DialogListItem {
  String key;
  String text;
};

// What the user sees of the window.
struct DialogState {
  std::vector<DialogListItem> items;
  std::optional<std::int32_t> selected;  // 1-based position of the selected item
  std::int32_t columnWidth = 1440;       // twips, until the dialog sets it
  std::int32_t listWidth = 0;            // twips
  String valText;
  String previewText;
  String focus;  // the name of the control with the keyboard focus, empty before showing
  bool unloaded = false;

  // The position of the item whose text is `text`, letter case aside.
  std::optional<std::int32_t> itemNamed(const String& text) const {
    const auto wanted = foldCase(text);
    for (std::size_t at = 0; at < items.size(); ++at) {
      if (foldCase(items[at].text) == wanted) return static_cast<std::int32_t>(at + 1);
    }
    return std::nullopt;
  }
};

// The host's user at the dialog: asked for the next action while the dialog is open, and
// told once, with what the window showed last, when it has closed (whoever closed it: the
// user, the person after a Wait, or the dialog itself).
struct DialogUser {
  using Next = std::function<DialogAction(const DialogState& state)>;
  using Closed = std::function<void(const DialogState& state)>;

  DialogUser() = default;
  template <class Asked, class = std::enable_if_t<std::is_invocable_r_v<DialogAction, Asked&, const DialogState&>>>
  DialogUser(Asked asked, Closed whenClosed = {})  // NOLINT: a bare function is a user too
      : next(std::move(asked)), closed(std::move(whenClosed)) {}

  explicit operator bool() const { return static_cast<bool>(next); }

  Next next;
  Closed closed;  // may be empty
};

}  // namespace scrivlet::standin
