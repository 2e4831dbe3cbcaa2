#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "addin/mglobal.h"
#include "diagnostics/file_system.h"
#include "diagnostics/trace_log.h"

namespace scrivlet::fuzz {

String inputText(const std::uint8_t* data, std::size_t size) {
  return fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
}

InputTrace::InputTrace()
    : app_(std::make_shared<testing::FakeApplication>()),
      files_(std::make_shared<testing::MemoryFiles>()) {
  gApp = app_;
  setFileSystemObjectFactory(testing::memoryFileSystem(files_));
}

InputTrace::~InputTrace() {
  gApp.reset();
  gDocTags.reset();
  setFileSystemObjectFactory({});
}

const std::vector<String>& InputTrace::fileLines() const {
  return files_->lines[String(kTraceFilePath)];
}

bool InputTrace::sinksAgree() const { return app_->output == fileLines(); }

void fail(const char* property, const String& detail) {
  std::fprintf(stderr, "\nProperty broken: %s\nInput as text: [%s]\n", property,
               toUtf8(detail).c_str());
  std::abort();
}

void checkRaised(const Error& error, std::initializer_list<std::int32_t> numbers,
                 const String& detail) {
  if (std::find(numbers.begin(), numbers.end(), error.number()) != numbers.end()) return;
  std::fprintf(stderr, "\nUnexpected error %d: %s\n", error.number(), error.what());
  fail("only the listed errors may be raised", detail);
}

}  // namespace scrivlet::fuzz
