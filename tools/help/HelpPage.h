// The help page, made at build time from its hand-written template and the game's own tables: what a theft
// meets and what beats it (the action engine's step tables), how tools are carried (the items frame's cells),
// and where tools come from (the stores). So the page cannot drift from the rules.
#pragma once

#include <string>

// The template and the page are UTF-8. Each marker "<!--@name-->" of the template is replaced by its part;
// false, with the reason in error, when a marker is missing or the tables and the page's words disagree (a
// step that needs a tool without words on the page, words for a step that needs none, a label the action
// screen never shows).
bool MakeHelpPage(const std::string& templateUtf8, std::string& page, std::string& error);
