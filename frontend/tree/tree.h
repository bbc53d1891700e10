#pragma once
// The whole syntax tree: element model, declarations containers, types, members,
// expressions, statements and the tree container.

#include "frontend/tree/enums.h"
#include "frontend/tree/element.h"
#include "frontend/tree/declarations.h"
#include "frontend/tree/declaration_filer.h"
#include "frontend/tree/types.h"
#include "frontend/tree/members.h"
#include "frontend/tree/expressions.h"
#include "frontend/tree/statements.h"
#include "frontend/tree/declaration_texts.h"
#include "frontend/tree/tree_container.h"
#include "frontend/tree/tree_messages.h"
