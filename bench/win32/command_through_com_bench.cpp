// Windows only: the benchmark of Scrivlet.dll as Developer Studio drives it.
// The Scrivlet command of the registered Scrivlet.dll, reached through COM in this one
// process as studio.exe reaches it, beside the floor that no design keeping this trace can
// beat: the same trace lines, each written through a new Scripting.FileSystemObject (open
// for appending, WriteLine, Close, both objects released), as the trace's steps ask.
// Every iteration is one pair, the command then its floor, so that a busy machine slows
// both alike; each command runs in a new connection to a new IDE whose Output window is
// empty, as a run starts, and only the command is timed. Prints, per repetition, the
// medians over its pairs of the command's and the floor's microseconds and of their ratio,
// then the medians of the repetitions.
//   scrivlet_com_bench.exe [ITERATIONS [REPETITIONS]]     (scripts/bench-wine runs it)

#include <ole2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/module_identity.h"
#include "platform/standin_ide/drive_c.h"
#include "platform/standin_ide/installation.h"
#include "platform/standin_ide/standin_application.h"
#include "platform/standin_ide/text_editor.h"
#include "platform/win32/com/bstr.h"
#include "platform/win32/com/dispatch_caller.h"
#include "studio/win32/com_binding.h"
#include "studio/win32/dialog_window_user.h"

namespace scrivlet::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char16_t kIdePath[] = u"C:\\Program Files\\Microsoft Visual Studio\\Common\\MSDev98\\Bin";
constexpr std::string_view kDocument = "class Pair {\n public:\n  bool func(int nF, int nS);\n};\n";
constexpr std::size_t kCaretLine = 3;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

class CommandBesideFloor {
 public:
  CommandBesideFloor() : binding_(dialogs_) {
    if (FAILED(CLSIDFromProgID(L"Scripting.FileSystemObject", &fileSystemClass_))) {
      throw std::runtime_error("no Scripting Runtime");
    }
  }

  // The command's seconds; its trace lines in `lines`.
  double command(std::vector<String>& lines) {
    std::ostream discarded(nullptr);
    auto app = std::make_shared<standin::StandinApplication>(kIdePath, discarded);
    binding_.connect(app, 0, 1);
    auto editor = standin::TextEditor::fromBytes(kDocument);
    editor->moveToLine(kCaretLine);
    app->setActiveDocument(editor);
    const auto before = app->outputWindow().size();
    const auto start = Clock::now();
    binding_.invoke(u"Scrivlet");
    const auto seconds = secondsSince(start);
    // The Output window has the trace lines the command wrote, as each went to WriteLine.
    lines.assign(app->outputWindow().begin() + static_cast<std::ptrdiff_t>(before), app->outputWindow().end());
    binding_.disconnect(0);
    return seconds;
  }

  double floor(const std::vector<String>& lines) {
    const auto start = Clock::now();
    for (const auto& line : lines) {
      win32::ComPtr<IDispatch> created;
      if (FAILED(CoCreateInstance(fileSystemClass_, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                  created.putVoid()))) {
        throw std::runtime_error("cannot create the FileSystemObject");
      }
      win32::DispatchCaller fileSystem(std::move(created));
      auto opened = fileSystem.call(L"OpenTextFile", {win32::Variant::text(u"C:\\AddInLog.txt").get(),
                                                     win32::Variant::int32(8).get(),
                                                     win32::Variant::boolean(true).get(),
                                                     win32::Variant::int32(0).get()});
      win32::DispatchCaller stream(win32::asDispatch(*opened));
      stream.call(L"WriteLine", {win32::Variant::text(line).get()});
      stream.call(L"Close");
    }
    return secondsSince(start);
  }

 private:
  studio::DialogWindowUser dialogs_;
  studio::ComBinding binding_;
  CLSID fileSystemClass_{};
};

int run(int iterations, int repetitions) {
  standin::installIfMissing(standin::DriveC("C:\\"), kIdePath);
  CommandBesideFloor bench;
  std::vector<String> lines;
  bench.command(lines);  // warm: the DLL loaded, the runtime's class found
  bench.floor(lines);
  std::vector<double> commands, floors, ratios;
  std::printf("%-46s %12s %12s %18s %12s\n", "Benchmark", "command_us", "floor_us", "command_per_floor",
              "trace_lines");
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    DeleteFileW(L"C:\\AddInLog.txt");  // a trace file of a few runs, as a user's is
    std::vector<double> command, floor, ratio;
    for (int i = 0; i < iterations; ++i) {
      command.push_back(bench.command(lines));
      floor.push_back(bench.floor(lines));
      ratio.push_back(command.back() / floor.back());
    }
    commands.push_back(median(command) * 1e6);
    floors.push_back(median(floor) * 1e6);
    ratios.push_back(median(ratio));
    std::printf("%-46s %12.0f %12.0f %18.3f %12zu\n", "BM_ScrivletCommandThroughComOverFloor", commands.back(),
                floors.back(), ratios.back(), lines.size());
  }
  std::printf("%-46s %12.0f %12.0f %18.3f %12zu\n", "BM_ScrivletCommandThroughComOverFloor_median",
              median(commands), median(floors), median(ratios), lines.size());
  return 0;
}

}  // namespace
}  // namespace scrivlet::bench

int wmain(int argc, wchar_t** argv) {
  using namespace scrivlet;
  setModuleIdentity({u"scrivlet_com_bench", 0});
  const int iterations = argc > 1 ? std::max(1, _wtoi(argv[1])) : 50;
  const int repetitions = argc > 2 ? std::max(1, _wtoi(argv[2])) : 3;
  if (FAILED(OleInitialize(nullptr))) return 2;
  int status = 1;
  try {
    status = bench::run(iterations, repetitions);
  } catch (const Error& error) {
    std::fprintf(stderr, "scrivlet_com_bench: error %d: %s\n", static_cast<int>(error.number()),
                 toUtf8(error.description()).c_str());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "scrivlet_com_bench: %s\n", failure.what());
  }
  OleUninitialize();
  return status;
}
