// The line readers and the file resolver on their own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/file_resolver.h"
#include "frontend/line_reader.h"
#include "rtl/dos_path.h"
#include "tests/frontend/scanner_test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

using scanner_testing::WriteFile;
using testing_support::ScratchDir;

std::vector<std::string> ReadLines(TLineReader& reader) {
  std::vector<std::string> lines;
  std::string line;
  // AtEnd is asked before each read, so an empty text gives no lines at all instead of one empty
  // line.
  while (!reader.AtEnd()) {
    reader.NextLineInto(line);
    lines.push_back(line);
    // Stops a reader that never reports its end; the overlong list then fails the comparison.
    if (lines.size() > 1000) break;
  }
  return lines;
}

TEST(LineReaders, SplitLinesAtEveryLineEndAndStopAtCtrlZ) {
  const std::string longLine(1000, 'x');
  // "\r\n" counts as one line end but "\n\r" as two, so "a\n\rb" has an empty line in the middle.
  // A line end after the last line starts no further line. A NUL stays inside its line here; the
  // explicit length 4 is needed because a plain literal would be cut at the NUL.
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
    // The same file is overwritten for each case, and reading it must give the same lines as the
    // text in memory.
    WriteFile(dir / "lines.txt", text);
    TFileLineReader inFile(dir / "lines.txt");
    EXPECT_EQ(ReadLines(inFile), expected) << text;
  }
  TStringLineReader reader("one\ntwo");
  EXPECT_EQ(reader.NextLine(), "one");
  EXPECT_EQ(reader.NextLine(), "two");
  EXPECT_TRUE(reader.AtEnd());
  // Reading past the end gives "" and no error, so only AtEnd tells it apart from an empty line.
  EXPECT_EQ(reader.NextLine(), "");
}

TEST(LineReaders, AFileNameIsOpenedUnderItsFirst255Characters) {
  ScratchDir dir;
  std::string path = dir.Path() + "/";
  const std::string component(50, 'd');
  // Each round adds 51 characters and the loop stops once the path has 189 or more, at most 239 if
  // it began shorter than that. The file name then needs 16 to 66 characters to reach 255, well
  // within what file systems allow for a single name.
  while (path.size() + component.size() + 1 < 240) {
    path += component + "/";
    std::filesystem::create_directory(path);
  }
  path += std::string(255 - path.size(), 'f');
  ASSERT_EQ(path.size(), 255u);
  WriteFile(path, "first line");
  TFileLineReader reader(path + "-beyond");
  // PathName keeps the full name, although the file was opened under the shortened one.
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
      {"C:b.pp", "C:\\"}, {"/x/y/z.pp", "/x/y/"}, {"C:\\dir\\m.pas", "C:\\dir\\"},
      {"dir/", "dir/"},
  };
  // Where the name has a slash or backslash, the result runs through the last one, in the style it
  // was written, so a file name can be appended directly.
  for (const auto& [name, dir] : cases) EXPECT_EQ(MainFileDirOf(name), dir) << name;
}

TEST(FileResolver, AddIncludeDirExpandsAndEndsWithADelimiter) {
  TFileResolver resolver;
  resolver.AddIncludeDir("/usr/include");
  resolver.AddIncludeDir("/usr/include/");
  resolver.AddIncludeDir("inc");
  resolver.AddIncludeDir("/usr/include");
  ASSERT_EQ(resolver.IncludeDirs.size(), 4u);
  // The expected value goes through ExpandFileName too, because the expanded form depends on the
  // run-time and, for "inc", on the current directory. Repeated directories are kept, so the
  // indexes follow the order of the calls.
  EXPECT_EQ(resolver.IncludeDirs[0], rtl::ExpandFileName("/usr/include") + "\\");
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
  // The results fit three tries: the file name as written, in lower case and in upper case.
  // "exact.inc" therefore misses "Exact.Inc", while "Upper.Inc" reaches "UPPER.INC". The directory
  // is never altered, so "mixed/" fails even with the right file name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {base + "Exact.Inc", base + "Exact.Inc"},
      {base + "exact.inc", ""},
      {base + "LOWER.inc", base + "lower.inc"},
      {base + "Upper.Inc", base + "UPPER.INC"},
      {dir / "mixed/lower.inc", ""},
      {dir / "MIXED/LOWER.INC", ""},
      {base + "none.inc", ""},
  };
  for (const auto& [candidate, found] : cases)
    EXPECT_EQ(TryCaseVariants(candidate), found) << candidate;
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
  // Directory a has no x.inc, so b supplies it, and the copy in main is not reached because the
  // include directories come first.
  EXPECT_EQ(resolver.OpenIncludeFile("x.inc")->PathName, resolver.IncludeDirs[1] + "x.inc");
  EXPECT_EQ(resolver.OpenIncludeFile("y.inc"), nullptr);  // no main file yet
  // The trailing slash matters: the include name is appended to this string as it stands.
  resolver.MainFileDir = dir / "main/";
  EXPECT_EQ(resolver.OpenIncludeFile("y.inc")->PathName, dir / "main/y.inc");
  EXPECT_EQ(resolver.OpenIncludeFile("z.inc"), nullptr);
  // An absolute name is opened by itself.
  EXPECT_EQ(resolver.OpenIncludeFile(dir / "main/x.inc")->PathName, dir / "main/x.inc");
  // An absolute name that is missing does not fall back on the search, though b holds an x.inc.
  EXPECT_EQ(resolver.OpenIncludeFile(dir / "a/x.inc"), nullptr);
}

TEST(FileResolver, OpenSourceFileUsesTheNameAsGiven) {
  ScratchDir dir;
  TFileResolver resolver;
  EXPECT_THROW(resolver.OpenSourceFile(dir / "none.pp"), EFileNotFoundError);
  // A directory counts as a missing file here, whereas TFileLineReader raises EInOutError for it.
  EXPECT_THROW(resolver.OpenSourceFile(dir.Path()), EFileNotFoundError);
  WriteFile(dir / "Main.pp", "program p;");
  EXPECT_THROW(resolver.OpenSourceFile(dir / "main.pp"), EFileNotFoundError);
  auto reader = resolver.OpenSourceFile(dir / "Main.pp");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->NextLine(), "program p;");
}

TEST(FileResolver, AMainFileThatExistsButDoesNotOpenRaisesInOutError) {
  if (geteuid() == 0) GTEST_SKIP() << "root opens files without read permission";
  ScratchDir dir;
  WriteFile(dir / "locked.pp", "x");
  // The file still exists but cannot be opened, which separates this error from the one for a
  // missing file.
  std::filesystem::permissions(dir / "locked.pp", std::filesystem::perms::none);
  TFileResolver resolver;
  EXPECT_THROW(resolver.OpenSourceFile(dir / "locked.pp"), EInOutError);
  resolver.MainFileDir = dir.Path() + "/";
  // The same file as an include raises nothing: the search passes over it, and with no include
  // directories there is nowhere else to look.
  EXPECT_EQ(resolver.OpenIncludeFile("locked.pp"), nullptr);
}

}  // namespace
