#include "studio/lsp/typed_edit.h"

#include <algorithm>

namespace scrivlet::studio::lsp {

TypedEdit typedEdit(std::string_view before, std::string_view after) {
  const auto shortest = std::min(before.size(), after.size());
  // The common start, cut back to the start of a line.
  std::size_t head = 0;
  while (head < shortest && before[head] == after[head]) ++head;
  if (head < before.size() || head < after.size()) {
    const auto lf = before.substr(0, head).rfind('\n');
    head = lf == std::string_view::npos ? 0 : lf + 1;
  }
  // The common end, not into the common start, cut forward to the start of a line.
  std::size_t tail = 0;
  while (tail < shortest - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
  const auto start = before.size() - tail;
  if (start > head && before[start - 1] != '\n') {
    const auto lf = before.substr(start).find('\n');
    tail = lf == std::string_view::npos ? 0 : tail - lf - 1;
  }
  return {head, before.size() - tail, std::string(after.substr(head, after.size() - head - tail))};
}

}  // namespace scrivlet::studio::lsp
