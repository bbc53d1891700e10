// The line readers and the file resolver, on their own and where the scanner meets their errors.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/scanner/file_resolver.h"
#include "frontend/scanner/line_reader.h"
#include "frontend/scanner/scanner.h"
#include "rtl/dos_errors.h"
#include "rtl/dos_path.h"
#include "rtl/regular_file.h"
#include "tests/frontend/scanner/test_support.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/unprivileged.h"

namespace {

using scanner_testing::WriteFile;
using testing_support::ScratchDir;

std::vector<std::string> ReadLines(TLineReader& reader) {
  std::vector<std::string> lines;
  std::string line;
  while (!reader.AtEnd()) {
    reader.NextLineInto(line);
    lines.push_back(line);
    if (lines.size() > 1000) break;
  }
  return lines;
}

TEST(LineReaders, SplitLinesAtEveryLineEndAndStopAtCtrlZ) {
  const std::string longLine(1000, 'x');
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"\n\n", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\x1A\nb", {"a"}},
      {"\x1A", {}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {longLine + "\n" + longLine, {longLine, longLine}},
  };
  ScratchDir dir;
  for (const auto& [text, expected] : cases) {
    TStringLineReader inMemory(text);
    EXPECT_EQ(ReadLines(inMemory), expected) << text;
    WriteFile(dir / "lines.txt", text);
    TFileLineReader inFile(dir / "lines.txt");
    EXPECT_EQ(ReadLines(inFile), expected) << text;
  }
  TStringLineReader reader("one\ntwo");
  EXPECT_EQ(reader.NextLine(), "one");
  EXPECT_EQ(reader.NextLine(), "two");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.NextLine(), "");
}

TEST(LineReaders, AFileNameIsOpenedUnderItsFirst255Characters) {
  ScratchDir dir;
  std::string path = dir.Path() + "/";
  const std::string component(50, 'd');
  while (path.size() + component.size() + 1 < 240) {
    path += component + "/";
    std::filesystem::create_directory(path);
  }
  path += std::string(255 - path.size(), 'f');
  ASSERT_EQ(path.size(), 255u);
  WriteFile(path, "first line");
  TFileLineReader reader(path + "-beyond");
  EXPECT_EQ(reader.PathName, path + "-beyond");
  EXPECT_EQ(reader.NextLine(), "first line");
}

TEST(LineReaders, AFileThatCannotBeOpenedRaisesInOutError) {
  ScratchDir dir;
  EXPECT_THROW(TFileLineReader(dir / "missing.pp"), EInOutError);
  EXPECT_THROW(TFileLineReader(dir.Path()), EInOutError);
}

TEST(FileResolver, MainFileDirectoryOfAName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"src.pp", ""},     {"a\\b.pp", "a\\"},     {"a/b.pp", "a/"},
      {"/x/y/z.pp", "/x/y/"}, {"C:\\dir\\m.pas", "C:\\dir\\"}, {"dir/", "dir/"},
      // A drive alone stands for its current directory, not for its root.
      {"C:b.pp", "C:"},       {"d:sub\\b.pp", "d:sub\\"},
  };
  for (const auto& [name, dir] : cases) EXPECT_EQ(MainFileDirOf(name), dir) << name;
}

TEST(FileResolver, AddIncludeDirExpandsAndEndsWithADelimiter) {
  TFileResolver resolver;
  resolver.AddIncludeDir("/srv/shapes/inc");
  resolver.AddIncludeDir("/srv/shapes/inc/");
  resolver.AddIncludeDir("inc");
  resolver.AddIncludeDir("/srv/shapes/inc");
  ASSERT_EQ(resolver.IncludeDirs.size(), 4u);
  EXPECT_EQ(resolver.IncludeDirs[0], rtl::ExpandFileName("/srv/shapes/inc") + "\\");
  EXPECT_EQ(resolver.IncludeDirs[1].back(), '\\');
  EXPECT_EQ(resolver.IncludeDirs[1].find("\\\\"), std::string::npos);
  EXPECT_EQ(resolver.IncludeDirs[2], rtl::ExpandFileName("inc") + "\\");
  EXPECT_EQ(resolver.IncludeDirs[3], resolver.IncludeDirs[0]);
  EXPECT_FALSE(resolver.MainFileDir.has_value());
}

TEST(FileResolver, CaseVariantsChangeOnlyTheFilePart) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "Mixed");
  WriteFile(dir / "Mixed/lower.inc", "");
  WriteFile(dir / "Mixed/UPPER.INC", "");
  WriteFile(dir / "Mixed/Exact.Inc", "");
  const std::string base = dir / "Mixed/";
  struct Case {
    std::string Candidate;
    std::string Found;  // where the run-time matches names by their exact bytes
  };
  const std::vector<Case> cases = {
      {base + "Exact.Inc", base + "Exact.Inc"},
      {base + "exact.inc", ""},
      {base + "LOWER.inc", base + "lower.inc"},
      {base + "Upper.Inc", base + "UPPER.INC"},
      {dir / "mixed/lower.inc", ""},
      {dir / "MIXED/LOWER.INC", ""},
      {base + "none.inc", ""},
  };
  // A run-time that matches names as DOS does finds every existing file as written.
  const bool ignoresCase = scanner_testing::RunTimeIgnoresNameCase();
  for (const Case& c : cases) {
    const bool exists = c.Candidate != base + "none.inc";
    const std::string expected = ignoresCase ? (exists ? c.Candidate : "") : c.Found;
    EXPECT_EQ(TryCaseVariants(c.Candidate), expected) << c.Candidate;
  }
}

TEST(FileResolver, IncludeSearchStopsAtTheFirstPlaceThatOpens) {
  ScratchDir dir;
  for (const char* sub : {"a", "b", "main"}) std::filesystem::create_directory(dir / sub);
  WriteFile(dir / "b/x.inc", "b");
  WriteFile(dir / "main/x.inc", "main");
  WriteFile(dir / "main/y.inc", "main");
  // A directory of the include's name does not count as the file.
  std::filesystem::create_directory(dir / "a/y.inc");

  TFileResolver resolver;
  resolver.AddIncludeDir(dir / "a");
  resolver.AddIncludeDir(dir / "b");
  EXPECT_EQ(resolver.OpenIncludeFile("x.inc")->PathName, resolver.IncludeDirs[1] + "x.inc");
  EXPECT_EQ(resolver.OpenIncludeFile("y.inc"), nullptr);  // no main file yet
  resolver.MainFileDir = dir / "main/";
  EXPECT_EQ(resolver.OpenIncludeFile("y.inc")->PathName, dir / "main/y.inc");
  EXPECT_EQ(resolver.OpenIncludeFile("z.inc"), nullptr);
  // An absolute name is opened by itself.
  EXPECT_EQ(resolver.OpenIncludeFile(dir / "main/x.inc")->PathName, dir / "main/x.inc");
  EXPECT_EQ(resolver.OpenIncludeFile(dir / "a/x.inc"), nullptr);
}

TEST(FileResolver, OpenSourceFileUsesTheNameAsGiven) {
  ScratchDir dir;
  TFileResolver resolver;
  EXPECT_THROW(resolver.OpenSourceFile(dir / "none.pp"), EFileNotFoundError);
  EXPECT_THROW(resolver.OpenSourceFile(dir.Path()), EFileNotFoundError);
  WriteFile(dir / "Main.pp", "program p;");
  // No case variant is tried: a name in another case is found only by a run-time that
  // matches names as DOS does.
  if (scanner_testing::RunTimeIgnoresNameCase())
    EXPECT_EQ(resolver.OpenSourceFile(dir / "main.pp")->NextLine(), "program p;");
  else
    EXPECT_THROW(resolver.OpenSourceFile(dir / "main.pp"), EFileNotFoundError);
  auto reader = resolver.OpenSourceFile(dir / "Main.pp");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->NextLine(), "program p;");
}

// Root opens files without read permission: as root the check runs as an unprivileged user.
TEST(FileResolver, AMainFileThatExistsButDoesNotOpenRaisesInOutError) {
  if (testing_support::RanAsUnprivilegedUser()) return;
  ScratchDir dir;
  WriteFile(dir / "locked.pp", "x");
  std::filesystem::permissions(dir / "locked.pp", std::filesystem::perms::none);
  TFileResolver resolver;
  EXPECT_THROW(resolver.OpenSourceFile(dir / "locked.pp"), EInOutError);
  resolver.MainFileDir = dir.Path() + "/";
  EXPECT_EQ(resolver.OpenIncludeFile("locked.pp"), nullptr);
}

// The include search goes on past a file that does not open, but a file that opened and then
// failed to read is an input error, not a missing include file.
TEST(FileResolver, AnIncludeFileThatCannotBeReadRaisesInOutError) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "first");
  std::filesystem::create_directory(dir / "second");
  // Reading this process's memory from offset 0 fails after the open succeeds.
  std::filesystem::create_symlink("/proc/self/mem", dir / "first/broken.inc");
  try {
    rtl::ReadRegularFile(dir / "first/broken.inc");
    GTEST_SKIP() << "no file here fails to read after opening";
  } catch (const EInOutError& e) {
    if (e.ErrorCode != rtl::kDosDiskReadError) GTEST_SKIP() << "the file does not open here: " << e.ErrorCode;
  }
  WriteFile(dir / "second/broken.inc", "readable");

  TFileResolver resolver;
  resolver.AddIncludeDir(dir / "first");
  resolver.AddIncludeDir(dir / "second");
  try {
    resolver.OpenIncludeFile("broken.inc");
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, rtl::kDosDiskReadError);
    EXPECT_EQ(e.Message(), "Disk read error");
  }

  // As a main file it is an input error too, not a missing file.
  EXPECT_THROW(resolver.OpenSourceFile(dir / "first/broken.inc"), EInOutError);

  WriteFile(dir / "main.pp", "a {$I broken.inc} b");
  TPascalScanner scanner(&resolver);
  scanner.OpenMainFile(dir / "main.pp");
  EXPECT_EQ(scanner.ReadToken(), tkIdentifier);
  EXPECT_EQ(scanner.ReadToken(), tkWhitespace);
  EXPECT_THROW(scanner.ReadToken(), EInOutError);
}

}  // namespace
