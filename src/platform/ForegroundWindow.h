#pragma once

class QWindow;

// Shows an ordinary window of ours where the user can see and use it. The cat window and the
// setup window stay above every other window: one opened under them would be hidden there and
// still take the keyboard. So while one of them overlaps it, the window is kept on top as well,
// shown above them; the next time it is shown clear of them, it is an ordinary window again.
class ForegroundWindow
{
public:
    // Shows, raises and activates `window`, restored when it was minimised.
    static void show(QWindow &window);
};
