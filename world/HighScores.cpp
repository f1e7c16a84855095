/*
 * Rebuilds one difficulty's table in a temporary list: the other games' records first, then a
 * fresh one made from the world's state, sorted and copied back. The table in memory changes
 * before the file is written, so a failed save still leaves the new record there.
 */
#include "world/HighScores.h"

#include <algorithm>
#include <vector>

#include "world/Objects.h"
#include "world/Persist.h"
#include "world/State.h"

bool AddHighScore() {
    // A difficulty without a table skips the entry, but the file is still saved.
    if (Difficulty >= 1 && Difficulty <= HighScoreTables) {
        GHighScore* table = HighScores[Difficulty - 1];
        std::vector<GHighScore> list;
        for (int i = 0; i < HighScoresPerTable; ++i)
            if (table[i].Used != 0 && table[i].GameId != GameId) list.push_back(table[i]);
        GHighScore entry{};
        entry.Used = 1;
        entry.GameId = GameId;
        const GPerson* hero = PersonCount > 0 ? Persons[0] : nullptr;
        if (hero != nullptr) {
            StrCopyN(entry.Name, hero->GetName(), sizeof(entry.Name));
            entry.Profession = hero->Profession;
        }
        entry.Days = static_cast<uint32_t>(GameDay);
        entry.Cash = Cash;
        entry.Respect = Respect;
        entry.CheatUsed = CheatUsed ? 1 : 0;
        entry.AdvancedMode = AdvancedMode ? 1 : 0;
        std::copy(CrimeCounts, CrimeCounts + CrimeKindCount, entry.CrimeCounts);
        list.push_back(entry);
        // Being stable, the sort keeps an older record above the new one when their cash is equal.
        std::stable_sort(list.begin(), list.end(),
                         [](const GHighScore& a, const GHighScore& b) { return a.Cash > b.Cash; });
        // The table holds exactly the list: a place left over (two records of one game in a damaged file)
        // is emptied rather than left holding a stale copy.
        for (int i = 0; i < HighScoresPerTable; ++i)
            table[i] = i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : GHighScore{};
    }
    return SaveHighScores(GetScoresFileName());
}
