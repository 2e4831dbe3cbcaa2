// Windows only: Win32 and COM code belongs in platform/win32.
#include "platform/win32/scripting_file_system.h"

#include <objbase.h>

#include "core/error.h"
#include "platform/win32/com/dispatch_caller.h"
#include "platform/win32/runtime_errors.h"

namespace scrivlet::win32 {
namespace {

// The runtime's call; its errors with their text.
template <class Call>
auto runtimeCall(Call call) {
  try {
    return call();
  } catch (const Error& error) {
    throw withRuntimeText(error);
  }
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
    auto stream = runtimeCall([&] {
      return fileSystem_.call(L"OpenTextFile", {Variant::text(path).get(), Variant::int32(ioMode).get(),
                                                Variant::boolean(create).get(), Variant::int32(format).get()});
    });
    return std::make_unique<ScriptingTextStream>(asDispatch(*stream));
  }

 private:
  DispatchCaller fileSystem_;
};

}  // namespace

FileSystemObjectFactory scriptingFileSystem() {
  return []() -> std::unique_ptr<IFileSystemObject> {
    CLSID fileSystemClass;
    ComPtr<IDispatch> fileSystem;
    if (FAILED(CLSIDFromProgID(L"Scripting.FileSystemObject", &fileSystemClass)) ||
        FAILED(CoCreateInstance(fileSystemClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                fileSystem.putVoid()))) {
      throw cannotCreateObjectError();
    }
    return std::make_unique<ScriptingFileSystemObject>(std::move(fileSystem));
  };
}

}  // namespace scrivlet::win32
