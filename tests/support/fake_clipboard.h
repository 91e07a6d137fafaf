#pragma once

#include "platform/clipboard.h"

// A clipboard whose content, the selection's, and whether it refuses to be read, the test
// decides.
class FakeClipboard : public Clipboard {
public:
    QString content;
    QString selection;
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
    std::optional<QString> selectionText() override
    {
        if (refuses)
            return std::nullopt;
        return selection;
    }
};
