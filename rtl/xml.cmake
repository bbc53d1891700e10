add_library(rtl_xml STATIC
  xml_document.cpp
  xml_writer.cpp
)
target_link_libraries(rtl_xml PUBLIC rtl_core LibXml2::LibXml2)
