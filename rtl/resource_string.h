#pragma once
// The program's one table of resource strings: identifier (unit.identifier, lower case),
// built-in text and current text. Each unit defines its strings as namespace-scope objects
// in one file; they register themselves before main runs. Code reads Text().

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

class MoCatalogue;

class ResourceString {
 public:
  ResourceString(std::string_view identifier, std::string_view builtIn);
  ResourceString(const ResourceString&) = delete;
  ResourceString& operator=(const ResourceString&) = delete;

  const std::string& Identifier() const noexcept { return identifier_; }
  const std::string& BuiltIn() const noexcept { return builtIn_; }
  const std::string& Text() const noexcept { return current_; }
  operator const std::string&() const noexcept { return current_; }

  void SetText(std::string text) { current_ = std::move(text); }
  void Reset() { current_ = builtIn_; }

 private:
  std::string identifier_;
  std::string builtIn_;
  std::string current_;
};

// Every resource string of the program, in registration order.
const std::vector<ResourceString*>& AllResourceStrings();

// Looks up the identifier in the table (nullptr when absent).
ResourceString* FindResourceString(std::string_view identifier);

// Replaces the current text of every resource string that the catalogue translates: first
// under identifier + '\x04' + built-in text, then under the built-in text alone; a found,
// non-empty translation replaces the current text.
void TranslateResourceStrings(const MoCatalogue& catalogue);

// Puts every string back to its built-in text (for tests).
void ResetResourceStrings();

}  // namespace rtl
