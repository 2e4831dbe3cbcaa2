#include "parsing/my_trim_left.h"

#include "diagnostics/trace_log.h"

namespace scrivlet {

String myTrimLeft(String text) {
  std::size_t cut = 0;
  const auto nextIs = [&](char16_t c) { return cut < text.size() && text[cut] == c; };
  do {
    if (nextIs(u' ')) {
      traceLog(u"myTrimLeft()", u"removing space");
      ++cut;
    } else if (nextIs(u'\t')) {
      traceLog(u"myTrimLeft()", u"removing tab");
      ++cut;
    }
  } while (nextIs(u' '));
  text.erase(0, cut);
  return text;
}

}  // namespace scrivlet
