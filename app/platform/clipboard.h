#pragma once

#include <QString>
#include <optional>

// The system clipboard as the screens use it. A platform may refuse either question; the
// answer is then nothing.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Whether the clipboard holds text, without reading it.
    virtual std::optional<bool> holdsText() = 0;
    // The clipboard's plain text ("" when it holds none).
    virtual std::optional<QString> text() = 0;
    // The plain text of the selection that the middle button pastes (X11's primary selection;
    // "" when it holds none), or nothing where the desktop has no such selection.
    virtual std::optional<QString> selectionText() = 0;
};

// The desktop's clipboard (QClipboard), which never refuses.
class SystemClipboard : public Clipboard {
public:
    std::optional<bool> holdsText() override;
    std::optional<QString> text() override;
    std::optional<QString> selectionText() override;
};
