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
    : engine_(engine), ownsModule_(engine.OwnerPackage == nullptr) {
  TPasPackage* package = engine.OwnerPackage;
  module_ = program ? static_cast<TPasModule*>(engine.MakeElementPlainOf<TPasProgram>(moduleName, package, "", 0))
                    : engine.MakeElementPlainOf<TPasModule>(moduleName, package, "", 0);
  if (package != nullptr) {
    module_->OwnerPackageName = package->Name;
    package->ModuleList.push_back(module_);
  }
  if (program) {
    module_->ImplementationPart = engine.MakeElementPlainOf<TImplementationSection>("", module_, "", 0);
    declarations_ = module_->ImplementationPart;
  } else {
    module_->InterfacePart = engine.MakeElementPlainOf<TInterfaceSection>("", module_, "", 0);
    declarations_ = module_->InterfacePart;
  }
}

SourceBuilder::~SourceBuilder() {
  if (ownsModule_) module_->ReleaseRef();
}

TPasType* SourceBuilder::TypeNamed(const std::string& name) {
  if (TPasElement* found = engine_.LookupElement(name)) {
    auto* type = found->As<TPasType>();
    type->AcquireRef();
    return type;
  }
  return engine_.MakeElementPlainOf<TPasUnresolvedTypeRef>(name, nullptr, "", 0);
}

TPasClassType* SourceBuilder::DeclareClass(const std::string& name, TPasObjKind kind,
                                           const std::string& ancestorName, bool forward) {
  auto* cls = engine_.MakeElementPlainOf<TPasClassType>(name, declarations_, "", 0);
  cls->StructKind = kind;
  if (!ancestorName.empty()) cls->Ancestor = TypeNamed(ancestorName);
  cls->ForwardOnly = forward;
  cls->HeadingOnly = forward;
  FileClass(cls);
  return cls;
}

TPasClassType* SourceBuilder::DeclareClassWithAncestor(const std::string& name, TPasObjKind kind,
                                                       TPasType* ancestor) {
  auto* cls = engine_.MakeElementPlainOf<TPasClassType>(name, declarations_, "", 0);
  cls->StructKind = kind;
  cls->Ancestor = ancestor;
  FileClass(cls);
  return cls;
}

TPasClassType* SourceBuilder::DeclareNewClass(const std::string& name, TPasObjKind kind,
                                              TPasType* ancestor) {
  auto* cls = engine_.MakeElementPlainOf<TPasClassType>(name, declarations_, "", 0);
  cls->StructKind = kind;
  cls->Ancestor = ancestor;
  declarations_->AllMembers.push_back(cls);
  declarations_->ClassMembers.push_back(cls);
  return cls;
}

void SourceBuilder::FileClass(TPasClassType* cls) {
  TPasElementList& all = declarations_->AllMembers;
  TPasElementList& classes = declarations_->ClassMembers;
  all.push_back(cls);
  for (auto earlier = classes.begin(); earlier != classes.end(); ++earlier) {
    if (!rtl::SameText((*earlier)->Name, cls->Name)) continue;
    classes.erase(earlier);
    for (auto entry = all.begin(); entry != all.end(); ++entry) {
      if (rtl::SameText((*entry)->Name, cls->Name)) {
        TPasElement* replaced = *entry;
        all.erase(entry);
        replaced->ReleaseRef();
        break;
      }
    }
    break;
  }
  classes.push_back(cls);
}

void SourceBuilder::DeclareOther(TPasElement* element) { declarations_->AllMembers.push_back(element); }

void SourceBuilder::UseUnit(const std::string& name) {
  auto* section = static_cast<TPasSection*>(declarations_);
  if (TPasModule* module = engine_.LookupModule(name)) {
    module->AcquireRef();
    section->UsedUnits.push_back(module);
  } else {
    section->UsedUnits.push_back(engine_.MakeElementPlainOf<TPasUnresolvedTypeRef>(name, section, "", 0));
  }
}

StdoutCapture::StdoutCapture() {
  rtl::StdOut().Flush();
  std::fflush(stdout);
  path_ = dir_ / "stdout.txt";
  const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + path_);
  saved_ = dup(1);
  dup2(fd, 1);
  close(fd);
}

StdoutCapture::~StdoutCapture() {
  rtl::StdOut().Flush();
  dup2(saved_, 1);
  close(saved_);
}

std::string StdoutCapture::Text() {
  rtl::StdOut().Flush();
  return testing_support::ReadFileBytes(path_);
}

}  // namespace engine_testing
