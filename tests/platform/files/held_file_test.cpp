// A held file against what other programs and other users do to it between its reading and
// its replacement: each change is refused and nothing outside the file read is written.
#include "platform/files/held_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/files/descriptor_posix.h"
#include "tests/support/temp_folder.h"

namespace scrivlet::files {
namespace {

namespace fs = std::filesystem;
using scrivlet::testing::readBytes;
using scrivlet::testing::TempFolder;
using scrivlet::testing::writeBytes;

// Users no account on the machine has.
constexpr uid_t kOtherUser = 40011;
constexpr gid_t kOtherGroup = 40012;
constexpr uid_t kWatcher = 40013;

// Runs `body` in a child process of that user; its status (0 when it returned true).
int asUser(uid_t uid, gid_t gid, const std::function<bool()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(99);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

std::string replaced(HeldFile& held, const std::string& bytes) {
  try {
    held.replace([&](const BlockWriter& write) { write(bytes); });
    return "";
  } catch (const FileWriteError& failure) {
    return failure.what();
  }
}

std::string readWhole(HeldFile& held) {
  GatheredBytes gathered(1 << 20);
  held.read(1 << 20, gathered);
  return gathered.bytes;
}

const std::string kChanged =
    "it changed since it was read (another program wrote it, or renamed another file or a link over it); "
    "nothing was written";

// Root documents another user's file in a sticky folder that everyone may write, the /tmp
// of a shared machine. Once root has read it, that user renames a link or another file over
// it, rewrites it or links it: root's replacement is refused, the files the links lead to
// are as they were, and nothing is made where they point.
TEST(HeldFile, WhatAnotherUserPutsInItsPlaceAfterTheReadIsNeverWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "the attack is on root's runs: run as root";
  struct Row {
    const char* name;
    std::function<bool(const fs::path& shared, const fs::path& file)> attack;  // as the other user
    std::string failure;
  };
  TempFolder folder;
  const auto rootOnly = folder.path() / "root-only";
  fs::create_directory(rootOnly);
  ::chmod(rootOnly.c_str(), 0700);
  const auto secret = rootOnly / "shadow";
  const auto made = rootOnly / "made-by-root";
  const std::vector<Row> rows = {
      {"a link to a root-only file",
       [&](const fs::path& shared, const fs::path& file) {
         return ::symlink(secret.c_str(), (shared / "l").c_str()) == 0 &&
                ::rename((shared / "l").c_str(), file.c_str()) == 0;
       },
       kChanged},
      {"a dangling link into a root-only folder",
       [&](const fs::path& shared, const fs::path& file) {
         return ::symlink(made.c_str(), (shared / "l").c_str()) == 0 &&
                ::rename((shared / "l").c_str(), file.c_str()) == 0;
       },
       kChanged},
      {"another file of the same size",
       [](const fs::path& shared, const fs::path& file) {
         writeBytes(shared / "o", "void g();\n");
         return ::rename((shared / "o").c_str(), file.c_str()) == 0;
       },
       kChanged},
      {"the file rewritten in place",
       [](const fs::path&, const fs::path& file) {
         writeBytes(file, "int theirs;\n");
         return true;
       },
       kChanged},
      {"a hard link made meanwhile",
       [](const fs::path& shared, const fs::path& file) { return ::link(file.c_str(), (shared / "h").c_str()) == 0; },
       "it has 2 names (hard links), which a new file in its place would part; nothing was written"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    writeBytes(secret, "root:secret\n");
    ::chmod(secret.c_str(), 0640);
    fs::remove(made);
    TempFolder sharedFolder;
    const auto shared = sharedFolder.path();
    ::chmod(shared.c_str(), 01777);
    const auto file = shared / "a.cpp";
    writeBytes(file, "void f();\n");
    ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);

    HeldFile held(file, std::chrono::milliseconds(0));
    EXPECT_EQ(readWhole(held), "void f();\n");
    ASSERT_EQ(asUser(kOtherUser, kOtherGroup, [&] { return row.attack(shared, file); }), 0);
    EXPECT_EQ(replaced(held, "/** root's header */\nvoid f();\n"), row.failure);

    EXPECT_EQ(readBytes(secret), "root:secret\n");
    EXPECT_FALSE(fs::exists(made));
    struct stat kept {};
    ASSERT_EQ(::stat(secret.c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 07777, 0640u);
  }
}

// Another program changes the file while the run reads it: shorter, longer, another file
// renamed over it. The read is refused, not taken as the whole file.
TEST(HeldFile, AFileChangedWhileItIsReadIsRefused) {
  struct Row {
    const char* name;
    std::function<void(const fs::path& file)> change;
  };
  const std::vector<Row> rows = {
      {"cut short and written anew", [](const fs::path& file) { writeBytes(file, "int short;\n"); }},
      {"grown", [](const fs::path& file) {
         const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
         ASSERT_EQ(::write(fd, "more\n", 5), 5);
         ::close(fd);
       }},
      {"another file renamed over it", [](const fs::path& file) {
         writeBytes(fs::path(file).concat(".new"), std::string(3 << 20, 'n'));
         fs::rename(fs::path(file).concat(".new"), file);
       }},
  };
  class Changing final : public ByteReceiver {
   public:
    explicit Changing(std::function<void()> change) : change_(std::move(change)) {}
    void expect(std::size_t) override {}
    void receive(std::string_view) override {
      if (change_) std::exchange(change_, nullptr)();
    }

   private:
    std::function<void()> change_;
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    const auto file = folder.path() / "big.cpp";
    writeBytes(file, std::string(3 << 20, 'o'));  // more than one block
    HeldFile held(file);
    Changing receiver([&] { row.change(file); });
    try {
      held.read(1 << 30, receiver);
      ADD_FAILURE() << "taken as whole";
    } catch (const FileReadError& failure) {
      EXPECT_STREQ(failure.what(), "it changed while it was read");
    }
  }
}

// One lock whatever name reaches the file: its own name, a link to it, a link to its folder,
// and (as root) the same folder mounted a second time.
TEST(HeldFile, TheLockIsTheFilesByAnyOfItsNames) {
  TempFolder folder;
  const auto real = folder.path() / "real";
  fs::create_directory(real);
  const auto file = real / "a.cpp";
  writeBytes(file, "void f();\n");
  fs::create_symlink(file, folder.path() / "link.cpp");
  fs::create_directory_symlink(real, folder.path() / "again");
  std::vector<fs::path> names = {file, folder.path() / "link.cpp", folder.path() / "again" / "a.cpp"};
  const auto mounted = folder.path() / "mounted";
  fs::create_directory(mounted);
  const bool bound = ::mount(real.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) == 0;
  if (bound) names.push_back(mounted / "a.cpp");
  if (!bound) std::cout << "not tried: a bind mount (needs root)\n";
  {
    const HeldFile held(file, std::chrono::milliseconds(0));
    for (const auto& name : names) {
      SCOPED_TRACE(name);
      EXPECT_THROW(HeldFile(name, std::chrono::milliseconds(0)), FileLockTimeout);
    }
  }
  if (bound) ::umount2(mounted.c_str(), MNT_DETACH);
}

// A replacement moves the lock to the new file: a run that waited on the old one finds the
// new one locked, and takes it once the holder goes.
TEST(HeldFile, TheLockGoesWithTheReplacement) {
  TempFolder folder;
  const auto file = folder.path() / "a.cpp";
  writeBytes(file, "void f();\n");
  auto held = std::make_unique<HeldFile>(file, std::chrono::milliseconds(0));
  EXPECT_EQ(readWhole(*held), "void f();\n");
  EXPECT_EQ(replaced(*held, "int a;\n"), "");
  EXPECT_THROW(HeldFile(file, std::chrono::milliseconds(0)), FileLockTimeout);
  EXPECT_EQ(replaced(*held, "int b;\n"), "") << "a second write of the same run";
  held.reset();
  HeldFile next(file, std::chrono::milliseconds(0));
  EXPECT_EQ(readWhole(next), "int b;\n");
}

// A run of studio.exe under Wine lets go of the old file's lock just before it renames its
// new file, locked already, over it: a run that takes the old file's lock meanwhile waits
// while another process's new file stands locked beside it, and takes the new file once it
// has the name and its holder has gone. A new file that a killed run left, unlocked, holds
// no run up.
TEST(HeldFile, AnotherRunsLockedNewFileBesideItIsWaitedFor) {
  TempFolder folder;
  const auto file = folder.path() / "a.cpp";
  writeBytes(file, "void f();\n");
  const auto left = folder.path() / ".a.cpp.1-1.1.tmp";
  writeBytes(left, "int a;\n");
  {
    HeldFile beside(file, std::chrono::milliseconds(0));
    EXPECT_EQ(readWhole(beside), "void f();\n") << "beside a killed run's new file, unlocked";
  }

  const auto replacement = folder.path() / ".a.cpp.1-1.2.tmp";
  writeBytes(replacement, "int b;\n");
  auto lock = std::make_unique<Descriptor>(::open(replacement.c_str(), O_RDWR | O_CLOEXEC));
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = off_t{1} << 62;
  range.l_len = 1;
  ASSERT_EQ(::fcntl(lock->get(), F_OFD_SETLK, &range), 0);
  EXPECT_THROW(HeldFile(file, std::chrono::milliseconds(50)), FileLockTimeout) << "the old file, its lock let go";
  fs::rename(replacement, file);
  EXPECT_THROW(HeldFile(file, std::chrono::milliseconds(50)), FileLockTimeout) << "the new file, renamed";
  lock.reset();
  HeldFile next(file, std::chrono::milliseconds(0));
  EXPECT_EQ(readWhole(next), "int b;\n");
}

// While the new file is written, a user whom the old file did not let read it watches the
// folder and opens each new file at once: he never reads it. The old file's set-id bits,
// which a write by an ordinary user would clear, stay.
TEST(HeldFile, TheNewFileIsNeverReadableByMoreThanTheOldAndKeepsItsSetIdBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's watcher needs root";
  TempFolder folder;
  ::chmod(folder.path().c_str(), 0755);
  ASSERT_EQ(::chown(folder.path().c_str(), kOtherUser, kOtherGroup), 0);
  const auto file = folder.path() / "private.cpp";
  writeBytes(file, "void f();\n");
  ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t watcher = ::fork();
  if (watcher == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kWatcher) != 0 || ::setuid(kWatcher) != 0) ::_exit(99);
    const int watch = ::inotify_init1(0);
    ::inotify_add_watch(watch, folder.path().c_str(), IN_CREATE);
    ::close(ready[1]);
    int opened = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
      for (char* at = events; at < events + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && std::string(event->name) == "stop") ::_exit(opened > 0 ? 1 : 0);
        const int fd = event->len > 0 ? ::open((folder.path() / event->name).c_str(), O_RDONLY) : -1;
        if (fd >= 0) ++opened, ::close(fd);
        at += sizeof(inotify_event) + event->len;
      }
    }
    ::_exit(2);
  }
  ::close(ready[1]);
  char none;
  ASSERT_EQ(::read(ready[0], &none, 1), 0);  // the watch is set
  ::close(ready[0]);
  for (int run = 0; run < 3000; ++run) {
    HeldFile held(file);
    ASSERT_EQ(replaced(held, "void f" + std::to_string(run) + "();\n"), "");
  }
  writeBytes(folder.path() / "stop", "");
  int status = 0;
  ::waitpid(watcher, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the watcher read a new file";

  for (const mode_t mode : {04755u, 02775u, 06750u}) {
    SCOPED_TRACE(::testing::Message() << std::oct << mode);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    ASSERT_EQ(asUser(kOtherUser, kOtherGroup, [&] {
                HeldFile held(file);
                return replaced(held, std::string(100000, 'x')).empty();
              }),
              0);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, mode);
    EXPECT_EQ(after.st_uid, kOtherUser);
  }
}

}  // namespace
}  // namespace scrivlet::files
