// The Scrivlet command under each reader of the declaration, on the same documents: a
// declaration from each code base of the corpus (tests/realcode/corpus), documented in a
// new IDE each time with the trace counted and dropped. The two readers take turns on each
// document, and exact_per_heuristic is the ratio of their times (the target: at most 1.2).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string_view>

#include "addin/commands.h"
#include "addin/mglobal.h"
#include "bench/null_trace.h"
#include "bench/six_empty_tags.h"
#include "platform/standin_ide/standin_application.h"
#include "platform/standin_ide/text_editor.h"
#include "tags/c_doc_tags.h"

namespace scrivlet::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kEigen =
    "    template<typename OtherDerived>\n"
    "    EIGEN_DEVICE_FUNC EIGEN_STRONG_INLINE void resizeLike(const EigenBase<OtherDerived>& _other)\n"
    "    {\n";

struct Document {
  std::string_view text;
  std::size_t caretLine = 1;
};

constexpr Document kDocuments[] = {
    {"bool func(int nF, int nS);\n"},
    {"WINBASEAPI BOOL WINAPI CreateProcessAsUserW(HANDLE,LPCWSTR,LPWSTR,LPSECURITY_ATTRIBUTES,"
     "LPSECURITY_ATTRIBUTES,BOOL,DWORD,LPVOID,LPCWSTR,LPSTARTUPINFOW,LPPROCESS_INFORMATION);\r\n"},
    {kEigen},
    {"    int lastIndexOf(const QString &s, int from = -1, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;\n"},
    {"template <typename T> constexpr auto make_checked(T* p, size_t size) -> checked_ptr<T> {\n"},
    {"int ZEXPORT gzwrite(file, buf, len)\n    gzFile file;\n    voidpc buf;\n    unsigned len;\n{\n"},
    {kEigen, 2},  // the caret on the method's line: the exact reader reads up to the template line
};

std::ostream& outputWindow() {
  static std::ostream discarded(nullptr);
  return discarded;
}

double timedCommand(const Document& document, ParserSetting parser) {
  gDocTags->setParser(parser);
  auto app = std::make_shared<standin::StandinApplication>(u"C:\\IDE", outputWindow());
  gApp = app;
  auto editor = standin::TextEditor::fromBytes(document.text);
  editor->moveToLine(document.caretLine);
  app->setActiveDocument(editor);
  const auto start = Clock::now();
  Commands().Scrivlet();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ScrivletCommandExactOverHeuristic(benchmark::State& state) {
  installNullTrace();
  useSixEmptyTags();
  const auto& document = kDocuments[state.range(0)];
  double heuristic = 0;
  double exact = 0;
  std::int64_t done = 0;
  for (auto _ : state) {
    if (++done % 2 == 0) {
      heuristic += timedCommand(document, ParserSetting::Heuristic);
      exact += timedCommand(document, ParserSetting::Exact);
    } else {
      exact += timedCommand(document, ParserSetting::Exact);
      heuristic += timedCommand(document, ParserSetting::Heuristic);
    }
  }
  state.counters["heuristic_us"] = heuristic / static_cast<double>(done) * 1e6;
  state.counters["exact_us"] = exact / static_cast<double>(done) * 1e6;
  state.counters["exact_per_heuristic"] = exact / heuristic;
  gApp.reset();
  gDocTags.reset();
}

BENCHMARK(BM_ScrivletCommandExactOverHeuristic)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace scrivlet::bench
