// A host that records the system message boxes the world shows, installed for the life of the recorder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingHost.h"

class MessageRecorder : public RecordingHost {
public:
    struct Message {
        std::string Text;
        std::string Caption;
        int32_t Flags;
    };

    MessageRecorder() { SetHost(this); }
    ~MessageRecorder() override { SetHost(nullptr); }

    void ShowSystemMessage(const AnsiString& text, const AnsiString& caption, int32_t flags) override {
        Messages.push_back({text, caption, flags});
    }
    // The one message shown since the last call, or "" when none; more than one fails the test.
    std::string Take() {
        std::vector<Message> shown;
        shown.swap(Messages);
        EXPECT_LE(shown.size(), 1u);
        return shown.empty() ? std::string() : shown.back().Text;
    }

    std::vector<Message> Messages;
};
