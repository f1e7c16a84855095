/*
 * Keeps the event lines in one fixed array, oldest first, shifting them down when it is full, and
 * tells the host after each addition.
 */
#include "world/EventLog.h"

#include <cstring>

#include "rules/Utilities.h"
#include "world/Host.h"
#include "world/State.h"

GEventRecord EventLog[MaxEvents] = {};
int32_t EventCount = 0;

void AddEvent(const AnsiString& text, uint32_t colour, bool tomorrow) {
    if (EventCount < 0) EventCount = 0;
    if (EventCount >= MaxEvents) {
        std::memmove(&EventLog[0], &EventLog[1], sizeof(GEventRecord) * (MaxEvents - 1));
        EventCount = MaxEvents - 1;
    }
    GEventRecord& record = EventLog[EventCount];
    record = GEventRecord{};
    record.Day = static_cast<uint32_t>(GameDay + (tomorrow ? 1 : 0));
    record.Colour = colour;
    StrCopyN(record.Text, text, sizeof(record.Text));
    // Counted before the host is told, so its handler finds the new line.
    ++EventCount;
    Host().EventAdded();
}
