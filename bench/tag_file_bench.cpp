// Loading a hostile tag file through the libxml2 Loomtree, from a drive C in a temporary
// folder: one element with 40,000 values (refused by the values limit before libxml2 parses
// it), 40,000 children, and elements that each hold the most values read. Each grows
// linearly with the file; the time per byte is the figure to watch. The MSXML Loomtree runs
// only under Wine; build-win32/tests/win32/loomtree_copy.exe times it there by hand.

#include <benchmark/benchmark.h>

#include <string>

#include "core/error.h"
#include "platform/standin_ide/drive_c.h"
#include "platform/linux/loomtree_libxml2.h"
#include "platform/loomtree/xml_limits.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::bench {
namespace {

std::string oneElementWithValues(std::int64_t count) {
  std::string bytes = "<Tags><Tag Name=\"General\" Val=\"\"";
  for (std::int64_t i = 0; i < count; ++i) bytes += " v" + std::to_string(i) + "=\"\"";
  return bytes + "/></Tags>\n";
}

std::string children(std::int64_t count) {
  std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tags>\n";
  for (std::int64_t i = 0; i < count; ++i) {
    bytes += "  <Tag Name=\"Tag" + std::to_string(i) + "\" Val=\"\"/>\n";
  }
  return bytes + "</Tags>\n";
}

std::string elementsWithTheMostValues(std::int64_t elements) {
  std::string element = "  <Tag";
  for (std::size_t i = 0; i < kXmlMostValues; ++i) element += " v" + std::to_string(i) + "=\"\"";
  element += "/>\n";
  std::string bytes = "<Tags>\n";
  for (std::int64_t i = 0; i < elements; ++i) bytes += element;
  return bytes + "</Tags>\n";
}

// Loads `bytes` as C:\IDE\ScrivletINI.xml once per iteration; `refused` says whether the
// load must fail.
void loadTagFile(benchmark::State& state, const std::string& bytes, bool refused) {
  testing::TempFolder folder;
  std::filesystem::create_directories(folder.path() / "IDE");
  testing::writeBytes(folder.path() / "IDE" / "ScrivletINI.xml", bytes);
  setLoomtreeFactory(standin::libxml2Loomtree(standin::DriveC(folder.path())));
  for (auto _ : state) {
    auto parser = createLoomtreeParser();
    bool failed = false;
    try {
      parser->loadFile(u"C:\\IDE\\ScrivletINI.xml", -1);
    } catch (const Error&) {
      failed = true;
    }
    if (failed != refused) state.SkipWithError(refused ? "the file was read" : "the file was refused");
    benchmark::DoNotOptimize(parser);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  setLoomtreeFactory({});
}

void BM_LoadOneElementWithValues(benchmark::State& state) {
  loadTagFile(state, oneElementWithValues(state.range(0)), true);
}
void BM_LoadChildren(benchmark::State& state) { loadTagFile(state, children(state.range(0)), false); }
void BM_LoadElementsWithTheMostValues(benchmark::State& state) {
  loadTagFile(state, elementsWithTheMostValues(state.range(0)), false);
}

BENCHMARK(BM_LoadOneElementWithValues)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChildren)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadElementsWithTheMostValues)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scrivlet::bench
