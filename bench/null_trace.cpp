#include "bench/null_trace.h"

#include <memory>

#include "addin/mglobal.h"
#include "diagnostics/file_system.h"

namespace scrivlet::bench {
namespace {

TraceCounts counts;

class NullApplication : public IApplication {
 public:
  String Path() override { return String(); }
  std::shared_ptr<IGenericDocument> ActiveDocument() override { return nullptr; }
  std::shared_ptr<IDebugger> Debugger() override { return nullptr; }
  void PrintToOutputWindow(const String&) override { ++counts.outputLines; }
  void SetAddInInfo(std::intptr_t, std::shared_ptr<Commands>, std::int32_t, std::int32_t,
                    std::int32_t) override {}
  bool AddCommand(const String&, const String&, std::int32_t, std::int32_t) override {
    return true;
  }
  void AddCommandBarButton(std::int32_t, const String&, std::int32_t) override {}
  void Advise(IApplicationEvents*) override {}
  void Unadvise(IApplicationEvents*) override {}
};

class NullStream : public ITextStream {
 public:
  void WriteLine(const String&) override { ++counts.fileLines; }
  void Close() override {}
};

class NullFileSystem : public IFileSystemObject {
 public:
  std::unique_ptr<ITextStream> OpenTextFile(const String&, std::int32_t, bool,
                                            std::int32_t) override {
    return std::make_unique<NullStream>();
  }
};

}  // namespace

TraceCounts& installNullTrace() {
  gApp = std::make_shared<NullApplication>();
  setFileSystemObjectFactory([] { return std::make_unique<NullFileSystem>(); });
  return counts;
}

}  // namespace scrivlet::bench
