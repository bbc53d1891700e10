// The writer of the class-tree file form. The form is fixed byte for byte, so it is our own
// code rather than libxml2's formatter: the XML declaration, then every element on its own
// line indented two blanks a level, CR LF line ends, UTF-8 as libxml2 holds it.
//
// Only elements are written. Text, comments and processing instructions of a document read
// from a file are left out, and an element without element children is written as an
// empty-element tag.
//
// The text goes out piece by piece through the file's own buffer, so what the writer holds is
// that buffer and nothing that grows with the tree: a chain of classes nests as deep as it is
// long, and its indentation alone grows with the square of its length.

#include <libxml/tree.h>

#include <string>
#include <string_view>

#include "rtl/dos_path.h"
#include "rtl/text_file.h"
#include "rtl/xml_document.h"

namespace rtl::xml {

namespace {

// Indentation is written in pieces of this many blanks, so that even the line of a very deep
// element is never held whole.
constexpr size_t kBlankPiece = 1024;

std::string_view Blanks() {
  static const std::string blanks(kBlankPiece, ' ');
  return blanks;
}

std::string_view View(const xmlChar* text) {
  return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

xmlNodePtr FirstElementFrom(xmlNodePtr node) {
  while (node != nullptr && node->type != XML_ELEMENT_NODE) node = node->next;
  return node;
}

class TreeWriter {
 public:
  explicit TreeWriter(TextOutput& file) : file_(file) {}

  void Declaration(std::string_view version) {
    Put("<?xml version=\"");
    Put(version);
    Put("\" encoding=\"utf-8\"?>");
  }

  // Writes root and everything under it; walks without recursion, so depth costs no stack.
  void Tree(xmlNodePtr root) {
    xmlNodePtr node = root;
    int level = 0;
    for (;;) {
      LineStart(level);
      Put("<");
      QualifiedName(node->ns, node->name);
      NamespaceDeclarations(node->nsDef);
      Attributes(node->properties);
      if (xmlNodePtr child = FirstElementFrom(node->children)) {
        Put(">");
        node = child;
        ++level;
        continue;
      }
      Put("/>");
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
        Put("</");
        QualifiedName(node->ns, node->name);
        Put(">");
      }
    }
  }

  void LineEnd() { Put("\r\n"); }

 private:
  // The file buffers what it is given and writes it out in large pieces; a failed write
  // raises EInOutError from here.
  void Put(std::string_view text) { file_.Write(text); }

  void LineStart(int level) {
    Put("\r\n");
    for (size_t blanks = static_cast<size_t>(level) * 2; blanks > 0;) {
      const size_t piece = blanks < kBlankPiece ? blanks : kBlankPiece;
      Put(Blanks().substr(0, piece));
      blanks -= piece;
    }
  }

  void QualifiedName(const xmlNs* ns, const xmlChar* local) {
    if (ns != nullptr && ns->prefix != nullptr) {
      Put(View(ns->prefix));
      Put(":");
    }
    Put(View(local));
  }

  // A document read from a file may declare namespaces; they are kept so that what was
  // read is still well-formed when written.
  void NamespaceDeclarations(const xmlNs* ns) {
    for (; ns != nullptr; ns = ns->next) {
      Put(" xmlns");
      if (ns->prefix != nullptr) {
        Put(":");
        Put(View(ns->prefix));
      }
      Put("=\"");
      EscapedValue(View(ns->href));
      Put("\"");
    }
  }

  void Attributes(const xmlAttr* attr) {
    for (; attr != nullptr; attr = attr->next) {
      Put(" ");
      QualifiedName(attr->ns, attr->name);
      Put("=\"");
      // The value is the text of the attribute's children; the reader leaves no entity
      // reference among them.
      for (const xmlNode* child = attr->children; child != nullptr; child = child->next)
        if (child->type == XML_TEXT_NODE) EscapedValue(View(child->content));
      Put("\"");
    }
  }

  // Writes an attribute value with the characters that must not stand as they are replaced.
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
      Put(value.substr(plain, i - plain));
      Put(replacement);
      plain = i + 1;
    }
    Put(value.substr(plain));
  }

  TextOutput& file_;
};

}  // namespace

void WriteXmlFile(const Document& doc, const std::string& fileName) {
  TextOutput file(CutTo255(fileName));
  TreeWriter writer(file);
  writer.Declaration(View(doc.Raw()->version));
  if (xmlNodePtr root = xmlDocGetRootElement(doc.Raw())) writer.Tree(root);
  writer.LineEnd();
  file.Close();
}

}  // namespace rtl::xml
