#pragma once
// What every fuzz target shares: the input as text, a fresh trace for each input (the
// Output window and C:\AddInLog.txt both in memory), and a check that ends the run with a
// readable message when a property does not hold, so libFuzzer keeps the input.
//   InputTrace trace;                       // gApp and the file system for this input only
//   check(parser.Parameters().Count() >= 0, "count", text);

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/error.h"
#include "core/text.h"
#include "tests/support/fake_application.h"
#include "tests/support/memory_file_system.h"

namespace scrivlet::fuzz {

// The bytes read as UTF-8, as a source file is; bytes that are no UTF-8 become U+FFFD.
String inputText(const std::uint8_t* data, std::size_t size);

class InputTrace {
 public:
  InputTrace();
  ~InputTrace();
  InputTrace(const InputTrace&) = delete;
  InputTrace& operator=(const InputTrace&) = delete;

  // Lines of C:\AddInLog.txt; each must also have reached the Output window, in order.
  const std::vector<String>& fileLines() const;
  bool sinksAgree() const;
  testing::FakeApplication& app() { return *app_; }

 private:
  std::shared_ptr<testing::FakeApplication> app_;
  std::shared_ptr<testing::MemoryFiles> files_;
};

[[noreturn]] void fail(const char* property, const String& detail);

inline void check(bool holds, const char* property, const String& detail = {}) {
  if (!holds) fail(property, detail);
}

// The error's number is one of `numbers`; anything else is a fault.
void checkRaised(const Error& error, std::initializer_list<std::int32_t> numbers,
                 const String& detail);

}  // namespace scrivlet::fuzz
