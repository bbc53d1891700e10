// TranslateEngineMessages: the catalogue file it opens for a language and a catalogue
// directory, and what a missing catalogue leaves behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "classchart/quillet_translation.h"
#include "rtl/exceptions.h"
#include "rtl/resource_string.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scratch_drive.h"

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

// Puts every text back however the test ends.
struct Restore {
  ~Restore() { rtl::ResetResourceStrings(); }
};

TEST(EngineMessagesTest, CatalogueFileNameOfTheLanguageInTheDirectory) {
  struct Case {
    std::string Directory;
    std::string Language;
    std::string Expected;
  };
  const std::vector<Case> cases = {
      {"", "de", "intl\\dglobals.de.mo"},       // the program's own directory
      {"msgs/", "de", "msgs/dglobals.de.mo"},    // a trailing "/" gets no second delimiter
      {"msgs\\", "fr", "msgs\\dglobals.fr.mo"},  // nor a trailing "\"
      {"msgs", "de", "msgs\\dglobals.de.mo"},   // "\" is added
  };
  for (const Case& c : cases)
    EXPECT_EQ(EngineCatalogueFileName(c.Directory, c.Language), c.Expected) << "\"" << c.Directory << "\"";
}

// The catalogue is looked for in intl below the working directory; a language without one
// raises and changes nothing.
TEST(EngineMessagesTest, TranslatesFromTheCatalogueOfTheLanguage) {
  testing_support::ScratchDir dir;
  std::filesystem::create_directories(dir / "intl");
  testing_support::WriteFileBytes(dir / "intl/dglobals.de.mo", OneEntryCatalogue("Probe text", "Probetext"));
  testing_support::DriveEnvironment environment;
  testing_support::DriveEnvironment::ChangeDirectory(dir.Path());
  {
    Restore restore;
    TranslateEngineMessages("de");
    EXPECT_EQ(SProbe.Text(), "Probetext");
  }
  Restore restore;
  EXPECT_THROW(TranslateEngineMessages("fr"), Exception);
  EXPECT_EQ(SProbe.Text(), "Probe text") << "a missing catalogue changes nothing";
}

}  // namespace
