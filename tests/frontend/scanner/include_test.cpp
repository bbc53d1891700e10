// Include directives over real files: where the scan goes and comes back, the file names and
// line numbers it reports, conditionals across files, and the errors of include nesting.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/scanner/scanner.h"
#include "rtl/dos_path.h"
#include "tests/frontend/scanner/test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

using scanner_testing::WriteFile;
using testing_support::ScratchDir;

// A significant token with where the scanner stood when it was read.
struct Seen {
  std::string Text;
  // The name as the scanner reports it, with the directory it was found through, so expected
  // values must be built from the same directory.
  std::string File;
  // Counted from 1 within File; an include starts its own count and the includer's resumes
  // afterwards.
  int32_t Line;
  // Lets EXPECT_EQ compare whole vectors of tokens, order and positions included.
  bool operator==(const Seen&) const = default;
};

// Found by argument-dependent lookup when gtest prints a mismatch, so it has to stay in the same
// namespace as Seen.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << s.Text << "@" << s.File << ":" << s.Line;
}

// The position is taken after ReadToken returns and before the next call, while the scanner still
// stands in the file the token came from.
std::vector<Seen> ReadSignificant(TPascalScanner& scanner) {
  std::vector<Seen> seen;
  for (TToken t = scanner.ReadToken(); t != tkEOF; t = scanner.ReadToken())
    if (t != tkWhitespace && t != tkTab && t != tkLineEnding && t != tkComment)
      seen.push_back({scanner.ScannedText(), scanner.SourceName(), scanner.LineNumber()});
  return seen;
}

// Gives each test its own scratch directory, resolver and scanner. A test that needs a second scan
// with different search state builds a local resolver and scanner instead of reusing these.
class ScannerInclude : public ::testing::Test {
 protected:
  std::string Main() const { return Dir / "main.pp"; }
  std::string Beside(const std::string& name) const { return Dir / name; }

  // Scans main.pp whose text is given, to its end.
  std::vector<Seen> ScanMain(const std::string& text) {
    // The file has to be on disk before OpenMainFile; calling this again overwrites main.pp with
    // the new text.
    WriteFile(Main(), text);
    Scanner.OpenMainFile(Main());
    return ReadSignificant(Scanner);
  }
  // An empty result means the scan reached its end. Exceptions that are not an EScannerError pass
  // through and fail the test.
  std::string ScanMainError(const std::string& text) {
    try {
      ScanMain(text);
    } catch (const EScannerError& e) {
      return e.Message();
    }
    return "";
  }

  ScratchDir Dir;
  TFileResolver Resolver;
  // Declared after Resolver because it is built with its address; members are destroyed in
  // reverse, so the scanner goes first.
  TPascalScanner Scanner{&Resolver};
};

TEST_F(ScannerInclude, TheIncludedFileComesInPlaceOfTheDirective) {
  WriteFile(Beside("inc.inc"), "x\n  y");
  const std::vector<Seen> expected = {{"a", Main(), 1},
                                      {"x", Beside("inc.inc"), 1},
                                      {"y", Beside("inc.inc"), 2},
                                      {"b", Main(), 1},
                                      {"c", Main(), 2}};
  EXPECT_EQ(ScanMain("a {$I inc.inc} b\nc"), expected);
  // Depth 0 shows that the include was left again, not merely read to its end.
  EXPECT_EQ(Scanner.IncludeDepth(), 0u);
}

TEST_F(ScannerInclude, IncludeFormsAndNames) {
  std::filesystem::create_directory(Dir / "sub");
  WriteFile(Beside("my inc.inc"), "q");
  WriteFile(Beside("plain.inc"), "p");
  WriteFile(Dir / "sub/deep.inc", "d");
  WriteFile(Beside("lower.inc"), "l");
  WriteFile(Beside("UPPER.INC"), "u");
  // A run-time that matches names as DOS does opens them as written.
  const bool ignoresCase = scanner_testing::RunTimeIgnoresNameCase();
  const std::vector<std::pair<std::string, Seen>> cases = {
      {"{$I 'my inc.inc'}", {"q", Beside("my inc.inc"), 1}},
      {"{$INCLUDE plain.inc}", {"p", Beside("plain.inc"), 1}},
      {"{$include 'plain.inc'}", {"p", Beside("plain.inc"), 1}},
      {"{$i sub/deep.inc}", {"d", Beside("sub/deep.inc"), 1}},
      {"{$I sub\\deep.inc}", {"d", Dir.Path() + "/sub\\deep.inc", 1}},
      {"{$I LOWER.INC}", {"l", Beside(ignoresCase ? "LOWER.INC" : "lower.inc"), 1}},
      {"{$I upper.inc}", {"u", Beside(ignoresCase ? "upper.inc" : "UPPER.INC"), 1}},
      {"{$I " + Beside("plain.inc") + "}", {"p", Beside("plain.inc"), 1}},
  };
  for (const auto& [text, expected] : cases) {
    // Fresh objects for each row keep one row's search state from deciding the next.
    TFileResolver resolver;
    TPascalScanner scanner(&resolver);
    WriteFile(Main(), text);
    scanner.OpenMainFile(Main());
    EXPECT_EQ(ReadSignificant(scanner), std::vector<Seen>{expected}) << text;
  }
}

TEST_F(ScannerInclude, AMissingIncludeFileIsNamed) {
  EXPECT_EQ(ScanMainError("{$I nope.inc}"), "Could not find include file 'nope.inc'");
  EXPECT_EQ(ScanMainError("{$I 'no pe.inc'}"), "Could not find include file 'no pe.inc'");
  // The parameter is not trimmed.
  WriteFile(Beside("x.inc"), "x");
  // The blank before the brace belongs to the name, so the existing x.inc does not match.
  EXPECT_EQ(ScanMainError("{$I x.inc }"), "Could not find include file 'x.inc '");
}

TEST_F(ScannerInclude, ErrorsInsideAnIncludedFileNameItsPosition) {
  WriteFile(Beside("bad.inc"), "ok\n  !");
  try {
    ScanMain("a\n{$I bad.inc}");
    FAIL() << "no error";
  } catch (const EScannerError& e) {
    EXPECT_EQ(e.Message(), "Invalid character '!'");
    // The scanner still stands in the included file after the throw, so the caller can read the
    // error's position from it. Two blanks precede "!", which makes its column 2, counted from
    // zero.
    EXPECT_EQ(Scanner.SourceName(), Beside("bad.inc"));
    EXPECT_EQ(Scanner.LineNumber(), 2);
    EXPECT_EQ(Scanner.CurrentColumn(), 2);
  }
}

TEST_F(ScannerInclude, ConditionalsSpanIncludedFiles) {
  // With X undefined, "a" is read inside main.pp's IFNDEF, which this file's ENDIF closes. Its
  // IFDEF then skips "b" until the ENDIF in main.pp.
  WriteFile(Beside("close.inc"), "a{$ENDIF}{$IFDEF X}");
  WriteFile(Beside("open.inc"), "{$IFDEF X}");
  const std::vector<Seen> closing = {{"a", Beside("close.inc"), 1}, {"c", Main(), 1}};
  EXPECT_EQ(ScanMain("{$IFNDEF X}{$I close.inc}b{$ENDIF}c"), closing);

  TFileResolver resolver;
  TPascalScanner scanner(&resolver);
  WriteFile(Main(), "{$I open.inc}a\n{$ENDIF}b");
  scanner.OpenMainFile(Main());
  const std::vector<Seen> opening = {{"b", Main(), 2}};
  EXPECT_EQ(ReadSignificant(scanner), opening);
}

TEST_F(ScannerInclude, AFileThatIncludesItselfStopsAtTheNestingLimit) {
  WriteFile(Beside("self.inc"), "s {$I self.inc}");
  try {
    ScanMain("{$I self.inc}");
    FAIL() << "no error";
  } catch (const EScannerError& e) {
    EXPECT_EQ(e.Message(), "Include files nested too deeply (more than 64)");
    // The 64th open copy asks for one more and is refused before the depth rises.
    EXPECT_EQ(Scanner.IncludeDepth(), 64u);
  }
}

TEST_F(ScannerInclude, SixtyFourNestedFilesAreRead) {
  // Each file includes its successor, n63.inc naming n64.inc, which holds the one real token. This
  // is the deepest chain accepted; "after" proves the way back through it.
  for (int i = 1; i <= 64; ++i)
    WriteFile(Beside("n" + std::to_string(i) + ".inc"),
              i < 64 ? "{$I n" + std::to_string(i + 1) + ".inc}" : "deepest");
  const std::vector<Seen> seen = ScanMain("{$I n1.inc}after");
  const std::vector<Seen> expected = {{"deepest", Beside("n64.inc"), 1}, {"after", Main(), 1}};
  EXPECT_EQ(seen, expected);
}

TEST_F(ScannerInclude, IncludeDirectoriesComeFirstInTheirOrder) {
  std::filesystem::create_directory(Dir / "one");
  std::filesystem::create_directory(Dir / "two");
  WriteFile(Dir / "two/same.inc", "two");
  WriteFile(Beside("same.inc"), "main");
  WriteFile(Beside("onlymain.inc"), "onlymain");
  Resolver.AddIncludeDir(Dir / "one");
  Resolver.AddIncludeDir(Dir / "two");
  // Directory "one" is still empty, so the search moves on to "two", ahead of the copy beside
  // main.pp. The stored entry already ends in a separator, hence the plain concatenation.
  const std::vector<Seen> first = {{"two", Resolver.IncludeDirs[1] + "same.inc", 1},
                                   {"onlymain", Beside("onlymain.inc"), 1}};
  EXPECT_EQ(ScanMain("{$I same.inc}{$I onlymain.inc}"), first);

  // Now both directories hold same.inc and the one added first wins. main.pp keeps the text
  // written by the scan above.
  WriteFile(Dir / "one/same.inc", "one");
  TFileResolver resolver;
  resolver.AddIncludeDir(Dir / "one");
  resolver.AddIncludeDir(Dir / "two");
  TPascalScanner scanner(&resolver);
  scanner.OpenMainFile(Main());
  ASSERT_EQ(ReadSignificant(scanner).at(0).Text, "one");
}

// Restores the working directory on every path.
class WorkingDirectory {
 public:
  // The old directory is saved in the initializer, before the body changes it.
  explicit WorkingDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

TEST_F(ScannerInclude, AMainFileWithoutDirectoryFindsIncludesInTheCurrentDirectory) {
  WriteFile(Main(), "{$I inc.inc}m");
  WriteFile(Beside("inc.inc"), "i");
  // A local object, so the old working directory is back before the fixture's Dir is destroyed,
  // also when an ASSERT returns early.
  WorkingDirectory cwd(Dir.Path());
  Scanner.OpenMainFile("main.pp");
  ASSERT_TRUE(Resolver.MainFileDir.has_value());
  // Present but empty: the include is then reported as "inc.inc", with no directory in front.
  EXPECT_EQ(*Resolver.MainFileDir, "");
  const std::vector<Seen> expected = {{"i", "inc.inc", 1}, {"m", "main.pp", 1}};
  EXPECT_EQ(ReadSignificant(Scanner), expected);
}

// "C:main.pp" on the current drive is the main.pp of the current directory, and so are its
// include files: not those of the drive's root.
TEST_F(ScannerInclude, AMainFileNamedWithADriveAloneFindsIncludesBesideIt) {
  WriteFile(Main(), "{$I inc.inc}m");
  WriteFile(Beside("inc.inc"), "i");
  WorkingDirectory cwd(Dir.Path());
  const std::string drive = std::string(1, rtl::CurrentDrive()) + ":";
  Scanner.OpenMainFile(drive + "main.pp");
  // The drive prefix is kept without a slash after it, since "C:/" would mean the root.
  EXPECT_EQ(Resolver.MainFileDir, drive);
  const std::vector<Seen> expected = {{"i", drive + "inc.inc", 1}, {"m", drive + "main.pp", 1}};
  EXPECT_EQ(ReadSignificant(Scanner), expected);
}

TEST_F(ScannerInclude, OpeningTheMainFile) {
  try {
    Scanner.OpenMainFile(Beside("missing.pp"));
    FAIL() << "no error";
  } catch (const EFileNotFoundError& e) {
    EXPECT_EQ(e.Message(), Beside("missing.pp"));
    EXPECT_STREQ(e.ClassName(), "EFileNotFoundError");
  }
  // The same scanner opens a valid file after the failed attempt.
  WriteFile(Main(), "x");
  Scanner.OpenMainFile(Main());
  EXPECT_EQ(Scanner.SourceName(), Main());
  // No token has been read yet, so the line count has not reached 1.
  EXPECT_EQ(Scanner.LineNumber(), 0);
  EXPECT_EQ(*Resolver.MainFileDir, Dir.Path() + "/");
}

}  // namespace
