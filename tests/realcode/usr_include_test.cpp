// The Scrivlet command over real code: function declarations from this machine's own C and
// C++ headers in /usr/include, one document each (the declaration with the lines around it
// from its file), documented in this process on the stand-in editor. Every run must end
// without a failure and keep the document's own lines (documented_lines.h). The sample is
// deterministic on a machine: files in sorted order at an even stride, then declarations
// at an even stride within each file.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/realcode/documented_lines.h"
#include "tests/realcode/documenting_run.h"

namespace scrivlet::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostFiles = 1500;
constexpr std::size_t kMostPerFile = 5;
constexpr std::uintmax_t kLargestFile = 1 << 20;
constexpr std::size_t kLinesAbove = 3;
constexpr std::size_t kLinesBelow = 30;

struct Declaration {
  fs::path file;
  std::size_t line;  // 1-based in the file
  std::vector<std::string> context;
  std::size_t caretLine;  // 1-based in `context`
};

bool identifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A line that starts like a function declaration: a return type, a name, "(".
bool looksLikeDeclaration(std::string_view line) {
  static constexpr std::array<std::string_view, 14> kNotNames = {
      "if", "while", "for", "switch", "return", "sizeof", "defined", "catch", "decltype",
      "alignof", "static_assert", "__attribute__", "__asm__", "asm"};
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  line.remove_prefix(first);
  if (line[0] == '#' || line[0] == '*' || line.substr(0, 2) == "//" || line.substr(0, 2) == "/*") {
    return false;
  }
  const auto open = line.find('(');
  if (open == std::string_view::npos) return false;
  auto head = line.substr(0, open);
  if (head.find_first_of("=;{}\"'") != std::string_view::npos) return false;
  while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
  auto nameStart = head.size();
  while (nameStart > 0 && identifierChar(head[nameStart - 1])) --nameStart;
  const auto name = head.substr(nameStart);
  const auto type = head.substr(0, nameStart);
  if (name.empty() || type.find_first_not_of(" \t*&") == std::string_view::npos) return false;
  if (type.substr(0, 7) == "return " || type.substr(0, 5) == "case ") return false;
  return std::find(kNotNames.begin(), kNotNames.end(), name) == kNotNames.end();
}

std::vector<fs::path> headerFiles() {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it("/usr/include", fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && it->file_size(error) <= kLargestFile) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> linesOfFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

template <class T>
std::vector<T> evenlySpread(const std::vector<T>& all, std::size_t most) {
  if (all.size() <= most) return all;
  std::vector<T> picked;
  for (std::size_t i = 0; i < most; ++i) picked.push_back(all[i * all.size() / most]);
  return picked;
}

std::vector<Declaration> sampleDeclarations() {
  std::vector<Declaration> sample;
  for (const auto& file : evenlySpread(headerFiles(), kMostFiles)) {
    const auto lines = linesOfFile(file);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (looksLikeDeclaration(lines[i])) found.push_back(i);
    }
    for (const auto index : evenlySpread(found, kMostPerFile)) {
      const auto from = index >= kLinesAbove ? index - kLinesAbove : 0;
      const auto to = std::min(lines.size(), index + kLinesBelow + 1);
      sample.push_back({file, index + 1,
                        std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                                 lines.begin() + static_cast<std::ptrdiff_t>(to)),
                        index - from + 1});
    }
  }
  return sample;
}

std::string bytesOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\n";
  return bytes;
}

TEST(RealCode, DocumentsDeclarationsOfTheSystemHeadersAndKeepsTheirLines) {
  const auto sample = sampleDeclarations();
  ASSERT_GE(sample.size(), 500u) << "too few declarations found under /usr/include";

  std::size_t documented = 0;
  std::size_t broken = 0;
  for (const auto& declaration : sample) {
    const auto where = declaration.file.string() + ":" + std::to_string(declaration.line);
    const auto run = documentInProcess(bytesOf(declaration.context), declaration.caretLine);
    const auto problem = documentedLinesProblem(run.before, declaration.caretLine, run.after);
    if (run.after != run.before) ++documented;
    EXPECT_TRUE(run.openedBytes == bytesOf(declaration.context)) << where << ": not given back as opened";
    if (run.failure || !problem.empty()) {
      if (++broken <= 20) {
        ADD_FAILURE() << where << ": "
                      << (run.failure ? "the command failed: " + std::string(run.failure->what())
                                      : problem)
                      << "\n--- after ---\n" << toUtf8(run.after);
      }
    }
  }
  RecordProperty("declarations", static_cast<int>(sample.size()));
  RecordProperty("documented", static_cast<int>(documented));
  std::printf("%zu declarations, %zu documented, %zu broken\n", sample.size(), documented, broken);
  EXPECT_EQ(broken, 0u);
  EXPECT_GE(documented, sample.size() / 4) << "most samples should reach the header";
}

}  // namespace
}  // namespace scrivlet::testing
