// The notice both the menu and the destruction panels show when an outside page (rating,
// privacy, the maker's pages) could not be opened: a dark strip low on its canvas, hidden
// until a handler shows it.
#pragma once

#include "game/effects/Notice.h"
#include "scenes/builder/ui_builder.h"

namespace bt::build {

Notice& build_page_notice(const Ui& canvas);

}  // namespace bt::build
