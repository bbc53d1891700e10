#pragma once
// The whole syntax tree: element model, declarations containers, types, members,
// expressions, statements and the tree container.

#include "frontend/pas_enums.h"
#include "frontend/pas_element.h"
#include "frontend/pas_declarations.h"
#include "frontend/pas_types.h"
#include "frontend/pas_members.h"
#include "frontend/pas_expressions.h"
#include "frontend/pas_statements.h"
#include "frontend/pas_tree_container.h"
#include "frontend/pastree_messages.h"
