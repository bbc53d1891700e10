/*
 * Exercises the catalogue reader on files that msgfmt compiles from a PO text and on bytes that
 * BuildMoBytes lays out. Good input is checked through Translation, which looks a string up, and
 * damaged input through MoError, which turns the parse exception into its message. The damage
 * tests look for the file name in that message, so an input that is wrongly accepted fails them
 * too, its message being empty.
 */
#include "rtl/mo_catalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <vector>

#include "rtl/exceptions.h"
#include "tests/rtl/mo_builder.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::ScratchDir;

const char kPo[] = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=ISO-8859-1\n"

msgctxt "unit.sgreeting"
msgid "Hello %s"
msgstr "Bonjour %s"

msgid "Done."
msgstr "Fini."

msgid "Untranslated"
msgstr ""

msgid "One file"
msgid_plural "%d files"
msgstr[0] "Un fichier"
msgstr[1] "%d fichiers"
)";

// Lookup gives null for a string it does not have. The marker keeps that apart from an entry whose
// translation is empty, which comes back as "".
std::string Translation(const rtl::MoCatalogue& catalogue, std::string_view original) {
  const std::string* t = catalogue.Lookup(original);
  return t ? *t : "<none>";
}

TEST(MoCatalogue, ReadsAMsgfmtCatalogue) {
  ScratchDir dir;
  ASSERT_TRUE(testing_support::CompileCatalogue(kPo, dir / "fr.po", dir / "fr.mo"));
  const rtl::MoCatalogue catalogue(dir / "fr.mo");
  // A context and its text form one key joined by the byte 0x04. A plural entry is found by its
  // singular alone and gives the first form.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"unit.sgreeting\x04Hello %s", "Bonjour %s"},
      {"Hello %s", "<none>"},  // only under its context
      {"Done.", "Fini."},
      {"Untranslated", "<none>"},
      {"One file", "Un fichier"},
      {"%d files", "<none>"},
      {"", "<none>"},  // the header entry
      {"done.", "<none>"},
  };
  for (const auto& [original, expected] : cases)
    EXPECT_EQ(Translation(catalogue, original), expected) << ::testing::PrintToString(original);
  // The greeting, "Done." and "One file" count; the header entry and the untranslated text do not.
  EXPECT_EQ(catalogue.Count(), 3u);
}

TEST(MoCatalogue, BothByteOrders) {
  // The originals are deliberately out of byte order ("plain" before "one"), so the lookups must
  // work without a sorted table. The plural strings need explicit lengths, as a plain literal
  // would end at its inner NUL.
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"", "Project-Id-Version: x\n"},
      {"ctx\x04text", "texte"},
      {"plain", "simple"},
      {std::string("one\0many", 8), std::string("un\0plusieurs", 12)},
      {"kept empty", ""},
  };
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const rtl::MoCatalogue catalogue = rtl::MoCatalogue::FromBytes(rtl_test::BuildMoBytes(entries, bigEndian), "x.mo");
    // Five entries less the header; the one with an empty translation counts here.
    EXPECT_EQ(catalogue.Count(), 4u);
    EXPECT_EQ(Translation(catalogue, "ctx\x04text"), "texte");
    EXPECT_EQ(Translation(catalogue, "plain"), "simple");
    EXPECT_EQ(Translation(catalogue, "one"), "un");
    EXPECT_EQ(Translation(catalogue, "kept empty"), "");
    EXPECT_EQ(Translation(catalogue, ""), "<none>");
  }
}

// The message of the EMOFileError that parsing bytes raises, or "" when it raises none.
std::string MoError(const std::string& bytes, const std::string& name) {
  try {
    (void)rtl::MoCatalogue::FromBytes(bytes, name);
  } catch (const EMOFileError& e) {
    return e.Message();
  }
  return "";
}

TEST(MoCatalogue, EveryTruncationIsRefused) {
  ScratchDir dir;
  ASSERT_TRUE(testing_support::CompileCatalogue(kPo, dir / "fr.po", dir / "fr.mo"));
  const std::string bytes = ReadFileBytes(dir / "fr.mo");
  // 28 bytes is the header's size, so the loop below cuts both inside the header and after it.
  ASSERT_GT(bytes.size(), 28u);
  for (size_t length = 0; length < bytes.size(); ++length) {
    const std::string message = MoError(bytes.substr(0, length), "intl/fr.mo");
    EXPECT_NE(message.find("intl/fr.mo"), std::string::npos) << "length " << length << ": \"" << message << "\"";
  }
  // The whole file must still parse, or a reader that refuses everything would pass the loop
  // above.
  EXPECT_EQ(MoError(bytes, "intl/fr.mo"), "");
}

TEST(MoCatalogue, TruncatedFileOnDiskNamesTheFile) {
  ScratchDir dir;
  ASSERT_TRUE(testing_support::CompileCatalogue(kPo, dir / "fr.po", dir / "fr.mo"));
  const std::string bytes = ReadFileBytes(dir / "fr.mo");
  testing_support::WriteFileBytes(dir / "cut.mo", bytes.substr(0, bytes.size() / 2));
  try {
    const rtl::MoCatalogue catalogue(dir / "cut.mo");
    FAIL() << "no exception";
  } catch (const EMOFileError& e) {
    EXPECT_NE(e.Message().find(dir / "cut.mo"), std::string::npos) << e.Message();
  }
}

// Overwrites four bytes in little-endian order, which fits only an image built with bigEndian
// false. The offset must leave four bytes before the end.
void SetWord(std::string& bytes, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

TEST(MoCatalogue, CorruptHeadersAndTablesAreRefused) {
  // The pool starts at 60 and holds "a", "cc", "b", "dd", each with its NUL, for 70 bytes in all.
  // The translation "b" is at 65: patched to length 2 it would end at 67, where the byte is the
  // first "d" and not a NUL.
  const std::string good = rtl_test::BuildMoBytes({{"a", "b"}, {"cc", "dd"}}, false);
  ASSERT_EQ(MoError(good, "g.mo"), "");
  // Offsets: 8 count, 12 originals table, 16 translations table; the tables start at 28 and 44.
  const std::vector<std::pair<const char*, std::pair<size_t, uint32_t>>> cases = {
      {"bad magic", {0, 0x12345678}},
      {"unknown major revision", {4, 0x00020000}},
      {"huge count", {8, 0xffffffff}},
      {"count past the tables", {8, 1000}},
      {"originals table outside", {12, 0xfffffff0}},
      {"translations table outside", {16, static_cast<uint32_t>(good.size())}},
      {"string length past the end", {28, 0xfffffff0}},
      {"string offset past the end", {32, 0xfffffff0}},
      {"string offset at the very end", {32, static_cast<uint32_t>(good.size())}},
      {"translation length runs over its NUL", {44, 2}},
      {"translation offset wraps", {48, 0xffffffff}},
  };
  for (const auto& [name, patch] : cases) {
    // Patching a new copy keeps the damage of one case out of the next.
    std::string bytes = good;
    SetWord(bytes, patch.first, patch.second);
    const std::string message = MoError(bytes, "bad.mo");
    EXPECT_NE(message.find("bad.mo"), std::string::npos) << name << ": \"" << message << "\"";
  }
}

TEST(MoCatalogue, FilesThatCannotBeOpened) {
  ScratchDir dir;
  ASSERT_EQ(mkdir((dir / "dir.mo").c_str(), 0755), 0);
  // A file that cannot be read at all raises EInOutError with a DOS code, not the EMOFileError of
  // bad contents: 2 for a missing file, 5 for a directory.
  const std::vector<std::pair<std::string, int>> cases = {{dir / "missing.mo", 2}, {dir / "dir.mo", 5}};
  for (const auto& [name, code] : cases) {
    try {
      const rtl::MoCatalogue catalogue(name);
      ADD_FAILURE() << name << ": no exception";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, code) << name;
      EXPECT_EQ(e.Message(), rtl::InOutErrorText(code)) << name;
    }
  }
}

}  // namespace
