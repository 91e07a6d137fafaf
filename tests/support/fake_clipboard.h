#pragma once

#include "platform/clipboard.h"

// A clipboard whose content, and whether it refuses to be read, the test decides.
class FakeClipboard : public Clipboard {
public:
    QString content;
    bool refuses = false;

    std::optional<bool> holdsText() override
    {
        if (refuses)
            return std::nullopt;
        return !content.isEmpty();
    }
    std::optional<QString> text() override
    {
        if (refuses)
            return std::nullopt;
        return content;
    }
};
