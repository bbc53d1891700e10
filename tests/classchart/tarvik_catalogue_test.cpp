// End-to-end tests of tarvik's message catalogues: the program's own one in intl/brindle.*.mo
// and the documentation engine's in intl/dglobals.*.mo.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/classchart/tarvik_test_support.h"

namespace {

using tarvik_test::Banner;
using tarvik_test::MakeCatalogue;
using tarvik_test::RunTarvik;
using testing_support::Crlf;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// An entry with an empty msgid is a catalogue's header in the PO format. The blank line at its end
// closes the entry, so callers can append their own messages directly.
const char* kPoHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n";

// One translation under its identifier as context, one under its text alone, and the title,
// which the banner must not show translated since catalogues load after it.
const std::string kProgramPo = std::string(kPoHeader) +
                               "msgctxt \"tarvik.sdone\"\n"
                               "msgid \"Done.\"\n"
                               "msgstr \"Fertig.\"\n\n"
                               "msgid \"Added %d classes from %d files.\"\n"
                               "msgstr \"%d Klassen aus %d Dateien.\"\n\n"
                               "msgctxt \"tarvik.stitle\"\n"
                               "msgid \"Norvale - Create class tree from pascal sources\"\n"
                               "msgstr \"Norvale - Klassenbaum\"\n";

// An empty translation leaves the current text as it is.
const std::string kEnginePo = std::string(kPoHeader) +
                              "msgctxt \"tarvik.sdone\"\n"
                              "msgid \"Done.\"\n"
                              "msgstr \"\"\n";

TEST(CatalogueTest, TranslatesWithAndWithoutContext) {
  ScratchDir dir;
  MakeCatalogue(dir, "intl/brindle.de.mo", kProgramPo);
  // kEnginePo holds the same message as kProgramPo but with an empty msgstr, so "Fertig." below
  // also shows that the second catalogue does not undo what the first one set.
  MakeCatalogue(dir, "intl/dglobals.de.mo", kEnginePo);
  auto r = RunTarvik(dir, {"--lang=de", "--output=x.xml"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(r.Stdout, Banner() + "\r\n");
  // No input is given, so both %d of the translated count line are filled with 0.
  EXPECT_EQ(r.Stderr, Crlf("0 Klassen aus 0 Dateien.\nFertig.\n"));
}

// A missing program catalogue costs only a note, and the run goes on to the engine's catalogue.
// That one alone can translate the program's "Done.", found here by its text without a context.
TEST(CatalogueTest, EngineCatalogueAloneTranslatesAfterNote) {
  ScratchDir dir;
  MakeCatalogue(dir, "intl/dglobals.fr.mo", std::string(kPoHeader) +
                                               "msgid \"Done.\"\n"
                                               "msgstr \"Fini.\"\n");
  auto r = RunTarvik(dir, {"--output=x.xml", "-l=fr"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(r.Stdout, Banner() + Crlf("NOTE: unable to find tranlation file intl/brindle.fr.mo\n\n"));
  // The count line stays English because the French catalogue has no entry for it.
  EXPECT_EQ(r.Stderr, Crlf("Added 0 classes from 0 files.\nFini.\n"));
}

// With neither catalogue present, the program's gives the note and the engine's then ends the run
// with exit code 217, before anything is counted or written.
TEST(CatalogueTest, MissingEngineCatalogueEndsWithReport) {
  ScratchDir dir;
  auto r = RunTarvik(dir, {"--lang=de", "--output=x.xml"});
  EXPECT_EQ(r.ExitCode, 217);
  // One line end here, not two as in the test above: the run ends before the blank line is
  // printed.
  const std::string note = Crlf("NOTE: unable to find tranlation file intl/brindle.de.mo\n");
  // ASSERT, because substr below throws std::out_of_range if the output is shorter than banner and
  // note.
  ASSERT_EQ(r.Stdout.substr(0, Banner().size() + note.size()), Banner() + note);
  tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size() + note.size()), "EInOutError",
                                     "File not found");
  EXPECT_EQ(r.Stderr, "");
  EXPECT_FALSE(std::filesystem::exists(dir / "x.xml"));
}

TEST(CatalogueTest, BrokenProgramCatalogueIsIgnoredButBrokenEngineCatalogueIsNot) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "intl");
  WriteFileBytes(dir / "intl/brindle.xx.mo", "this is no catalogue");
  MakeCatalogue(dir, "intl/dglobals.xx.mo", kEnginePo);
  auto ok = RunTarvik(dir, {"--lang=xx", "--output=x.xml"});
  EXPECT_EQ(ok.ExitCode, 0) << ok.Stdout;
  EXPECT_EQ(ok.Stderr, Crlf("Added 0 classes from 0 files.\nDone.\n"));

  // Only the .mo magic number 0x950412de in little-endian order: the file starts like a catalogue
  // but ends before the rest of its header.
  WriteFileBytes(dir / "intl/dglobals.xx.mo", std::string("\xde\x12\x04\x95", 4));
  auto broken = RunTarvik(dir, {"--lang=xx", "--output=x.xml"});
  EXPECT_EQ(broken.ExitCode, 217);
  // The report is taken from right after the banner, with no note to skip: that note is for an
  // absent program catalogue, not a broken one.
  tarvik_test::ExpectUnhandledReport(broken.Stdout.substr(Banner().size()), "EMOFileError", "dglobals.xx.mo");
}

// The front end's messages come from the same table: a parse error is reported in the
// language of the catalogue, its position text found under its identifier and the token
// message under its text alone.
TEST(CatalogueTest, TranslatesTheParsersMessages) {
  ScratchDir dir;
  MakeCatalogue(dir, "intl/brindle.de.mo",
                std::string(kPoHeader) +
                    "msgctxt \"pparser.sparsererrorattoken\"\n"
                    "msgid \"%s at token \\\"%s\\\" in file %s at line %d column %d\"\n"
                    "msgstr \"%s bei \\\"%s\\\" in Datei %s Zeile %d Spalte %d\"\n\n"
                    "msgid \"Expected \\\"%s\\\"\"\n"
                    "msgstr \"\\\"%s\\\" erwartet\"\n");
  // Needed although it translates nothing: without an engine catalogue the run would end before
  // the source is parsed.
  MakeCatalogue(dir, "intl/dglobals.de.mo", kEnginePo);
  // The constant lacks its semicolon, so the parser meets the end of the file where it expects
  // ";".
  WriteFileBytes(dir / "broken.pas", "unit Broken;\r\ninterface\r\nconst Limit = 10\r\n");
  auto r = RunTarvik(dir, {"--lang=de", "--input=broken.pas", "--output=x.xml"});
  EXPECT_EQ(r.ExitCode, 217);
  ASSERT_EQ(r.Stdout.substr(0, Banner().size() + 2), Banner() + "\r\n");
  // Two translations are nested here: "Expected \"%s\"" becomes "\";\" erwartet", which then fills
  // the first %s of the position text. The column is left out of the expected text.
  tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size() + 2), "EParserError",
                                     "\";\" erwartet bei \"EOF\" in Datei broken.pas Zeile 3");
  EXPECT_FALSE(std::filesystem::exists(dir / "x.xml"));
}

TEST(CatalogueTest, LanguageIsTakenOnlyFromTheLastLangOption) {
  ScratchDir dir;
  MakeCatalogue(dir, "intl/brindle.de.mo", kProgramPo);
  MakeCatalogue(dir, "intl/dglobals.de.mo", kEnginePo);
  // There is no French catalogue in the directory, so an attempt to load "fr" would end the run
  // with 217. Exit code 0 shows that the earlier option is dropped, not tried first.
  auto r = RunTarvik(dir, {"--lang=fr", "--lang=de", "--output=x.xml"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(r.Stderr, Crlf("0 Klassen aus 0 Dateien.\nFertig.\n"));
}

}  // namespace
