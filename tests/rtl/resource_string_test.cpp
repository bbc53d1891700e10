/*
 * Registers a handful of resource strings during static initialisation, translates them from a
 * catalogue and reads the result back through Text. The registered strings are shared by the whole
 * test program, so the fixture resets them after each test, and a test that translates must use
 * the fixture.
 */
#include "rtl/resource_string.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "rtl/mo_catalogue.h"
#include "tests/rtl/mo_builder.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

// Registered before main, as every unit's table is.
rtl::ResourceString SGreeting("rstest.sgreeting", "Hello %s");
// Must stay directly after SGreeting: strings of one source file register in the order of their
// definitions, and RegisteredInOrderAndFound checks that the two are neighbours.
rtl::ResourceString SDone("rstest.sdone", "Done.");
rtl::ResourceString SBoth("rstest.sboth", "Both");
// Has the same text as SBoth but no context entry in the catalogue, so it shows the fallback to
// the text alone.
rtl::ResourceString SBothPlain("rstest.sbothplain", "Both");
rtl::ResourceString SUntranslated("rstest.suntranslated", "Untranslated");
rtl::ResourceString SOtherContext("rstest.sother", "Hello %s");
rtl::ResourceString SEmptyUnderContext("rstest.semptyctx", "Fallback");

// The strings of this file, back to their built-in texts after each test.
class ResourceStringTest : public ::testing::Test {
 protected:
  void TearDown() override { rtl::ResetResourceStrings(); }
};

TEST_F(ResourceStringTest, RegisteredInOrderAndFound) {
  const auto& all = rtl::AllResourceStrings();
  const auto greeting = std::find(all.begin(), all.end(), &SGreeting);
  ASSERT_NE(greeting, all.end());
  ASSERT_NE(greeting + 1, all.end());
  EXPECT_EQ(*(greeting + 1), &SDone);
  EXPECT_EQ(rtl::FindResourceString("rstest.sdone"), &SDone);
  // Identifiers are found without regard to case.
  EXPECT_EQ(rtl::FindResourceString("RSTest.SDone"), &SDone);
  EXPECT_EQ(rtl::FindResourceString("rstest.nosuch"), nullptr);
  EXPECT_EQ(SDone.Text(), "Done.");
  EXPECT_EQ(static_cast<const std::string&>(SDone), "Done.");
}

TEST_F(ResourceStringTest, TranslatedByContextFirstThenByText) {
  testing_support::ScratchDir dir;
  const char po[] = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=ISO-8859-1\n"

msgctxt "rstest.sgreeting"
msgid "Hello %s"
msgstr "Bonjour %s"

msgctxt "rstest.sboth"
msgid "Both"
msgstr "Both by context"

msgid "Both"
msgstr "Both by text"

msgid "Done."
msgstr "Fini."

msgid "Untranslated"
msgstr ""
)";
  ASSERT_TRUE(testing_support::CompileCatalogue(po, dir / "t.po", dir / "t.mo"));
  // The catalogue is a temporary that is gone after this statement, so the texts checked below
  // must not depend on it.
  rtl::TranslateResourceStrings(rtl::MoCatalogue(dir / "t.mo"));
  const std::vector<std::pair<const rtl::ResourceString*, std::string>> cases = {
      {&SGreeting, "Bonjour %s"},  {&SDone, "Fini."},
      {&SBoth, "Both by context"}, {&SBothPlain, "Both by text"},
      {&SUntranslated, "Untranslated"},
      {&SOtherContext, "Hello %s"},  // another identifier's context does not apply
  };
  for (const auto& [s, text] : cases) {
    EXPECT_EQ(s->Text(), text) << s->Identifier();
    EXPECT_NE(s->BuiltIn(), "") << s->Identifier();
  }
  // Translating changes Text only; BuiltIn keeps the original that the reset below returns to.
  EXPECT_EQ(SGreeting.BuiltIn(), "Hello %s");

  rtl::ResetResourceStrings();
  EXPECT_EQ(SGreeting.Text(), "Hello %s");
  EXPECT_EQ(SBoth.Text(), "Both");
}

TEST_F(ResourceStringTest, EmptyTranslationNeverReplaces) {
  // msgfmt leaves empty translations out; a catalogue of another make may keep them.
  const rtl::MoCatalogue catalogue = rtl::MoCatalogue::FromBytes(
      rtl_test::BuildMoBytes({{"rstest.semptyctx\x04" "Fallback", ""}, {"Fallback", "Repli"}, {"Done.", ""}}, true),
      "empty.mo");
  // The empty context entry for "Fallback" counts as missing, so the search goes on to the plain
  // text and finds "Repli". "Done." has only an empty entry and keeps its built-in text.
  rtl::TranslateResourceStrings(catalogue);
  EXPECT_EQ(SEmptyUnderContext.Text(), "Repli");
  EXPECT_EQ(SDone.Text(), "Done.");
}

}  // namespace
