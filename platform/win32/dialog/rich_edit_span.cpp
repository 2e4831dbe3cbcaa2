// Windows only: the Customize Doc Tags window belongs in platform/win32/dialog.
#include "platform/win32/dialog/rich_edit_span.h"

#include <algorithm>

namespace scrivlet::win32 {
namespace {

bool splitsCrLf(StringView text, std::size_t at) {
  return at > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n';
}

}  // namespace

ChangedSpan changedSpan(StringView from, StringView to) {
  const std::size_t shorter = std::min(from.size(), to.size());
  std::size_t start = 0;
  while (start < shorter && from[start] == to[start]) ++start;
  while (splitsCrLf(from, start) || splitsCrLf(to, start)) --start;
  std::size_t kept = 0;  // units both keep at their end
  while (kept < shorter - start && from[from.size() - 1 - kept] == to[to.size() - 1 - kept]) ++kept;
  while (splitsCrLf(from, from.size() - kept) || splitsCrLf(to, to.size() - kept)) --kept;
  return {start, from.size() - kept, to.size() - kept};
}

std::size_t heldLength(StringView text) {
  std::size_t length = 0;
  for (std::size_t at = 0; at < text.size(); ++at, ++length) {
    if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
  }
  return length;
}

std::size_t unitsHeldWithin(StringView text, std::size_t held) {
  std::size_t at = 0;
  for (std::size_t length = 0; at < text.size();) {
    const bool crLf = text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n';
    const std::size_t units = crLf || isSurrogatePairAt(text, at) ? 2 : 1;
    const std::size_t characters = crLf ? 1 : units;
    if (length + characters > held) break;
    length += characters;
    at += units;
  }
  return at;
}

}  // namespace scrivlet::win32
