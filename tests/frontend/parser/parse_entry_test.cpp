// The parse entry: predefined symbols, the parts of an input command line, and the errors
// of a command line that names no source file, two, or one that does not exist.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/parser/parse_entry.h"
#include "frontend/parser/parser.h"
#include "frontend/scanner/file_resolver.h"
#include "tests/frontend/parser/parse_support.h"
#include "tests/frontend/scanner/test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

using parser_testing::TreeContainer;
using scanner_testing::WriteFile;
using testing_support::ScratchDir;

// Symbols whose definition a probe unit shows: it declares one class for each of them that
// is defined when it is read.
const std::vector<std::string> kProbeSymbols = {
    "ZRV", "QMR",     "GO32V2", "DPMI",     "LINUX",     "UNIX",  "FREEBSD", "BSD",
    "SUNOS", "SOLARIS", "FOOOS", "CPUI386", "CPUX86_64", "CPU32", "CPU64",   "DEBUG"};

std::string ProbeUnit() {
  std::string text = "unit Probe;\ninterface\ntype\n";
  for (const std::string& symbol : kProbeSymbols)
    text += "{$IFDEF " + symbol + "} T" + symbol + " = class end; {$ENDIF}\n";
  return text + "implementation\n";
}

// The probe symbols defined while the module was read, in the probe's order.
std::vector<std::string> DefinedProbes(TPasModule* module) {
  std::vector<std::string> defined;
  for (const TPasElement* member : module->InterfacePart->AllMembers())
    defined.push_back(member->Name.substr(1));
  return defined;
}

struct TargetCase {
  std::string Os;
  std::string Cpu;
  std::vector<std::string> Defined;
};

TEST(ParseEntry, PredefinesSymbolsOfTheTargetBeforeThoseOfTheCommandLine) {
  ScratchDir dir;
  WriteFile(dir / "probe.pp", ProbeUnit());
  const std::vector<TargetCase> cases = {
      {"Go32v2", "i386", {"ZRV", "QMR", "GO32V2", "DPMI", "CPUI386", "CPU32"}},
      {"linux", "x86_64", {"ZRV", "QMR", "LINUX", "UNIX", "CPUX86_64", "CPU64"}},
      {"FreeBSD", "X86_64", {"ZRV", "QMR", "UNIX", "FREEBSD", "BSD", "CPUX86_64", "CPU64"}},
      {"SunOS", "i386", {"ZRV", "QMR", "UNIX", "SUNOS", "SOLARIS", "CPUI386", "CPU32"}},
      // An operating system not in the table adds only itself.
      {"FooOS", "i386", {"ZRV", "QMR", "FOOOS", "CPUI386", "CPU32"}},
  };
  for (const TargetCase& c : cases) {
    TreeContainer container;
    ElementRef<TPasModule> module = ParseSourceCommandLine(&container, (dir / "probe.pp").c_str(), c.Os, c.Cpu);
    std::vector<std::string> expected;
    for (const std::string& symbol : kProbeSymbols)
      for (const std::string& wanted : c.Defined)
        if (symbol == wanted) expected.push_back(symbol);
    EXPECT_EQ(DefinedProbes(module.Get()), expected) << c.Os << " " << c.Cpu;
  }
}

TEST(ParseEntry, AppliesEveryPartOfTheCommandLineBeforeParsing) {
  ScratchDir dir;
  WriteFile(dir / "probe.pp", ProbeUnit());
  WriteFile(dir / "src.pp", "unit Src; interface {$I settings.inc} implementation");
  std::filesystem::create_directories(dir / "inc");
  WriteFile(dir / "inc/settings.inc", "type TFromInclude = class end;");
  struct Case {
    std::string CommandLine;
    std::vector<std::string> Classes;
  };
  const std::vector<Case> cases = {
      // -d upper-cases its symbol; an option after the file name still counts.
      {"-dDebug " + dir / "probe.pp", {"TZRV", "TQMR", "TGO32V2", "TDPMI", "TCPUI386", "TCPU32", "TDEBUG"}},
      {dir / "probe.pp" + "  -ddebug", {"TZRV", "TQMR", "TGO32V2", "TDPMI", "TCPUI386", "TCPU32", "TDEBUG"}},
      {"-Fi" + dir / "inc" + " " + dir / "src.pp", {"TFromInclude"}},
      {"-I" + dir / "inc" + " " + dir / "src.pp", {"TFromInclude"}},
      // Other options, "-F" and "-S" without their letter among them, are ignored.
      {"-Fx -S -Sx -O2 -vwn -I" + dir / "inc" + " " + dir / "src.pp", {"TFromInclude"}},
  };
  for (const Case& c : cases) {
    TreeContainer container;
    ElementRef<TPasModule> module = ParseSourceCommandLine(&container, c.CommandLine.c_str(), "Go32v2", "i386");
    std::vector<std::string> classes;
    for (const TPasElement* member : module->InterfacePart->AllMembers()) classes.push_back(member->Name);
    EXPECT_EQ(classes, c.Classes) << c.CommandLine;
  }
}

TEST(ParseEntry, DelphiModeEndsBraceCommentsAtTheFirstBrace) {
  ScratchDir dir;
  // Without Delphi mode braces nest, and the whole comment is skipped; with it the comment
  // ends inside, and "c}" is read as code.
  WriteFile(dir / "src.pp", "unit Src; interface {a {b} c} implementation");
  TreeContainer plain;
  EXPECT_NE(ParseSourceCommandLine(&plain, (dir / "src.pp").c_str(), "Go32v2", "i386"), nullptr);
  TreeContainer delphi;
  try {
    ParseSourceCommandLine(&delphi, (dir / "src.pp -Sd").c_str(), "Go32v2", "i386");
    ADD_FAILURE() << "no parse error in Delphi mode";
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Message(), "Syntax error at token \"Identifier c\" in file " + dir / "src.pp" +
                               " at line 1 column 28");
  }
}

TEST(ParseEntry, ASourceFileMustBeNamedOnceAndExist) {
  ScratchDir dir;
  WriteFile(dir / "src.pp", "unit Src; interface implementation");
  struct Case {
    std::string CommandLine;
    std::string ClassName;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {"", "Exception", "No source file specified"},
      {"   ", "Exception", "No source file specified"},
      {"-dX -Iinc", "Exception", "No source file specified"},
      // "-fi" is no option (the letter case counts): "inc" and the source are two names.
      {"-fi inc " + dir / "src.pp", "Exception", "Please specify only one source file"},
      {dir / "src.pp" + " " + dir / "src.pp", "Exception", "Please specify only one source file"},
      // A lone "-" is a file name; a part holding a tab is taken whole.
      {"-", "EFileNotFoundError", "-"},
      {dir / "src.pp" + "\t-dX", "EFileNotFoundError", dir / "src.pp" + "\t-dX"},
      {dir / "absent.pp", "EFileNotFoundError", dir / "absent.pp"},
  };
  for (const Case& c : cases) {
    TreeContainer container;
    try {
      ParseSourceCommandLine(&container, c.CommandLine.c_str(), "Go32v2", "i386");
      ADD_FAILURE() << "no error for [" << c.CommandLine << "]";
    } catch (const Exception& e) {
      EXPECT_EQ(e.ClassName(), c.ClassName) << c.CommandLine;
      EXPECT_EQ(e.Message(), c.Message) << c.CommandLine;
    }
  }
  TreeContainer container;
  EXPECT_THROW(ParseSourceCommandLine(&container, nullptr, "Go32v2", "i386"), Exception);
}

TEST(ParseEntry, EachCallStartsWithItsOwnSymbolsAndDirectories) {
  ScratchDir dir;
  WriteFile(dir / "probe.pp", ProbeUnit());
  TreeContainer first;
  ParseSourceCommandLine(&first, ("-dDEBUG " + dir / "probe.pp").c_str(), "Go32v2", "i386");
  TreeContainer second;
  ElementRef<TPasModule> module = ParseSourceCommandLine(&second, (dir / "probe.pp").c_str(), "Go32v2", "i386");
  const std::vector<std::string> expected = {"ZRV", "QMR", "GO32V2", "DPMI", "CPUI386", "CPU32"};
  EXPECT_EQ(DefinedProbes(module.Get()), expected);
}

// Works in a directory for as long as it lives.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~WorkingDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

// A bare "-I" or "-Fi" names the current directory, as DOS expands an empty name, and not
// the root of the current drive.
TEST(ParseEntry, AnEmptyIncludeDirectoryIsTheCurrentOne) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "src");
  WriteFile(dir / "src/unit.pp", "unit U; interface {$I settings.inc} implementation");
  WriteFile(dir / "settings.inc", "type THere = class end;");
  WorkingDirectory inDir(dir.Path());
  for (const std::string commandLine : {"-I src/unit.pp", "-Fi src/unit.pp"}) {
    TreeContainer container;
    ElementRef<TPasModule> module = ParseSourceCommandLine(&container, commandLine.c_str(), "Go32v2", "i386");
    ASSERT_EQ(module->InterfacePart->AllMembers().size(), 1u) << commandLine;
    EXPECT_EQ(module->InterfacePart->AllMembers()[0]->Name, "THere");
  }
  TreeContainer without;
  EXPECT_THROW(ParseSourceCommandLine(&without, "src/unit.pp", "Go32v2", "i386"), EParserError)
      << "the include file is not beside the unit";
}

}  // namespace
