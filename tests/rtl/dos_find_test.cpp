/*
 * Runs DosSearch over a small tree on a scratch drive C: and compares what it reports with fixed
 * lists. One test sends patterns and masks through FindAll and checks names, attributes and order;
 * another checks the code FindFirst returns when nothing is found; the last changes the directory
 * in the middle of a search. A search starts with FindFirst and goes on with FindNext, and Name
 * and Attr are read only after a call that returned 0.
 */
#include "rtl/dos_find.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "rtl/dos_attributes.h"
#include "rtl/dos_errors.h"
#include "tests/support/scratch_drive.h"

namespace {

using testing_support::DosDriveTest;

struct Found {
  std::string Name;
  uint16_t Attr;
  bool operator==(const Found&) const = default;
};

// Lets gtest print a failed comparison as name/attributes, the attributes in decimal, instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Found& f) { return out << f.Name << "/" << f.Attr; }

std::vector<Found> FindAll(const std::string& pattern, uint16_t mask) {
  std::vector<Found> found;
  rtl::DosSearch search;
  // Any nonzero code ends the loop, so a missing directory and a pattern without matches both give
  // an empty list here.
  for (int rc = search.FindFirst(pattern, mask); rc == 0; rc = search.FindNext()) found.push_back({search.Name(), search.Attr()});
  return found;
}

class DosFindTest : public DosDriveTest {
 protected:
  void SetUp() override {
    DosDriveTest::SetUp();
    // Creates d as well, so it has to come before the files.
    MakeDir("d/sub");
    MakeFile("d/b.txt");
    // Mode 0444 has no owner write bit, which the search reports as faReadOnly.
    MakeFile("d/A.TXT", 0444);
    MakeFile("d/.hid");
    MakeFile("d/noext");
    ASSERT_EQ(symlink(Host("d/sub").c_str(), Host("d/link").c_str()), 0);
  }
};

TEST_F(DosFindTest, MasksChooseWhatIsFound) {
  constexpr uint16_t R = rtl::faReadOnly, H = rtl::faHidden, D = rtl::faDirectory, A = rtl::faArchive;
  struct Case {
    std::string Pattern;
    uint16_t Mask;
    std::vector<Found> Expected;
  };
  // The lists are compared in order. Masks 55 and 39 differ by 16, and it is the directories that
  // drop out with 39. Mask 0 also drops the hidden .hid, yet the read-only A.TXT stays: that bit
  // does not filter.
  const std::vector<Case> cases = {
      {"C:\\d\\*", 55,
       {{".", D}, {"..", D}, {".hid", A | H}, {"A.TXT", A | R}, {"b.txt", A}, {"link", A}, {"noext", A}, {"sub", D}}},
      // Files only: no directory, and a link is a file from its own attributes.
      {"C:\\d\\*", 39, {{".hid", A | H}, {"A.TXT", A | R}, {"b.txt", A}, {"link", A}, {"noext", A}}},
      {"C:\\d\\*", 0, {{"A.TXT", A | R}, {"b.txt", A}, {"link", A}, {"noext", A}}},
      {"C:\\d\\*.txt", 39, {{"A.TXT", A | R}, {"b.txt", A}}},
      {"C:\\d\\*.*", 39, {{".hid", A | H}, {"A.TXT", A | R}, {"b.txt", A}, {"link", A}, {"noext", A}}},
      // Without wildcards the one entry of the name lookup, ignoring case.
      {"C:\\D\\a.txt", 39, {{"A.TXT", A | R}}},
      {"C:\\d\\SUB", 55, {{"sub", D}}},
      {"C:\\d\\sub", 39, {}},
      {"d\\b.txt", 39, {{"b.txt", A}}},  // relative to the working directory
      {"C:\\d\\missing", 55, {}},
      {"C:\\nodir\\*", 55, {}},
      {"C:\\d\\", 55, {}},
      // A drive's root has no "." and "..".
      {"C:\\*", 55, {{"d", D}}},
      {"C:\\..", 55, {}},
      // A link is never followed below the drive's root, to search it or in a pattern's path.
      {"C:\\d\\link\\*", 55, {}},
      {"C:\\d\\LINK\\.", 55, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindAll(c.Pattern, c.Mask), c.Expected) << c.Pattern << " mask " << c.Mask;
}

TEST_F(DosFindTest, ReportsWhyNothingWasFound) {
  // One object serves all five searches, so a failed FindFirst must leave it fit for another.
  rtl::DosSearch search;
  EXPECT_EQ(search.FindFirst("C:\\d\\*.none", 55), rtl::kDosNoMoreFiles);
  EXPECT_EQ(search.FindFirst("C:\\nodir\\*", 55), rtl::kDosPathNotFound);
  EXPECT_EQ(search.FindFirst("C:\\d\\b.txt\\*", 55), rtl::kDosPathNotFound);
  EXPECT_EQ(search.FindFirst("Q:\\*", 55), rtl::kDosInvalidDrive);
  EXPECT_EQ(search.FindFirst("C:\\d\\link\\*", 55), rtl::kDosPathNotFound);
}

TEST_F(DosFindTest, EntriesRemovedDuringTheSearchAreSkippedNotRepeated) {
  rtl::DosSearch search;
  std::vector<std::string> seen;
  for (int rc = search.FindFirst("C:\\d\\*", 39); rc == 0; rc = search.FindNext()) {
    seen.push_back(search.Name());
    // At this point b.txt is still ahead in the order, so the search must notice that it is gone
    // and move on from A.TXT to link.
    if (search.Name() == ".hid") unlink(Host("d/b.txt").c_str());
    if (search.Name() == ".hid") MakeFile("d/c.new");  // made after the start: not seen
  }
  EXPECT_EQ(seen, (std::vector<std::string>{".hid", "A.TXT", "link", "noext"}));
}

}  // namespace
