/*
 * Checks the dialog lines of a script and feeds them to a dialog while it is open.
 * prepareDialogLine turns a line into a DialogLine, which does nothing until the script reaches
 * it. When a dialog wants its next action, ask publishes a Waiting through gWaiting and runs
 * script steps until one of them fills in the action. The script thus advances from inside the
 * command that opened the dialog, and both share one step counter.
 */
#include "studio/cli/dialog_script.h"

#include <optional>
#include <string_view>
#include <utility>

#include "studio/session/host_error.h"

namespace scrivlet::studio {
namespace {

using standin::DialogAction;
using Kind = DialogAction::Kind;

// A script line that cannot go on with the dialog, its place in the script named already,
// so that the command line around the dialog does not name its own place as well.
class DialogScriptError : public standin::HostFailure {
 public:
  using HostFailure::HostFailure;
};

// The dialog that waits for the script's next action, while it waits.
struct Waiting {
  const standin::DialogState& state;
  // Stays empty after a line such as "dialog preview", which only reads the state; ask then goes
  // on to the next line.
  std::optional<DialogAction> given;
};
// Set only while ask runs, so a dialog line that finds it null was reached with no dialog open.
Waiting* gWaiting = nullptr;

// The action of a dialog line; ScriptDialogs tells dialog lines from the others by it.
struct DialogLine {
  std::function<void(Waiting& waiting, std::ostream& out)> act;

  void operator()(Session&, std::ostream& out) const {
    if (!gWaiting) throw HostError("no dialog is open");
    act(*gWaiting, out);
  }
};

// The rest of the line, or the "quoted" text with its escapes.
String textOf(const std::string& written) {
  // Without a leading quote the text is taken literally, backslashes included: a\t stays three
  // characters, while "a\t" in quotes becomes an a and a tab.
  if (written.empty() || written.front() != '"') return fromUtf8(written);
  std::string text;
  for (std::size_t at = 1; at < written.size(); ++at) {
    const char each = written[at];
    if (each == '"') {
      if (at + 1 != written.size()) throw HostError("dialog: text after the closing quote");
      return fromUtf8(text);
    }
    if (each != '\\') {
      text += each;
      continue;
    }
    // A backslash at the very end leaves the loop and is reported as a missing closing quote, as
    // is "ab\" where the last quote is escaped.
    if (++at == written.size()) break;
    switch (written[at]) {
      case '"':
      case '\\':
        text += written[at];
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case 'n':
        text += '\n';
        break;
      default:
        throw HostError(std::string("dialog: unknown escape \\") + written[at]);
    }
  }
  throw HostError("dialog: the quoted text has no closing quote");
}

// needsText is tested on the text as written, before the quotes are removed, so an explicit ""
// satisfies it.
struct DialogVerb {
  std::string_view name;
  Kind kind;
  bool takesText;
  bool needsText;
};

constexpr DialogVerb kDialogVerbs[] = {
    {"click", Kind::ClickItem, true, true},
    {"click-blank", Kind::ClickListBlank, false, false},
    {"type", Kind::TypeValue, true, true},
    {"replace", Kind::ReplaceValue, true, false},
    {"type-preview", Kind::TypePreview, true, true},
    {"ok", Kind::ClickOK, false, false},
    {"cancel", Kind::ClickCancel, false, false},
    {"close", Kind::ClickCloseBox, false, false},
    {"wait", Kind::Wait, false, false},
};

}  // namespace

ScriptAction prepareDialogLine(const std::string& rest, const ScriptContext&) {
  const auto blank = rest.find_first_of(" \t");
  const auto what = rest.substr(0, blank);
  const auto written =
      blank == std::string::npos ? std::string() : rest.substr(rest.find_first_not_of(" \t", blank));
  if (what.empty()) throw HostError("dialog needs an action");
  if (what == "preview") {
    if (!written.empty()) throw HostError("dialog preview takes nothing, not '" + written + "'");
    return DialogLine{[](Waiting& waiting, std::ostream& out) { printPreview(waiting.state, out); }};
  }
  for (const auto& verb : kDialogVerbs) {
    if (verb.name != what) continue;
    if (!verb.takesText && !written.empty()) {
      throw HostError("dialog " + what + " takes nothing, not '" + written + "'");
    }
    if (verb.needsText && written.empty()) throw HostError("dialog " + what + " needs a text");
    // Decoded here rather than in the action, so a bad escape is refused while the line is
    // prepared.
    const auto text = textOf(written);
    const auto kind = verb.kind;
    if (kind == Kind::Wait) expectPersonAtScreen("dialog wait");
    return DialogLine{[kind, text](Waiting& waiting, std::ostream&) {
      // The item can be checked only now, because the list is known only from the open dialog. The
      // throw comes before an action is given, so the click never reaches the dialog.
      if (kind == Kind::ClickItem && !waiting.state.itemNamed(text)) {
        throw HostError("the tag list has no item '" + toUtf8(text) + "'");
      }
      waiting.given = DialogAction{kind, text};
    }};
  }
  throw HostError("dialog: unknown action '" + what + "'");
}

// steps and next are kept by reference, so the caller's objects must outlive this one. scope_ is
// the last member: it is built after everything its callback uses and destroyed before it.
ScriptDialogs::ScriptDialogs(const std::vector<ScriptStep>& steps, const std::size_t& next,
                             std::function<void()> runNext, std::string scriptName)
    : steps_(steps),
      next_(next),
      runNext_(std::move(runNext)),
      scriptName_(std::move(scriptName)),
      scope_([this](const standin::DialogState& state) { return ask(state); }) {}

DialogAction ScriptDialogs::ask(const standin::DialogState& state) {
  Waiting waiting{state, std::nullopt};
  gWaiting = &waiting;
  // Clears the pointer on a throw as well as on return; otherwise gWaiting would point at a
  // Waiting that has left the stack.
  struct Done {
    ~Done() { gWaiting = nullptr; }
  } done;
  while (!waiting.given) {
    // next_ refers to the counter that runNext_ moves on, so each turn of the loop sees the
    // following step.
    if (next_ >= steps_.size()) {
      throw DialogScriptError(scriptName_ + ": the script ends while the dialog is open");
    }
    const auto& step = steps_[next_];
    // Checked before the step is run, so a line of another kind is never carried out inside the
    // dialog.
    if (!step.action.target<DialogLine>()) {
      throw DialogScriptError(scriptName_ + ":" + std::to_string(step.line) +
                              ": the dialog is still open; close it with dialog ok, cancel or close");
    }
    try {
      runNext_();
    } catch (const HostError& error) {
      throw DialogScriptError(error.what());
    }
  }
  return *waiting.given;
}

}  // namespace scrivlet::studio
