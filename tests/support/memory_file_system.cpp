#include "tests/support/memory_file_system.h"

namespace scrivlet::testing {
namespace {

class MemoryStream : public ITextStream {
 public:
  MemoryStream(std::shared_ptr<MemoryFiles> files, String path)
      : files_(std::move(files)), path_(std::move(path)) {}
  void WriteLine(const String& line) override { files_->lines[path_].push_back(line); }
  void Close() override { ++files_->closes; }

 private:
  std::shared_ptr<MemoryFiles> files_;
  String path_;
};

class MemoryFileSystem : public IFileSystemObject {
 public:
  explicit MemoryFileSystem(std::shared_ptr<MemoryFiles> files) : files_(std::move(files)) {}
  std::unique_ptr<ITextStream> OpenTextFile(const String& path, std::int32_t, bool,
                                            std::int32_t) override {
    if (files_->openFailure) throw *files_->openFailure;
    ++files_->opens;
    files_->lines[path];
    return std::make_unique<MemoryStream>(files_, path);
  }

 private:
  std::shared_ptr<MemoryFiles> files_;
};

}  // namespace

FileSystemObjectFactory memoryFileSystem(std::shared_ptr<MemoryFiles> files) {
  return [files] { return std::make_unique<MemoryFileSystem>(files); };
}

}  // namespace scrivlet::testing
