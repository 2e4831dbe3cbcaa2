#include "tests/support/traced_test.h"

#include "addin/mglobal.h"
#include "diagnostics/trace_log.h"
#include "tags/loomtree.h"
#include "tags/message_box.h"

namespace scrivlet::testing {

void TracedTest::SetUp() {
  app = std::make_shared<FakeApplication>();
  files = std::make_shared<MemoryFiles>();
  gApp = app;
  setFileSystemObjectFactory(memoryFileSystem(files));
}

void TracedTest::TearDown() {
  // As an IDE that unloads the add-in: the commands object it was given holds the
  // application too, and a test that never disconnects would keep both alive.
  app->addInInfoCommands.reset();
  gApp.reset();
  gDocTags.reset();
  setFileSystemObjectFactory({});
  setLoomtreeFactory({});
  setMessageBoxHandler({});
}

const std::vector<String>& TracedTest::traceFile() const {
  return files->lines[String(kTraceFilePath)];
}

std::vector<String> TracedTest::traceEntries() const {
  static constexpr StringView kHead = u"Method: ";
  static constexpr StringView kMiddle = u"     Message: ";
  std::vector<String> entries;
  for (const auto& line : traceFile()) {
    const auto middle = line.find(kMiddle);
    if (!startsWith(line, kHead) || middle == String::npos) {
      entries.push_back(u"<malformed> " + line);
      continue;
    }
    entries.push_back(line.substr(kHead.size(), middle - kHead.size()) + u"|" +
                      line.substr(middle + kMiddle.size()));
  }
  return entries;
}

}  // namespace scrivlet::testing
