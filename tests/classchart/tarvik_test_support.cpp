#include "tests/classchart/tarvik_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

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

testing_support::ProcessResult RunTarvik(const testing_support::ScratchDir& dir,
                                         const std::vector<std::string>& args) {
  testing_support::ProcessOptions options;
  options.WorkingDirectory = dir.Path();
  return testing_support::RunProcess(TARVIK_PATH, args, options);
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string d;
  while (std::getline(dirs, d, ':')) {
    std::string candidate = d + "/" + name;
    if (!d.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

void MakeCatalogue(const testing_support::ScratchDir& dir, const std::string& relativeMo,
                   const std::string& poText) {
  const std::string msgfmt = FindOnPath("msgfmt");
  ASSERT_FALSE(msgfmt.empty()) << "msgfmt (gettext) is needed to build test catalogues";
  std::filesystem::create_directories(std::filesystem::path(dir / relativeMo).parent_path());
  const std::string po = dir / (relativeMo + ".po");
  testing_support::WriteFileBytes(po, poText);
  auto result = testing_support::RunProcess(msgfmt, {"-o", dir / relativeMo, po});
  ASSERT_EQ(result.ExitCode, 0) << result.Stderr;
}

void ExpectUnhandledReport(const std::string& tail, const std::string& className,
                           const std::string& messagePart) {
  static const std::regex report(
      "An unhandled exception occurred at \\$[0-9A-Fa-f]{8}:\r\n([A-Za-z]+): ([^\r\n]*)\r\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(tail, m, report)) << "not a report: [" << tail << "]";
  EXPECT_EQ(m[1].str(), className);
  EXPECT_NE(m[2].str().find(messagePart), std::string::npos) << m[2].str();
}

}  // namespace tarvik_test
