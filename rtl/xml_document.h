#pragma once
// The XML document model, over libxml2. Names and values cross this interface as byte
// strings: a byte stands for the code point of its value (Latin-1), and a code point above
// U+00FF reads as "?". The reader refuses a file whose element names or attribute values
// Latin-1 cannot hold, unless asked to read them as it reads text. libxml2 holds the text as
// UTF-8 inside.
//
// Nodes are light handles into a document that owns them; a handle is valid while its
// document lives and the node is in it.

#include <memory>
#include <string>
#include <string_view>

struct _xmlDoc;
struct _xmlNode;

namespace rtl::xml {

enum class NodeType {
  None = 0,
  Element = 1,
  Attribute = 2,
  Text = 3,
  CData = 4,
  ProcessingInstruction = 7,
  Comment = 8,
  Document = 9,
  Other = 100,
};

class Node {
 public:
  Node() = default;
  explicit Node(_xmlNode* node) : node_(node) {}

  explicit operator bool() const { return node_ != nullptr; }
  bool operator==(const Node& other) const { return node_ == other.node_; }

  NodeType Type() const;
  std::string NodeName() const;  // element name; "#text", "#comment" for the others
  std::string TextContent() const;

  Node FirstChild() const;
  Node NextSibling() const;
  Node Parent() const;  // the document node for the root element; null for the document

  // Element operations; on other nodes they find nothing and change nothing.
  std::string GetAttribute(std::string_view name) const;  // absent reads as empty
  bool HasAttribute(std::string_view name) const;
  void SetAttribute(std::string_view name, std::string_view value);
  void AppendChild(Node child);  // as last child; child must belong to the same document
  Node FindChild(std::string_view name) const;  // first direct child element of that name

  _xmlNode* Raw() const { return node_; }

 private:
  _xmlNode* node_ = nullptr;
};

// What the reader does with an element name or attribute value that Latin-1 cannot hold.
enum class BeyondLatin1Names {
  Refused,    // the file is refused (a class tree, whose names become class names)
  Converted,  // read as text is: each such character reads as "?"
};

class Document {
 public:
  Document();  // new and empty, XML version "1.0"
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Reads a file (a DOS path) into a new document. Loads no DTD, no external entity and
  // nothing from the network. Whitespace-only text nodes are dropped unless keepWhitespace.
  // EInOutError when the file cannot be opened; EXMLReadError naming the file, the line
  // and the reason when it is not well-formed, holds a document type declaration, refers to
  // an entity other than the predefined ones, holds an element name or attribute value that
  // Latin-1 cannot hold (unless names says Converted), or is larger than 2 GB (refused before
  // it is read). baseUri, when given, becomes the document's base (see FileNameToUri); nothing
  // is ever fetched from it. What the reader's own steps raise while the library reads (out of
  // memory) passes out once the library has returned.
  static std::unique_ptr<Document> ReadFile(const std::string& fileName, bool keepWhitespace = false,
                                            const std::string& baseUri = {},
                                            BeyondLatin1Names names = BeyondLatin1Names::Refused);

  Node CreateElement(std::string_view name);
  Node DocumentElement() const;
  void SetDocumentElement(Node element);  // appends the root element
  std::string Version() const;
  std::string BaseUri() const;  // empty when the document has none
  // True when node is a node of this document (its tree or its unplaced elements).
  bool Owns(Node node) const;

  _xmlDoc* Raw() const { return doc_; }

 private:
  explicit Document(_xmlDoc* doc) : doc_(doc) {}
  _xmlDoc* doc_;
};

// The "file:" URI of a file named by a DOS path: the expanded path's host form, with every
// byte outside the characters a URI path may hold written as "%" and two hex digits.
std::string FileNameToUri(const std::string& fileName);

// Latin-1 byte string <-> UTF-8 as libxml2 holds it.
std::string Latin1ToUtf8(std::string_view latin1);
std::string Utf8ToLatin1(std::string_view utf8);

// Writes the class-tree file form: XML declaration, every element on its own line indented
// two blanks a level, empty elements as "<name/>", attributes escaped, CR LF line ends, UTF-8
// without a byte-order mark. EInOutError when the file cannot be created or written.
void WriteXmlFile(const Document& doc, const std::string& fileName);

}  // namespace rtl::xml
