#pragma once
// A tap anywhere in the screen's view outside a text input ends editing
// while an input inside it has the keyboard focus. A click on a control (a
// text input, a button) is the control's and no such tap.

class QWidget;

void setupForDismissKeyboard(QWidget *view);
// The tap's action: the text input inside `view` that has the keyboard focus
// loses it (the keyboard goes down); anything else stays as it is.
void tapAnywhereToDismissKeyboard(QWidget *view);
