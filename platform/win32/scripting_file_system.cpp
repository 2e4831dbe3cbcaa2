// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/scripting_file_system.h"

#include <objbase.h>

#include "core/error.h"
#include "platform/win32/com/bstr.h"
#include "platform/win32/com/dispatch_caller.h"
#include "platform/win32/runtime_errors.h"

namespace scrivlet::win32 {
namespace {

constexpr std::int32_t kPermissionDenied = 70;

// The runtime's call; its errors with their text.
template <class Call>
auto runtimeCall(Call call) {
  try {
    return call();
  } catch (const Error& error) {
    throw withRuntimeText(error);
  }
}

// Some runtimes (Wine's) open a pipe or a device as a file and lose what is written to it:
// that is refused as a folder in the file's place is, before the runtime sees it. Opening
// for no access waits for nothing.
void refuseSpecialFile(const String& path) {
  const HANDLE file = CreateFileW(toWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;  // none yet: the runtime makes it, or fails its own way
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  if (type != FILE_TYPE_DISK) throw withRuntimeText(Error(kPermissionDenied, u"", u""));
}

class ScriptingTextStream : public ITextStream {
 public:
  explicit ScriptingTextStream(ComPtr<IDispatch> stream) : stream_(std::move(stream)) {}

  void WriteLine(const String& line) override {
    runtimeCall([&] { return stream_.call(L"WriteLine", {Variant::text(line).get()}); });
  }
  void Close() override {
    runtimeCall([&] { return stream_.call(L"Close"); });
  }

 private:
  DispatchCaller stream_;
};

class ScriptingFileSystemObject : public IFileSystemObject {
 public:
  explicit ScriptingFileSystemObject(ComPtr<IDispatch> fileSystem) : fileSystem_(std::move(fileSystem)) {}

  std::unique_ptr<ITextStream> OpenTextFile(const String& path, std::int32_t ioMode, bool create,
                                            std::int32_t format) override {
    refuseSpecialFile(path);
    auto stream = runtimeCall([&] {
      return fileSystem_.call(L"OpenTextFile", {Variant::text(path).get(), Variant::int32(ioMode).get(),
                                                Variant::boolean(create).get(), Variant::int32(format).get()});
    });
    return std::make_unique<ScriptingTextStream>(asDispatch(*stream));
  }

 private:
  DispatchCaller fileSystem_;
};

// The registry is read for the class until it has been found there once: a line then
// costs no registry reads, and a runtime registered later is still found.
struct FileSystemClass {
  CLSID id{};
  bool found = false;

  bool find() {
    if (!found) found = SUCCEEDED(CLSIDFromProgID(L"Scripting.FileSystemObject", &id));
    return found;
  }
};

}  // namespace

FileSystemObjectFactory scriptingFileSystem() {
  return [fileSystemClass = FileSystemClass()]() mutable -> std::unique_ptr<IFileSystemObject> {
    ComPtr<IDispatch> fileSystem;
    if (!fileSystemClass.find() ||
        FAILED(CoCreateInstance(fileSystemClass.id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                fileSystem.putVoid()))) {
      throw cannotCreateObjectError();
    }
    return std::make_unique<ScriptingFileSystemObject>(std::move(fileSystem));
  };
}

}  // namespace scrivlet::win32
