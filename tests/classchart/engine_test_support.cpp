/*
 * Builds syntax trees by hand through an engine and captures what is written to file descriptor 1.
 * A SourceBuilder makes its module and one section in its constructor; the later Declare calls and
 * UseUnit all add to that section, so their order is the order of the source being imitated.
 * StdoutCapture points descriptor 1 at a scratch file for its lifetime, and each switch of the
 * descriptor comes after a flush.
 */
#include "engine_test_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include <gtest/gtest.h>

#include "rtl/string_list.h"
#include "rtl/text_file.h"
#include "tests/support/process.h"

namespace engine_testing {

SourceBuilder::SourceBuilder(TPasTreeContainer& engine, const std::string& moduleName, bool program)
    : engine_(engine) {
  TPasPackage* package = engine.OwnerPackage;
  ElementRef<TPasModule> module;
  if (program)
    module = engine.MakeElementPlainOf<TPasProgram>(moduleName, package, "", 0);
  else
    module = engine.MakeElementPlainOf<TPasModule>(moduleName, package, "", 0);
  // Taken before the reference is moved away below. From then on module_ and declarations_ own
  // nothing: the package's list or ownModule_ keeps the module alive, and the module keeps its
  // section.
  module_ = module.Get();
  if (program) {
    module_->ImplementationPart = engine.MakeElementPlainOf<TImplementationSection>("", module_, "", 0);
    declarations_ = module_->ImplementationPart.Get();
  } else {
    module_->InterfacePart = engine.MakeElementPlainOf<TInterfaceSection>("", module_, "", 0);
    declarations_ = module_->InterfacePart.Get();
  }
  if (package != nullptr) {
    module_->OwnerPackageName = package->Name;
    package->ModuleList.Add(std::move(module));
  } else {
    ownModule_ = std::move(module);
  }
}

SourceBuilder::~SourceBuilder() = default;

ElementRef<TPasType> SourceBuilder::TypeNamed(const std::string& name) {
  // The order of declaration matters: an ancestor declared only later is not found here and
  // becomes a placeholder.
  if (TPasElement* found = engine_.LookupElement(name)) return Shared(found->As<TPasType>());
  return engine_.MakeElementPlainOf<TPasUnresolvedTypeRef>(name, nullptr, "", 0);
}

TPasClassType* SourceBuilder::DeclareClass(const std::string& name, TPasObjKind kind,
                                           const std::string& ancestorName, bool forward) {
  ElementRef<TPasClassType> cls = engine_.MakeElementPlainOf<TPasClassType>(name, declarations_, "", 0);
  cls->StructKind = kind;
  if (!ancestorName.empty()) cls->Ancestor = TypeNamed(ancestorName);
  cls->ForwardOnly = forward;
  cls->HeadingOnly = forward;
  return FileClass(std::move(cls));
}

TPasClassType* SourceBuilder::DeclareClassWithAncestor(const std::string& name, TPasObjKind kind,
                                                       ElementRef<TPasType> ancestor) {
  ElementRef<TPasClassType> cls = engine_.MakeElementPlainOf<TPasClassType>(name, declarations_, "", 0);
  cls->StructKind = kind;
  cls->Ancestor = std::move(ancestor);
  return FileClass(std::move(cls));
}

TPasClassType* SourceBuilder::DeclareNewClass(const std::string& name, TPasObjKind kind,
                                              ElementRef<TPasType> ancestor) {
  ElementRef<TPasClassType> made = engine_.MakeElementPlainOf<TPasClassType>(name, declarations_, "", 0);
  made->StructKind = kind;
  made->Ancestor = std::move(ancestor);
  return tree_testing::File(declarations_, std::move(made));
}

TPasClassType* SourceBuilder::FileClass(ElementRef<TPasClassType> filed) {
  // The last argument asks for an earlier class of this name to be replaced, so a pointer returned
  // for that earlier class must not be used afterwards.
  return tree_testing::File(declarations_, std::move(filed), true);
}

void SourceBuilder::UseUnit(const std::string& name) {
  auto* section = static_cast<TPasSection*>(declarations_);
  if (TPasModule* module = engine_.LookupModule(name)) {
    ElementRef<TPasElement> used;
    used.Share(module);
    section->UsedUnits.Add(std::move(used));
  } else {
    section->UsedUnits.Add(engine_.MakeElementPlainOf<TPasUnresolvedTypeRef>(name, section, "", 0));
  }
}

StdoutCapture::StdoutCapture() {
  // Text still buffered from before the capture must reach the old output, not the file.
  rtl::StdOut().Flush();
  std::fflush(stdout);
  path_ = dir_ / "stdout.txt";
  const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Descriptor 1 is still untouched here, so a throw, after which no destructor body runs, leaves
  // nothing to restore.
  if (fd < 0) throw std::runtime_error("cannot create " + path_);
  // Keeps the original output open under another number; the dup2 that follows closes descriptor
  // 1's hold on it.
  saved_ = dup(1);
  dup2(fd, 1);
  close(fd);
}

StdoutCapture::~StdoutCapture() {
  // Must come before the dup2, or buffered text of the capture would appear on the restored
  // output.
  rtl::StdOut().Flush();
  dup2(saved_, 1);
  close(saved_);
}

std::string StdoutCapture::Text() {
  // Without this, text still in the buffer would be missing. The capture goes on, and a later call
  // returns everything from the start again.
  rtl::StdOut().Flush();
  return testing_support::ReadFileBytes(path_);
}

}  // namespace engine_testing
