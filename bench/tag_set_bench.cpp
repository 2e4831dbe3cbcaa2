// Loading and saving the tag set through the libxml2 Loomtree on a drive C in a temporary
// folder: Init, one value changed, then save, for the six tags and for 10,000. The trace
// keeps nothing, so this is the tag set's own work: parsing, the set, the tree, the file
// written beside the old one, synced and renamed over it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "addin/mglobal.h"
#include "bench/null_trace.h"
#include "platform/standin_ide/drive_c.h"
#include "platform/linux/loomtree_libxml2.h"
#include "platform/standin_ide/standin_application.h"
#include "tags/c_doc_tags.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::bench {
namespace {

std::string tagFileOf(std::int64_t count) {
  static const char* const kSix[] = {"General", "DocStart", "Param", "RetVal", "SeeAlso", "DocEnd"};
  std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tags>\n";
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string name = i < 6 ? kSix[i] : "Tag" + std::to_string(i + 1);
    bytes += "  <Tag Name=\"" + name + "\" Val=\"// " + name + ":\"/>\n";
  }
  return bytes + "</Tags>\n";
}

void BM_TagSetInitAndSave(benchmark::State& state) {
  testing::TempFolder folder;
  std::filesystem::create_directories(folder.path() / "IDE");
  testing::writeBytes(folder.path() / "IDE" / "ScrivletINI.xml", tagFileOf(state.range(0)));
  installNullTrace();
  static std::ostream discarded(nullptr);
  setLoomtreeFactory(standin::libxml2Loomtree(standin::DriveC(folder.path())));

  std::int64_t run = 0;
  for (auto _ : state) {
    state.PauseTiming();  // as a run starts: a new IDE, its Output window empty
    gApp = std::make_shared<standin::StandinApplication>(u"C:\\IDE", discarded);
    state.ResumeTiming();
    CDocTags tags;
    benchmark::DoNotOptimize(tags.Init());
    // A value that differs from the file's each time, so that every save writes it.
    if (tags.Tags().Count() > 0) tags.Tags().Item(1)->setVal(u"// run " + decimal(++run));
    tags.save();
    if (tags.Tags().Count() != state.range(0)) state.SkipWithError("the tag set did not load whole");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  gApp.reset();
  setLoomtreeFactory({});
}

BENCHMARK(BM_TagSetInitAndSave)->Arg(6)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scrivlet::bench
