/*
 * Runs the tarvik executable for its end-to-end tests and supplies the expected texts and checks
 * that go with a run. A test fills a scratch directory, gets the process result back from
 * RunTarvik and compares its output with Banner or Usage, whose line ends go through Crlf because
 * the comparison is byte for byte. For a run that fails, the test first cuts the banner and the
 * empty line after it off standard output and passes only the rest to ExpectUnhandledReport.
 */
#include "tests/classchart/tarvik_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace tarvik_test {

using testing_support::Crlf;

std::string Banner() {
  return Crlf(
      "Norvale - Create class tree from pascal sources\n"
      "Version 0.1 [2026/12/19]\n"
      "Norvale comes with no warranty; use it at your own risk.\n");
}

std::string Usage() {
  return Crlf(
      "Usage : tarvik [options]\n"
      "Where [options] is one or more of :\n"
      " --merge=filename    Filename with object tree to merge.\n"
      " --help              Emit help.\n"
      " --input=cmdline     Input file to create skeleton for.\n"
      "                     Use options are as for compiler.\n"
      " --kind=objectkind   Specify object kind. One of object, class, interface.\n"
      " --lang=language     Use selected language.\n"
      " --output=filename   Send output to file.\n"
      " --format=name       Kind of output to create: XML, PostScript, GraphViz.\n");
}

// The scratch directory becomes the working directory, so a relative argument such as
// --input=ledger.pas is looked up there and tree.xml is written there.
testing_support::ProcessResult RunTarvik(const testing_support::ScratchDir& dir,
                                         const std::vector<std::string>& args) {
  testing_support::ProcessOptions options;
  options.WorkingDirectory = dir.Path();
  return testing_support::RunProcess(TARVIK_PATH, args, options);
}

void MakeCatalogue(const testing_support::ScratchDir& dir, const std::string& relativeMo,
                   const std::string& poText) {
  // relativeMo may name nested directories, which must exist before the two files go in. The .po
  // text lands beside the result under the longer name: de/x.mo is built from de/x.mo.po.
  std::filesystem::create_directories(std::filesystem::path(dir / relativeMo).parent_path());
  // A fatal assertion in a helper returns from the helper only; the calling test goes on unless it
  // checks for the failure itself.
  ASSERT_TRUE(testing_support::CompileCatalogue(poText, dir / (relativeMo + ".po"), dir / relativeMo))
      << "msgfmt (gettext) is needed to build test catalogues";
}

void ExpectUnhandledReport(const std::string& tail, const std::string& className,
                           const std::string& messagePart) {
  // The address differs between runs, so just its form is checked: a dollar sign and eight hex
  // digits. Being static, the pattern is compiled once.
  static const std::regex report(
      "An unhandled exception occurred at \\$[0-9A-Fa-f]{8}:\r\n([A-Za-z]+): ([^\r\n]*)\r\n");
  std::smatch m;
  // regex_match must consume the whole tail, so a banner left in front or a further line after the
  // message fails here. Returning at this point also keeps the groups below from being read
  // without a match.
  ASSERT_TRUE(std::regex_match(tail, m, report)) << "not a report: [" << tail << "]";
  EXPECT_EQ(m[1].str(), className);
  // A substring is enough, so a caller may leave out parts of the message that it does not want to
  // fix.
  EXPECT_NE(m[2].str().find(messagePart), std::string::npos) << m[2].str();
}

}  // namespace tarvik_test
