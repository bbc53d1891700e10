// The case-blind lookup of host paths: which names it changes, and that the directory
// listings it keeps never hide a change to the directory.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rtl/dos_path.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// The lookup's answer below the scratch directory, as a path relative to it; "-" for none.
std::string Lookup(const ScratchDir& dir, const std::string& relative) {
  const std::optional<std::string> found = rtl::HostPathIgnoringCase(dir / relative);
  if (!found) return "-";
  EXPECT_EQ(found->rfind(dir.Path() + "/", 0), 0u) << *found;
  return found->substr(dir.Path().size() + 1);
}

TEST(CaseBlindLookup, OnlyNamesWithoutAnExactEntryChange) {
  ScratchDir dir;
  ASSERT_EQ(mkdir((dir / "Src").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir / "Src/Inc").c_str(), 0755), 0);
  WriteFileBytes(dir / "Src/Unit.PAS", "");
  WriteFileBytes(dir / "Src/Inc/set.inc", "");
  WriteFileBytes(dir / "Src/Inc/Set.inc", "");
  ASSERT_EQ(symlink((dir / "none").c_str(), (dir / "Src/link").c_str()), 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Src/unit.pas", "Src/Unit.PAS"},             // the directory as written, the file not
      {"src/unit.pas", "Src/Unit.PAS"},             // neither
      {"Src/Inc/SET.INC", "Src/Inc/Set.inc"},       // the first of two in byte order
      {"sRC/iNC/SET.INC", "Src/Inc/Set.inc"},
      {"Src/Inc/set.inc", "-"},                      // exact: nothing to change
      {"Src/Unit.PAS", "-"},
      {"Src/missing.pas", "-"},
      {"Src/unit.pas/below", "Src/Unit.PAS/below"},  // a file's name still changes
      {"Src/nodir/unit.pas", "-"},                   // nothing below a name not found
      {"Src/Inc/../unit.pas", "Src/Inc/../Unit.PAS"},
      {"src/Inc/../unit.pas", "Src/Inc/../Unit.PAS"},
      {"Src//Inc///SET.inc", "Src/Inc/Set.inc"},
      {"Src/Inc/", "-"},
      {"src/inc/", "Src/Inc/"},
      {"Src/LINK", "Src/link"},  // an entry, though a dangling link
      {"Src/link", "-"},
  };
  for (const auto& [relative, expected] : cases) EXPECT_EQ(Lookup(dir, relative), expected) << relative;
}

// Each change comes right after a lookup of the same directory, mostly within one tick of the
// file system's clock, where a listing kept too early would miss it. (Kernels that give a
// directory whose times were just read a finer time at its next change show it either way.)
TEST(CaseBlindLookup, AChangeToTheDirectoryIsSeenAtOnce) {
  ScratchDir dir;
  WriteFileBytes(dir / "Unit.pas", "");
  EXPECT_EQ(Lookup(dir, "unit.PAS"), "Unit.pas");
  WriteFileBytes(dir / "UNIT.pas", "");
  EXPECT_EQ(Lookup(dir, "unit.PAS"), "UNIT.pas");
  ASSERT_EQ(unlink((dir / "UNIT.pas").c_str()), 0);
  EXPECT_EQ(Lookup(dir, "unit.PAS"), "Unit.pas");
  ASSERT_EQ(rename((dir / "Unit.pas").c_str(), (dir / "uNIT.pas").c_str()), 0);
  EXPECT_EQ(Lookup(dir, "unit.PAS"), "uNIT.pas");
  ASSERT_EQ(unlink((dir / "uNIT.pas").c_str()), 0);
  EXPECT_EQ(Lookup(dir, "unit.PAS"), "-");
}

// A directory left alone for a few seconds has its listing kept; the first change after
// that still shows.
TEST(CaseBlindLookup, AKeptListingGivesWayToAChange) {
  ScratchDir dir;
  ASSERT_EQ(mkdir((dir / "inc").c_str(), 0755), 0);
  WriteFileBytes(dir / "inc/Set.inc", "");
  std::this_thread::sleep_for(std::chrono::milliseconds(3200));
  EXPECT_EQ(Lookup(dir, "inc/SET.INC"), "inc/Set.inc");
  EXPECT_EQ(Lookup(dir, "inc/SET.INC"), "inc/Set.inc");
  WriteFileBytes(dir / "inc/SET.inc", "");
  EXPECT_EQ(Lookup(dir, "inc/SET.INC"), "inc/SET.inc");
}

}  // namespace
