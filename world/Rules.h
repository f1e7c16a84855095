// The rules that turn what the gang does into lasting change: income shared with the crew, skills that grow
// with use, a leader's standing, the gang's Respect, and what the police piece together about its faces and
// cars. Each writes the sentence its caller adds to a narrative or to the events log.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/System.h"

// Adds a positive income to Cash and pays every crew member but the hero his share of it, never more than
// Cash holds; gives the text with the share line (when anything was paid) and "\n" appended.
AnsiString ShareIncome(int32_t income, const AnsiString& text);

// Raises Respect by points through its progress; true, with the text, when Respect changed.
bool AddRespect(int32_t points, AnsiString& text);

// Puts trackable, unchanged features of the gang's persons and evidence of its cars on the police record,
// each with chance p, one finding line per person or car into `findings` (cleared first). Gives the text
// extended by the police's summary, or by "\n" alone when they found nothing.
AnsiString RunPoliceInvestigation(const AnsiString& text, std::vector<AnsiString>& findings, float p);
