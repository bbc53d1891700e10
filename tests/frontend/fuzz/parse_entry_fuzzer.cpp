// libFuzzer target: any bytes as the main source file of one input, taken the way tarvik
// takes it: the parse entry reads it through a class-tree engine bound to an XML class tree,
// and the gathered classes are inserted into the tree. The first byte picks the Delphi mode
// and the object kind, so that both comment rules and all three kinds get explored. Include
// files come from the fuzzer's own include directory and the library fixtures' directories.
// Besides crashes, hangs and leaks it checks that the tree holds exactly the elements that the
// engine reports, none after a failed parse.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "classchart/class_tree_engine.h"
#include "classchart/tarvik_settings.h"
#include "frontend/parser/parse_entry.h"
#include "rtl/exceptions.h"
#include "rtl/xml_document.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The main source lives in a directory of this process, rewritten for every input and
// removed when the process ends.
class SourceFile {
 public:
  SourceFile() {
    char pattern[] = "/tmp/norvale-parse-fuzz-XXXXXX";
    Check(mkdtemp(pattern) != nullptr);
    dir_ = pattern;
    path_ = dir_ + "/input.pas";
  }
  ~SourceFile() {
    std::remove(path_.c_str());
    rmdir(dir_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string dir_;
  std::string path_;
};

const std::string& SourcePath() {
  static const SourceFile file;
  return file.Path();
}

void WriteSource(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(SourcePath().c_str(), "wb");
  Check(f != nullptr);
  Check(std::fwrite(data, 1, size, f) == size);
  Check(std::fclose(f) == 0);
}

// Elements below root, counted without recursion: a chain of classes nests as deep as the
// input is long.
int CountElements(rtl::xml::Node root) {
  int count = 0;
  std::vector<rtl::xml::Node> pending{root};
  while (!pending.empty()) {
    rtl::xml::Node node = pending.back();
    pending.pop_back();
    for (rtl::xml::Node child = node.FirstChild(); child; child = child.NextSibling())
      if (child.Type() == rtl::xml::NodeType::Element) {
        ++count;
        pending.push_back(child);
      }
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t mode = size > 0 ? data[0] : 0;
  const TPasObjKind kinds[] = {okClass, okInterface, okObject};
  const TPasObjKind kind = kinds[(mode >> 1) % 3];
  WriteSource(data, size);

  std::string commandLine = "-I" FUZZ_INCLUDE_DIR " -dX ";
  for (const char* dir : {"common", "vellum", "pixel", "zest", "cipher"})
    commandLine += std::string("-I") + FUZZ_LIBRARIES_DIR "/" + dir + " ";
  if ((mode & 1) != 0) commandLine += "-Sd ";
  commandLine += SourcePath();

  rtl::xml::Document tree;
  tree.SetDocumentElement(tree.CreateElement(RootElementNames[kind]));
  int added = 0;
  try {
    TClassTreeEngine engine(tree, kind);
    ParseSourceCommandLine(&engine, commandLine.c_str(), "Go32v2", "i386");
    added = engine.InsertGatheredClasses();
    Check(added >= 0);
  } catch (const Exception&) {
    // A source that does not parse is reported, which is all that is asked of it.
  }
  Check(CountElements(tree.DocumentElement()) == added);
  return 0;
}
