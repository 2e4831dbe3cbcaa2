#include "studio/session/input_reading.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/files/file_reading.h"
#include "platform/standin_ide/document_encoding.h"
#include "studio/session/host_error.h"
#include "studio/session/session.h"

namespace scrivlet::studio {
namespace {

constexpr std::size_t kMebibyte = std::size_t{1} << 20;
constexpr std::size_t kHostBound = sizeof(void*) >= 8 ? std::size_t{1} << 30 : std::size_t{128} << 20;

// The input's bytes to `into`, up to the bound: a size told beyond it refused before any is
// read, and a block that passes it (a size not told, or grown since) kept back, as is a
// block whose decoding ran out of memory, so that the input can still be given back whole.
class BoundedInput final : public files::ByteReceiver {
 public:
  // With `keepsBack`, room for a block is taken at once: memory that runs out later must not
  // lose it.
  BoundedInput(std::string what, files::ByteReceiver& into, bool keepsBack = false)
      : what_(std::move(what)), into_(into) {
    if (keepsBack) keptBack_.reserve(files::kReadBlockBytes);
  }
  void expect(std::size_t size) override {
    if (size > mostInputBytes()) throw tooLarge();
    into_.expect(size);
  }
  void receive(std::string_view block) override {
    if (block.size() > mostInputBytes() - read_) {
      keptBack_ = block;
      throw tooLarge();
    }
    try {
      into_.receive(block);
    } catch (const std::bad_alloc&) {
      keptBack_ = block;
      throw;
    } catch (const std::length_error&) {
      keptBack_ = block;
      throw;
    }
    read_ += block.size();
  }
  InputTooLarge tooLarge() const { return InputTooLarge("cannot read " + what_ + ": larger than " + mostInputText()); }
  std::string& keptBack() { return keptBack_; }

 private:
  std::string what_;
  files::ByteReceiver& into_;
  std::size_t read_ = 0;
  std::string keptBack_;
};

// The document of what is read, decoded block by block. Bytes whose size was not told (a
// pipe) are kept as they came and decoded once all are in, into a text sized once: a text
// that grew as it came would double past what the bound needs, beyond a 32-bit host's
// room. What could not be made a document is still there to be given back.
class DocumentReading final : public files::ByteReceiver {
 public:
  void expect(std::size_t size) override {
    sized_ = size > 0;
    if (sized_) decoder_.expect(size);
  }
  void receive(std::string_view block) override {
    if (sized_) return decoder_.add(block);
    collected_.emplace_back(block);
    collectedBytes_ += block.size();
    collectedLineFeeds_ += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n'));
  }
  std::shared_ptr<standin::TextEditor> editor() {
    decodeCollected();
    finished_ = decoder_.finish();
    return standin::TextEditor::fromDecoded(std::move(*finished_));
  }
  // The bytes read and decoded so far, as they came.
  void writeBack(std::ostream& out) {
    const auto write = [&out](std::string_view block) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    };
    if (finished_) return standin::writeDecoded(*finished_, write);
    const auto stopped = decoder_.stop();
    standin::writeDecoded(stopped.decoded, write);
    write(stopped.undecoded);
    for (const auto& block : collected_) write(block);
  }

 private:
  // Each block leaves the collection once the text holds it, so the two never hold the
  // whole input twice over; a block whose decoding ran out of memory stays to be given back.
  void decodeCollected() {
    if (collected_.empty()) return;
    decoder_.expect(collectedBytes_, collectedLineFeeds_);
    sized_ = true;
    while (!collected_.empty()) {
      decoder_.add(collected_.front());
      collected_.pop_front();
    }
  }

  standin::DocumentDecoder decoder_;
  bool sized_ = false;
  std::deque<std::string> collected_;
  std::size_t collectedBytes_ = 0;
  std::size_t collectedLineFeeds_ = 0;
  std::optional<standin::DecodedDocument> finished_;
};

HostError unreadable(const std::filesystem::path& file, const files::FileReadError& failure) {
  return HostError("cannot read " + quoted(file) + ": " + failure.what());
}

// FILE through `held` to `receiver`; FileReplaced passes as it is.
void readFile(files::HeldFile& held, const std::filesystem::path& file, files::ByteReceiver& receiver) {
  BoundedInput bounded(quoted(file), receiver);
  try {
    held.read(mostInputBytes(), bounded);
  } catch (const files::FileReplaced&) {
    throw;
  } catch (const files::FileReadError& failure) {
    throw unreadable(file, failure);
  }
}

void readFile(const std::filesystem::path& file, files::ByteReceiver& receiver) {
  try {
    files::HeldFile held(file);
    readFile(held, file, receiver);
  } catch (const files::FileReadError& failure) {
    throw unreadable(file, failure);
  }
}

// Standard input to `receiver` a block at a time, told first the size of a file given as
// standard input.
void readStandardInput(files::ByteReceiver& receiver) {
  struct stat status {};
  const bool sized = ::fstat(::fileno(stdin), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
  const auto size = sized ? static_cast<std::size_t>(status.st_size) : 0;
  receiver.expect(size);
  // A pipe's blocks come as the pipe holds them: 64 KiB.
  std::string block(files::readBlockBytes(sized ? size : std::size_t{1} << 16), '\0');
  for (;;) {
    const auto n = std::fread(block.data(), 1, block.size(), stdin);
    if (n > 0) receiver.receive(std::string_view(block.data(), n));
    if (n < block.size()) break;
  }
  if (std::ferror(stdin)) throw HostError("cannot read standard input");
}

// Bytes to standard output as they come, up to the first write that fails.
class PassedThrough final : public files::ByteReceiver {
 public:
  explicit PassedThrough(std::ostream& out) : out_(out) {}
  void expect(std::size_t) override {}
  void receive(std::string_view block) override {
    if (!out_.write(block.data(), static_cast<std::streamsize>(block.size()))) throw std::ios_base::failure("");
  }

 private:
  std::ostream& out_;
};

}  // namespace

std::size_t mostInputBytes() {
  static const std::size_t most = [] {
    const char* set = std::getenv("SCRIVLET_MOST_INPUT_BYTES");
    if (!set || !*set) return kHostBound;
    char* end = nullptr;
    const auto bytes = std::strtoull(set, &end, 10);
    return *end == '\0' && bytes < kHostBound ? static_cast<std::size_t>(bytes) : kHostBound;
  }();
  return most;
}

std::string mostInputText() {
  const auto most = mostInputBytes();
  if (most >= kMebibyte && most % kMebibyte == 0) {
    const auto mebibytes = most / kMebibyte;
    return mebibytes % 1024 == 0 ? std::to_string(mebibytes / 1024) + " GiB" : std::to_string(mebibytes) + " MiB";
  }
  return std::to_string(most) + " bytes";
}

std::string readFile(const std::filesystem::path& file) {
  files::GatheredBytes gathered(mostInputBytes());
  readFile(file, gathered);
  return std::move(gathered.bytes);
}

std::shared_ptr<standin::TextEditor> readDocument(const std::filesystem::path& file) {
  DocumentReading reading;
  readFile(file, reading);
  return reading.editor();
}

standin::DocumentEncoding::Kind encodingOfFile(const std::filesystem::path& file) {
  struct Told final : files::ByteReceiver {
    void expect(std::size_t) override {}
    void receive(std::string_view block) override { encoding.add(block); }
    standin::EncodingOfBytes encoding;
  } told;
  readFile(file, told);
  return told.encoding.finish();
}

HeldDocument lockAndReadDocument(const std::filesystem::path& file) {
  for (int attempt = 1;; ++attempt) {
    auto held = lockFile(file);
    DocumentReading reading;
    try {
      readFile(*held, file, reading);
      return {std::move(held), reading.editor()};
    } catch (const files::FileReplaced& replaced) {
      if (attempt == 3) throw unreadable(file, replaced);
    }
  }
}

std::shared_ptr<standin::TextEditor> readStandardInputDocument() {
  auto reading = std::make_shared<DocumentReading>();
  BoundedInput bounded("standard input", *reading, true);
  std::optional<std::string> why;
  try {
    readStandardInput(bounded);
    return reading->editor();
  } catch (const InputTooLarge& refused) {
    why = refused.what();
  } catch (const std::bad_alloc&) {
    why = "out of memory";
  } catch (const std::length_error&) {
    why = "out of memory";
  }
  auto keptBack = std::make_shared<std::string>(std::move(bounded.keptBack()));
  throw FilterError(*why, [reading, keptBack](std::ostream& out) {
    reading->writeBack(out);
    out.write(keptBack->data(), static_cast<std::streamsize>(keptBack->size()));
    keptBack->clear();
    passStandardInputThrough(out);
  });
}

void passStandardInputThrough(std::ostream& out) {
  std::string block(std::size_t{1} << 16, '\0');
  while (out) {
    const auto n = std::fread(block.data(), 1, block.size(), stdin);
    out.write(block.data(), static_cast<std::streamsize>(n));
    if (n < block.size()) break;
  }
}

void passFileThrough(const std::filesystem::path& file, std::ostream& out) {
  PassedThrough passed(out);
  try {
    files::readRegularFile(file, std::numeric_limits<std::size_t>::max() - 1, passed);
  } catch (const files::FileReadError&) {
    // What could be passed was: the run's own message says why it stopped.
  } catch (const std::ios_base::failure&) {
  }
}

}  // namespace scrivlet::studio
