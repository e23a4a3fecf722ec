#pragma once
// A tap anywhere in the screen's view outside a text input ends editing
// while an input inside it has the keyboard focus.

class QWidget;

void setupForDismissKeyboard(QWidget *view);
