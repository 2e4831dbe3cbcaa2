// Windows only: the COM side of studio.exe belongs in studio/win32.
#include "studio/win32/wine_arguments.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "platform/standin_ide/printable.h"
#include "studio/session/host_error.h"

namespace scrivlet::studio {
namespace {

// The locale Wine read the command line in, as "NAME=VALUE"; none when it is UTF-8.
std::optional<std::string> localeNotUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string folded(value);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (folded.find("utf-8") != std::string::npos || folded.find("utf8") != std::string::npos) return std::nullopt;
    return std::string(name) + "=" + value;
  }
  return std::string("LANG unset");
}

// Wine's spawn of a Unix program from this process (ntdll), waiting for its status.
using UnixSpawn = long(__cdecl*)(char* const argv[], int wait);

}  // namespace

void checkArgumentsAsTyped(const std::vector<std::string>& args) {
  const auto locale = localeNotUtf8();
  if (!locale || args.empty()) return;
  const auto spawn = reinterpret_cast<UnixSpawn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
  if (!spawn) return;
  // The shell's parent is this process: its command line is the program, the arguments as
  // the Unix side gave them, and padding. The status is the first argument that differs
  // (1 on), 0 when none does; an argument that holds a line break is not compared.
  static char shell[] = "/bin/sh", dashC[] = "-c", name[] = "studio.exe";
  static char script[] =
      "i=0; for given do i=$((i + 1)); case $given in *'\n'*) continue ;; esac; "
      "typed=$(tr '\\000\\n' '\\n\\000' < /proc/$PPID/cmdline | sed -n \"$((i + 1))p\" | tr '\\000' '\\n'); "
      "[ \"$typed\" = \"$given\" ] || exit $((i > 125 ? 125 : i)); done; exit 0";
  std::vector<std::string> given(args);
  std::vector<char*> argv{shell, dashC, script, name};
  for (auto& arg : given) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const long differing = spawn(argv.data(), 1);
  if (differing <= 0 || static_cast<std::size_t>(differing) > args.size()) return;
  throw HostError("the argument '" + standin::printable(args[differing - 1]) +
                  "' is not what was typed: Wine read it in the locale's character set (" + *locale +
                  "), which cannot hold all of its characters; run studio.exe in a UTF-8 locale (LC_ALL=C.UTF-8)");
}

}  // namespace scrivlet::studio
