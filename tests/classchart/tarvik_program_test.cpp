// End-to-end: tarvik over program sources, which are read whole (declarations, routine
// bodies, main block), alone and after a unit they use.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/classchart/tarvik_test_support.h"

namespace {

using tarvik_test::Banner;
using tarvik_test::RunTarvik;
using testing_support::Crlf;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// The fixture's files in dir, as a user's project would hold them.
void CopyFixture(const ScratchDir& dir, const std::string& name) {
  const std::string bytes = ReadFileBytes(std::string(PROGRAM_FIXTURES_DIR) + "/" + name);
  ASSERT_FALSE(bytes.empty()) << name;
  WriteFileBytes(dir / name, bytes);
}

// ledger.pas uses every statement form in its routines and main block and declares its
// classes among its declarations. Classes of a program get no "unit" attribute; their
// ancestors from units that are not read stand under the root.
TEST(TarvikProgramTest, ChartsAProgramReadWhole) {
  ScratchDir dir;
  CopyFixture(dir, "ledger.pas");
  auto r = RunTarvik(dir, {"--input=ledger.pas", "--output=tree.xml"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(r.Stdout, Banner() + "\r\n");
  EXPECT_EQ(r.Stderr, Crlf("Added 7 classes from 1 files.\nDone.\n"));
  EXPECT_EQ(ReadFileBytes(dir / "tree.xml"), Crlf(R"(<?xml version="1.0" encoding="utf-8"?>
<Classes>
  <ELedgerError>
    <EPostingError/>
  </ELedgerError>
  <TObject>
    <TEntry>
      <TTransferEntry/>
    </TEntry>
  </TObject>
  <TList>
    <TEntryList/>
  </TList>
</Classes>
)"));
}

// After the unit, the program's classes join the unit's under the ancestors found there.
TEST(TarvikProgramTest, ProgramClassesJoinTheClassesOfAUnitReadBefore) {
  ScratchDir dir;
  CopyFixture(dir, "ledgerkit.pas");
  CopyFixture(dir, "ledger.pas");
  auto r = RunTarvik(dir, {"--input=ledgerkit.pas", "--input=ledger.pas", "--output=tree.xml"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(r.Stderr, Crlf("Added 11 classes from 2 files.\nDone.\n"));
  EXPECT_EQ(ReadFileBytes(dir / "tree.xml"), Crlf(R"(<?xml version="1.0" encoding="utf-8"?>
<Classes>
  <Exception>
    <ELedgerError unit="LedgerKit">
      <EPostingError/>
    </ELedgerError>
  </Exception>
  <TPersistent>
    <TLedgerAccount unit="LedgerKit">
      <TSavingsAccount unit="LedgerKit"/>
    </TLedgerAccount>
  </TPersistent>
  <TObject>
    <TEntry>
      <TTransferEntry/>
    </TEntry>
  </TObject>
  <TList>
    <TEntryList/>
  </TList>
</Classes>
)"));
}

// A broken statement in a routine body ends the run with the parse error's report, and no
// tree is written.
TEST(TarvikProgramTest, BrokenStatementEndsTheRunWithItsPosition) {
  ScratchDir dir;
  WriteFileBytes(dir / "broken.pas",
                 "program Broken;\r\ntype TShape = class end;\r\n\r\nprocedure Draw;\r\nbegin\r\n"
                 "  while Busy Wait;\r\nend;\r\n\r\nbegin\r\n  Draw\r\nend.\r\n");
  auto r = RunTarvik(dir, {"--input=broken.pas", "--output=tree.xml"});
  EXPECT_EQ(r.ExitCode, 217);
  ASSERT_EQ(r.Stdout.substr(0, Banner().size() + 2), Banner() + "\r\n");
  tarvik_test::ExpectUnhandledReport(
      r.Stdout.substr(Banner().size() + 2), "EParserError",
      "Expected \"do\" at token \";\" in file broken.pas at line 6 column 18");
  EXPECT_EQ(r.Stderr, "");
  EXPECT_FALSE(std::filesystem::exists(dir / "tree.xml"));
}

}  // namespace
