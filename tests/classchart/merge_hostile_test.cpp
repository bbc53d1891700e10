// End-to-end tests of merge files that a hostile user could hand tarvik: each is refused with
// the run-time's report before anything is merged, or read and written back, at a cost in
// memory that does not grow with what the file asks for. The memory figures are the peak
// resident memory of the tarvik process; each bound lies far below what the same file cost
// when the reader expanded entities, read before checking the size or the writer held its
// whole output.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/classchart/tarvik_test_support.h"

namespace {

using tarvik_test::Banner;
using tarvik_test::RunTarvik;
using testing_support::Crlf;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// A "unit" value of many references to one large internal entity: small on disk, but 100 MB
// of text once every reference is expanded.
std::string EntityBomb() {
  std::string references;
  for (int i = 0; i < 2000; ++i) references += "&shapes;";
  return "<!DOCTYPE Classes [<!ENTITY shapes \"" + std::string(50000, 's') +
         "\">]>\n<Classes>\n  <TShape unit=\"" + references + "\"/>\n</Classes>\n";
}

struct RefusalCase {
  std::string Label;
  std::string Text;
  std::string MessagePart;  // after the file name
  long PeakMemoryBoundKb;   // 0: not measured
};

// Each file is refused with a message that says why; nothing of it reaches the tree, so no
// "Merged" line is written and no output file is made.
TEST(MergeHostileTest, RefusedFilesEndTheRunWithAReportThatSaysWhy) {
  const std::vector<RefusalCase> cases = {
      // 298 MB when the references were expanded on reading the value.
      {"internal entity referred to 2,000 times", EntityBomb(),
       "at line 1: document type declares entity \"shapes\": entities are not allowed", 64 * 1024},
      {"parameter entity",
       "<!DOCTYPE Classes [<!ENTITY % part \"<!ENTITY shapes 'x'>\"> %part;]>\n<Classes/>\n",
       "at line 1: document type declares entity \"part\": entities are not allowed", 0},
      {"document type without entities",
       "<!DOCTYPE Classes SYSTEM \"classes.dtd\">\n<Classes>\n  <TShape/>\n</Classes>\n",
       "at line 1: document type declarations are not allowed", 0},
      {"reference to an undeclared entity",
       Crlf(kDeclaration + "<Classes>\n"
                           "  <TObject>\n"
                           "    <TShape unit=\"&shapes;\"/>\n"
                           "  </TObject>\n"
                           "</Classes>\n"),
       "at line 4: reference to entity \"shapes\": only the predefined entities and character references "
       "are allowed",
       0},
      // These two merged into one element "?A", lost unit "b" and wrote a file that could not
      // be read back.
      {"element names beyond Latin-1",
       Crlf(kDeclaration + "<Classes>\n"
                           "  <\u4E00A unit=\"a\"/>\n"
                           "  <\u4E01A unit=\"b\"/>\n"
                           "</Classes>\n"),
       "at line 3: element \"&#x4E00;A\": its name holds a character that Latin-1 cannot hold", 0},
      {"unit value beyond Latin-1, as a character reference",
       Crlf(kDeclaration + "<Classes>\n"
                           "  <TObject>\n"
                           "    <TShape unit=\"shapes\"/>\n"
                           "    <TPen unit=\"p&#x100;ns\"/>\n"
                           "  </TObject>\n"
                           "</Classes>\n"),
       "at line 5: element \"TPen\": its attribute \"unit\" holds a character that Latin-1 cannot hold", 0},
      {"prefix beyond Latin-1", "<Classes xmlns:\u03B1=\"urn:a\">\n<\u03B1:TShape/></Classes>\n",
       "at line 2: element \"&#x3B1;:TShape\": its name holds a character that Latin-1 cannot hold", 0},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.Label);
    ScratchDir dir;
    WriteFileBytes(dir / "hostile.xml", c.Text);
    auto r = RunTarvik(dir, {"--merge=hostile.xml", "--output=tree.xml"});
    EXPECT_EQ(r.Signal, 0);
    EXPECT_EQ(r.ExitCode, 217);
    ASSERT_EQ(r.Stdout.substr(0, Banner().size() + 2), Banner() + "\r\n");
    tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size() + 2), "EXMLReadError",
                                       "Error reading XML file \"hostile.xml\" " + c.MessagePart);
    EXPECT_EQ(r.Stderr, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "tree.xml"));
    if (c.PeakMemoryBoundKb > 0) {
      EXPECT_LT(r.PeakMemoryKb, c.PeakMemoryBoundKb);
    }
  }
}

// A file the reader could not hand to the parser is refused on its size alone: a sparse file
// of 3 GB took 3.15 GB when it was read first.
TEST(MergeHostileTest, FileTooLargeIsRefusedWithoutBeingRead) {
  ScratchDir dir;
  WriteFileBytes(dir / "huge.xml", "<Classes>");
  std::filesystem::resize_file(dir / "huge.xml", 3ull << 30);
  auto r = RunTarvik(dir, {"--merge=huge.xml", "--output=tree.xml"});
  EXPECT_EQ(r.ExitCode, 217);
  ASSERT_EQ(r.Stdout.substr(0, Banner().size() + 2), Banner() + "\r\n");
  tarvik_test::ExpectUnhandledReport(r.Stdout.substr(Banner().size() + 2), "EXMLReadError",
                                     "Error reading XML file \"huge.xml\" at line 0: file too large");
  EXPECT_EQ(r.Stderr, "");
  EXPECT_LT(r.PeakMemoryKb, 64 * 1024);
}

// A saved chain of classes nests as deep as it is long, and its indentation grows with the
// square of the length: 10,000 levels merged from a 70 KB file are 200 MB of XML. Writing them
// must not hold the output; 20,000 levels took 798 MB when it did.
TEST(MergeHostileTest, DeepChainIsWrittenWithoutHoldingTheOutput) {
  ScratchDir dir;
  const int kDepth = 10000;
  std::string text = "<Classes>";
  for (int i = 0; i < kDepth; ++i) text += "<T>";
  for (int i = 0; i < kDepth; ++i) text += "</T>";
  WriteFileBytes(dir / "chain.xml", text + "</Classes>\r\n");
  auto r = RunTarvik(dir, {"--merge=chain.xml", "--output=/dev/null"});
  EXPECT_EQ(r.ExitCode, 0) << r.Stdout;
  EXPECT_EQ(r.Stderr,
            Crlf("Merged 10000 classes from file chain.xml.\nAdded 0 classes from 0 files.\nDone.\n"));
  EXPECT_LT(r.PeakMemoryKb, 64 * 1024);
}

}  // namespace
