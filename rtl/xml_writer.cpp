// The writer of the class-tree file form. The form is fixed byte for byte, so it is our own
// code rather than libxml2's formatter: the XML declaration, then every element on its own
// line indented two blanks a level, CR LF line ends, UTF-8 as libxml2 holds it.
//
// Only elements are written. Text, comments and processing instructions of a document read
// from a file are left out, and an element without element children is written as an
// empty-element tag.

#include <libxml/tree.h>

#include <string>
#include <string_view>

#include "rtl/dos_path.h"
#include "rtl/text_file.h"
#include "rtl/xml_document.h"

namespace rtl::xml {

namespace {

// Output is collected in one buffer and handed on in large pieces: trees run to tens of
// thousands of elements, and the writer must not cost a call per node.
constexpr size_t kFlushThreshold = 1 << 20;

std::string_view View(const xmlChar* text) {
  return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

xmlNodePtr FirstElementFrom(xmlNodePtr node) {
  while (node != nullptr && node->type != XML_ELEMENT_NODE) node = node->next;
  return node;
}

class TreeWriter {
 public:
  explicit TreeWriter(TextOutput& file) : file_(file) { out_.reserve(kFlushThreshold + 4096); }

  void Declaration(std::string_view version) {
    out_ += "<?xml version=\"";
    out_ += version;
    out_ += "\" encoding=\"utf-8\"?>";
  }

  // Writes root and everything under it; walks without recursion, so depth costs no stack.
  void Tree(xmlNodePtr root) {
    xmlNodePtr node = root;
    int level = 0;
    for (;;) {
      LineStart(level);
      out_ += '<';
      QualifiedName(node->ns, node->name);
      NamespaceDeclarations(node->nsDef);
      Attributes(node->properties);
      if (xmlNodePtr child = FirstElementFrom(node->children)) {
        out_ += '>';
        node = child;
        ++level;
        continue;
      }
      out_ += "/>";
      MaybeFlush();
      // Go on with the next element sibling, closing every parent whose children are done.
      for (;;) {
        if (node == root) return;
        if (xmlNodePtr next = FirstElementFrom(node->next)) {
          node = next;
          break;
        }
        node = node->parent;
        --level;
        LineStart(level);
        out_ += "</";
        QualifiedName(node->ns, node->name);
        out_ += '>';
      }
    }
  }

  void LineEnd() { out_ += "\r\n"; }

  void Finish() {
    file_.Write(out_);
    out_.clear();
  }

 private:
  void MaybeFlush() {
    if (out_.size() >= kFlushThreshold) Finish();
  }

  void LineStart(int level) {
    out_ += "\r\n";
    out_.append(static_cast<size_t>(level) * 2, ' ');
  }

  void QualifiedName(const xmlNs* ns, const xmlChar* local) {
    if (ns != nullptr && ns->prefix != nullptr) {
      out_ += View(ns->prefix);
      out_ += ':';
    }
    out_ += View(local);
  }

  // A document read from a file may declare namespaces; they are kept so that what was
  // read is still well-formed when written.
  void NamespaceDeclarations(const xmlNs* ns) {
    for (; ns != nullptr; ns = ns->next) {
      out_ += " xmlns";
      if (ns->prefix != nullptr) {
        out_ += ':';
        out_ += View(ns->prefix);
      }
      out_ += "=\"";
      EscapedValue(View(ns->href));
      out_ += '"';
    }
  }

  void Attributes(const xmlAttr* attr) {
    for (; attr != nullptr; attr = attr->next) {
      out_ += ' ';
      QualifiedName(attr->ns, attr->name);
      out_ += "=\"";
      const xmlNode* first = attr->children;
      if (first == nullptr) {
        // no value
      } else if (first->next == nullptr && first->type == XML_TEXT_NODE) {
        EscapedValue(View(first->content));
      } else {
        // A value read with entity references in it: take it with the references resolved.
        xmlChar* value = xmlNodeListGetString(attr->doc, first, 1);
        EscapedValue(View(value));
        xmlFree(value);
      }
      out_ += '"';
    }
  }

  // Appends an attribute value with the characters that must not stand as they are replaced.
  void EscapedValue(std::string_view value) {
    size_t plain = 0;
    for (size_t i = 0; i < value.size(); ++i) {
      const char* replacement;
      switch (value[i]) {
        case '"':
          replacement = "&quot;";
          break;
        case '&':
          replacement = "&amp;";
          break;
        case '<':
          replacement = "&lt;";
          break;
        case '>':
          replacement = "&gt;";
          break;
        case '\t':
          replacement = "&#x9;";
          break;
        case '\n':
          replacement = "&#xA;";
          break;
        case '\r':
          replacement = "&#xD;";
          break;
        default:
          continue;
      }
      out_.append(value.data() + plain, i - plain);
      out_ += replacement;
      plain = i + 1;
    }
    out_.append(value.data() + plain, value.size() - plain);
  }

  TextOutput& file_;
  std::string out_;
};

}  // namespace

void WriteXmlFile(const Document& doc, const std::string& fileName) {
  TextOutput file(CutTo255(fileName));
  TreeWriter writer(file);
  writer.Declaration(View(doc.Raw()->version));
  if (xmlNodePtr root = xmlDocGetRootElement(doc.Raw())) writer.Tree(root);
  writer.LineEnd();
  writer.Finish();
  file.Close();
}

}  // namespace rtl::xml
