/*
 * Tests text input and output against real files, pipes and devices: how lines end, how DOS names
 * map to host files, and which DOS error code a failure raises. ReadLines and InOutCode carry most
 * checks, the first reading a file to its end and the second reducing a call to its error code, or
 * -1 for success. Files are made in a scratch directory for each test. Tests that use drive
 * letters or relative names also change the process's drives and working directory through
 * DriveEnvironment, so they depend on state outside the objects under test.
 */
#include "rtl/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <vector>

#include "rtl/exceptions.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scratch_drive.h"
#include "tests/support/unprivileged.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Opens by DOS name and collects the lines without their ends. It also checks that the end is
// lasting: once ReadLine has failed, AtEnd holds and a further ReadLine fails too.
std::vector<std::string> ReadLines(const std::string& fileName) {
  rtl::TextInput in(fileName);
  std::vector<std::string> lines;
  std::string line;
  while (in.ReadLine(line)) lines.push_back(line);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.ReadLine(line));
  return lines;
}

// The DOS code of the EInOutError that f raises, or -1 when it raises none.
template <typename F>
int InOutCode(F f) {
  try {
    // Only EInOutError is turned into a code; another exception passes through and fails the test.
    f();
  } catch (const EInOutError& e) {
    // Checked on each caught error, so a test that asks for a code also covers its message.
    EXPECT_EQ(e.Message(), rtl::InOutErrorText(e.ErrorCode));
    return e.ErrorCode;
  }
  return -1;
}

TEST(TextInput, LineEnds) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Lines;
  };
  // LF, CR and CR LF each end one line, so "\n\r" is two ends, and "a\r\r\nb" is "a", an empty
  // line and "b". An end at the very end of the file adds no empty line. The byte 0x1A ends the
  // text wherever it stands, and what follows it is not read.
  const std::vector<Case> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\x1a", {"a"}},
      {"a\nb\x1a" "c\n", {"a", "b"}},
      {"\x1a" "after", {}},
      {"a\r\x1a\n", {"a"}},
      {std::string("nul\0inside\n", 11), {std::string("nul\0inside", 10)}},
      {"tab\tand  blanks  \n", {"tab\tand  blanks  "}},
      // Several CR-only ends before one LF, and after it.
      {"a\rb\r\rc\nd\re\r\nf\r", {"a", "b", "", "c", "d", "e", "f"}},
      {"\r\r\r", {"", "", ""}},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Bytes));
    WriteFileBytes(dir / "in.txt", c.Bytes);
    EXPECT_EQ(ReadLines(dir / "in.txt"), c.Lines);
  }
}

TEST(TextInput, LongLinesAreKeptWhole) {
  ScratchDir dir;
  const std::string longLine(100000, 'q');
  // The last line has no end of its own and must still come back.
  WriteFileBytes(dir / "long.txt", longLine + "\r\nshort");
  EXPECT_EQ(ReadLines(dir / "long.txt"), (std::vector<std::string>{longLine, "short"}));
}

TEST(TextInput, NamesAreDosPaths) {
  ScratchDir dir;
  testing_support::DriveEnvironment environment;
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  WriteFileBytes(dir / "sub/f.txt", "line\r\n");
  // A relative name is resolved against the working directory, so this must come before the first
  // read by such a name.
  testing_support::DriveEnvironment::ChangeDirectory(dir.Path());
  EXPECT_EQ(ReadLines("sub\\f.txt"), (std::vector<std::string>{"line"}));
  testing_support::DriveEnvironment::SetDrive('D', dir.Path());
  EXPECT_EQ(ReadLines("D:\\SUB\\..\\sub\\f.txt"), (std::vector<std::string>{"line"}));
  // FileName gives the name as the caller wrote it, not the host path it was resolved to.
  EXPECT_EQ(rtl::TextInput("sub\\f.txt").FileName(), "sub\\f.txt");
  EXPECT_EQ(InOutCode([] { rtl::TextInput("Q:\\f.txt"); }), 3);  // no such drive
}

TEST(TextInput, NameIsCutAt255Characters) {
  ScratchDir dir;
  testing_support::DriveEnvironment environment;
  testing_support::DriveEnvironment::ChangeDirectory(dir.Path());
  // "d/" then a name that makes 255 bytes in all.
  ASSERT_EQ(mkdir("d", 0755), 0);
  // The directory's two bytes and 253 more make exactly 255. The read below adds text after them
  // and must still open this file, so the excess is dropped without an error.
  const std::string name = "d/" + std::string(253, 'n');
  WriteFileBytes(dir / name, "cut\n");
  EXPECT_EQ(ReadLines(name + "ignored beyond the cut"), (std::vector<std::string>{"cut"}));
}

TEST(TextInput, OnlyRegularFilesOpen) {
  ScratchDir dir;
  ASSERT_EQ(mkdir((dir / "dir").c_str(), 0755), 0);
  // A plain blocking open of a FIFO for reading waits for a writer, and there is none here, so the
  // reader has to refuse it without waiting.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  WriteFileBytes(dir / "file", "x\n");
  ASSERT_EQ(symlink((dir / "file").c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(symlink((dir / "dir").c_str(), (dir / "dirlink").c_str()), 0);
  ASSERT_EQ(symlink((dir / "none").c_str(), (dir / "dangling").c_str()), 0);

  // What exists but is no regular file gives 5, directly or through a link. A missing name gives
  // 2, also for a dangling link or a missing directory, and a path that goes on below a regular
  // file gives 3.
  const std::vector<std::pair<std::string, int>> cases = {
      {dir / "dir", 5},       {dir / "fifo", 5},     {"/dev/null", 5},           {dir / "dirlink", 5},
      {dir / "missing", 2},   {dir / "dangling", 2}, {dir / "nodir/missing", 2}, {dir / "file/below", 3},
      {dir / "link", -1},     {dir / "file", -1},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(InOutCode([&] { rtl::TextInput in(name); }), code) << name;
}

// Names are matched as DOS matches them: exactly first, then ignoring ASCII case.
TEST(TextInput, NamesMatchIgnoringCaseAfterTheExactName) {
  ScratchDir dir;
  testing_support::DriveEnvironment environment;
  ASSERT_EQ(mkdir((dir / "Src").c_str(), 0755), 0);
  WriteFileBytes(dir / "Src/Unit.PAS", "unit\n");
  // The next two names differ only in case, so the scratch directory must be on a case-sensitive
  // file system.
  WriteFileBytes(dir / "Src/a.inc", "lower\n");
  WriteFileBytes(dir / "Src/A.inc", "upper\n");
  testing_support::DriveEnvironment::ChangeDirectory(dir.Path());
  testing_support::DriveEnvironment::SetDrive('D', dir.Path());
  struct Case {
    std::string Name;
    std::string Line;  // empty: the open fails with Code
    int Code;
  };
  // "src\\A.INC" matches neither "a.inc" nor "A.inc" exactly, so the first in byte order wins: "A"
  // is 0x41 and "a" is 0x61, which gives the line "upper". The exact spellings each reach their
  // own file.
  const std::vector<Case> cases = {
      {"Src\\Unit.PAS", "unit", -1},
      {"src\\unit.pas", "unit", -1},
      {"SRC/UNIT.PAS", "unit", -1},
      {"D:\\sRc\\uNiT.pAs", "unit", -1},
      {"C:" + std::string(dir.Path()) + "\\SRC\\unit.pas", "unit", -1},
      {"Src\\a.inc", "lower", -1},
      {"Src\\A.inc", "upper", -1},
      // Neither is exact: the first in byte order.
      {"src\\A.INC", "upper", -1},
      {"src\\missing.pas", "", 2},
      {"nodir\\unit.pas", "", 2},
      {"src\\unit.pas\\below", "", 3},
      {"SRC", "", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Line.empty()) {
      EXPECT_EQ(InOutCode([&] { rtl::TextInput in(c.Name); }), c.Code);
      // FileExists answers false in these cases instead of raising, also for the directory "SRC".
      EXPECT_FALSE(rtl::FileExists(c.Name));
    } else {
      EXPECT_EQ(ReadLines(c.Name), std::vector<std::string>{c.Line});
      EXPECT_TRUE(rtl::FileExists(c.Name));
    }
  }
}

// Root reads files without read permission: as root the check runs as an unprivileged user.
TEST(TextInput, UnreadableFileIsAccessDenied) {
  if (testing_support::RanAsUnprivilegedUser()) return;
  ScratchDir dir;
  WriteFileBytes(dir / "secret", "x\n");
  ASSERT_EQ(chmod((dir / "secret").c_str(), 0), 0);
  EXPECT_EQ(InOutCode([&] { rtl::TextInput in(dir / "secret"); }), 5);
}

TEST(FileExists, RegularFilesOnlyFollowingLinks) {
  ScratchDir dir;
  ASSERT_EQ(mkdir((dir / "dir").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  WriteFileBytes(dir / "file", "");
  ASSERT_EQ(symlink((dir / "file").c_str(), (dir / "link").c_str()), 0);
  ASSERT_EQ(symlink((dir / "dir").c_str(), (dir / "dirlink").c_str()), 0);
  ASSERT_EQ(symlink((dir / "none").c_str(), (dir / "dangling").c_str()), 0);
  // An unknown drive and an empty name are plain false here, while opening a file on an unknown
  // drive raises 3.
  const std::vector<std::pair<std::string, bool>> cases = {
      {dir / "file", true},      {dir / "link", true},   {dir / "dir", false}, {dir / "dirlink", false},
      {dir / "dangling", false}, {dir / "fifo", false},  {dir / "missing", false}, {"/dev/null", false},
      {"Q:\\file", false},       {"", false},
  };
  for (const auto& [name, exists] : cases) EXPECT_EQ(rtl::FileExists(name), exists) << name;
}

// With the working directory on no drive, a name without a drive has no DOS meaning: reading,
// asking and writing all raise the run-time's error for a path not found, and nothing is read
// from or written to the drive's root or the working directory in its place.
TEST(TextFiles, OffEveryDriveANameWithoutADriveIsAPathNotFound) {
  ScratchDir dir;
  testing_support::DriveEnvironment environment;
  ASSERT_EQ(mkdir((dir / "drive").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir / "outside").c_str(), 0755), 0);
  // The same name exists in both places with different contents, so a fallback to either one would
  // open a file and miss the expected error.
  WriteFileBytes(dir / "drive/root.txt", "root\n");
  WriteFileBytes(dir / "outside/root.txt", "here\n");
  testing_support::DriveEnvironment::SetDrive('C', dir / "drive");
  testing_support::DriveEnvironment::ChangeDirectory(dir / "outside");
  for (const std::string name : {"root.txt", "..\\root.txt", "\\root.txt", "/root.txt", ".\\root.txt"}) {
    EXPECT_EQ(InOutCode([&] { rtl::TextInput in(name); }), 3) << name;
    EXPECT_EQ(InOutCode([&] { rtl::FileExists(name); }), 3) << name;
    // The suffix gives a name that exists nowhere yet, so a file created by mistake shows in the
    // two checks after the loop.
    EXPECT_EQ(InOutCode([&] { rtl::TextOutput out(name + ".new"); }), 3) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "drive/root.txt.new"));
  EXPECT_FALSE(std::filesystem::exists(dir / "outside/root.txt.new"));
  // A name with its drive keeps its meaning.
  EXPECT_EQ(ReadLines("C:\\root.txt"), (std::vector<std::string>{"root"}));
  // A name with a drive but no leading backslash is found in the drive's root here, and the drive
  // letter may be lower case.
  EXPECT_EQ(ReadLines("c:root.txt"), (std::vector<std::string>{"root"}));
  EXPECT_TRUE(rtl::FileExists("C:\\ROOT.TXT"));
}

TEST(TextOutput, LinesEndWithCrLf) {
  ScratchDir dir;
  {
    rtl::TextOutput out(dir / "out.txt");
    out.WriteLine("first");
    out.Write("part");
    out.Write("ial");
    // Ends the line that the two Write calls built up; Write adds no line end itself.
    out.WriteLine();
    out.WriteLine("");
    out.Write("no end");
    // Close adds no line end either, so the file stops right after "no end".
    out.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir / "out.txt"), "first\r\npartial\r\n\r\nno end");
}

TEST(TextOutput, DestructorFlushes) {
  ScratchDir dir;
  { rtl::TextOutput(dir / "out.txt").WriteLine("kept"); }
  // The temporary was destroyed at the end of its statement without a Close, so the destructor
  // alone wrote the line.
  EXPECT_EQ(ReadFileBytes(dir / "out.txt"), "kept\r\n");
}

TEST(TextOutput, CreatingTruncatesAnOldFile) {
  ScratchDir dir;
  // The old content is longer than the new, so a file that was not truncated would show its tail.
  WriteFileBytes(dir / "out.txt", "a much longer old content\r\n");
  { rtl::TextOutput(dir / "out.txt").WriteLine("new"); }
  EXPECT_EQ(ReadFileBytes(dir / "out.txt"), "new\r\n");
}

// DOS rewrites the file whose name differs only in case, and finds directories the same way.
TEST(TextOutput, NamesMatchIgnoringCaseAfterTheExactName) {
  ScratchDir dir;
  testing_support::DriveEnvironment environment;
  ASSERT_EQ(mkdir((dir / "out").c_str(), 0755), 0);
  WriteFileBytes(dir / "out/TREE.XML", "old\r\n");
  WriteFileBytes(dir / "out/exact.txt", "old\r\n");
  WriteFileBytes(dir / "out/EXACT.TXT", "old\r\n");
  testing_support::DriveEnvironment::ChangeDirectory(dir.Path());
  // "tree.xml" rewrites the existing "TREE.XML". "exact.txt" goes to the exact name although
  // "EXACT.TXT" comes earlier in byte order. A name with no match is created in the spelling
  // given, inside the directory that matched.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"OUT\\tree.xml", "out/TREE.XML"},
      {"Out\\exact.txt", "out/exact.txt"},
      {"OUT\\New.Txt", "out/New.Txt"},
  };
  for (const auto& [name, hostName] : cases) {
    SCOPED_TRACE(name);
    { rtl::TextOutput(name).WriteLine("new"); }
    EXPECT_EQ(ReadFileBytes(dir / hostName), "new\r\n");
  }
  EXPECT_EQ(ReadFileBytes(dir / "out/EXACT.TXT"), "old\r\n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
    names.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted first. The full list shows
  // that no second file was created beside one that differs only in case.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"EXACT.TXT", "New.Txt", "TREE.XML", "exact.txt"}));
}

TEST(TextOutput, LargeOutputIsWrittenWholeAndInOrder) {
  ScratchDir dir;
  std::string expected;
  {
    rtl::TextOutput out(dir / "big.txt");
    for (int i = 0; i < 50000; ++i) {
      // Numbered lines make a lost, repeated or misplaced piece show up in the comparison.
      const std::string line = "line " + std::to_string(i);
      out.WriteLine(line);
      expected += line + "\r\n";
    }
    out.Close();
  }
  EXPECT_EQ(ReadFileBytes(dir / "big.txt"), expected);
}

TEST(TextOutput, CreateFailures) {
  ScratchDir dir;
  ASSERT_EQ(mkdir((dir / "dir").c_str(), 0755), 0);
  EXPECT_EQ(InOutCode([&] { rtl::TextOutput out(dir / "dir"); }), 5);
  // A missing directory gives 2, as it does for reading, while the unknown drive below gives 3.
  EXPECT_EQ(InOutCode([&] { rtl::TextOutput out(dir / "missing/out.txt"); }), 2);
  testing_support::DriveEnvironment environment;
  EXPECT_EQ(InOutCode([&] { rtl::TextOutput out("Q:\\out.txt"); }), 3);
}

// The read-only attribute is the owner's write permission, and DOS keeps a read-only file
// from being opened for writing by every user: the file is refused untouched, also when the
// test runs as root, who may write it on the host. A file that the mask makes read-only as
// it is created is still written.
TEST(TextOutput, ReadOnlyFilesAreRefusedUntouched) {
  struct Case {
    std::string Name;
    mode_t Mode;     // of the existing file
    bool ViaLink;    // opened through a symbolic link to it
    int Code;        // 0: written
  };
  // Only the owner's write bit decides: 0466 lets group and others write but is refused, and 0600
  // is written.
  const std::vector<Case> cases = {
      {"read-only", 0444, false, 5},
      {"read-only through a link", 0444, true, 5},
      {"writable by others only", 0466, false, 5},
      {"writable by the owner only", 0600, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchDir dir;
    WriteFileBytes(dir / "out.txt", "kept\r\n");
    ASSERT_EQ(chmod((dir / "out.txt").c_str(), c.Mode), 0);
    if (c.ViaLink) std::filesystem::create_symlink(dir / "out.txt", dir / "link.txt");
    const std::string name = dir / (c.ViaLink ? "link.txt" : "out.txt");
    // The temporary is opened, written and destroyed in this one call. A refusal shows as a code,
    // and success is -1, which the table writes as 0.
    const int code = InOutCode([&] { rtl::TextOutput(name).WriteLine("new"); });
    EXPECT_EQ(code, c.Code == 0 ? -1 : c.Code);
    EXPECT_EQ(ReadFileBytes(dir / "out.txt"), c.Code == 0 ? "new\r\n" : "kept\r\n");
  }
  ScratchDir dir;
  // With this mask a new file gets no write permission at all. The mask belongs to the whole
  // process, so it is put back before the checks.
  const mode_t mask = umask(0222);
  const int code = InOutCode([&] { rtl::TextOutput(dir / "new.txt").WriteLine("made"); });
  umask(mask);
  EXPECT_EQ(code, -1);
  EXPECT_EQ(ReadFileBytes(dir / "new.txt"), "made\r\n");
}

TEST(TextOutput, FullDiskIsDiskWriteError) {
  // Flushed explicitly, when the buffer fills, and by Close.
  const std::vector<std::pair<const char*, std::function<void(rtl::TextOutput&)>>> cases = {
      {"Flush", [](rtl::TextOutput& out) { out.WriteLine("x"); out.Flush(); }},
      {"Close", [](rtl::TextOutput& out) { out.WriteLine("x"); out.Close(); }},
      {"full buffer", [](rtl::TextOutput& out) { out.Write(std::string(200000, 'x')); }},
      {"many lines", [](rtl::TextOutput& out) { for (int i = 0; i < 100000; ++i) out.WriteLine("line"); }},
  };
  // "/dev/full" can be opened but fails writes as a full disk does. The last two cases never
  // flush, so they pass only if the buffer is smaller than what they write: 200000 bytes, and
  // 100000 lines of 6 bytes.
  for (const auto& [name, act] : cases) {
    SCOPED_TRACE(name);
    rtl::TextOutput out("/dev/full");
    EXPECT_EQ(InOutCode([&] { act(out); }), 101);
  }
}

TEST(TextOutput, FailedWriteIsReportedOnceAndDestructorSwallows) {
  rtl::TextOutput out("/dev/full");
  // This only fills the buffer, so the error comes with the Flush below.
  out.WriteLine("lost");
  EXPECT_EQ(InOutCode([&] { out.Flush(); }), 101);
  // The failed Flush dropped the buffered text, so the same loss is not reported a second time.
  EXPECT_EQ(InOutCode([&] { out.Flush(); }), -1);  // nothing left to write
  // Left in the buffer on purpose: the destructor's own write then fails, and an exception leaving
  // a destructor would end the test program.
  out.WriteLine("pending at destruction");
}

TEST(TextOutput, WriteAfterCloseIsFileNotOpen) {
  ScratchDir dir;
  rtl::TextOutput out(dir / "out.txt");
  out.Close();
  // Raised by the write call itself, without waiting for a flush.
  EXPECT_EQ(InOutCode([&] { out.WriteLine("late"); }), 103);
  EXPECT_EQ(InOutCode([&] { out.Write("late"); }), 103);
  out.Close();  // closing twice does nothing
}

// SIGPIPE ignored for the duration, as RunProgram has it.
class IgnoreSigpipe {
 public:
  // The signal's handling is shared by the whole process, so the earlier handler is kept and put
  // back by the destructor.
  IgnoreSigpipe() { old_ = signal(SIGPIPE, SIG_IGN); }
  ~IgnoreSigpipe() { signal(SIGPIPE, old_); }

 private:
  void (*old_)(int);
};

TEST(TextOutput, ClosedPipeIsDiskWriteError) {
  // Without this, writing to a pipe that has no reader would kill the test program before an error
  // could be reported.
  IgnoreSigpipe ignore;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // With the read end closed first, the write cannot succeed.
  close(fds[0]);
  {
    rtl::TextOutput out(fds[1], false);
    out.WriteLine("nobody reads this");
    EXPECT_EQ(InOutCode([&] { out.Flush(); }), 101);
  }
  close(fds[1]);  // a descriptor handed in stays open until its owner closes it
}

TEST(TextOutput, PipeGetsEveryByteAcrossManyWrites) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string received;
  // The reader must run while the writer does: a pipe holds a limited amount, and with nobody
  // reading the writer would block for good.
  std::thread reader([&] {
    char buffer[1000];  // small reads, so the writer often finds the pipe full
    for (;;) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      // A read gives 0 once the pipe is empty and its write end is closed.
      if (n <= 0) break;
      received.append(buffer, static_cast<size_t>(n));
    }
  });
  std::string expected;
  {
    rtl::TextOutput out(fds[1], true);
    for (int i = 0; i < 20000; ++i) {
      // Lengths run from 0 to 96, so empty lines are covered and line ends fall at shifting
      // positions in the reader's blocks.
      const std::string line(i % 97, static_cast<char>('a' + i % 26));
      out.WriteLine(line);
      expected += line + "\r\n";
    }
    // One large piece after many small ones, with no line end.
    out.Write(std::string(300000, 'z'));
    expected += std::string(300000, 'z');
    out.Close();
  }
  // Must come before the join: the output object leaves the descriptor open, and until it is
  // closed the reader never sees the end.
  close(fds[1]);
  // After the join no other thread touches the received text, so it can be compared.
  reader.join();
  close(fds[0]);
  EXPECT_EQ(received.size(), expected.size());
  // Compared as a truth value, so a mismatch does not print both long strings; the size check
  // above gives the first hint.
  EXPECT_TRUE(received == expected);
}

}  // namespace
