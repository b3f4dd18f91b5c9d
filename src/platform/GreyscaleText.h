#pragma once

// Text is antialiased in grey only. On OpenGL the scene graph would draw text with subpixel (LCD)
// antialiasing, which tints each glyph's edges for one background: over the translucent windows
// and controls it shows as orange and blue fringes around the letters.
class GreyscaleText
{
public:
    // Before the first window: the scene graph reads the choice once, when the first is made.
    static void apply();
    // Takes back what apply set, once the first window exists: the programs we start (a browser,
    // a mail program, an editor) draw their text as they choose.
    static void withdraw();
};
