// How long parseMethod takes, its trace included, on the signatures a user documents and
// on those at the edge of its 16-bit positions and counts.

#include <benchmark/benchmark.h>

#include "bench/null_trace.h"
#include "core/text.h"
#include "parsing/c_method_parser.h"

namespace scrivlet::bench {
namespace {

void parseEachIteration(benchmark::State& state, const String& signature) {
  auto& counts = installNullTrace();
  const auto linesBefore = counts.fileLines;
  for (auto _ : state) {
    CMethodParser parser;
    auto method = signature;
    benchmark::DoNotOptimize(parser.parseMethod(method));
    benchmark::DoNotOptimize(parser.Parameters().Count());
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["trace_lines"] = static_cast<double>(counts.fileLines - linesBefore) / iterations;
  state.counters["code_units"] = static_cast<double>(signature.size());
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(signature.size() * sizeof(char16_t)));
}

// The first comma after the long parameter stands just below position 32767.
String nearestCommaToThePositionLimit() {
  const String head = u"std::vector<int> v, int ";
  return u"void f(" + head + String(32760 - head.size(), u'x') + u", int n)";
}

// 32767 parameters: the most a list without "<" can count.
String mostParametersWithoutTemplates() {
  String list = u"int p1";
  for (int i = 2; i <= 32767; ++i) list += u", int p" + decimal(i);
  return u"void f(" + list + u")";
}

void BM_ParseMethod_Typical(benchmark::State& state) {
  parseEachIteration(state, u"bool func(int nF, int nS);");
}

void BM_ParseMethod_Template(benchmark::State& state) {
  parseEachIteration(state, u"\tvirtual int g(const std::map<int, int>& m, int x) const");
}

void BM_ParseMethod_NearPositionLimit(benchmark::State& state) {
  parseEachIteration(state, nearestCommaToThePositionLimit());
}

void BM_ParseMethod_NearCountLimit(benchmark::State& state) {
  parseEachIteration(state, mostParametersWithoutTemplates());
}

BENCHMARK(BM_ParseMethod_Typical);
BENCHMARK(BM_ParseMethod_Template);
BENCHMARK(BM_ParseMethod_NearPositionLimit);
BENCHMARK(BM_ParseMethod_NearCountLimit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scrivlet::bench

BENCHMARK_MAIN();
