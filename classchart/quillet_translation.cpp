#include "classchart/quillet_translation.h"

#include "classchart/quillet_globals.h"
#include "rtl/format.h"
#include "rtl/mo_catalogue.h"
#include "rtl/resource_string.h"

void TranslateEngineMessages(const std::string& language) {
  std::string directory = CatalogueDirectory.empty() ? std::string("intl") : CatalogueDirectory;
  if (directory.back() != '\\' && directory.back() != '/') directory += '\\';
  const std::string fileName = directory + rtl::Format("dglobals.%s.mo", {language});
  const rtl::MoCatalogue catalogue(fileName);
  rtl::TranslateResourceStrings(catalogue);
}
