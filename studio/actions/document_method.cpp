#include "studio/actions/document_method.h"

#include <utility>

#include "studio/actions/nothing_typed.h"

namespace scrivlet::studio {
namespace {

// While it lives, the Output window's lines go to `watcher` and are not kept.
class OutputWindowWatch {
 public:
  OutputWindowWatch(Session& session, std::function<void(const String&)> watcher) : session_(session) {
    session_.watchOutputWindow(std::move(watcher));
  }
  ~OutputWindowWatch() { session_.watchOutputWindow(nullptr); }
  OutputWindowWatch(const OutputWindowWatch&) = delete;
  OutputWindowWatch& operator=(const OutputWindowWatch&) = delete;

 private:
  Session& session_;
};

}  // namespace

DocumentedMethod documentMethod(Session& session, std::int64_t line,
                                const std::function<void(const String& line)>& outputLine) {
  session.caret(line);
  CommandTrace trace;
  DocumentedMethod documented;
  {
    const OutputWindowWatch watch(session, [&](const String& printed) {
      trace.read(printed);
      if (outputLine) outputLine(printed);
    });
    documented.ran = session.command(u"Scrivlet");
  }
  if (!documented.ran) return documented;
  documented.typed = session.changed() && trace.ranToItsEnd();
  if (!documented.typed) documented.whyNothingWasTyped = trace.whyNothingWasTyped();
  return documented;
}

}  // namespace scrivlet::studio
