// The crime steps: acting on the target runs the chosen step (and the unlabelled steps chained after it),
// the crime scripts decide what each step does, and the outcome of a step changes the scene and offers the
// next choices.
#pragma once

#include <cstdint>
#include <vector>

#include "scenes/engine/ActionState.h"
#include "scenes/engine/StepCodes.h"

// A step of a craft skill (lock-picking, electrics) takes two draws: the actor's skill chance, then the tool's
// own success rate; a step of another skill draws neither.
bool IsCraftSkill(uint8_t skill);
// The actor's skill chance as the screen tells it after a try the skill failed: in whole percent, cut down.
int32_t ShownSkillPercent(float chance);

// Runs the chosen step for the crew group; increment is the turn's alarm increment.
void DoTargetAction(GActionState& s, GGroup* group, int32_t* increment);
// The narrative line of an action phrase: the actor, the phrase, the tool.
AnsiString ComposeActorSentence(GActionState& s, const AnsiString& phrase);
void PlayStepSound(GActionState& s, GGroup* group, uint32_t stepCode);
void PlayOutcomeSound(GActionState& s, GGroup* group, uint32_t outcomeCode);
void NarrateWitnesses(GActionState& s, GPerson* person, uint32_t stepCode);

// The crime script: what the step does, in an action text, a coloured result text and an alarm increment;
// gives the outcome code (0 for none). Catches its own errors and gives the outcome reached so far.
uint32_t ResolveActionStep(GActionState& s, GGroup* group, uint32_t stepCode, int32_t& increment,
                           uint32_t& resultColour, AnsiString& resultText, AnsiString& actionText);
// What an outcome changes in the scene, and the choice lines it offers next.
void ApplyOutcome(GActionState& s, uint32_t outcomeCode);
void OfferNextChoices(GActionState& s, uint32_t outcomeCode);
// The labels a choice line offers the step under, each once, in the order the transitions list them; none
// for a step that only runs on unlabelled.
std::vector<const char*> GetStepChoiceLabels(uint32_t stepCode);
