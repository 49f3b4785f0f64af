#pragma once
#include <QString>
#include <vector>

namespace platform {

// Activating another program's top-level window by its title and typing into
// the active window, through the X server (XTest). Without an X display both
// fail.

// Activates the viewable top-level window whose title is `title` (compared
// without regard to case); true once it has the focus.
bool AppActivate(const QString& title);
// Sends keystrokes in the key notation to the active window: "+" Shift,
// "^" Ctrl, "%" Alt on the next key or "(group)", "~" Enter, "{NAME}" and
// "{NAME n}" for named keys (DOWN, RIGHT, TAB, F1...) and for the reserved
// characters themselves ("{+}", "{~}", "{{}"). False when nothing could be sent.
bool SendKeys(const QString& keys);

// One step of a parsed key text: a key with modifiers in X keysym notation
// ("alt+d", "Down", "Return"), or a run of characters to type as they stand.
struct KeyStep {
    enum Kind { Combo, Text } kind;
    QString value;
    bool operator==(const KeyStep&) const = default;
};
// Parses the key notation; false on a malformed text (an unclosed brace or
// group, an unknown key name), with nothing in *steps.
bool ParseKeys(const QString& keys, std::vector<KeyStep>* steps);
// The text written in the key notation so that every character is typed as it stands.
QString LiteralKeys(const QString& text);

}  // namespace platform
