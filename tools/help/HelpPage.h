// The help page, made at build time from its hand-written template and the game's own tables: what a theft
// meets and what beats it (the action engine's step tables), how a skill becomes a step's chance, what the
// alarm brings, how tools are carried (the items frame's cells), where tools come from (the stores), and the
// debts a new game starts with and what an overdue one brings. So the page cannot drift from the rules.
#pragma once

#include <string>

// The template and the page are UTF-8. Each marker "<!--@name-->" of the template is replaced by its part;
// false, with the reason in error, when a marker is missing or the tables and the page's words disagree (a
// step that needs a tool without words on the page, words for a step that needs none, a label the action
// screen never shows, starting debts that do not fall due at even steps, a penalty rate no higher than a
// lender's own, a turn action the screen names otherwise, a chance example that is no craft step).
bool MakeHelpPage(const std::string& templateUtf8, std::string& page, std::string& error);
