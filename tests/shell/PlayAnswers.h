// Answers the windows that a day of play opens by itself, as a patient player would, and counts them: the
// debt collector is paid when the cash covers the debt and refused otherwise, the arrest dialog's steps are
// waited through on the driver's clock, the action screen is played to its end with its OK button, and the
// game-over dialog is closed. The game's own message boxes are left to the caller.
#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "scenes/Hijack.h"
#include "shell/Gameover.h"
#include "shell/Popup.h"
#include "support/Driver.h"
#include "world/Objects.h"

struct GPlayAnswers {
    int Collectors = 0;
    int Payments = 0;
    int Refusals = 0;
    int Arrests = 0;
    int GameOvers = 0;
    std::vector<int32_t> Actions; // the action codes of the action screens, in order
    GGroup* LastActionCrew = nullptr;

    // True when it knew the window and answered it.
    bool Answer(TDriver& driver, TForm* f) {
        if (auto* p = dynamic_cast<TfrmPopup*>(f)) {
            AnswerPopup(driver, p);
            return true;
        }
        if (auto* h = dynamic_cast<TfrmHijack*>(f)) {
            if (h != current) {
                current = h;
                Actions.push_back(h->State.ActionCode);
                LastActionCrew = h->State.CrewGroup;
            }
            // The turns are played one click each, half a second apart (two clicks closer than that are a
            // double click), and the last click closes the finished screen.
            for (int turn = 0; turn < MaxTurns && !h->State.Finished; ++turn) Click(driver, h->btnOk);
            EXPECT_TRUE(h->State.Finished) << "an action of more than " << MaxTurns << " turns";
            Click(driver, h->btnOk);
            // A later screen may be made where this one stood.
            if (Application->TopModal() != h) current = nullptr;
            return true;
        }
        if (auto* g = dynamic_cast<TfrmGameOver*>(f)) {
            ++GameOvers;
            driver.Click(g->btnExit);
            return true;
        }
        return false;
    }

private:
    static constexpr int MaxTurns = 300;
    TfrmHijack* current = nullptr;

    static void Click(TDriver& driver, TControl* c) {
        driver.Backend->Advance(500);
        driver.Click(c);
    }
    TfrmPopup* popup = nullptr;

    void AnswerPopup(TDriver& driver, TfrmPopup* p) {
        const bool first = p != popup;
        popup = p;
        if (p->mode == PopupModeCollector) {
            if (first) ++Collectors;
            if (p->btnPay->Visible) {
                const int32_t i = FindDebt(p->lender->PlaceType, p->lender->ObjectId);
                if (i >= 0 && Debts[i]->Amount <= Cash) {
                    ++Payments;
                    driver.Click(p->btnPay);
                } else {
                    ++Refusals;
                    driver.Click(p->btnDontPay);
                }
                return;
            }
        } else if (p->mode == PopupModeArrest) {
            if (first) ++Arrests;
            if (!p->btnOk->Visible) {
                driver.Advance(PopupTickInterval);
                return;
            }
        }
        driver.Click(p->btnOk);
    }
};
