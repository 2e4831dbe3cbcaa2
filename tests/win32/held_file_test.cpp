// HeldFile under Windows' sharing: while a run holds the file, before its write and after
// it, another program opens it to read, and another run opens it and waits for its turn.
#include "platform/files/held_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "platform/win32/handles/unique_handle.h"
#include "tests/win32/win32_test_support.h"

namespace scrivlet::win32::testing {
namespace {

// The file's bytes as another program reads them, or why it could not open it.
std::string readByAnother(const std::wstring& path) {
  const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return "error " + std::to_string(GetLastError());
  char bytes[64];
  DWORD read = 0;
  if (!ReadFile(file.get(), bytes, sizeof bytes, &read, nullptr)) return "error " + std::to_string(GetLastError());
  return std::string(bytes, read);
}

// How another run's wait of 300 ms for the file ends: "turn" when it waited its turn to
// the end of the wait, else what it failed with.
std::string anotherRun(const std::wstring& path) {
  try {
    files::HeldFile other(path, std::chrono::milliseconds(300));
    return "held";
  } catch (const files::FileLockTimeout&) {
    return "turn";
  } catch (const std::exception& failure) {
    return failure.what();
  }
}

TEST(HeldFile, OthersOpenTheFileARunHoldsBeforeItsWriteAndAfterIt) {
  ScratchFolder folder;
  const auto path = folder.file(L"doc.cpp");
  writeBytes(path, "void f();\r\n");
  files::HeldFile held(path, std::chrono::seconds(10));
  files::GatheredBytes bytes(1 << 20);
  held.read(1 << 20, bytes);
  {
    SCOPED_TRACE("read, not written yet");
    EXPECT_EQ(readByAnother(path), "void f();\r\n");
    EXPECT_EQ(anotherRun(path), "turn");
  }
  held.replace([](const files::BlockWriter& write) { write("// f\r\nvoid f();\r\n"); });
  {
    SCOPED_TRACE("written, held still");
    EXPECT_EQ(readByAnother(path), "// f\r\nvoid f();\r\n");
    EXPECT_EQ(anotherRun(path), "turn");
  }
}

}  // namespace
}  // namespace scrivlet::win32::testing
