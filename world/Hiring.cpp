/*
 * Turns person templates into contacts and contacts into crew members. The template's row serves
 * as ObjectId all the way, which is how a caller already known is recognised. A contact's terms
 * are rolled once, when he calls, and HireContact copies them unchanged.
 */
#include "world/Hiring.h"

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "world/EventLog.h"
#include "world/Game.h"
#include "world/Objects.h"
#include "world/Setup.h"
#include "world/State.h"

GPerson* HireContact(GContact* c) {
    if (c == nullptr || CurrentCity < 1 || CurrentCity > CityCount) return nullptr;
    GGroup* crew = FindGroup(Cities[CurrentCity - 1].CrewGroupId);
    if (crew == nullptr) return nullptr;
    GPerson* p = AddPerson(crew, c->ObjectId, c->Profession, false);
    if (p == nullptr) return nullptr; // the list said why; the contact can still be hired later
    c->Hired = 1;
    // AddPerson made a member from the template; these copies replace his values with those the
    // contact was listed with.
    p->Name = c->Name;
    p->Profession = c->Profession;
    p->Wage = c->Wage;
    p->Share = c->Share;
    p->HireDay = static_cast<uint32_t>(GameDay);
    p->Leadership = c->Leadership;
    for (int s = 0; s < SkillCount; ++s) p->Skills[s] = c->Skills[s];
    // The markers of empty hands and pockets are the member's own; copying the contact's would double them.
    for (int32_t k = 0; k < c->ItemCount; ++k)
        if (c->Items[k] != nullptr && !c->Items[k]->Info.Placeholder)
            p->AddItem(c->Items[k]->ItemId, c->Items[k]->Count);
    crew->Update();
    AddEvent(p->GetTitle() + RandomOf2("，已成为同伴!\n", "，加入了我方团伙。\n"), LogGrey, false);
    return p;
}

// The skill is both the percent chance of a share and the scale of the pay. With skill 50 and r at
// 1110, a share comes to 16.65, cut to 16; a wage comes to 166.5, cut to 166 and then to 160.
void RollContactTerms(GContact* c) {
    const int32_t s = c->GetSkill(c->Profession), r = Random(400) + 800;
    if (Chance(s * 0.01)) {
        c->Wage = 0;
        c->Share = static_cast<int32_t>(r * (s * 0.3) * 0.001);
    } else {
        c->Wage = static_cast<int32_t>(r * (s * 3.0) * 0.001) / 10 * 10;
        c->Share = 0;
    }
}

void ReceiveContactCalls(int32_t days) {
    for (int32_t day = 0; day < days; ++day) {
        if (!Chance(0.05)) continue;
        uint32_t row = 0;
        if (!PickPersonTemplate(PersonCrew, row)) continue;
        // Both the people in the world and the contacts are searched, so one template never gives
        // two persons here. A known one uses up the day's call; no other is drawn.
        bool known = FindPerson(row) != nullptr;
        for (int32_t i = 0; i < ContactCount && !known; ++i)
            known = Contacts[i] != nullptr && Contacts[i]->ObjectId == row;
        if (known) continue;
        const uint8_t profession = static_cast<uint8_t>(Random(SkillCount) + 1);
        GContact* c = AddContact(row, profession);
        // A contact that can't be added ends the calls for all the remaining days.
        if (c == nullptr) return;
        c->Leadership = Random(51) - 25;
        c->GiveStartingItems();
        RollContactTerms(c);
        const AnsiString h = GetHeroName(), q = GetProfessionName(profession);
        AddEvent(c->GetName() + "，给你留言: " +
                     RandomOf6("嗨 " + h + "，我么是个不错的" + q + "，想要份工作。（已加入联络簿）\n",
                               "嗨 " + h + "，如果你需要一个" + q + "，找我就对了。（已加入联络簿）\n",
                               "下午好" + h + "，想找搭档么？我是一个称职的" + q + ".（已加入联络簿）\n",
                               "早上好" + h + "，我听说你在寻觅一名" + q + "?（已加入联络簿）\n",
                               "你好" + h + "，如果你需要一名" + q + "，请打我电话。（已加入联络簿）\n",
                               "你好" + h + "，你的团伙需要一名" + q + "么？（已加入联络簿）\n"),
                 0, false);
    }
}
