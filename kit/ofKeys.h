#pragma once
// The key codes the kit hands to keyPressed and keyReleased: characters as themselves (Ctrl
// with a letter arrives as its control character, Ctrl+Z as 26), the window system's special
// keys lifted by OF_KEY_MODIFIER above the character range, and the bits of the modifier keys
// that ofGetKeyModifiers (ofEvents.h) reports for the key event being handled. Constants only.

constexpr int OF_KEY_MODIFIER = 0x100;

constexpr int OF_KEY_BACKSPACE = 8;
constexpr int OF_KEY_TAB = 9;
constexpr int OF_KEY_RETURN = 13;
constexpr int OF_KEY_ESC = 27;
constexpr int OF_KEY_DEL = 127;

// freeglut's numbers for the special keys, lifted.
constexpr int OF_KEY_F1 = 1 + OF_KEY_MODIFIER;
constexpr int OF_KEY_LEFT = 100 + OF_KEY_MODIFIER;
constexpr int OF_KEY_UP = 101 + OF_KEY_MODIFIER;
constexpr int OF_KEY_RIGHT = 102 + OF_KEY_MODIFIER;
constexpr int OF_KEY_DOWN = 103 + OF_KEY_MODIFIER;
constexpr int OF_KEY_PAGE_UP = 104 + OF_KEY_MODIFIER;
constexpr int OF_KEY_PAGE_DOWN = 105 + OF_KEY_MODIFIER;
constexpr int OF_KEY_HOME = 106 + OF_KEY_MODIFIER;
constexpr int OF_KEY_END = 107 + OF_KEY_MODIFIER;
constexpr int OF_KEY_INSERT = 108 + OF_KEY_MODIFIER;

// Modifier bits.
constexpr int OF_KEY_MOD_SHIFT = 1;
constexpr int OF_KEY_MOD_CTRL = 2;
constexpr int OF_KEY_MOD_ALT = 4;
