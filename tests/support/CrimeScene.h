// The crime scene the action engine's tests play on: the action state on a recording screen, a crew group with
// the hero, the tables the scene replaces saved and put back, and what the tests of the crime steps, the turns
// and the fights share to fill the scene and read what it offers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "rules/Random.h"
#include "rules/Utilities.h"
#include "scenes/engine/Screen.h"
#include "scenes/engine/Steps.h"
#include "support/RecordingActionView.h"
#include "support/SavedTables.h"
#include "support/WorldFixture.h"
#include "world/Game.h"
#include "world/Objects.h"

// A Chance draw that fails for every chance below 1, and one that succeeds for every chance above 0.
inline constexpr int32_t Never = 10000;
inline constexpr int32_t Surely = 0;

// A choice line the scene offers: the step it leads to and its label.
struct Line {
    uint32_t Step;
    const char* Label;
};

class CrimeSceneTest : public WorldTest {
public:
    RecordingScreen screen;
    GActionState& s = screen.State;
    RecordingActionView& view = screen.View;
    GGroup* crew = nullptr;
    GPerson* hero = nullptr;
    GSavedTables saved;

protected:
    // The random script goes, and the scene's panels when the test opened them.
    void TearDown() override {
        ClearRandomScript();
        if (sceneOpen) CloseActionScene(s);
        sceneOpen = false;
        WorldTest::TearDown();
    }

    // The scene's enemy panels, closed again after the test.
    void OpenScene() {
        OpenActionScene(s);
        sceneOpen = true;
    }

    // Only persons of these types can be spawned, all male, each with the name given for its type.
    template <class Name> static void PersonTemplatesOf(std::initializer_list<uint8_t> types, Name name) {
        PersonTemplateCount = 0;
        for (uint8_t type : types) {
            GPersonTemplate& row = PersonTemplates[PersonTemplateCount++];
            row = GPersonTemplate{};
            StrCopyN(row.Name, name(type), sizeof(row.Name));
            row.PersonType = type;
            row.Male = 1;
        }
    }
    // Persons of every type 1 to 9, named "Person" and the type.
    static void EveryPersonTemplate() {
        PersonTemplatesOf({1, 2, 3, 4, 5, 6, 7, 8, 9}, [](uint8_t type) { return "Person" + IntToStr(type); });
    }

    // A crew member with every skill at its best, each tool in its own section.
    GPerson* Specialist(uint32_t id, std::initializer_list<uint32_t> tools) {
        GPerson* person = MakePerson(crew, id);
        for (int32_t& skill : person->Skills) skill = 100;
        for (uint32_t tool : tools) {
            GBagItem* item = person->AddItem(tool, 1);
            EXPECT_TRUE(item != nullptr && item->Section == item->Info.PreferredSection) << "tool " << tool;
        }
        return person;
    }
    // Takes the tool away from whoever carries it.
    static void Drop(uint32_t tool) {
        for (int32_t i = 0; i < PersonCount; ++i) {
            for (int32_t k = Persons[i]->ItemCount - 1; k >= 0; --k) {
                if (Persons[i]->Items[k]->ItemId == tool) Persons[i]->RemoveItem(k);
            }
        }
    }

    // One turn acting on the target with choice line n; gives the turn's alarm increment.
    int32_t ActOnce(int32_t line = 1) {
        for (int32_t i = 0; i < ChoiceCount; ++i) s.Choices[i].Chosen = i == line - 1 ? 1 : 0;
        int32_t increment = 5;
        DoTargetAction(s, crew, &increment);
        return increment;
    }
    // The choice lines offered, in order, and no more.
    void ExpectLines(const std::vector<Line>& lines, const std::string& what) {
        for (int32_t i = 0; i < ChoiceCount; ++i) {
            const Line want = i < static_cast<int32_t>(lines.size()) ? lines[i] : Line{0, ""};
            EXPECT_EQ(s.Choices[i].StepCode, want.Step) << what << ", line " << i + 1;
            EXPECT_EQ(s.Choices[i].Label, AnsiString(want.Label)) << what << ", line " << i + 1;
        }
    }
    bool Played(int32_t sound) const { return std::count(view.Sounds.begin(), view.Sounds.end(), sound) > 0; }

private:
    bool sceneOpen = false;
};
