#pragma once
// The Scripting Runtime's FileSystemObject as the trace uses it. Implemented by the
// stand-in drive C (platform/linux) and by "Scripting.FileSystemObject" over COM
// (platform/win32). Failures throw Error with the runtime's number and description.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/text.h"

namespace scrivlet {

inline constexpr std::int32_t kForAppending = 8;
inline constexpr std::int32_t kTristateFalse = 0;  // ASCII

struct ITextStream {
  virtual ~ITextStream() = default;
  virtual void WriteLine(const String& line) = 0;  // the line, then CR LF
  virtual void Close() = 0;
};

struct IFileSystemObject {
  virtual ~IFileSystemObject() = default;
  virtual std::unique_ptr<ITextStream> OpenTextFile(const String& path, std::int32_t ioMode,
                                                    bool create, std::int32_t format) = 0;
};

// Creating "Scripting.FileSystemObject": the host installs the factory once.
using FileSystemObjectFactory = std::function<std::unique_ptr<IFileSystemObject>()>;
void setFileSystemObjectFactory(FileSystemObjectFactory factory);
// Throws cannotCreateObjectError() while no factory is installed.
std::unique_ptr<IFileSystemObject> createFileSystemObject();

}  // namespace scrivlet
