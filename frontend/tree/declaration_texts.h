#pragma once
// The builders that the longer declaration texts share: the line wrapper and the modifier
// item. (The argument items are TPasProcedureType::AppendArgumentTexts, the modifier items
// TPasProcedure::AppendModifierTexts; each class's text is its ComposeDeclarationText.)

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Lines of declaration text break before this column.
inline constexpr int32_t kDeclarationWrapColumn = 72;
// The line break inside a declaration text.
inline constexpr std::string_view kDeclarationLineBreak = "\r\n";

// Joins the items with nothing between them, starting a new line (CR LF and indent blanks)
// before an item that would carry the line past column 72; an item is never split. The test
// is made before the first item too. No item gives the empty text.
std::string WrapDeclarationLines(const std::vector<std::string>& items, int32_t indent);

// Appends the item "; " + word when flag is set.
void AppendModifierIfSet(std::vector<std::string>& items, bool flag, std::string_view word);
