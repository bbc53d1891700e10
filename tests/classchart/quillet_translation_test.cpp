// TranslateEngineMessages: the catalogue file it opens for a language and a catalogue
// directory, and what a missing catalogue leaves behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "classchart/quillet_globals.h"
#include "classchart/quillet_translation.h"
#include "rtl/exceptions.h"
#include "rtl/resource_string.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

rtl::ResourceString SProbe("enginetest.sprobe", "Probe text");

// A little-endian .mo catalogue of one translation of text.
std::string OneEntryCatalogue(const std::string& text, const std::string& translation) {
  std::string mo;
  auto word = [&mo](uint32_t value) {
    for (int i = 0; i < 4; ++i) mo += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const uint32_t strings = 7 * 4 + 2 * 8;  // header words, then the two tables
  word(0x950412de);                         // magic
  word(0);                                  // revision
  word(1);                                  // entries
  word(7 * 4);                              // table of originals
  word(7 * 4 + 8);                          // table of translations
  word(0);                                  // no hash table
  word(strings);
  word(static_cast<uint32_t>(text.size()));
  word(strings);
  word(static_cast<uint32_t>(translation.size()));
  word(strings + static_cast<uint32_t>(text.size()) + 1);
  mo += text;
  mo += '\0';
  mo += translation;
  mo += '\0';
  return mo;
}

// Puts the catalogue directory and every text back however the test ends.
struct Restore {
  ~Restore() {
    CatalogueDirectory.clear();
    rtl::ResetResourceStrings();
  }
};

TEST(EngineMessagesTest, OpensDglobalsCatalogueOfTheLanguageInTheDirectory) {
  testing_support::ScratchDir dir;
  std::filesystem::create_directories(dir / "msgs");
  testing_support::WriteFileBytes(dir / "msgs/dglobals.de.mo", OneEntryCatalogue("Probe text", "Probetext"));
  const std::string base = dir.Path() + "/";

  struct Case {
    std::string Directory;  // after the scratch directory
    std::string Language;
    std::string Expected;  // SProbe afterwards; empty when the file is missing
  };
  const std::vector<Case> cases = {
      {"msgs/", "de", "Probetext"},   // a trailing "/" gets no second delimiter
      {"msgs\\", "de", "Probetext"},  // nor a trailing "\"
      {"msgs", "de", "Probetext"},    // "\" is added
      {"msgs/", "fr", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("directory \"" + c.Directory + "\", language \"" + c.Language + "\"");
    Restore restore;
    CatalogueDirectory = base + c.Directory;
    if (c.Expected.empty()) {
      EXPECT_THROW(TranslateEngineMessages(c.Language), Exception);
      EXPECT_EQ(SProbe.Text(), "Probe text") << "a missing catalogue changes nothing";
    } else {
      TranslateEngineMessages(c.Language);
      EXPECT_EQ(SProbe.Text(), c.Expected);
    }
  }
}

}  // namespace
