// The contacts who want to work for the gang: one may phone in on a day of rest and joins the contacts list
// with his terms, and one taken on joins the crew of the current city with his skills and his things.
#pragma once

#include <cstdint>

class GContact;
class GPerson;

// Up to one new contact a day, each with his greeting in the log.
void ReceiveContactCalls(int32_t days);
// A new contact's terms from his skill in his profession: the better he is, the likelier he asks for a share
// of the takings rather than a daily wage.
void RollContactTerms(GContact* contact);
// The contact joins the crew of the current city; he is marked hired only when the crew member was made.
GPerson* HireContact(GContact* contact);
